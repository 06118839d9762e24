// Pausing a batch: whatever works for it (the running encoder's process group, the looks
// ahead) is held where it stands and goes on from there on resume, and the batch's clocks
// leave the paused time out.
#pragma once

#include <functional>

#include <QElapsedTimer>

// True while the batch is paused.
bool BatchPaused();
// Pauses or resumes: every follower hears of the change. False when it was so already.
bool SetBatchPaused(bool paused);
// The time spent paused since the program started, the pause under way included.
qint64 PausedMsTotal();

// Something that a pause holds: `changed` is called with true on a pause and false on the
// resume, on the user-interface thread, for as long as the follower lives.
class PauseFollower {
public:
    explicit PauseFollower(std::function<void(bool paused)> changed);
    ~PauseFollower();
    PauseFollower(const PauseFollower&) = delete;
    PauseFollower& operator=(const PauseFollower&) = delete;

private:
    friend bool SetBatchPaused(bool paused);
    std::function<void(bool paused)> m_changed;
};

// A clock of working time: like QElapsedTimer, without the time spent paused.
class ActiveClock {
public:
    void start()
    {
        m_clock.start();
        m_pausedAtStart = PausedMsTotal();
    }
    void restart() { start(); }
    qint64 elapsed() const { return m_clock.elapsed() - (PausedMsTotal() - m_pausedAtStart); }

private:
    QElapsedTimer m_clock;
    qint64 m_pausedAtStart = 0;
};
