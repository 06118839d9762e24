// The list view over the rows: adding files (the Add dialog, drops, a saved list), what a row
// says to a screen reader, the Convert caption, and the list's own events (drops, tooltips).
#include "mainwindow.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolTip>
#include <QTreeWidget>

#include "errorbox.h"
#include "fileicon.h"
#include "fileops.h"
#include "filesizetext.h"
#include "jobliststore.h"
#include "joblistwidget.h"
#include "listitems.h"
#include "lookcache.h"
#include "presets.h"
#include "rowoutcome.h"
#include "shellservices.h"
#include "videofiles.h"
#include "visibletext.h"

void MainWindow::addFiles(const QStringList& paths)
{
    QList<SavedRow> rows;
    rows.reserve(paths.size());
    for (const QString& path : paths)
        rows.append({path, RowStatus::Ready, QString()});
    restoreRows(rows);
}

void MainWindow::restoreRows(const QList<SavedRow>& saved)
{
    QList<JobRow> jobs;
    jobs.reserve(saved.size());
    for (const SavedRow& row : saved) {
        JobRow job;
        job.path = row.path;
        job.state = row.state;
        job.status = row.status;
        job.output = row.output;
        // A row converts with the preset chosen when it was added (a list saved before rows
        // kept theirs: the one chosen now).
        job.preset = row.preset.value_or(ComboBox1->currentIndex());
        jobs.append(job);
    }
    const int first = m_jobs.size();
    if (m_jobs.append(std::move(jobs)) == 0)
        return;
    QList<QTreeWidgetItem*> rows;
    QStringList added;
    rows.reserve(m_jobs.size() - first);
    for (int row = first; row < m_jobs.size(); ++row) {
        const JobRow& job = m_jobs.at(row);
        const int imageIndex = int(ImageList1.size());
        ImageList1.append(FileTypeIcon(job.path));
        auto* item = new QTreeWidgetItem(QStringList{
            VisibleText(job.path), FormatFileSize(FileSize64(job.path)),
            VisibleText(ShownStatus(job.status)), PresetShortName(rowPresetIndex(row))});
        item->setIcon(FileColumn, ImageList1.at(imageIndex));
        item->setData(FileColumn, ImageIndexRole, imageIndex);
        describeRow(item);
        rows.append(item);
        added.append(job.path);
    }
    // One insertion for the whole selection: the view lays out once, not once per file.
    Lv->addTopLevelItems(rows);
    rowsChanged();
    if (!m_batchShown)
        m_looks->request(added);
}

// A screen reader says the file, then its size, preset and status, as the columns show them.
void MainWindow::describeRow(QTreeWidgetItem* item)
{
    const QString description =
        QStringLiteral("%1, %2, %3")
            .arg(item->text(SizeColumn), item->text(PresetColumn), item->text(StatusColumn));
    for (const int column : {FileColumn, SizeColumn, StatusColumn, PresetColumn})
        item->setData(column, Qt::AccessibleDescriptionRole, description);
}

void MainWindow::rowsChanged()
{
    m_lineMessage.clear();
    const int count = Lv->topLevelItemCount();
    if (count == 0)
        m_estimates.clear();
    Lv->setAccessibleDescription(count == 0   ? emptyListHint()
                                 : count == 1 ? tr("1 file")
                                              : tr("%n files", nullptr, count));
    Lv->viewport()->update();
    statusChanged();
}

void MainWindow::statusChanged()
{
    updateConvertCaption();
    updateRowActions();
    saveSoon();
    m_lineTimer.start();
}

QString MainWindow::emptyListHint()
{
    return tr("Drop videos or folders here, or press Add");
}

void MainWindow::updateConvertCaption()
{
    const int count = m_jobs.size();
    bool allConverted = count > 0;
    for (int row = 0; row < count && allConverted; ++row)
        allConverted = m_jobs.isConverted(row);
    btnConvert->setText(allConverted ? tr("&Convert again") : tr("&Convert"));
    btnConvert->setAccessibleName(allConverted ? tr("Convert again") : tr("Convert"));
    btnConvert->setAccessibleDescription(allConverted ? tr("Converts every file once more")
                                                      : tr("Converts the files not converted yet"));
}

