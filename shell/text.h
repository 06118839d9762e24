// Text helpers for reading the encoder's log while it is being written.
#pragma once

#include <QString>

// The file's bytes decoded as 8-bit text in the locale's encoding (QString::fromLocal8Bit).
// A missing or empty file gives "". The size is taken once after opening and at most that
// many bytes are read, so bytes the writer appends meanwhile wait for the next call.
// A file that exists but cannot be opened raises OSError.
QString ReadWholeFile(const QString& path);

// Up to `count` lines from the end of `text`, newest first, each followed by CR LF.
// Lines end at CR LF, CR or LF; a break at the very end adds no empty line.
QString LastLines(const QString& text, int count);

// The text between the first `startMarker` and the first `endMarker` that begins after it;
// "" when either is missing. Case-sensitive.
QString TextBetween(const QString& text, const QString& startMarker, const QString& endMarker);

// Whole seconds of an "hh:mm:ss" text (fields end at ":" or a control character/blank).
// "" gives 0. Texts with fewer than three numeric fields give 0.
int TimeToSeconds(const QString& timeText);
