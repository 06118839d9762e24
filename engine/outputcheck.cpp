// The read-back check of a finished output against the plan of its file.
#include "outputcheck.h"

#include <cmath>

OutputCheck CheckOutput(const MediaInfo& output, const StreamPlan& plan,
                        std::optional<double> lastProgressSeconds)
{
    if (!output.probed)
        return OutputCheck::Incomplete;
    if (!output.formatName.split(QLatin1Char(',')).contains(QStringLiteral("mp4")))
        return OutputCheck::Incomplete;
    const MediaStream* video = output.firstVideo();
    if (output.countOf(QStringLiteral("video")) != 1 || !video
        || video->codec != QLatin1String("h264"))
        return OutputCheck::Incomplete;
    if (!CompareWithPlan(plan, output).isEmpty())
        return OutputCheck::Incomplete;
    if (!(output.durationSeconds > 0))
        return OutputCheck::Incomplete;
    if (lastProgressSeconds && std::fabs(output.durationSeconds - *lastProgressSeconds) > 1.0)
        return OutputCheck::Incomplete;
    return OutputCheck::Good;
}

OutputCheck CheckOutput(const MediaInfo& output, const MediaInfo& source,
                        std::optional<double> lastProgressSeconds)
{
    return CheckOutput(output, PlanStreams(0, source, {}, true), lastProgressSeconds);
}
