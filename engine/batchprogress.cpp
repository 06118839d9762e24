// The whole batch's progress: the duration-weighted share done and the time left.
#include "batchprogress.h"

#include <algorithm>
#include <cmath>

namespace {

// A duration that is not a positive finite number is not known.
bool isKnown(double duration)
{
    return std::isfinite(duration) && duration > 0;
}

} // namespace

double BatchFraction(const QList<double>& durations, int current, double currentPosition)
{
    if (durations.isEmpty())
        return 0;
    // A position that is no number counts as none rather than making the share unreadable.
    if (!std::isfinite(currentPosition))
        currentPosition = 0;
    double knownSum = 0;
    int knownCount = 0;
    for (double d : durations) {
        if (isKnown(d)) {
            knownSum += d;
            ++knownCount;
        }
    }
    const double unknownWeight = knownCount > 0 ? knownSum / knownCount : 1.0;
    const auto weight = [&](double d) { return isKnown(d) ? d : unknownWeight; };

    double total = 0;
    double done = 0;
    for (int i = 0; i < durations.size(); ++i) {
        const double w = weight(durations[i]);
        total += w;
        if (i < current)
            done += w;
        else if (i == current)
            done += std::clamp(currentPosition, 0.0, w);
    }
    return total > 0 ? std::clamp(done / total, 0.0, 1.0) : 0;
}

std::optional<qint64> BatchSecondsLeft(qint64 elapsedMs, double fraction, qint64 measuredEnoughMs)
{
    if (elapsedMs < measuredEnoughMs || !(fraction > 0))
        return std::nullopt;
    const double f = std::min(fraction, 1.0);
    return qint64(std::llround(double(elapsedMs) / 1000.0 * (1.0 - f) / f));
}
