// The number of files a batch converts at the same time.
#include "filesatonce.h"

#include <algorithm>
#include <sched.h>

#include <QThread>

#include "batchview.h"
#include "streamplan.h"

namespace {

// The largest picture whose H.264 encoding leaves a core idle: x264 spreads a picture over
// its rows, and a small one has too few rows (and too little work per frame) to keep two
// cores busy.
constexpr int LightPictureArea = 640 * 360;

}  // namespace

int UsableProcessorCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0)
            return count;
    }
    return std::max(1, QThread::idealThreadCount());
}

bool LeavesCoreIdle(const StreamPlan& plan)
{
    if (!plan.looked)
        return false;
    if (plan.video.action == StreamAction::Copy)
        return true;
    return !plan.hevc && plan.width > 0 && plan.height > 0
           && qint64(plan.width) * plan.height <= LightPictureArea;
}

int MostFilesAtOnce(int chosen, int cores)
{
    if (chosen >= 1)
        return std::min(chosen, MaxFilesAtOnce);
    return cores >= 2 ? 2 : 1;
}

bool MayStartBeside(const QList<const StreamPlan*>& running, const StreamPlan& next, int chosen,
                    int cores)
{
    if (running.isEmpty())
        return true;
    if (running.size() >= MostFilesAtOnce(chosen, cores))
        return false;
    if (chosen >= 1)
        return true;
    return LeavesCoreIdle(next)
           && std::all_of(running.begin(), running.end(),
                          [](const StreamPlan* plan) { return LeavesCoreIdle(*plan); });
}
