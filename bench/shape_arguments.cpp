// What the shape-keeping arguments cost: the same 1080p progressive SDR 16:9 clip converted
// with the arguments built from a look at the source against the former template (picture
// stretched with -s, declared 4:3, streams taken by position), both through the encoder
// front, alternated over several rounds. Then the look itself (ffprobe) timed on its own.
// Prints figures; never fails on them.
//   bench_shape_arguments <program folder> <work folder> [seconds] [rounds] [preset] [looks]
#include <algorithm>
#include <cstdio>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include "benchsupport.h"
#include "encodercommand.h"
#include "medialook.h"
#include "mediaprobe.h"
#include "paths.h"
#include "presets.h"

namespace {

// Real motion at 1080p with sound, coded as a camera or a download would be.
bool makeClip(const QString& path, double seconds)
{
    return Bench::MakeClip(path, seconds, QStringLiteral("mandelbrot=size=1920x1080:rate=25"),
                           {"-c:v", "libx264", "-preset", "veryfast", "-crf", "20", "-pix_fmt",
                            "yuv420p", "-c:a", "aac"});
}

// The arguments every preset gave before the picture kept its shape.
QStringList formerArguments(int preset, const QString& source, const QString& dest)
{
    const Preset& p = PresetAt(preset);
    const QString frame = QStringLiteral("%1x%2").arg(p.width).arg(p.height);
    QStringList arguments = {"-y", "-strict", "experimental", "-i", source};
    arguments << QStringLiteral(
                     "-map 0:0 -map 0:1 -ss 0.00 -vcodec libx264 -preset faster "
                     "-profile:v main -level 31 -pix_fmt yuv420p -b-pyramid 1 -wpredp 1 "
                     "-mixed-refs 1 -me_method umh -partitions +parti4x4+partp8x8+partb8x8 "
                     "-bf 3 -refs 2 -trellis 2 -subq 7 -brd_scale 1 -me_range 16 "
                     "-qscale 5 -keyint_min 25 -qcomp 0.6")
                     .split(QLatin1Char(' '));
    arguments << QStringLiteral("-r %1 -s %2 -b:v %3 -aspect 4:3 -acodec libvo_aacenc -b:a %4 "
                                "-ar 48000 -ac 2 -f mp4 -async 1 -threads 0")
                     .arg(QString::number(double(p.frameRate), 'f', 6), frame,
                          QString::number(p.videoBitRate), QString::number(p.audioBitRate))
                     .split(QLatin1Char(' '));
    arguments << dest;
    return arguments;
}

struct Run {
    double wall = 0;
    double cpu = 0;  // the front and FFmpeg together
};

Run convert(const EncoderCommand& command)
{
    QProcess process;
    PrepareEncoderProcess(process, command);
    const double cpuBefore = Bench::CpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    process.start();
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        std::fprintf(stderr, "conversion failed; its log: %s\n", qPrintable(command.logPath));
    return {double(clock.nsecsElapsed()) / 1e9, Bench::CpuSeconds(RUSAGE_CHILDREN) - cpuBefore};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures show as they come
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_shape_arguments <program folder> <work folder> [seconds] "
                             "[rounds] [preset] [looks]\n");
        return 2;
    }
    const double seconds = args.size() > 3 ? args.at(3).toDouble() : 4.0;
    const int rounds = args.size() > 4 ? args.at(4).toInt() : 4;
    const int preset = args.size() > 5 ? args.at(5).toInt() : 0;
    const int looks = args.size() > 6 ? args.at(6).toInt() : 30;

    SetAppFolder(args.at(1));
    const QString work = args.at(2);
    QDir().mkpath(work);
    const QString clip = work + QStringLiteral("/wide1080.mp4");
    if (!makeClip(clip, seconds)) {
        std::fprintf(stderr, "could not make %s\n", qPrintable(clip));
        return 1;
    }
    const QString formerOut = work + QStringLiteral("/former.mp4");
    const QString newOut = work + QStringLiteral("/new.mp4");

    const MediaInfo info = ProbeMedia(clip);
    if (!info.probed) {
        std::fprintf(stderr, "could not look at the clip: %s\n", qPrintable(info.error));
        return 1;
    }
    EncoderCommand current =
        BuildEncoderCommand(PlanForSource(preset, clip, info, true), clip, newOut);
    EncoderCommand former = current;
    former.arguments = formerArguments(preset, clip, formerOut);
    std::printf("%.1f s of 1080p25 with sound, preset %d (%dx%d), %d rounds alternated\n", seconds,
                preset, PresetAt(preset).width, PresetAt(preset).height, rounds);
    std::printf("new arguments: %s\n", qPrintable(current.arguments.join(QLatin1Char(' '))));

    Run formerTotal;
    Run newTotal;
    std::printf("round  former wall/cpu (s)  new wall/cpu (s)\n");
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so neither always meets a warmer cache or a quieter machine.
        Run f;
        Run n;
        if (round % 2 == 0) {
            f = convert(former);
            n = convert(current);
        } else {
            n = convert(current);
            f = convert(former);
        }
        std::printf("%5d  %9.2f %9.2f  %8.2f %8.2f\n", round + 1, f.wall, f.cpu, n.wall, n.cpu);
        formerTotal.wall += f.wall;
        formerTotal.cpu += f.cpu;
        newTotal.wall += n.wall;
        newTotal.cpu += n.cpu;
    }
    std::printf("new / former, wall time:      %.3f (goal: at most 1.03)\n", newTotal.wall / formerTotal.wall);
    std::printf("new / former, processor time: %.3f\n", newTotal.cpu / formerTotal.cpu);

    // The look at a source, as the batch takes it before each file.
    QList<double> times;
    const double lookCpuBefore = Bench::CpuSeconds(RUSAGE_CHILDREN);
    for (int i = 0; i < looks; ++i) {
        QElapsedTimer clock;
        clock.start();
        const MediaInfo look = ProbeMedia(clip);
        times << double(clock.nsecsElapsed()) / 1e9;
        if (!look.probed)
            std::fprintf(stderr, "look %d failed: %s\n", i + 1, qPrintable(look.error));
    }
    const double lookCpu = (Bench::CpuSeconds(RUSAGE_CHILDREN) - lookCpuBefore) / looks;
    std::sort(times.begin(), times.end());
    double sum = 0;
    for (double t : times)
        sum += t;
    std::printf("look at the source (ffprobe), %d times: mean %.3f s, median %.3f s, slowest %.3f s "
                "(goal: at most 0.15 s a file); processor time %.3f s a look\n",
                looks, sum / looks, times.at(looks / 2), times.last(), lookCpu);

    // How much of that is ffprobe starting at all (loading FFmpeg's shared libraries), apart
    // from reading the file: the same program asked only for its version.
    double startSum = 0;
    const double cpuBefore = Bench::CpuSeconds(RUSAGE_CHILDREN);
    for (int i = 0; i < looks; ++i) {
        QProcess probe;
        probe.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        probe.start(ProbeProgramPath(), {QStringLiteral("-version")});
        probe.waitForFinished(-1);
        startSum += double(clock.nsecsElapsed()) / 1e9;
    }
    std::printf("ffprobe -version alone: mean %.3f s wall, %.3f s processor time\n", startSum / looks,
                (Bench::CpuSeconds(RUSAGE_CHILDREN) - cpuBefore) / looks);
    const double perConversion = newTotal.wall / rounds;
    std::printf("new arguments with the look, against the former template: %.3f\n",
                (perConversion + sum / looks) / (formerTotal.wall / rounds));
    return 0;
}
