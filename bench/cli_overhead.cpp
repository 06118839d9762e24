// What the command line costs on top of the encoder: `quelmora convert` of the same clips
// against the same encoder commands run back to back with nothing around them; and how long
// `quelmora --version` takes from start to end. Prints figures; never fails on them.
//   bench_cli_overhead <program folder> <work folder> [clips] [seconds] [rounds] [preset]
#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include "benchsupport.h"
#include "encodercommand.h"
#include "paths.h"
#include "presets.h"

namespace {

// The command line converting all of them in one call, its output into a pipe.
double runCommandLine(const QString& program, const QStringList& clips, const QString& outputFolder,
                      int preset, bool* ok)
{
    QElapsedTimer clock;
    clock.start();
    QProcess process;
    process.start(program, QStringList{QStringLiteral("convert"), QStringLiteral("--preset"),
                                       QString::number(preset), QStringLiteral("--output"), outputFolder}
                               + clips);
    *ok = process.waitForFinished(-1) && process.exitCode() == 0;
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (!*ok)
        std::fprintf(stderr, "quelmora convert failed:\n%s%s\n", process.readAllStandardOutput().constData(),
                     process.readAllStandardError().constData());
    return seconds;
}

// `quelmora --version`, started and waited for `runs` times: wall times and processor time.
void measureVersion(const QString& program, int runs)
{
    QList<double> wall;
    const double cpuBefore = Bench::CpuSeconds(RUSAGE_CHILDREN);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        QProcess process;
        process.start(program, {QStringLiteral("--version")});
        process.waitForFinished(-1);
        wall << double(clock.nsecsElapsed()) / 1e6;
    }
    const double cpu = (Bench::CpuSeconds(RUSAGE_CHILDREN) - cpuBefore) * 1000 / runs;
    std::sort(wall.begin(), wall.end());
    std::printf("quelmora --version, %d runs: median %.1f ms, fastest %.1f ms, slowest %.1f ms, "
                "processor %.1f ms a run (goal: under 100 ms)\n",
                runs, wall.at(runs / 2), wall.first(), wall.last(), cpu);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: bench_cli_overhead <program folder> <work folder> [clips] [seconds] "
                             "[rounds] [preset]\n");
        return 2;
    }
    const Bench::BatchOptions options = Bench::ReadBatchOptions(args);
    const int clipCount = options.clipCount;
    const double seconds = options.seconds;
    const int rounds = options.rounds;
    const int preset = options.preset;

    SetAppFolder(args.at(1));
    const QString program = AppFolder() + QStringLiteral("quelmora");
    measureVersion(program, 50);

    const QString work = args.at(2);
    const QString clipsFolder = work + QStringLiteral("/clips");
    const QString directOut = work + QStringLiteral("/direct");
    const QString cliOut = work + QStringLiteral("/cli");
    for (const QString& folder : {directOut, cliOut})
        QDir().mkpath(folder);
    const QStringList clips = Bench::MakeSmallClips(clipsFolder, clipCount, seconds);
    if (clips.isEmpty())
        return 1;
    // The direct runs get the arguments the command line gives, which follow from a look at
    // each source; that look is not timed for them.
    const QList<MediaInfo> sources = Bench::LookAtClips(clips);
    std::printf(
        "%d clips of %.1f s, preset %d (%dx%d), %d round(s), direct and command line alternated\n",
        clipCount, seconds, preset, PresetAt(preset).width, PresetAt(preset).height, rounds);

    double directTotal = 0, cliTotal = 0;
    std::vector<double> ratios;
    bool allOk = true;
    for (int round = 0; round < rounds; ++round) {
        double direct = 0, cli = 0;
        bool ok = false;
        // Alternate which goes first, so a busy machine weighs on both alike.
        if (round % 2 == 0) {
            direct = Bench::RunBackToBack(clips, sources, directOut, preset);
            cli = runCommandLine(program, clips, cliOut, preset, &ok);
        } else {
            cli = runCommandLine(program, clips, cliOut, preset, &ok);
            direct = Bench::RunBackToBack(clips, sources, directOut, preset);
        }
        allOk = allOk && ok;
        std::printf("round %d: back to back %.2f s, quelmora convert %.2f s, ratio %.3f\n", round + 1, direct,
                    cli, cli / direct);
        ratios.push_back(cli / direct);
        directTotal += direct;
        cliTotal += cli;
    }
    std::printf("ratio quelmora convert / back to back: %.3f (goal: at most 1.03); %+.3f s a file\n",
                cliTotal / directTotal, (cliTotal - directTotal) / (clipCount * rounds));
    Bench::PrintMedianRound(ratios);
    return allOk ? 0 : 1;
}
