// How far a whole batch is: the share of the work done, weighted by each source's
// duration, and the time left once enough of the batch has been measured.
#pragma once

#include <optional>

#include <QList>
#include <QString>

struct BatchSummary;

// The share of the batch done, 0 to 1. `durations` holds each row's duration in seconds
// (negative, zero or not finite when unknown: such a row weighs as much as the average known
// row, or 1 s when no duration is known); the rows before `current` are done, and `current`
// is `currentPosition` seconds in (clamped to its duration; a position that is no number
// counts as 0).
double BatchFraction(const QList<double>& durations, int current, double currentPosition);

// The same share for rows converting at the same time: `doneSeconds` holds, for each row,
// the seconds of it done (clamped to its weight; a row that has ended counts whole with
// infinity).
double BatchFractionDone(const QList<double>& durations, const QList<double>& doneSeconds);

// Where a batch stands, for its time left.
struct BatchPace {
    QList<double> durations;    // each row's duration, as BatchFraction takes them
    int current = 0;            // the row converting; the rows before it are done
    double position = 0;        // seconds into the current row
    qint64 batchElapsedMs = 0;  // since the batch began
    qint64 rowElapsedMs = 0;    // since the current row began
};

// The time left in whole seconds: the length still to do (the rows weighed as BatchFraction
// weighs them) over the speed measured over the whole batch so far (length done per second),
// never below what the current row alone still needs at its own measured speed (a fast
// first file does not make a slow second one look short). Nothing before `measuredEnoughMs`
// of the batch, before any of the current row is done, or while the current row's duration
// is not known.
std::optional<qint64> BatchTimeLeft(const BatchPace& pace, qint64 measuredEnoughMs = 10000);

// Whether any of the durations is known: without one, no share of the batch can be claimed.
bool AnyDurationKnown(const QList<double>& durations);

// elapsed × (1 − f) / f in whole seconds, once `elapsedMs` reaches `measuredEnoughMs` and
// f is above 0; nullopt before that.
std::optional<qint64> BatchSecondsLeft(qint64 elapsedMs, double fraction,
                                       qint64 measuredEnoughMs = 10000);

// How a batch ended, counted as its rows read: "9 converted, 1 stopped, 2 not started" (the
// counts that are not zero; "Nothing converted" when all are). The window's bar and the
// desktop notification say the same.
QString BatchSummaryLine(const BatchSummary& summary);
// The notification's title: "Conversion stopped" when a row was stopped or left unreached,
// else "Conversion finished with errors" when one failed, else "Conversion finished".
QString BatchEndTitle(const BatchSummary& summary);
