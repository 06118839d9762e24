// What can be done with the selected rows: the context menu and its keys (Play, Show in
// folder, Try 20 seconds, Convert again, Remove, Add, Select all), and the Remove and Clear
// All buttons.
#include "mainwindow.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "batch.h"
#include "errorbox.h"
#include "jobliststore.h"
#include "listitems.h"
#include "lookcache.h"
#include "presets.h"
#include "shellservices.h"

void MainWindow::buildRowActions()
{
    // What can be done with the selected rows: the context menu and keys.
    const auto makeAction = [this](const QString& text, const QString& description, auto handler) {
        auto* action = new QAction(text, this);
        action->setToolTip(description);
        action->setStatusTip(description);
        connect(action, &QAction::triggered, this, Guarded(handler));
        return action;
    };
    actPlay = makeAction(tr("&Play"), tr("Opens the converted files in the video player"),
                         [this] { playSelected(); });
    actShowInFolder =
        makeAction(tr("Show in &folder"), tr("Shows the converted files in the file manager"),
                   [this] { showSelectedInFolder(); });
    actConvertAgain = makeAction(tr("Convert a&gain"),
                                 tr("Converts the selected files that failed or were stopped"),
                                 [this] { convertSelectedAgain(); });
    actRemove =
        makeAction(tr("&Remove"), btnRemove->accessibleDescription(), [this] { btnRemoveClick(); });
    actRemove->setShortcut(QKeySequence::Delete);
    actRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actAdd = makeAction(tr("&Add..."), btnAddFiles->accessibleDescription(),
                        [this] { btnAddFilesClick(); });
    actAdd->setShortcut(QKeySequence::Open);
    actAdd->setShortcutContext(Qt::WindowShortcut);
    actSelectAll = makeAction(tr("Select &all"), tr("Selects every file of the list"),
                              [this] { Lv->selectAll(); });
    actSelectAll->setShortcut(QKeySequence::SelectAll);
    actSelectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actMoveUp = makeAction(tr("Move &up"), tr("Moves the selected files up"),
                           [this] { moveSelected(RowMove::Up); });
    actMoveDown = makeAction(tr("Move &down"), tr("Moves the selected files down"),
                             [this] { moveSelected(RowMove::Down); });
    actMoveToTop =
        makeAction(tr("Move to &top"), tr("Moves the selected files to the top of the list"),
                   [this] { moveSelected(RowMove::ToTop); });
    actMoveUp->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    actMoveDown->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    actMoveToTop->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    for (QAction* action : {actMoveUp, actMoveDown, actMoveToTop})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actTry = makeAction(tr("&Try 20 seconds"),
                        tr("Converts 20 seconds from the middle of the file and plays them"),
                        [this] { trySelected(); });
    actTry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    actTry->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Lv->addActions({actRemove, actSelectAll, actMoveUp, actMoveDown, actMoveToTop, actTry});
    addAction(actAdd);
    connect(Lv, &QTreeWidget::itemActivated, this, Guarded([this] { playSelected(); }));
    connect(Lv, &QTreeWidget::itemSelectionChanged, this, [this] {
        updateRowActions();
        showSelectedPreset();
    });
    connect(Lv, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        std::unique_ptr<QMenu> menu = makeRowMenu();
        menu->exec(Lv->viewport()->mapToGlobal(at));
    });
}

std::unique_ptr<QMenu> MainWindow::makeRowMenu()
{
    updateRowActions();
    auto menu = std::make_unique<QMenu>(this);
    menu->setAccessibleName(tr("File actions"));
    menu->addActions({actPlay, actShowInFolder, actTry});
    menu->addSeparator();
    menu->addActions({actConvertAgain, actRemove});
    menu->addSeparator();
    menu->addActions({actMoveUp, actMoveDown, actMoveToTop});
    menu->addSeparator();
    addPresetMenu(*menu);
    menu->addSeparator();
    menu->addActions({actAdd, actSelectAll});
    return menu;
}

