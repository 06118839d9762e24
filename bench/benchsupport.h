// What the benchmarks share: processor time, and the clips they convert, made with FFmpeg's
// lavfi sources.
#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QStringList>

#include "encodercommand.h"
#include "medialook.h"
#include "mediaprobe.h"
#include "presets.h"
#include "streamplan.h"

namespace Bench {

// Processor time (user + system) of this process (RUSAGE_SELF) or of its ended children
// (RUSAGE_CHILDREN), in seconds.
inline double CpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A clip of `seconds` with the lavfi picture `video` and a tone; `coding` goes before the path
// (codec options), FFmpeg's defaults for the container otherwise.
inline bool MakeClip(const QString& path, double seconds, const QString& video,
                     const QStringList& coding = {QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p")})
{
    const QString length = QString::number(seconds);
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-t", length,
                             "-i", video, "-f", "lavfi", "-t", length, "-i",
                             "sine=frequency=440:sample_rate=48000"}
                     + coding + QStringList{path});
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitStatus() == QProcess::NormalExit
        && ffmpeg.exitCode() == 0;
}

// `count` small test-pattern clips named clip00.mkv, clip01.mkv, ... in `folder`; empty when
// one could not be made (said on standard error).
inline QStringList MakeSmallClips(const QString& folder, int count, double seconds)
{
    QDir().mkpath(folder);
    QStringList clips;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/clip%1.mkv").arg(i, 2, 10, QLatin1Char('0'));
        if (!MakeClip(path, seconds, QStringLiteral("testsrc=size=320x240:rate=25"))) {
            std::fprintf(stderr, "could not make %s\n", qPrintable(path));
            return {};
        }
        clips << path;
    }
    return clips;
}

// The figures both batch benchmarks take after their two folders:
// [clips] [seconds] [rounds] [preset], defaults 20 clips of 2 s, one round, preset 3.
struct BatchOptions {
    int clipCount = 20;
    double seconds = 2.0;
    int rounds = 1;
    int preset = 3;
};

inline BatchOptions ReadBatchOptions(const QStringList& args)
{
    BatchOptions options;
    if (args.size() > 3)
        options.clipCount = args.at(3).toInt();
    if (args.size() > 4)
        options.seconds = args.at(4).toDouble();
    if (args.size() > 5)
        options.rounds = args.at(5).toInt();
    if (args.size() > 6)
        options.preset = args.at(6).toInt();
    return options;
}

// The looks at the clips that the program itself takes before converting them, so that the
// direct runs get the same arguments. Not timed.
inline QList<MediaInfo> LookAtClips(const QStringList& clips)
{
    QList<MediaInfo> sources;
    for (const QString& clip : clips)
        sources << ProbeMedia(clip);
    return sources;
}

// The encoder commands the program would run for `clips` (with `sources`, their looks), run
// one after the other and waited for without any event loop: the least any conversion of
// these files can take. Returns the seconds it took.
inline double RunBackToBack(const QStringList& clips, const QList<MediaInfo>& sources,
                            const QString& outputFolder, int preset)
{
    QElapsedTimer clock;
    clock.start();
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const QString& clip = clips.at(i);
        const EncoderCommand command =
            BuildEncoderCommand(PlanForSource(preset, clip, sources.at(i), true), clip,
                                OutputPathForRow(outputFolder, clip));
        QProcess process;
        PrepareEncoderProcess(process, command);
        process.start();
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            std::fprintf(stderr, "direct run failed: %s\n", qPrintable(clip));
    }
    return double(clock.nsecsElapsed()) / 1e9;
}

// The median of the rounds' ratios and their range, for more than two rounds: a machine shared
// with others can slow one whole round by several per cent, and the median round is not moved
// by one such round.
inline void PrintMedianRound(std::vector<double> ratios)
{
    if (ratios.size() <= 2)
        return;
    std::sort(ratios.begin(), ratios.end());
    const size_t middle = ratios.size() / 2;
    const double median = ratios.size() % 2 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
    std::printf("median round: %.3f, rounds from %.3f to %.3f\n", median, ratios.front(), ratios.back());
}

} // namespace Bench
