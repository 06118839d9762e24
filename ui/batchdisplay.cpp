// The window as the batch's view: the rows the batch reads and ends, the options it asks
// for, and the batch display (the bar's text, the title, the task-bar icon, the inhibitor).
#include "mainwindow.h"

#include <algorithm>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "appsettings.h"
#include "batch.h"
#include "batchprogress.h"
#include "errorbox.h"
#include "launcherentry.h"
#include "listitems.h"
#include "lookcache.h"
#include "notifications.h"
#include "outputfile.h"
#include "poweroffcountdown.h"
#include "registryvalues.h"
#include "rowfollower.h"
#include "rowoutcome.h"
#include "runstate.h"
#include "settingsdialog.h"
#include "sleepinhibitor.h"
#include "statusdelegate.h"
#include "visibletext.h"

namespace {

QString timeLeftText(qint64 seconds)
{
    if (seconds < 60)
        //: The time a batch has left, in seconds.
        return QCoreApplication::translate("MainWindow", "%1 s left")
            .arg(std::max<qint64>(0, seconds));
    const qint64 minutes = (seconds + 30) / 60;
    if (minutes < 60)
        return QCoreApplication::translate("MainWindow", "%1 min left").arg(minutes);
    //: The time a batch has left: %1 hours and %2 minutes.
    return QCoreApplication::translate("MainWindow", "%1 h %2 min left")
        .arg(minutes / 60)
        .arg(minutes % 60);
}

int percentOf(double fraction)
{
    return std::clamp(int(fraction * 100.0), 0, 100);
}

}  // namespace

void MainWindow::btnConvertClick()
{
    convertRows(convertibleRows());
}

void MainWindow::convertRows(const QList<int>& rows)
{
    // A try holds the encoder; Convert comes back when it has ended.
    if (m_trying)
        return;
    m_jobs.include(rows);
    // A typed folder that the batch takes is remembered, as one chosen with "..." is.
    const QString folder = edOutputDir->text();
    if (!rows.isEmpty() && isExistingFolder(AbsoluteFolderPath(folder))
        && StoredOutputFolder() != folder)
        StoreOutputFolder(folder);

    // An error that leaves the batch early skips its end: the display is ended here then, so
    // the title comes back and the machine may sleep again. A Convert pressed while a stopped
    // batch ends its row returns at once (that batch runs the new one after it) and leaves
    // the display to it.
    const bool shownBefore = m_batchShown;
    try {
        ConvertBatch(*this, batchTimings);
    } catch (...) {
        if (!shownBefore)
            endBatchDisplay();
        throw;
    }
    if (!shownBefore)
        endBatchDisplay();
}

void MainWindow::btnStopClick()
{
    if (m_trying) {
        StopRequested = true;
        return;
    }
    StopBatch(*this);
}

void MainWindow::btnPauseClick()
{
    if (!BatchRunning())
        return;
    if (BatchIsPaused())
        ResumeBatch(*this);
    else
        PauseBatch(*this);
}

int MainWindow::rowCount() const
{
    return m_jobs.size();
}

// Rows that are gone (Clear All while a stopped batch ends its row) read as empty and take
// no status.
QString MainWindow::rowCaption(int row) const
{
    return m_jobs.isRow(row) ? m_jobs.at(row).path : QString();
}

void MainWindow::drawStatus(int row)
{
    QTreeWidgetItem* item = Lv->topLevelItem(row);
    if (!item || !m_jobs.isRow(row))
        return;
    const JobRow& job = m_jobs.at(row);
    item->setText(StatusColumn, VisibleText(ShownStatus(job.status)));
    if (job.state != RowState::Converting)
        item->setData(StatusColumn, StatusDelegate::ProgressRole, QVariant());
    describeRow(item);
}

void MainWindow::setRowStatus(int row, const QString& status)
{
    if (m_jobs.setStatus(row, status)) {
        drawStatus(row);
        statusChanged();
    }
}

bool MainWindow::rowIncluded(int row) const
{
    return m_jobs.included(row);
}

QString MainWindow::rowOutput(int row) const
{
    return m_jobs.isRow(row) ? m_jobs.at(row).output : QString();
}

void MainWindow::rowEnded(int row, const RowEnd& end)
{
    // The published file stays with its row (Play, Show in folder, the tooltip) with the
    // status, so the row's description names it.
    if (m_jobs.finish(row, end)) {
        drawStatus(row);
        statusChanged();
    }
}

QString MainWindow::outputFolderText() const
{
    return edOutputDir->text();
}