// The Preset submenu: the eight presets, the selected rows' own checked when they share one;
// a choice goes to the selected rows that are not converting.
void MainWindow::addPresetMenu(QMenu& menu)
{
    QMenu* presets = menu.addMenu(tr("Pr&eset"));
    presets->setToolTipsVisible(true);
    const std::optional<int> shared = selectedRowsPreset();
    const QList<int> selected = selectedRows();
    const bool changeable = std::any_of(selected.begin(), selected.end(), [this](int row) {
        return m_jobs.at(row).state != RowState::Converting;
    });
    auto* group = new QActionGroup(presets);
    for (int preset = 0; preset < PresetCount; ++preset) {
        QAction* action = presets->addAction(PresetShortName(preset));
        action->setToolTip(PresetAt(preset).displayText);
        action->setCheckable(true);
        action->setChecked(shared == preset);
        group->addAction(action);
        connect(action, &QAction::triggered, this,
                Guarded([this, preset] { setSelectedPreset(preset); }));
    }
    presets->setEnabled(changeable);
}

void MainWindow::setSelectedPreset(int preset)
{
    bool changed = false;
    for (const int row : selectedRows()) {
        if (m_jobs.setPreset(row, preset)) {
            drawPreset(row);
            changed = true;
        }
    }
    if (!changed)
        return;
    showSelectedPreset();
    saveSoon();
    m_lineTimer.start();
}

std::optional<int> MainWindow::selectedRowsPreset() const
{
    std::optional<int> shared;
    for (const int row : selectedRows()) {
        const int preset = rowPresetIndex(row);
        if (shared && *shared != preset)
            return std::nullopt;
        shared = preset;
    }
    return shared;
}

void MainWindow::showSelectedPreset()
{
    const std::optional<int> shared = selectedRowsPreset();
    // Only shown: the rows added next take it, and the box's signal that applies a choice to
    // the selected rows is not raised.
    if (shared && ComboBox1->currentIndex() != *shared) {
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->setCurrentIndex(*shared);
        m_lineTimer.start();
    }
}

int MainWindow::rowPresetIndex(int row) const
{
    if (m_jobs.isRow(row) && m_jobs.at(row).preset && IsPresetIndex(*m_jobs.at(row).preset))
        return *m_jobs.at(row).preset;
    return ComboBox1->currentIndex();
}

void MainWindow::drawPreset(int row)
{
    if (QTreeWidgetItem* item = Lv->topLevelItem(row)) {
        item->setText(PresetColumn, PresetShortName(rowPresetIndex(row)));
        describeRow(item);
    }
}

QList<int> MainWindow::selectedRows() const
{
    // In list order, whatever order they were selected in; linear in the number of rows.
    const int count = Lv->topLevelItemCount();
    std::vector<char> selected(static_cast<std::size_t>(count), 0);
    for (const QItemSelectionRange& range : Lv->selectionModel()->selection()) {
        for (int row = std::max(0, range.top()); row <= std::min(range.bottom(), count - 1); ++row)
            selected[static_cast<std::size_t>(row)] = 1;
    }
    QList<int> rows;
    for (int row = 0; row < std::min(count, m_jobs.size()); ++row) {
        if (selected[static_cast<std::size_t>(row)])
            rows << row;
    }
    return rows;
}

void MainWindow::updateRowActions()
{
    if (!actPlay)
        return;
    bool output = false;
    bool retryable = false;
    const QList<int> selected = selectedRows();
    for (const int row : selected) {
        output = output || !m_jobs.at(row).output.isEmpty();
        retryable = retryable || JobList::isRetryable(m_jobs.at(row).state);
    }
    actPlay->setEnabled(output);
    actShowInFolder->setEnabled(output);
    actConvertAgain->setEnabled(retryable && btnConvert->isEnabled());
    actRemove->setEnabled(!selected.isEmpty() && btnRemove->isEnabled());
    actAdd->setEnabled(btnAddFiles->isEnabled());
    actSelectAll->setEnabled(Lv->topLevelItemCount() > 0);
    const bool movable =
        !selected.isEmpty() && rowsMayMove() && int(selected.size()) < int(movablePlaces().size());
    actMoveUp->setEnabled(movable);
    actMoveDown->setEnabled(movable);
    actMoveToTop->setEnabled(movable);
    actTry->setEnabled(selected.size() == 1 && btnAddFiles->isEnabled() && !m_trying
                       && m_jobs.at(selected.first()).state != RowState::Converting);
}

