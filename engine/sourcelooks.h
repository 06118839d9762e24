// The batch's looks at its sources, a view by row of a `LookCache` (the window's, or one of
// its own for the command line): every look it takes goes there, and one found there whose
// stamp is the file's now is used in place of a look of its own. Each row needs one before its
// encoder starts (the arguments follow from it), and the batch's progress weighs the rows by the
// durations they find. They are taken ahead of the rows, one at a time, in the background by the
// media helper kept for looks ahead, at the lowest processor priority: the batch does not wait for
// all of them before its first row, and they take little from the encoder.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "batchpause.h"
#include "lookcache.h"
#include "medialook.h"
#include "mediaprobe.h"

class SourceLooks {
public:
    // `paths`: the rows' sources, absolute. Nothing is looked at before lookAhead or lookAt.
    // `store`: where the looks are kept, outliving this; without one it keeps its own.
    explicit SourceLooks(const QStringList& paths, LookCache* store = nullptr);
    ~SourceLooks();  // a look under way is killed
    SourceLooks(const SourceLooks&) = delete;
    SourceLooks& operator=(const SourceLooks&) = delete;

    // Starts looking at the rows from `firstRow` on in the background, in order, one after
    // another, from the event loop, until every row has been looked at. While the batch is
    // paused no new look starts (the one under way, a matter of milliseconds, ends); the
    // looks go on from the resume.
    void lookAhead(int firstRow = 0);
    // The same for the rows given, in the order given: the others are never looked at ahead.
    void lookAhead(const QList<int>& rows);

    // The look at `row`'s source `path`: the one taken ahead while the file has not changed
    // since, else a fresh one (a look still under way in the background for the row is
    // replaced by one at the normal priority: the row waits for it); a path other than
    // the one the row had at the start always gets a fresh look. Waits with events
    // dispatched, at most the look's time limit, and gives up when `giveUp` returns true (the
    // answer is then "not probed"). A source that is gone comes back with stamp.file false.
    LookedSource lookAt(int row, const QString& path, const std::function<bool()>& giveUp);

    // The rows were put in a new order (`order[i]` is the row that becomes row i, naming every
    // row once; anything else is ignored): every fact kept by row follows its row, and the rows
    // still to be looked at ahead are looked at in their new order. A look under way (in the
    // background, or waited for in lookAt) stays with its row.
    void rowsMoved(const QList<int>& order);

    // Called with each finished look's row and what it found (the batch's durations).
    std::function<void(int row, const MediaInfo& info)> looked;
    // Called with each row the looks ahead pass over (a pipe, a device, a missing file):
    // nothing will be known of its length.
    std::function<void(int row)> passedOver;

private:
    void startNext();
    void backgroundLookEnded(quint64 serial);
    // Marks `row` looked at (with the look its file has in the store) and says so.
    void done(int row, const LookedSource& source);
    // A usable look at `row`'s file as it is now from the store, taken; false when none.
    bool takeKnown(int row, const SourceStamp& now);

    QStringList m_paths;
    std::unique_ptr<LookCache> m_ownStore;
    LookCache* m_store = nullptr;
    QList<bool> m_done;  // the rows whose look this batch has had
    bool m_lookingAhead = false;
    QList<int> m_ahead;     // the rows to look at ahead, in order
    int m_next = 0;         // the next of them the background looks at
    int m_runningRow = -1;  // the row of the background look under way
    quint64 m_runningSerial = 0;  // which background look is under way
    QList<int*> m_waitedRows;     // the rows lookAt waits for, followed when rows move
    SourceStamp m_runningStamp;
    std::unique_ptr<MediaLook> m_running;
    QObject m_context;      // receives the background looks' ends
    PauseFollower m_pause{[this](bool paused) {
        if (!paused)
            startNext();
    }};
};