// What Convert converts: the rows not converted yet; every row when all are.
QList<int> MainWindow::convertibleRows() const
{
    QList<int> all;
    QList<int> pending;
    for (int row = 0; row < m_jobs.size(); ++row) {
        all << row;
        if (!m_jobs.isConverted(row))
            pending << row;
    }
    return pending.isEmpty() ? all : pending;
}

int MainWindow::rowImageIndex(int row) const
{
    const QTreeWidgetItem* item = Lv->topLevelItem(row);
    return item ? item->data(FileColumn, ImageIndexRole).toInt() : -1;
}

void MainWindow::btnAddFilesClick()
{
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(VideoFileFilter());
    // Where files were added from last, else the user's videos, else home: never the
    // program's own folder.
    QString folder = m_addFolder;
    if (!isExistingFolder(folder))
        folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (!isExistingFolder(folder))
        folder = QDir::homePath();
    dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList chosen = dialog.selectedFiles();
    if (!chosen.isEmpty())
        m_addFolder = QFileInfo(chosen.first()).absolutePath();
    addFiles(chosen);
}

bool MainWindow::acceptsDrop(const QMimeData* data) const
{
    if (!btnAddFiles->isEnabled() || !data || !data->hasUrls())
        return false;
    const QList<QUrl> urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

void MainWindow::dropUrls(const QList<QUrl>& urls)
{
    if (!btnAddFiles->isEnabled())
        return;
    QStringList paths;
    QStringList undecodable;  // names that are not UTF-8: said, never lost silently
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QByteArray bytes =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (QFile::encodeName(QFile::decodeName(bytes)) != bytes)
            undecodable.append(EscapedPath(bytes));
        else
            paths.append(url.toLocalFile());
    }
    SkippedFiles skipped;
    const QStringList files =
        paths.isEmpty() ? QStringList() : CollectVideoFiles(paths, &undecodable, &skipped);
    if (!files.isEmpty())
        addFiles(files);
    if (!undecodable.isEmpty())
        showWarning(UndecodableNamesMessage(undecodable));
    else if (files.isEmpty() && skipped.count > 0)
        showWarning(NoVideosFoundMessage(skipped));
}

// A drop only ever copies: a file manager that was told "moved" could delete the user's
// files, so a drag that offers nothing but a move is refused.
bool MainWindow::takeDrop(QDropEvent* event) const
{
    if (!acceptsDrop(event->mimeData()) || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    takeDrop(event);
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    takeDrop(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (!takeDrop(event))
        return;
    const QList<QUrl> urls = event->mimeData()->urls();
    RunShowingErrors([&] { dropUrls(urls); });
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Lv->viewport()) {
        // The list moves its own rows dragged inside it; every other drag is a drop of files.
        const auto* drag = dynamic_cast<QDropEvent*>(event);
        if (drag && static_cast<JobListWidget*>(Lv)->isOwnRowDrag(drag->mimeData()))
            return false;
        switch (event->type()) {
        case QEvent::DragEnter:
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            return true;
        case QEvent::DragMove:
            dragMoveEvent(static_cast<QDragMoveEvent*>(event));
            return true;
        case QEvent::Drop:
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            QTreeWidgetItem* item = Lv->itemAt(help->pos());
            const int row = item ? Lv->indexOfTopLevelItem(item) : -1;
            if (!m_jobs.isRow(row)) {
                QToolTip::hideText();
                return true;
            }
            // A source not looked at yet (or changed since) is looked at now.
            m_looks->request({m_jobs.at(row).path});
            QString tip = rowToolTip(row);
            // A status cut short in its cell is shown whole first (an error has its own line).
            const int column = Lv->header()->logicalIndexAt(help->pos().x());
            const QString status = VisibleText(ShownStatus(m_jobs.at(row).status));
            if (column == StatusColumn && m_jobs.at(row).state != RowState::Failed
                && Lv->fontMetrics().horizontalAdvance(status) + 8 > Lv->columnWidth(StatusColumn))
                tip = status + QLatin1Char('\n') + tip;
            QToolTip::showText(help->globalPos(), tip, Lv->viewport());
            return true;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