QList<int> MainWindow::movablePlaces() const
{
    // Add is enabled exactly while no batch runs. During a batch only the rows it will still
    // convert move, among their own places: the others keep their places and numbers.
    const bool betweenBatches = btnAddFiles->isEnabled();
    QList<int> places;
    for (int row = 0; row < m_jobs.size(); ++row) {
        if (betweenBatches || BatchRowWaiting(row))
            places << row;
    }
    return places;
}

bool MainWindow::rowsMayMove() const
{
    if (btnAddFiles->isEnabled())
        return true;
    const QList<int> selected = selectedRows();
    return !selected.isEmpty() && std::all_of(selected.begin(), selected.end(), BatchRowWaiting);
}

namespace {

// The whole list's order from an order of the rows at `places` (ascending): the row at
// places[sub[i]] goes to places[i]; every other row stays where it is.
QList<int> wholeOrder(int count, const QList<int>& places, const QList<int>& sub)
{
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    for (int i = 0; i < int(places.size()); ++i)
        order[places[i]] = places[sub[i]];
    return order;
}

// Which of `places` hold a selected row.
std::vector<char> chosenPlaces(const QList<int>& places, const QList<int>& selected)
{
    std::vector<char> chosen(static_cast<std::size_t>(places.size()), 0);
    for (std::size_t i = 0; i < chosen.size(); ++i)
        chosen[i] = std::binary_search(selected.begin(), selected.end(), places[qsizetype(i)]);
    return chosen;
}

}  // namespace

void MainWindow::moveSelectedTo(int place)
{
    const QList<int> selected = selectedRows();
    const int count = m_jobs.size();
    if (!rowsMayMove() || selected.isEmpty() || count != Lv->topLevelItemCount())
        return;
    const QList<int> places = movablePlaces();
    // A place above the first of them, or among rows that keep theirs, comes down to the
    // next place a row may go to.
    const int at = int(std::lower_bound(places.begin(), places.end(), std::clamp(place, 0, count))
                       - places.begin());
    const std::vector<char> chosen = chosenPlaces(places, selected);
    QList<int> sub;
    for (int i = 0; i < at; ++i) {
        if (!chosen[static_cast<std::size_t>(i)])
            sub << i;
    }
    for (int i = 0; i < int(places.size()); ++i) {
        if (chosen[static_cast<std::size_t>(i)])
            sub << i;
    }
    for (int i = at; i < int(places.size()); ++i) {
        if (!chosen[static_cast<std::size_t>(i)])
            sub << i;
    }
    reorderRows(wholeOrder(count, places, sub));
}

void MainWindow::moveSelected(RowMove move)
{
    if (!rowsMayMove())
        return;
    const QList<int> selected = selectedRows();
    const int count = m_jobs.size();
    if (selected.isEmpty() || count != Lv->topLevelItemCount())
        return;
    if (move == RowMove::ToTop) {
        moveSelectedTo(0);
        return;
    }
    const QList<int> places = movablePlaces();
    const std::vector<char> chosen = chosenPlaces(places, selected);
    const int n = int(places.size());
    QList<int> sub(n);
    std::iota(sub.begin(), sub.end(), 0);
    if (move == RowMove::Up) {
        // A selected row passes the unselected one above it; a block at the top stays.
        for (int i = 1; i < n; ++i) {
            if (chosen[static_cast<std::size_t>(sub[i])]
                && !chosen[static_cast<std::size_t>(sub[i - 1])])
                sub.swapItemsAt(i, i - 1);
        }
    } else {
        for (int i = n - 2; i >= 0; --i) {
            if (chosen[static_cast<std::size_t>(sub[i])]
                && !chosen[static_cast<std::size_t>(sub[i + 1])])
                sub.swapItemsAt(i, i + 1);
        }
    }
    reorderRows(wholeOrder(count, places, sub));
}

