/*
 * Keeps the rows in a list beside a set of their paths, so that append can refuse a path already
 * listed and so that remove and clear keep the set matching the rows. A row moves through start,
 * setStatus and finish, and each of these refuses a row that is not where it needs to be. Each
 * change they make calls statusChanged, when one is set.
 */
#include "joblist.h"

#include <algorithm>

#include "presets.h"

int JobList::append(QList<JobRow> rows)
{
    int added = 0;
    // The reserve is an upper bound, since rows whose paths are already listed are skipped.
    m_rows.reserve(m_rows.size() + rows.size());
    for (JobRow& row : rows) {
        // The set also holds paths appended earlier in this loop, so a second copy of a path in
        // `rows` is skipped.
        if (m_paths.contains(row.path))
            continue;
        m_paths.insert(row.path);
        m_rows.append(std::move(row));
        ++added;
    }
    return added;
}

void JobList::remove(int first, int count)
{
    // Example: with five rows, first 3 and count 10 become first 3 and count 2, so rows 3 and 4
    // go; a first of -2 becomes 0.
    first = std::clamp(first, 0, size());
    count = std::clamp(count, 0, size() - first);
    // The paths are dropped before the rows, because this loop reads them from the rows.
    for (int row = first; row < first + count; ++row)
        m_paths.remove(m_rows.at(row).path);
    m_rows.remove(first, count);
}

bool JobList::reorder(const QList<int>& order)
{
    if (order.size() != m_rows.size())
        return false;
    // The size check and these flags together require `order` to name every row exactly once.
    QList<char> seen(m_rows.size(), 0);
    for (const int row : order) {
        if (!isRow(row) || seen[row])
            return false;
        seen[row] = 1;
    }
    // The rows are copied into a new list, because writing over m_rows in place would lose rows
    // that later entries still read.
    QList<JobRow> rows;
    rows.reserve(m_rows.size());
    for (const int row : order)
        rows.append(m_rows.at(row));
    m_rows = std::move(rows);
    return true;
}

void JobList::clear()
{
    m_rows.clear();
    m_paths.clear();
}

void JobList::include(const QList<int>& rows)
{
    // Every row is cleared first, so a row not named is left out; indices out of range are
    // ignored.
    for (JobRow& row : m_rows)
        row.included = false;
    for (const int row : rows) {
        if (isRow(row))
            m_rows[row].included = true;
    }
}

bool JobList::start(int row)
{
    if (!isRow(row) || m_rows.at(row).state == RowState::Converting)
        return false;
    JobRow& job = m_rows[row];
    job.state = RowState::Converting;
    job.status = RowStatus::Converting;
    // The previous ending is dropped, so a converting row has none.
    job.end.reset();
    if (statusChanged)
        statusChanged(row);
    return true;
}

bool JobList::setStatus(int row, const QString& status)
{
    if (!isRow(row) || m_rows.at(row).state != RowState::Converting)
        return false;
    m_rows[row].status = status;
    if (statusChanged)
        statusChanged(row);
    return true;
}

bool JobList::finish(int row, const RowEnd& end)
{
    if (!isRow(row) || m_rows.at(row).state != RowState::Converting)
        return false;
    JobRow& job = m_rows[row];
    job.state = StateOfEnd(end.kind);
    job.status = end.status;
    job.end = end;
    // A row that did not convert this time no longer names a file: the one it published
    // before may have been overwritten or removed since.
    job.output = end.outputPath;
    job.published = !end.outputPath.isEmpty();
    if (statusChanged)
        statusChanged(row);
    return true;
}

bool JobList::setPreset(int row, int preset)
{
    if (!isRow(row) || m_rows.at(row).state == RowState::Converting || !IsPresetIndex(preset))
        return false;
    JobRow& job = m_rows[row];
    // The plan is cleared only when the preset really changes.
    if (job.preset != preset)
        job.plan.clear();
    job.preset = preset;
    return true;
}

void JobList::setContents(int row, const QString& plan, const QString& holds)
{
    // statusChanged is not called: a change of plan does not count as a status change.
    if (!isRow(row))
        return;
    m_rows[row].plan = plan;
    m_rows[row].holds = holds;
}
