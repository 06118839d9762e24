// What a paused batch costs: a batch of two clips is paused in the middle of its first file,
// `rounds` times for `seconds` each, and the processor time used meanwhile by everything the
// batch runs (this program, as the window would be, with every thread; the encoder front
// and its FFmpeg; the media helpers) is measured. Prints each pause's share of one core and
// their min/median/max (goal: under 0.1 %). The batch is stopped after the last pause.
//   bench_paused_cpu <program folder> <work folder> [seconds] [rounds]
#include <cstdio>
#include <vector>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTimer>

#include "batch.h"
#include "benchsupport.h"
#include "paths.h"
#include "runstate.h"

namespace {

class PauseView : public BatchView {
public:
    PauseView(QString outputFolder, QStringList rows)
        : m_outputFolder(std::move(outputFolder)), m_rows(std::move(rows))
    { }
    int rowCount() const override { return int(m_rows.size()); }
    QString rowCaption(int row) const override { return m_rows.at(row); }
    void setRowStatus(int, const QString&) override { }
    void rowEnded(int, const RowEnd&) override { }
    QString outputFolderText() const override { return m_outputFolder; }
    int presetIndex() const override { return 0; }
    void setButtonEnabled(BatchButton, bool) override { }
    bool shutdownWhenDone() const override { return false; }
    bool soundWhenDone() const override { return false; }
    void showWarning(const QString& text) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    void setProgressMaximum(int) override { }
    void setProgressPosition(int position) override
    {
        if (position > 0 && onWorking)
            std::exchange(onWorking, nullptr)();
    }
    std::function<void()> onWorking;

private:
    QString m_outputFolder;
    QStringList m_rows;
};

// Processor time of every live descendant of this program, in seconds: one pass over /proc.
double DescendantsCpuSeconds()
{
    struct Entry {
        qint64 parent = 0;
        qint64 ticks = 0;
    };
    QHash<qint64, Entry> table;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!isPid || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() >= 13)
            table.insert(pid, {fields.at(1).toLongLong(),
                               fields.at(11).toLongLong() + fields.at(12).toLongLong()});
    }
    const qint64 self = getpid();
    qint64 ticks = 0;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        for (qint64 up = it->parent, depth = 0; up > 1 && depth < 64; ++depth) {
            if (up == self) {
                ticks += it->ticks;
                break;
            }
            up = table.value(up).parent;
        }
    }
    return double(ticks) / double(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr,
                     "usage: bench_paused_cpu <program folder> <work folder> [seconds] [rounds]\n");
        return 2;
    }
    SetAppFolder(args.at(1));
    const QString work = args.at(2);
    const int seconds = args.size() > 3 ? args.at(3).toInt() : 30;
    const int rounds = args.size() > 4 ? args.at(4).toInt() : 3;
    QDir().mkpath(work + QStringLiteral("/out"));
    const QString first = work + QStringLiteral("/first.mkv");
    const QString second = work + QStringLiteral("/second.mkv");
    if (!Bench::MakeClip(first, 600, QStringLiteral("testsrc=size=640x480:rate=25"))
        || !Bench::MakeClip(second, 10, QStringLiteral("testsrc=size=640x480:rate=25")))
        return 1;

    PauseView view(work + QStringLiteral("/out"), {first, second});
    std::vector<double> shares;
    int round = 0;
    std::function<void()> pauseOnce;
    pauseOnce = [&] {
        PauseBatch(view);
        // A second to settle (the pause reaches every process at once; this leaves out the
        // poll that was under way), then the measured pause.
        QTimer::singleShot(1000, [&] {
            // Our own time read after the look at the others and before it at the end: the
            // looks themselves are the benchmark's, not the batch's.
            const double children = DescendantsCpuSeconds();
            const double before = children + Bench::CpuSeconds(RUSAGE_SELF);
            QTimer::singleShot(seconds * 1000, [&, before] {
                const double own = Bench::CpuSeconds(RUSAGE_SELF);
                const double used = own + DescendantsCpuSeconds() - before;
                shares.push_back(100.0 * used / seconds);
                std::printf("pause %d: %.3f %% of one core over %d s\n", round + 1, shares.back(),
                            seconds);
                std::fflush(stdout);
                if (++round >= rounds) {
                    StopBatch(view);
                    return;
                }
                ResumeBatch(view);
                // Two seconds of work between pauses.
                QTimer::singleShot(2000, [&] { pauseOnce(); });
            });
        });
    };
    view.onWorking = [&] { pauseOnce(); };
    ConvertBatch(view);

    if (shares.empty()) {
        std::fprintf(stderr, "the batch ended before it could be paused\n");
        return 1;
    }
    std::sort(shares.begin(), shares.end());
    std::printf("paused processor use, %% of one core: min %.3f, median %.3f, max %.3f "
                "(goal: under 0.1)\n",
                shares.front(), shares[shares.size() / 2], shares.back());
    return 0;
}
