// Texts the command line prints: safe to show on a terminal, and the live progress line.
#pragma once

#include <optional>

#include <QString>

// `text` with every control character (C0, DEL, C1: line breaks, escapes, carriage returns)
// replaced by "?", so a file name can neither break a line nor drive the terminal.
QString PrintableText(const QString& text);

// "45 s", "3 min", "1 h 05 min": rounded for a person, never "0" (under a second is "1 s").
QString TimeLeftText(qint64 seconds);

// A bar of `width` cells for a share 0..1: "#" done, "." to do.
QString BarText(double fraction, int width);

struct ProgressLine {
    int fileNumber = 0;  // 1-based
    int fileCount = 0;
    QString name;        // the current file's name
    double fileFraction = 0;
    double batchFraction = 0;
    bool batchFractionKnown = true;  // false: the whole batch's share is not shown
    std::optional<qint64> secondsLeft;
    bool paused = false;  // "Paused" in place of the time left
};

// One terminal line of at most `columns` characters (the name is shortened to fit):
// "[2/5] clip.mkv [#####.....]  50% | all [##........]  21% | 3 min left" (or "| Paused").
QString ProgressLineText(const ProgressLine& line, int columns);
