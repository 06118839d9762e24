// Looking at the batch's sources ahead of the rows, one at a time in the background.
#include "sourcelooks.h"

#include <algorithm>

#include <sys/stat.h>

#include <QFile>

namespace {

// A look that takes longer than this is given up; the row then converts with arguments
// that fit any source.
constexpr int LookTimeoutMs = 20000;

} // namespace

SourceStamp StampOf(const QString& path)
{
    SourceStamp stamp;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return stamp;
    stamp.file = true;
    stamp.regular = S_ISREG(st.st_mode);
    stamp.size = st.st_size;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

SourceLooks::SourceLooks(const QStringList& paths)
    : m_paths(paths), m_sources(paths.size()), m_done(paths.size(), false)
{
}

SourceLooks::~SourceLooks() = default;

void SourceLooks::lookAhead(int firstRow)
{
    m_lookingAhead = true;
    m_next = std::max(m_next, firstRow);
    startNext();
}

void SourceLooks::startNext()
{
    if (!m_lookingAhead || m_running || BatchPaused())
        return;
    while (m_next < m_paths.size()) {
        const int row = m_next++;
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
        m_runningRow = row;
        m_runningStamp = stamp;
        m_running = std::make_unique<MediaLook>(m_paths.at(row), MediaLook::Priority::Background);
        m_running->onEnded(&m_context, [this, row] { backgroundLookEnded(row); });
        return;
    }
}

void SourceLooks::backgroundLookEnded(int row)
{
    // A look that was waited for in lookAt, or killed, has been dealt with already.
    if (!m_running || m_runningRow != row || !m_running->ended())
        return;
    store(row, {m_runningStamp, m_running->wait(0)});
    m_running.reset();
    m_runningRow = -1;
    startNext();
}

void SourceLooks::store(int row, const LookedSource& source)
{
    m_sources[row] = source;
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

    if (m_done[row] && m_sources[row].stamp == now)
        return m_sources[row];
    if (m_running && m_runningRow == row) {
        // It may wait for a free processor for a long time; the row cannot.
        m_running.reset();
        m_runningRow = -1;
    }

    // Not looked at yet, or changed since: a look of its own, at once.
    MediaLook look(path);
    const MediaInfo info = look.wait(LookTimeoutMs, giveUp);
    if (giveUp && giveUp())
        return {now, {}};
    store(row, {now, info});
    startNext();
    return m_sources[row];
}
