// What the batch costs on top of the encoder: the same clips converted by ConvertBatch (with
// the program's own waits, the look at every source, the temporary output, the read-back
// check of every output and the rename) and by the same encoder commands run back to back
// with nothing around them. Prints the ratio of the two times and the processor time the
// program itself spent while the batch ran (its children, the encoder front, FFmpeg and
// ffprobe, left out).
//   bench_batch_overhead <program folder> <work folder> [clips] [seconds] [rounds] [preset]
#include <cstdio>

#include <sys/resource.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include "batch.h"
#include "benchsupport.h"
#include "encodercommand.h"
#include "fileops.h"
#include "mediaprobe.h"
#include "paths.h"
#include "presets.h"
#include "runstate.h"
#include "shutdown.h"
#include "sound.h"

namespace {

class PlainView : public BatchView {
public:
    PlainView(QString outputFolder, QStringList rows, int preset)
        : m_outputFolder(std::move(outputFolder)), m_rows(std::move(rows)), m_preset(preset) {}
    int rowCount() const override { return int(m_rows.size()); }
    QString rowCaption(int row) const override { return m_rows.at(row); }
    void setRowStatus(int, const QString&) override { }
    void rowEnded(int row, const RowEnd& end) override
    {
        if (end.kind == RowEndKind::Converted)
            ++converted;
        else
            std::fprintf(stderr, "row %d: %s\n", row, qPrintable(end.status));
    }
    QString outputFolderText() const override { return m_outputFolder; }
    int presetIndex() const override { return m_preset; }
    void setButtonEnabled(BatchButton, bool) override {}
    bool shutdownWhenDone() const override { return false; }
    bool soundWhenDone() const override { return false; }
    void showWarning(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    void setProgressMaximum(int) override {}
    void setProgressPosition(int) override {}

    int converted = 0;

private:
    QString m_outputFolder;
    QStringList m_rows;
    int m_preset;
};

struct BatchFigures {
    double seconds = 0;
    double ownCpu = 0;
    int converted = 0;
};

BatchFigures runBatch(const QStringList& clips, const QString& outputFolder, int preset)
{
    PlainView view(outputFolder, clips, preset);
    const double cpuBefore = Bench::CpuSeconds(RUSAGE_SELF);
    QElapsedTimer clock;
    clock.start();
    ConvertBatch(view);
    BatchFigures figures;
    figures.seconds = double(clock.nsecsElapsed()) / 1e9;
    figures.ownCpu = Bench::CpuSeconds(RUSAGE_SELF) - cpuBefore;
    figures.converted = view.converted;
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures show as they come
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: bench_batch_overhead <program folder> <work folder> [clips] [seconds] "
                     "[rounds] [preset]\n");
        return 2;
    }
    const Bench::BatchOptions options = Bench::ReadBatchOptions(args);
    const int clipCount = options.clipCount;
    const double seconds = options.seconds;
    const int rounds = options.rounds;
    const int preset = options.preset;

    SetShutdownHandler([](unsigned) { return false; });
    SetSoundPlayer([](const QString&) {});
    SetAppFolder(args.at(1));
    const QString work = args.at(2);
    const QString clipsFolder = work + QStringLiteral("/clips");
    const QString directOut = work + QStringLiteral("/direct");
    const QString batchOut = work + QStringLiteral("/batch");
    for (const QString& folder : {directOut, batchOut})
        QDir().mkpath(folder);
    const QStringList clips = Bench::MakeSmallClips(clipsFolder, clipCount, seconds);
    if (clips.isEmpty())
        return 1;
    // The direct runs get the same arguments as the batch's, which follow from a look at each
    // source; that look is not timed for them.
    const QList<MediaInfo> sources = Bench::LookAtClips(clips);
    std::printf("%d clips of %.1f s, preset %d (%dx%d), %d round(s), direct and batch alternated\n",
                clipCount, seconds, preset, PresetAt(preset).width, PresetAt(preset).height,
                rounds);

    double directTotal = 0;
    BatchFigures batchTotal;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so a busy machine weighs on both alike.
        double direct = 0;
        BatchFigures batch;
        if (round % 2 == 0) {
            direct = Bench::RunBackToBack(clips, sources, directOut, preset);
            batch = runBatch(clips, batchOut, preset);
        } else {
            batch = runBatch(clips, batchOut, preset);
            direct = Bench::RunBackToBack(clips, sources, directOut, preset);
        }
        std::printf("round %d: back to back %.2f s, batch %.2f s (%d of %d converted), ratio %.3f\n",
                    round + 1, direct, batch.seconds, batch.converted, clipCount, batch.seconds / direct);
        ratios.push_back(batch.seconds / direct);
        directTotal += direct;
        batchTotal.seconds += batch.seconds;
        batchTotal.ownCpu += batch.ownCpu;
        batchTotal.converted += batch.converted;
    }
    const double perFile = (batchTotal.seconds - directTotal) / (clipCount * rounds);
    std::printf("ratio batch / back to back: %.3f (goal: at most 1.03); %+.3f s a file\n",
                batchTotal.seconds / directTotal, perFile);
    Bench::PrintMedianRound(ratios);
    std::printf("program's own processor time during the batch: %.3f s over %.1f s = %.2f %% of one core "
                "(goal: under 1 %%)\n",
                batchTotal.ownCpu, batchTotal.seconds, 100.0 * batchTotal.ownCpu / batchTotal.seconds);
    return batchTotal.converted == clipCount * rounds ? 0 : 1;
}
