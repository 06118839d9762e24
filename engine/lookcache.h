// The one store of looks at source files, by path and stamp: the window's tooltips and size
// estimate read it, and the batch's looks (`SourceLooks`, a view of it by row) read and fill
// it, so a listed file is looked at once and a changed file is looked at again. What it looks
// at itself goes to the media helper in the background, one file at a time at the lowest
// priority, never waited for.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "batchpause.h"
#include "medialook.h"
#include "mediaprobe.h"

// What tells whether a source has changed: its size and modification time.
struct SourceStamp {
    bool file = false;     // exists and is not a folder
    bool regular = false;  // a plain file (not a pipe or a device), so it may be looked at
    qint64 size = -1;
    qint64 modifiedNs = 0;
    bool operator==(const SourceStamp&) const = default;
};

SourceStamp StampOf(const QString& path);

// A source as a look found it, with its stamp from when the look began.
struct LookedSource {
    SourceStamp stamp;
    MediaInfo info;
};

class LookCache : public QObject {
    Q_OBJECT
public:
    explicit LookCache(QObject* parent = nullptr);
    ~LookCache() override;

    // Paths not looked at yet (or changed since their look) are queued in the order given.
    // `wanted` is asked again when a path's turn comes: a row removed meanwhile is skipped.
    void request(const QStringList& paths);
    void setWanted(std::function<bool(const QString&)> wanted) { m_wanted = std::move(wanted); }
    // While paused (a batch runs and looks at its sources itself) no new look of its own starts;
    // nor while a batch is paused.
    void setPaused(bool paused);

    // The finished look at `path`; null before it has ended.
    const MediaInfo* find(const QString& path) const;
    // The file's stamp when that look began; a stamp of no file (size -1) without a look.
    SourceStamp lookedStamp(const QString& path) const;
    // The look at `path` with the file's stamp from when it began, for the batch to use.
    std::optional<LookedSource> known(const QString& path) const;
    // A look taken elsewhere (the batch's): kept as if this had taken it, listed or not, since
    // the batch reads its rows' looks back from here.
    void keep(const QString& path, const LookedSource& source);
    bool idle() const { return !m_running && m_next >= m_queue.size(); }

    // Longest a look may take before it is given up (a dead network mount).
    static constexpr int LookLimitMs = 20000;

signals:
    void looked(const QString& path);

private:
    struct Look {
        SourceStamp stamp;
        MediaInfo info;
    };
    void startNext();
    void finishRunning();

    QHash<QString, Look> m_looks;
    QStringList m_queue;
    qsizetype m_next = 0;
    std::unique_ptr<MediaLook> m_running;
    QString m_runningPath;
    SourceStamp m_runningStamp;
    QTimer m_limit;
    bool m_paused = false;
    std::function<bool(const QString&)> m_wanted;
    PauseFollower m_pause{[this](bool paused) {
        if (!paused)
            startNext();
    }};
};
