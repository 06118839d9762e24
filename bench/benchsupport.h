// What the benchmarks share: processor time, and the clips they convert, made with FFmpeg's
// lavfi sources.
#pragma once

#include <cstdio>

#include <sys/resource.h>

#include <QDir>
#include <QProcess>
#include <QStringList>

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

} // namespace Bench