void MainWindow::reorderRows(const QList<int>& order)
{
    const int count = m_jobs.size();
    if (count != Lv->topLevelItemCount())
        return;
    // A converting row keeps its place: the batch converts it under its number. During a
    // batch so does every row but those it has still to convert.
    const bool duringBatch = !btnAddFiles->isEnabled();
    for (int row = 0; row < int(order.size()) && row < count; ++row) {
        if (order[row] == row)
            continue;
        if (duringBatch && !BatchRowWaiting(order[row]))
            return;
        if (m_jobs.isRow(order[row]) && m_jobs.at(order[row]).state == RowState::Converting)
            return;
    }
    const QList<int> selected = selectedRows();
    const QTreeWidgetItem* current = Lv->currentItem();
    bool same = true;
    for (int row = 0; row < int(order.size()) && same; ++row)
        same = order[row] == row;
    if (same || !m_jobs.reorder(order))
        return;
    // The running batch converts its waiting rows in the new order (between batches, and
    // for a batch that has been stopped, it changes nothing).
    BatchRowsMoved(order);
    // The tree's items follow the rows, with their icons, and stay selected.
    QList<QTreeWidgetItem*> items;
    for (int row = 0; row < count; ++row)
        items << Lv->topLevelItem(row);
    const QSignalBlocker blocker(Lv);
    Lv->clearSelection();
    while (Lv->topLevelItemCount() > 0)
        Lv->takeTopLevelItem(Lv->topLevelItemCount() - 1);
    for (const int row : order)
        Lv->addTopLevelItem(items.at(row));
    for (const int row : selected)
        items.at(row)->setSelected(true);
    if (!selected.isEmpty())
        current = items.at(selected.first());
    if (current)
        Lv->setCurrentItem(const_cast<QTreeWidgetItem*>(current), 0, QItemSelectionModel::NoUpdate);
    statusChanged();
}

// The selected rows' outputs that may be opened: what this session's batch published for the
// row, or what a saved list names for it when the file checks out as the row's output.
QStringList MainWindow::selectedOutputs()
{
    QStringList files;
    bool refused = false;
    for (const int row : selectedRows()) {
        const JobRow& job = m_jobs.at(row);
        const QString& output = job.output;
        if (output.isEmpty())
            continue;
        if (job.published || IsSavedOutputOf(job.path, output))
            files << output;
        else
            refused = true;
    }
    if (refused && files.isEmpty()) {
        m_lineMessage = tr("The converted file was not opened: it is no longer the "
                           "file this program made from the listed video.");
        showIdleLine();
    }
    return files;
}

void MainWindow::playSelected()
{
    OpenFiles(selectedOutputs());
}

void MainWindow::showSelectedInFolder()
{
    ShowInFileManager(selectedOutputs());
}

void MainWindow::convertSelectedAgain()
{
    if (!actConvertAgain->isEnabled())
        return;
    QList<int> rows = selectedRows();
    rows.removeIf([this](int row) { return !JobList::isRetryable(m_jobs.at(row).state); });
    convertRows(rows);
}

void MainWindow::btnRemoveClick()
{
    const int count = Lv->topLevelItemCount();
    std::vector<char> selected(static_cast<std::size_t>(count), 0);
    bool any = false;
    for (const QItemSelectionRange& range : Lv->selectionModel()->selection()) {
        for (int row = std::max(0, range.top()); row <= std::min(range.bottom(), count - 1);
             ++row) {
            selected[static_cast<std::size_t>(row)] = 1;
            any = true;
        }
    }
    if (!any)
        return;
    // Runs of selected rows, last first, so the row numbers of the runs still to go stay put.
    int row = count - 1;
    while (row >= 0) {
        if (!selected[static_cast<std::size_t>(row)]) {
            --row;
            continue;
        }
        const int last = row;
        while (row >= 0 && selected[static_cast<std::size_t>(row)])
            --row;
        m_jobs.remove(row + 1, last - row);
        Lv->model()->removeRows(row + 1, last - row);
    }
    rowsChanged();
}

void MainWindow::btnClearAllClick()
{
    Lv->clear();
    m_jobs.clear();
    rowsChanged();
}
