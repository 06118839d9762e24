// What a look at a file costs: a 10 s 720p H.264/AAC clip (a typical source, and the kind of
// file the read-back checks) looked at many times through the media helper the program keeps
// running, against FFmpeg's probe program started for each look as before, alternated. Prints
// the minimum, median and largest wall time of a look and the processor time a look costs
// (the helper's own included). Prints figures; never fails on them.
//   bench_look_time <work folder> [looks] [both|helper|ffprobe]
// "helper" or "ffprobe" only takes that many looks the one way and prints nothing else, for
// timing whole runs from outside.
#include <algorithm>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include "benchsupport.h"
#include "medialook.h"
#include "mediaprobe.h"
#include "probeservice.h"

namespace {

// The processor time a running process has used so far, in seconds (0 when it is gone).
double processCpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong())
           / double(::sysconf(_SC_CLK_TCK));
}

MediaInfo lookWithFfprobe(const QString& path)
{
    QProcess probe;
    probe.setStandardErrorFile(QProcess::nullDevice());
    probe.start(ProbeProgramPath(), {"-v", "error", "-print_format", "json", "-show_format",
                                     "-show_streams", "-show_chapters", "file:" + path});
    probe.waitForFinished(-1);
    return ParseProbeOutput(probe.readAllStandardOutput());
}

struct Figures {
    QList<double> wall;
    double cpu = 0;
    int failed = 0;
    void print(const char* name) const
    {
        QList<double> sorted = wall;
        std::sort(sorted.begin(), sorted.end());
        std::printf(
            "%-32s min %6.1f ms  median %6.1f ms  max %6.1f ms  processor %6.1f ms a look%s\n",
            name, sorted.first() * 1e3, sorted.at(sorted.size() / 2) * 1e3, sorted.last() * 1e3,
            cpu / wall.size() * 1e3, failed ? "  (some looks failed)" : "");
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr,
                     "usage: bench_look_time <work folder> [looks] [both|helper|ffprobe]\n");
        return 2;
    }
    const QString work = args.at(1);
    const int looks = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 100;
    const QString mode = args.size() > 3 ? args.at(3) : QStringLiteral("both");
    QDir().mkpath(work);
    const QString clip = work + QStringLiteral("/clip720.mp4");
    if (!QFile::exists(clip)
        && !Bench::MakeClip(
            clip, 10, QStringLiteral("testsrc2=size=1280x720:rate=25"),
            {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"})) {
        std::fprintf(stderr, "could not make %s\n", qPrintable(clip));
        return 1;
    }

    if (mode == QLatin1String("helper") || mode == QLatin1String("ffprobe")) {
        int failed = 0;
        for (int i = 0; i < looks; ++i)
            failed += !(mode == QLatin1String("helper") ? ProbeMedia(clip) : lookWithFfprobe(clip))
                           .probed;
        if (failed)
            std::fprintf(stderr, "%d looks failed\n", failed);
        return failed ? 1 : 0;
    }

    // The first look starts the helper: timed apart.
    QElapsedTimer first;
    first.start();
    const MediaInfo start = ProbeMedia(clip);
    std::printf("first look, starting the helper: %.1f ms%s\n", double(first.nsecsElapsed()) / 1e6,
                start.probed ? "" : qPrintable(QStringLiteral(" (failed: ") + start.error + ')'));
    const qint64 helper = ProbeService::forPriority(MediaLook::Priority::Normal).helperProcessId();

    Figures viaHelper;
    Figures viaFfprobe;
    for (int i = 0; i < looks; ++i) {
        // Alternated, so neither always meets a warmer cache or a quieter machine.
        for (int side = 0; side < 2; ++side) {
            const bool helperSide = (side == 0) == (i % 2 == 0);
            QElapsedTimer clock;
            const double selfBefore = Bench::CpuSeconds(RUSAGE_SELF);
            const double childrenBefore = Bench::CpuSeconds(RUSAGE_CHILDREN);
            const double helperBefore = processCpuSeconds(helper);
            clock.start();
            const MediaInfo info = helperSide ? ProbeMedia(clip) : lookWithFfprobe(clip);
            const double wall = double(clock.nsecsElapsed()) / 1e9;
            const double cpu = Bench::CpuSeconds(RUSAGE_SELF) - selfBefore
                               + Bench::CpuSeconds(RUSAGE_CHILDREN) - childrenBefore
                               + (helperSide ? processCpuSeconds(helper) - helperBefore : 0);
            Figures& figures = helperSide ? viaHelper : viaFfprobe;
            figures.wall << wall;
            figures.cpu += cpu;
            figures.failed += !info.probed;
        }
    }
    std::printf("%d looks each at a 10 s 720p H.264/AAC clip, alternated\n", looks);
    viaHelper.print("media helper (goal: median <= 20 ms)");
    viaFfprobe.print("ffprobe started for each look");
    return 0;
}
