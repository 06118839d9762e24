// What can be done with the selected rows: the context menu and its keys (Play, Show in
// folder, Try 20 seconds, Convert again, Remove, Add, Select all), and the Remove and Clear
// All buttons.
#include "mainwindow.h"

#include <vector>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "errorbox.h"
#include "jobliststore.h"
#include "listitems.h"
#include "lookcache.h"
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
    actPlay = makeAction(QStringLiteral("&Play"),
                         QStringLiteral("Opens the converted files in the video player"),
                         [this] { playSelected(); });
    actShowInFolder = makeAction(QStringLiteral("Show in &folder"),
                                 QStringLiteral("Shows the converted files in the file manager"),
                                 [this] { showSelectedInFolder(); });
    actConvertAgain =
        makeAction(QStringLiteral("Convert a&gain"),
                   QStringLiteral("Converts the selected files that failed or were stopped"),
                   [this] { convertSelectedAgain(); });
    actRemove = makeAction(QStringLiteral("&Remove"), btnRemove->accessibleDescription(),
                           [this] { btnRemoveClick(); });
    actRemove->setShortcut(QKeySequence::Delete);
    actRemove->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actAdd = makeAction(QStringLiteral("&Add..."), btnAddFiles->accessibleDescription(),
                        [this] { btnAddFilesClick(); });
    actAdd->setShortcut(QKeySequence::Open);
    actAdd->setShortcutContext(Qt::WindowShortcut);
    actSelectAll =
        makeAction(QStringLiteral("Select &all"), QStringLiteral("Selects every file of the list"),
                   [this] { Lv->selectAll(); });
    actSelectAll->setShortcut(QKeySequence::SelectAll);
    actSelectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actMoveUp =
        makeAction(QStringLiteral("Move &up"), QStringLiteral("Moves the selected files up"),
                   [this] { moveSelected(RowMove::Up); });
    actMoveDown =
        makeAction(QStringLiteral("Move &down"), QStringLiteral("Moves the selected files down"),
                   [this] { moveSelected(RowMove::Down); });
    actMoveToTop = makeAction(QStringLiteral("Move to &top"),
                              QStringLiteral("Moves the selected files to the top of the list"),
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
    connect(Lv, &QTreeWidget::itemSelectionChanged, this, [this] { updateRowActions(); });
    connect(Lv, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        std::unique_ptr<QMenu> menu = makeRowMenu();
        menu->exec(Lv->viewport()->mapToGlobal(at));
    });
}

std::unique_ptr<QMenu> MainWindow::makeRowMenu()
{
    updateRowActions();
    auto menu = std::make_unique<QMenu>(this);
    menu->setAccessibleName(QStringLiteral("File actions"));
    menu->addActions({actPlay, actShowInFolder, actTry});
    menu->addSeparator();
    menu->addActions({actConvertAgain, actRemove});
    menu->addSeparator();
    menu->addActions({actMoveUp, actMoveDown, actMoveToTop});
    menu->addSeparator();
    menu->addActions({actAdd, actSelectAll});
    return menu;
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
    // Add is enabled exactly while no batch runs.
    const bool movable = !selected.isEmpty() && btnAddFiles->isEnabled()
                         && int(selected.size()) < Lv->topLevelItemCount();
    actMoveUp->setEnabled(movable);
    actMoveDown->setEnabled(movable);
    actMoveToTop->setEnabled(movable);
    actTry->setEnabled(selected.size() == 1 && btnAddFiles->isEnabled() && !m_trying
                       && m_jobs.at(selected.first()).state != RowState::Converting);
}

void MainWindow::moveSelected(RowMove move)
{
    if (!btnAddFiles->isEnabled())
        return;
    const QList<int> selected = selectedRows();
    const int count = m_jobs.size();
    if (selected.isEmpty() || count != Lv->topLevelItemCount())
        return;
    std::vector<char> chosen(static_cast<std::size_t>(count), 0);
    for (const int row : selected)
        chosen[static_cast<std::size_t>(row)] = 1;
    QList<int> order;
    for (int row = 0; row < count; ++row)
        order << row;
    if (move == RowMove::ToTop) {
        order = selected;
        for (int row = 0; row < count; ++row) {
            if (!chosen[static_cast<std::size_t>(row)])
                order << row;
        }
    } else if (move == RowMove::Up) {
        // A selected row passes the unselected one above it; a block at the top stays.
        for (int i = 1; i < count; ++i) {
            if (chosen[static_cast<std::size_t>(order[i])]
                && !chosen[static_cast<std::size_t>(order[i - 1])])
                order.swapItemsAt(i, i - 1);
        }
    } else {
        for (int i = count - 2; i >= 0; --i) {
            if (chosen[static_cast<std::size_t>(order[i])]
                && !chosen[static_cast<std::size_t>(order[i + 1])])
                order.swapItemsAt(i, i + 1);
        }
    }
    if (!m_jobs.reorder(order))
        return;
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
    for (int row = 0; row < count; ++row) {
        if (chosen[static_cast<std::size_t>(order[row])])
            Lv->topLevelItem(row)->setSelected(true);
    }
    Lv->setCurrentItem(Lv->topLevelItem(int(order.indexOf(selected.first()))), 0,
                       QItemSelectionModel::NoUpdate);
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
        m_lineMessage = QStringLiteral("The converted file was not opened: it is no longer the "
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
