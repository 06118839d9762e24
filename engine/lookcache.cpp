// The looks at the listed sources, taken in the background and kept by path and stamp.
#include "lookcache.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>

#include "batchpause.h"

// A missing path or a directory gives the default stamp; `regular` is false for a pipe or a
// device. Example: 2 seconds and 5 nanoseconds give a modifiedNs of 2000000005.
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

LookCache::LookCache(QObject* parent) : QObject(parent)
{
    // A single-shot limit on one look: startNext restarts it for each look and finishRunning stops
    // it. When it runs out, the running look is cancelled.
    m_limit.setSingleShot(true);
    m_limit.setInterval(LookLimitMs);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        if (m_running)
            m_running->cancel();
    });
}

LookCache::~LookCache() = default;

void LookCache::request(const QStringList& paths)
{
    // The queue is only ever appended to; its done part is dropped once it is all done.
    if (m_next >= m_queue.size()) {
        m_queue.clear();
        m_next = 0;
    }
    for (const QString& path : paths) {
        const auto known = m_looks.constFind(path);
        // A path already looked at with the same stamp is not queued again; a file changed since
        // then is.
        if (known == m_looks.cend() || !(known->stamp == StampOf(path)))
            m_queue.append(path);
    }
    startNext();
}

void LookCache::setPaused(bool paused)
{
    m_paused = paused;
    if (!paused)
        startNext();
}

SourceStamp LookCache::lookedStamp(const QString& path) const
{
    const auto known = m_looks.constFind(path);
    return known == m_looks.cend() ? SourceStamp() : known->stamp;
}

std::optional<LookedSource> LookCache::known(const QString& path) const
{
    const auto known = m_looks.constFind(path);
    if (known == m_looks.cend())
        return std::nullopt;
    return LookedSource{known->stamp, known->info};
}

void LookCache::keep(const QString& path, const LookedSource& source)
{
    // Replaces any earlier look at the path, and announces it just as a background look would be
    // announced.
    m_looks.insert(path, {source.stamp, source.info});
    emit looked(path);
}

const MediaInfo* LookCache::find(const QString& path) const
{
    const auto known = m_looks.constFind(path);
    return known == m_looks.cend() ? nullptr : &known->info;
}

void LookCache::startNext()
{
    // At most one look runs at a time. While paused, m_next stays where it is, so setPaused(false)
    // goes on from the same entry. Skipped paths let the loop move on until a look starts or the
    // queue ends.
    while (!m_running && !m_paused && !BatchPaused() && m_next < m_queue.size()) {
        const QString path = m_queue.at(m_next++);
        if (m_wanted && !m_wanted(path))
            continue;
        const SourceStamp stamp = StampOf(path);
        const auto known = m_looks.constFind(path);
        // The stamp is checked again here because the path may have been looked at after it was
        // queued.
        if (known != m_looks.cend() && known->stamp == stamp)
            continue;  // asked for twice
        // A pipe or a device is never looked at: ffprobe would wait on it.
        if (!stamp.regular) {
            MediaInfo none;
            none.error = stamp.file ? QCoreApplication::translate("Look", "not a plain file")
                                    : QCoreApplication::translate("Look", "the file is missing");
            // The failure is kept under the stamp, so request does not queue the path again until
            // its stamp changes.
            m_looks.insert(path, {stamp, none});
            emit looked(path);
            continue;
        }
        m_runningPath = path;
        m_runningStamp = stamp;
        m_running = std::make_unique<MediaLook>(path, MediaLook::Priority::Background);
        MediaLook* look = m_running.get();
        m_limit.start();
        // Only the look still running finishes, so the end of a look already replaced does
        // nothing.
        look->onEnded(this, [this, look] {
            if (m_running.get() == look)
                finishRunning();
        });
    }
}

void LookCache::finishRunning()
{
    m_limit.stop();
    const MediaInfo info = m_running->wait(0);
    m_looks.insert(m_runningPath, {m_runningStamp, info});
    // The path is copied and m_running is reset before the signal, because a slot connected to
    // looked may start the next look, and that look would overwrite m_runningPath.
    const QString path = m_runningPath;
    m_running.reset();
    emit looked(path);
    startNext();
}
