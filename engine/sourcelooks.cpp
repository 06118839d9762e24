// Looking at the batch's sources ahead of the rows, one at a time in the background.
#include "sourcelooks.h"

#include <algorithm>

namespace {

// A look that takes longer than this is given up; the row then converts with arguments
// that fit any source.
constexpr int LookTimeoutMs = 20000;

} // namespace

SourceLooks::SourceLooks(const QStringList& paths, LookCache* store)
    : m_paths(paths),
      m_ownStore(store ? nullptr : std::make_unique<LookCache>()),
      m_store(store ? store : m_ownStore.get()),
      m_done(paths.size(), false)
{
}

SourceLooks::~SourceLooks() = default;

void SourceLooks::lookAhead(int firstRow)
{
    QList<int> rows;
    for (int row = std::max(0, firstRow); row < m_paths.size(); ++row)
        rows << row;
    lookAhead(rows);
}

void SourceLooks::lookAhead(const QList<int>& rows)
{
    m_lookingAhead = true;
    m_ahead.clear();
    for (int row : rows) {
        if (row >= 0 && row < m_paths.size())
            m_ahead << row;
    }
    m_next = 0;
    startNext();
}

bool SourceLooks::takeKnown(int row, const SourceStamp& now)
{
    // A look that found nothing (given up, say) is no reason not to look again.
    const std::optional<LookedSource> earlier = m_store->known(m_paths.at(row));
    if (!earlier || !(earlier->stamp == now) || !now.regular || !earlier->info.probed)
        return false;
    done(row, *earlier);
    return true;
}

void SourceLooks::startNext()
{
    if (!m_lookingAhead || m_running || BatchPaused())
        return;
    while (m_next < m_ahead.size()) {
        const int row = m_ahead.at(m_next++);
        if (m_done[row])
            continue;
        const SourceStamp stamp = StampOf(m_paths.at(row));
        // A pipe or a device is never looked at (the helper would wait on it, or take the
        // encoder's data); a missing file has nothing to show.
        if (!stamp.regular) {
            if (passedOver)
                passedOver(row);
            continue;
        }
        if (takeKnown(row, stamp))
            continue;
        m_runningRow = row;
        m_runningStamp = stamp;
        m_running = std::make_unique<MediaLook>(m_paths.at(row), MediaLook::Priority::Background);
        const quint64 serial = ++m_runningSerial;
        m_running->onEnded(&m_context, [this, serial] { backgroundLookEnded(serial); });
        return;
    }
}

void SourceLooks::backgroundLookEnded(quint64 serial)
{
    // A look that was waited for in lookAt, or killed, has been dealt with already.
    if (!m_running || m_runningSerial != serial || !m_running->ended())
        return;
    const int row = m_runningRow;
    const LookedSource source{m_runningStamp, m_running->wait(0)};
    m_store->keep(m_paths.at(row), source);
    done(row, source);
    m_running.reset();
    m_runningRow = -1;
    startNext();
}

void SourceLooks::done(int row, const LookedSource& source)
{
    m_done[row] = true;
    if (looked)
        looked(row, source.info);
}

LookedSource SourceLooks::lookAt(int row, const QString& path, const std::function<bool()>& giveUp)
{
    const SourceStamp now = StampOf(path);
    if (!now.file)
        return {now, {}};
    if (path != m_paths.at(row)) {
        MediaLook look(path);
        return {now, look.wait(LookTimeoutMs, giveUp)};
    }

    if (m_done[row]) {
        const std::optional<LookedSource> had = m_store->known(path);
        if (had && had->stamp == now)
            return *had;
    }
    if (takeKnown(row, now))
        return *m_store->known(path);
    if (m_running && m_runningRow == row) {
        // It may wait for a free processor for a long time; the row cannot.
        m_running.reset();
        m_runningRow = -1;
    }

    // Not looked at yet, or changed since: a look of its own, at once. The rows may move
    // while it is waited for: the row is followed.
    int waited = row;
    m_waitedRows << &waited;
    MediaLook look(path);
    const MediaInfo info = look.wait(LookTimeoutMs, giveUp);
    m_waitedRows.removeOne(&waited);
    if (giveUp && giveUp())
        return {now, {}};
    const LookedSource source{now, info};
    m_store->keep(path, source);
    if (waited >= 0 && waited < m_paths.size() && m_paths.at(waited) == path)
        done(waited, source);
    startNext();
    return source;
}

void SourceLooks::rowsMoved(const QList<int>& order)
{
    const int count = int(m_paths.size());
    if (order.size() != count)
        return;
    QList<int> placeOf(count, -1);  // the row each former row becomes
    for (int place = 0; place < count; ++place) {
        const int row = order.at(place);
        if (row < 0 || row >= count || placeOf.at(row) >= 0)
            return;
        placeOf[row] = place;
    }
    QStringList paths;
    QList<bool> done;
    for (const int row : order) {
        paths << m_paths.at(row);
        done << m_done.at(row);
    }
    m_paths = paths;
    m_done = done;
    for (int& row : m_ahead)
        row = placeOf.at(row);
    // The rows still to look at go in the order they will convert in.
    std::sort(m_ahead.begin() + std::min<qsizetype>(m_next, m_ahead.size()), m_ahead.end());
    if (m_runningRow >= 0)
        m_runningRow = placeOf.at(m_runningRow);
    for (int* row : m_waitedRows) {
        if (*row >= 0 && *row < count)
            *row = placeOf.at(*row);
    }
}
