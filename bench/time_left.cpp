// How far the bar's time left is from the truth over a mixed batch, with the former estimate
// (elapsed × rest / done over the batch, the rows not looked at weighed as the known ones)
// against the present one (the batch's speed, never below what the current file needs at its
// own). The progress is a recorded timeline: each file's start-up, its pace (copies run many
// times faster than encodes) and the moment its look comes back, one position a second as the
// encoder reports it. Prints the error at 10 %, 25 % and 50 % of the batch's true time, and the
// share each estimate claimed then.
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include <QList>

#include "batchprogress.h"

namespace {

struct RecordedFile {
    const char* what;
    double duration;  // seconds of video
    double pace;      // seconds of video per second of work
    double startUp;   // seconds before the first position (encoder start, the look waited for)
    double readBack;  // seconds after the last position (read-back, publishing)
    double lookedAt;  // seconds after the batch's start when its look came back
};

// A batch as users make them: a short copy first, phone clips, a long camera file.
const std::vector<RecordedFile> Batch{
    {"8 s phone clip, copied", 8, 40, 0.8, 0.3, 0.0},
    {"2 min phone clip, encoded", 120, 1.6, 1.2, 0.5, 14.0},
    {"30 s clip, copied", 30, 35, 0.8, 0.3, 15.0},
    {"10 min 1080p camera file, encoded", 600, 0.9, 1.5, 0.8, 16.0},
    {"45 s clip, encoded", 45, 2.2, 1.2, 0.5, 17.0},
};

struct Sample {
    double t;         // seconds since the batch began
    int current;      // the file at work
    double position;  // its position, as the encoder last reported it
    double rowT;      // seconds since that file began
};

std::vector<Sample> record(double* total)
{
    std::vector<Sample> samples;
    double t = 0;
    for (int i = 0; i < int(Batch.size()); ++i) {
        const RecordedFile& f = Batch[std::size_t(i)];
        const double start = t;
        const double work = f.duration / f.pace;
        // One report a second from the moment the encoder runs.
        for (double s = std::ceil(start + f.startUp); s < start + f.startUp + work; s += 1.0)
            samples.push_back({s, i, (s - start - f.startUp) * f.pace, s - start});
        t = start + f.startUp + work + f.readBack;
    }
    *total = t;
    return samples;
}

// 1: the looks come back as recorded (a loaded machine); 0: all at once.
double g_lookDelay = 1;

bool looked(const RecordedFile& f, double t)
{
    return f.lookedAt * g_lookDelay <= t;
}

QList<double> knownAt(double t)
{
    QList<double> durations;
    for (const RecordedFile& f : Batch)
        durations << (looked(f, t) ? f.duration : -1.0);
    return durations;
}

struct Estimate {
    std::optional<double> fraction;
    std::optional<qint64> left;
};

// The former: the share over the durations known so far (never going back), and
// elapsed × (1 − f) / f.
Estimate former(const Sample& s, double* told)
{
    const double f = std::max(*told, BatchFraction(knownAt(s.t), s.current, s.position));
    *told = f;
    return {f, BatchSecondsLeft(qint64(s.t * 1000), f)};
}

// The present: a share only once the files to come have been looked at, the time left from
// the batch's speed with the current file's need as its floor.
Estimate present(const Sample& s, double* told)
{
    bool restLooked = true;
    for (std::size_t i = std::size_t(s.current) + 1; i < Batch.size(); ++i)
        restLooked = restLooked && looked(Batch[i], s.t);
    if (!restLooked)
        return {};
    const QList<double> durations = knownAt(s.t);
    const double f = std::max(*told, BatchFraction(durations, s.current, s.position));
    *told = f;
    return {f, BatchTimeLeft(
                   {durations, s.current, s.position, qint64(s.t * 1000), qint64(s.rowT * 1000)})};
}

QString shown(std::optional<qint64> left)
{
    return left ? QString::number(*left) + QStringLiteral(" s") : QStringLiteral("none");
}

void run(const std::vector<Sample>& samples, double total)
{
    std::printf("\n%-14s %10s %5s | %-26s | %-26s\n", "at", "true left", "file",
                "former: left, error, share", "present: left, error, share");
    double toldFormer = 0;
    double toldPresent = 0;
    std::size_t next = 0;
    for (double mark : {0.10, 0.25, 0.50}) {
        const double at = total * mark;
        Estimate a, b;
        const Sample* s = nullptr;
        for (; next < samples.size() && samples[next].t <= at; ++next) {
            s = &samples[next];
            a = former(*s, &toldFormer);
            b = present(*s, &toldPresent);
        }
        if (!s)
            continue;
        const double trueLeft = total - s->t;
        const auto error = [&](const Estimate& e) {
            return e.left ? QStringLiteral("%1 %").arg(
                       qRound((double(*e.left) - trueLeft) / trueLeft * 100))
                          : QStringLiteral("-");
        };
        const auto share = [](const Estimate& e) {
            return e.fraction ? QStringLiteral("%1 %").arg(int(*e.fraction * 100))
                              : QStringLiteral("none");
        };
        std::printf("%3.0f %% (%4.0f s) %8.0f s %5d | %-8s %-7s %-9s | %-8s %-7s %-9s\n",
                    mark * 100, s->t, trueLeft, s->current + 1, qPrintable(shown(a.left)),
                    qPrintable(error(a)), qPrintable(share(a)), qPrintable(shown(b.left)),
                    qPrintable(error(b)), qPrintable(share(b)));
    }
}

}  // namespace

int main()
{
    double total = 0;
    const std::vector<Sample> samples = record(&total);
    std::printf("A batch of %zu files, %.0f s of work in all:\n", Batch.size(), total);
    for (const RecordedFile& f : Batch)
        std::printf("  %s (its look back after %.0f s)\n", f.what, f.lookedAt);
    std::printf("\nThe looks back as recorded (a loaded machine):");
    run(samples, total);
    g_lookDelay = 0;
    std::printf("\nEvery look back at once:");
    run(samples, total);
    std::printf("\nerror: (shown - true) / true; share: the batch's percentage shown then\n");
    return 0;
}