int MainWindow::presetIndex() const
{
    return ComboBox1->currentIndex();
}

int MainWindow::rowPreset(int row) const
{
    return rowPresetIndex(row);
}

void MainWindow::setButtonEnabled(BatchButton button, bool enabled)
{
    switch (button) {
    case BatchButton::AddFiles:
        btnAddFiles->setEnabled(enabled);
        break;
    case BatchButton::Convert:
        btnConvert->setEnabled(enabled);
        break;
    case BatchButton::ClearAll:
        btnClearAll->setEnabled(enabled);
        break;
    case BatchButton::Remove:
        btnRemove->setEnabled(enabled);
        break;
    case BatchButton::Stop:
        // Pause goes with Stop: both act on a running batch only.
        btnStop->setEnabled(enabled);
        btnPause->setEnabled(enabled);
        actPause->setEnabled(enabled);
        actStopAfter->setEnabled(enabled && !StopAfterCurrentRequested());
        break;
    }
    updateRowActions();
}

bool MainWindow::shutdownWhenDone() const
{
    return m_settings && m_settings->CheckBox2->isChecked();
}

bool MainWindow::soundWhenDone() const
{
    return m_settings && m_settings->CheckBox1->isChecked();
}

bool MainWindow::copyStreamsThatPlay() const
{
    return !m_settings || m_settings->CheckBox3->isChecked();
}

int MainWindow::filesAtOnce() const
{
    // The box's index is the number: 0 automatic, then 1 to 4.
    return m_settings ? m_settings->ComboAtOnce->currentIndex() : 0;
}

AudioChoices MainWindow::audioChoices() const
{
    if (!m_settings)
        return {};
    return {m_settings->CheckBox4->isChecked(), m_settings->CheckBox5->isChecked()};
}

// The row's tooltip tells what its file will hold and why, then what it holds.
void MainWindow::rowContents(int row, const QString& plan, const QString& holds)
{
    m_jobs.setContents(row, plan, holds);
}

void MainWindow::showWarning(const QString& text)
{
    ShowMessageBox(QMessageBox::Warning, text);
}

// The file's own progress is drawn in its row's status cell; the bar shows the whole batch.
void MainWindow::setProgressMaximum(int maximum)
{
    m_rowMaximum = std::max(0, maximum);
}

void MainWindow::setProgressPosition(int position)
{
    // Like a native progress bar, a position outside the range is held at its ends.
    rowProgressChanged(m_currentRow, m_rowMaximum > 0
                                         ? std::clamp(double(position) / m_rowMaximum, 0.0, 1.0)
                                         : 0.0);
}

// Rows converting at the same time each draw their own share in their status cell.
void MainWindow::rowProgressChanged(int row, double fraction)
{
    QTreeWidgetItem* item = Lv->topLevelItem(row);
    if (!item || !m_jobs.isRow(row) || m_jobs.at(row).state != RowState::Converting)
        return;
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (item->data(StatusColumn, StatusDelegate::ProgressRole) != QVariant(fraction))
        item->setData(StatusColumn, StatusDelegate::ProgressRole, fraction);
}

QString MainWindow::batchProgressText(int fileNumber, int fileCount, std::optional<double> fraction,
                                      std::optional<qint64> secondsLeft)
{
    // No "%" is ever followed by a letter: the bar would take "%p", "%v" or "%m" as its own.
    //: The batch's progress: the file being converted and the number of files in the batch.
    QString text = tr("File %1 of %2").arg(fileNumber).arg(fileCount);
    if (!fraction)
        return text;
    text += QStringLiteral(" \u00b7 %1 %").arg(percentOf(*fraction));
    if (secondsLeft)
        text += QStringLiteral(" \u00b7 ") + timeLeftText(*secondsLeft);
    return text;
}

void MainWindow::batchStarted(int fileCount)
{
    if (!m_batchShown) {
        m_batchShown = true;
        m_idleTitle = windowTitle();
        if (!m_paused)
            m_inhibitor->hold();
    }
    m_fileNumber = 0;
    m_fileCount = fileCount;
    m_fraction = 0;
    m_fractionKnown = true;
    m_secondsLeft.reset();
    m_shownPercent = -1;
    m_lineMessage.clear();
    m_looks->setPaused(true);
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    showBatchProgress();
}

void MainWindow::rowStarted(int row, int fileNumber, int fileCount)
{
    if (fileNumber <= 1)
        m_follower->restart();
    m_follower->follow(row);
    if (m_jobs.start(row)) {
        drawStatus(row);
        statusChanged();
    }
    m_currentRow = row;
    m_rowMaximum = 0;
    m_fileNumber = fileNumber;
    m_fileCount = fileCount;
    showBatchProgress();
}

