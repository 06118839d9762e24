// Turning the encoder's log into the source duration, the position reached and a failure.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// TextBetween(text, "time=", " bitrate=").
QString ProgressTimeFromLog(const QString& text);

// TextBetween(log, "Duration: ", ", ") cut before its first ".": "01:02:03", "N/A" or "".
QString DurationTextFromLog(const QString& log);

// The source duration in whole seconds; nullopt when the log shows no duration or "N/A".
std::optional<int> DurationSecondsFromLog(const QString& log);

// Removes every ": " from the phrase and upper-cases its first letter (a-z only).
QString NormalizeErrorPhrase(const QString& phrase);

// The error table's phrases, in the order they are searched.
const QStringList& ErrorPhrases();

// The index in ErrorPhrases() of the first phrase of the error table found in `text`;
// nullopt when there is none.
std::optional<int> ErrorPhraseInLog(const QString& text);
// The message the error table gives for the phrase at `index`.
QString ErrorPhraseMessage(int index);
// The message of the first phrase of the error table found in `text`, or "".
QString ErrorFromLog(const QString& text);

// The position in seconds that the newest of the last three lines carrying "time=" shows;
// nullopt when there is none.
std::optional<int> ProgressPositionFromLog(const QString& log);

// `log` with every occurrence of the row's source and output paths taken out, so a file
// name can change neither the duration nor the error that the log seems to hold.
QString LogWithoutPaths(const QString& log, const QString& sourcePath, const QString& destPath);

// `log` without the tags and other metadata of the files that the encoder echoes (the
// lines under each "Metadata:" heading, indented deeper than the heading: titles, comments,
// chapter names), so text inside a source can change neither the duration nor the error that
// the log seems to hold. A tag's line breaks come out as further lines indented alike, so
// they go with it.
QString LogWithoutMetadata(const QString& log);
