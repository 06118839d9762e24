// How far a whole batch is: the share of the work done, weighted by each source's
// duration, and the time left once enough of the batch has been measured.
#pragma once

#include <optional>

#include <QList>

// The share of the batch done, 0 to 1. `durations` holds each row's duration in seconds
// (negative, zero or not finite when unknown: such a row weighs as much as the average known
// row, or 1 s when no duration is known); the rows before `current` are done, and `current`
// is `currentPosition` seconds in (clamped to its duration; a position that is no number
// counts as 0).
double BatchFraction(const QList<double>& durations, int current, double currentPosition);

// elapsed × (1 − f) / f in whole seconds, once `elapsedMs` reaches `measuredEnoughMs` and
// f is above 0; nullopt before that.
std::optional<qint64> BatchSecondsLeft(qint64 elapsedMs, double fraction,
                                       qint64 measuredEnoughMs = 10000);
