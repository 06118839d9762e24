// The window's side of the saved job list: what comes back after a crash, and the coalesced
// saving of every change.
#include "mainwindow.h"

#include <QTreeWidget>

#include "jobliststore.h"
#include "listitems.h"

bool MainWindow::keepListIn(std::unique_ptr<JobListStore> store)
{
    if (!store->claim()) {
        m_lineMessage = store->claimProblem();
        if (m_lineMessage.isEmpty())
            m_lineMessage =
                tr("Another Quelmora window keeps its list: this one is not kept after it closes.");
        showIdleLine();
        return false;
    }
    const JobListStore::Loaded loaded = store->load();
    m_store = std::move(store);
    QList<SavedRow> rows = loaded.rows;
    for (SavedRow& row : rows) {
        // Its encoder ended with the session that started it. A row still to convert reads
        // "Ready..." whatever text the file gave it.
        if (row.state == RowState::Converting || row.state == RowState::Ready) {
            row.status = RowStatus::Ready;
            row.state = RowState::Ready;
        }
    }
    restoreRows(rows);
    m_saving = true;
    const int restored = m_jobs.size();
    if (!loaded.problem.isEmpty())
        m_lineMessage = loaded.problem;
    else if (restored > 0)
        m_lineMessage = restored == 1
                            ? tr("1 file came back from the last session.")
                            : tr("%n files came back from the last session.", nullptr, restored);
    showIdleLine();
    // What came back is saved as it now reads.
    saveSoon();
    return true;
}

void MainWindow::closeBySignal()
{
    m_keepListOnClose = true;
    close();
}

void MainWindow::saveSoon()
{
    if (m_store && m_saving && !m_saveTimer.isActive())
        m_saveTimer.start();
}

void MainWindow::saveNow()
{
    m_saveTimer.stop();
    if (!m_store || !m_saving)
        return;
    const int count = m_jobs.size();
    if (count == 0) {
        m_store->remove();
        return;
    }
    QList<SavedRow> rows;
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        const JobRow& job = m_jobs.at(row);
        rows.append({job.path, job.status, job.output, job.state, job.preset});
    }
    // A list that cannot be saved is said once, until saving works again.
    const bool saved = m_store->save(rows);
    if (!saved && !m_saveFailureSaid) {
        m_lineMessage = tr("The list could not be saved (%1): it may not come back "
                           "after a crash.")
                            .arg(m_store->saveError());
        showIdleLine();
    }
    m_saveFailureSaid = !saved;
}
