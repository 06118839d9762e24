// The whole batch's progress: the duration-weighted share done and the time left.
#include "batchprogress.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QCoreApplication>
#include <QStringList>

#include "batchview.h"

namespace {

// A duration that is not a positive finite number is not known.
bool isKnown(double duration)
{
    return std::isfinite(duration) && duration > 0;
}

// Each file's weight in the batch: its length, or, while it has none, the average of the known
// lengths (1 when none is known).
QList<double> weights(const QList<double>& durations)
{
    double knownSum = 0;
    int knownCount = 0;
    for (double d : durations) {
        if (isKnown(d)) {
            knownSum += d;
            ++knownCount;
        }
    }
    const double unknownWeight = knownCount > 0 ? knownSum / knownCount : 1.0;
    QList<double> result;
    result.reserve(durations.size());
    for (double d : durations)
        result.append(isKnown(d) ? d : unknownWeight);
    return result;
}

}  // namespace

double BatchFraction(const QList<double>& durations, int current, double currentPosition)
{
    // A position that is no number counts as none rather than making the share unreadable.
    if (!std::isfinite(currentPosition))
        currentPosition = 0;
    QList<double> done;
    done.reserve(durations.size());
    for (int i = 0; i < durations.size(); ++i) {
        done.append(i < current    ? std::numeric_limits<double>::infinity()
                    : i == current ? currentPosition
                                   : 0.0);
    }
    return BatchFractionDone(durations, done);
}

double BatchFractionDone(const QList<double>& durations, const QList<double>& doneSeconds)
{
    if (durations.isEmpty())
        return 0;
    const QList<double> weight = weights(durations);
    double total = 0;
    double done = 0;
    for (int i = 0; i < durations.size(); ++i) {
        const double w = weight[i];
        total += w;
        const double seconds = doneSeconds.value(i, 0.0);
        if (!std::isnan(seconds))
            done += std::clamp(seconds, 0.0, w);
    }
    return total > 0 ? std::clamp(done / total, 0.0, 1.0) : 0;
}

bool AnyDurationKnown(const QList<double>& durations)
{
    return std::any_of(durations.begin(), durations.end(), isKnown);
}

std::optional<qint64> BatchTimeLeft(const BatchPace& pace, qint64 measuredEnoughMs)
{
    const QList<double>& durations = pace.durations;
    if (pace.current < 0 || pace.current >= durations.size() || !isKnown(durations[pace.current])
        || pace.batchElapsedMs < measuredEnoughMs || pace.rowElapsedMs <= 0
        || !std::isfinite(pace.position) || !(pace.position > 0))
        return std::nullopt;
    // The current file's length is known, so every weight is a length or their average.
    const QList<double> weight = weights(durations);
    double total = 0;
    double done = 0;
    for (int i = 0; i < durations.size(); ++i) {
        const double w = weight[i];
        total += w;
        if (i < pace.current)
            done += w;
    }
    const double current = durations[pace.current];
    const double position = std::min(pace.position, current);
    done += position;
    // Length done per second of the batch, and of the current row.
    const double batchSpeed = done / (double(pace.batchElapsedMs) / 1000.0);
    const double rowSpeed = position / (double(pace.rowElapsedMs) / 1000.0);
    const double batchLeft = (total - done) / batchSpeed;
    const double rowLeft = (current - position) / rowSpeed;
    const double left = std::max(batchLeft, rowLeft);
    // A week is plenty to show; past it the figure only has to stay a number.
    return qint64(std::llround(std::clamp(left, 0.0, 7.0 * 24 * 3600)));
}

std::optional<qint64> BatchSecondsLeft(qint64 elapsedMs, double fraction, qint64 measuredEnoughMs)
{
    if (elapsedMs < measuredEnoughMs || !(fraction > 0))
        return std::nullopt;
    const double f = std::min(fraction, 1.0);
    return qint64(std::llround(double(elapsedMs) / 1000.0 * (1.0 - f) / f));
}

QString BatchSummaryLine(const BatchSummary& summary)
{
    const int stopped = summary.stopped - summary.notStarted;
    QStringList parts;
    //: The counts of a batch's end, joined by commas, e.g. "3 converted, 1 failed".
    if (summary.converted > 0)
        parts << QCoreApplication::translate("Batch", "%n converted", nullptr, summary.converted);
    if (summary.failed > 0)
        parts << QCoreApplication::translate("Batch", "%n failed", nullptr, summary.failed);
    if (stopped > 0)
        parts << QCoreApplication::translate("Batch", "%n stopped", nullptr, stopped);
    if (summary.notStarted > 0)
        parts << QCoreApplication::translate("Batch", "%n not started", nullptr,
                                             summary.notStarted);
    return parts.isEmpty() ? QCoreApplication::translate("Batch", "Nothing converted")
                           : parts.join(QStringLiteral(", "));
}

QString BatchEndTitle(const BatchSummary& summary)
{
    if (summary.stopped > 0)
        return QCoreApplication::translate("Batch", "Conversion stopped");
    if (summary.failed > 0)
        return QCoreApplication::translate("Batch", "Conversion finished with errors");
    return QCoreApplication::translate("Batch", "Conversion finished");
}
