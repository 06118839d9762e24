// The first pass over an HEVC picture.
#include "videopass.h"

#include <algorithm>
#include <cmath>

#include "encoder.h"
#include "encodercommand.h"
#include "paths.h"
#include "planarguments.h"

namespace {

// What the first pass costs of both, measured on 1080p clips: it decodes and filters the
// whole picture as the encode does, with the encoder's quicker analysis.
constexpr double FirstPassShare = 0.4;

}  // namespace

VideoPassFolder::VideoPassFolder() : m_folder(VideoPassFolderTemplate())
{ }

QString VideoPassFolder::statsPath() const
{
    return m_folder.isValid() ? m_folder.filePath(QStringLiteral("analysis.log")) : QString();
}

EncoderRunResult AnalyseVideo(const StreamPlan& plan, const QString& sourcePath,
                              const QString& logPath, ProgressView& progress,
                              const RunTimings& timings)
{
    EncoderCommand command;
    command.program = EncoderPath();
    command.workingFolder = EncoderFolder();
    command.logPath = logPath;
    command.arguments = QStringList{EncoderContract::EngineArgumentsMark}
                        + VideoAnalysisArguments(plan, sourcePath).list();
    // The pass writes no output file: the source stands for the output whose path the log is
    // cleared of.
    EncoderRunResult result = RunEncoder(command, progress, sourcePath, sourcePath, timings);
    if (!result.interrupted && result.end != EncoderEnd::Finished && result.failure.isNone())
        result.failure = {RowFailure::CannotConvert};
    return result;
}

void PassProgress::setProgressMaximum(int maximum)
{
    m_maximum = std::max(0, maximum);
    m_bar.setProgressMaximum(maximum);
}

void PassProgress::setProgressPosition(int position)
{
    if (m_pass == 0 || m_maximum <= 0)
        return m_bar.setProgressPosition(position);
    const double done = std::clamp(double(position) / m_maximum, 0.0, 1.0);
    const double whole =
        m_pass == 1 ? done * FirstPassShare : FirstPassShare + done * (1 - FirstPassShare);
    m_bar.setProgressPosition(int(std::lround(whole * m_maximum)));
}
