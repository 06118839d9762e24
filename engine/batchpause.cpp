// The pause state, the clock of paused time and the followers a pause holds.
#include "batchpause.h"

#include <algorithm>
#include <vector>

namespace {

bool g_paused = false;
qint64 g_pausedBefore = 0;  // the pauses that have ended
QElapsedTimer g_pausedSince;
std::vector<PauseFollower*> g_followers;

}  // namespace

bool BatchPaused()
{
    return g_paused;
}

qint64 PausedMsTotal()
{
    return g_pausedBefore + (g_paused ? g_pausedSince.elapsed() : 0);
}

bool SetBatchPaused(bool paused)
{
    if (paused == g_paused)
        return false;
    if (paused) {
        g_pausedSince.start();
    } else {
        g_pausedBefore += g_pausedSince.elapsed();
    }
    g_paused = paused;
    // A follower may go while it is told (an encoder that ended): tell a copy of the list,
    // and only those still on it.
    const std::vector<PauseFollower*> followers = g_followers;
    for (PauseFollower* follower : followers) {
        if (std::find(g_followers.begin(), g_followers.end(), follower) != g_followers.end())
            follower->m_changed(paused);
    }
    return true;
}

PauseFollower::PauseFollower(std::function<void(bool paused)> changed)
    : m_changed(std::move(changed))
{
    g_followers.push_back(this);
}

PauseFollower::~PauseFollower()
{
    std::erase(g_followers, this);
}