void MainWindow::batchProgressChanged(const BatchProgress& progress)
{
    m_fileNumber = progress.fileNumber;
    m_fileCount = progress.fileCount;
    m_fraction = progress.fraction;
    m_fractionKnown = progress.fractionKnown;
    m_secondsLeft = progress.secondsLeft;
    showBatchProgress();
}

void MainWindow::showPauseButton(bool paused)
{
    m_paused = paused;
    btnPause->setText(paused ? tr("R&esume") : tr("&Pause"));
    btnPause->setAccessibleName(paused ? tr("Resume") : tr("Pause"));
    actPause->setText(paused ? tr("Resume") : tr("Pause"));
}

void MainWindow::batchPaused(bool paused)
{
    if (paused == m_paused)
        return;
    showPauseButton(paused);
    // A pause while the first file is looked at comes before the display: the display then
    // starts paused, without the inhibitor.
    if (!m_batchShown)
        return;
    if (paused)
        m_inhibitor->release();
    else
        m_inhibitor->hold();
    m_shownPercent = -1;
    showBatchProgress();
}

void MainWindow::showBatchProgress()
{
    if (!m_batchShown)
        return;
    // A paused batch claims no time left: the clock stands still.
    QString text =
        batchProgressText(std::max(1, m_fileNumber), m_fileCount,
                          m_fractionKnown ? std::optional<double>(m_fraction) : std::nullopt,
                          m_paused ? std::nullopt : m_secondsLeft);
    if (m_paused)
        text = tr("Paused") + QStringLiteral(" \u00b7 ") + text;
    ProgressBar1->setFormat(text);
    ProgressBar1->setTextVisible(true);
    ProgressBar1->setValue(int(std::clamp(m_fraction, 0.0, 1.0) * 1000));
    ProgressBar1->setAccessibleDescription(text);
    if (m_paused) {
        setWindowTitle(QStringLiteral("%1 \u00b7 %2").arg(tr("Paused"), m_idleTitle));
        m_shownPercent = -1;
        return;
    }
    if (!m_fractionKnown) {
        // No share to put in the title yet (the icon keeps the last one it showed).
        setWindowTitle(m_idleTitle);
        m_shownPercent = -1;
        return;
    }
    const int percent = percentOf(m_fraction);
    if (percent == m_shownPercent)
        return;
    m_shownPercent = percent;
    // The percentage first, so it stays visible in a narrow task-bar entry.
    setWindowTitle(QStringLiteral("%1 % \u00b7 %2").arg(percent).arg(m_idleTitle));
    ShowLauncherProgress(m_fraction);
}

void MainWindow::batchEnded(const BatchSummary& summary)
{
    // The bar and the notification say the same, counted as the rows read.
    m_notifier->notifyBatchEnded(BatchEndTitle(summary), batchSummaryLine(summary),
                                 summary.outputFolder);
    // Kept in the window too, with or without a notification service, until the list changes.
    m_lineMessage = batchSummaryLine(summary);
    endBatchDisplay();
}

void MainWindow::endBatchDisplay()
{
    // The batch's end ends its pause, shown or not.
    if (m_paused)
        showPauseButton(false);
    if (!m_batchShown)
        return;
    m_batchShown = false;
    setWindowTitle(m_idleTitle);
    ProgressBar1->setValue(0);
    HideLauncherProgress();
    m_inhibitor->release();
    m_shownPercent = -1;
    m_currentRow = -1;
    m_looks->setPaused(false);
    showIdleLine();
}

QString MainWindow::batchSummaryLine(const BatchSummary& summary)
{
    return BatchSummaryLine(summary);
}

void MainWindow::showIdleLine()
{
    // A try shows its own line until it ends.
    if (m_batchShown || m_trying)
        return;
    const QString text = progressLine();
    ProgressBar1->setFormat(text);
    ProgressBar1->setTextVisible(!text.isEmpty());
    ProgressBar1->setAccessibleDescription(text.isEmpty() ? tr("No batch is running") : text);
}

// Stop and the close box stay usable during the countdown and cancel it.
bool MainWindow::confirmPowerOff()
{
    PowerOffCountdown dialog(this);
    return dialog.confirm(PowerOffCountdownSeconds(), [] { return StopRequested || Closing; });
}

void MainWindow::powerOffFailed(const QString& reason)
{
    ShowMessageBox(QMessageBox::Warning, tr("The computer was not powered off: %1.").arg(reason));
}
