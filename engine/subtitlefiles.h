// Subtitle files beside a video: "<name>.srt", "<name>.<lang>.srt", "<name>.<lang>.forced.srt"
// (also .ass, .ssa and .vtt), found and read far enough to know whether the encoder can take
// them and as which character set.
#pragma once

#include <atomic>
#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>

struct SubtitleFile {
    QString path;
    QString format;        // "srt", "ass", "ssa" or "vtt", from the extension
    QString language;      // ISO 639-2 ("eng", "fre"); empty when the name gives none
    bool forced = false;   // ".forced" before the extension
    QString characterSet;  // the character set the encoder must be told, "" for UTF-8 and
                           // UTF-16 with a byte-order mark (which it reads by itself)
    QString problem;       // why the file is left out; empty when it is taken

    QString fileName() const;
};

// The subtitle files beside `videoPath` whose names follow the pattern, in name order, each
// with its language, forced flag, character set or the reason it cannot be taken. Names are
// compared exactly, except that the extension's letter case does not matter.
QList<SubtitleFile> FindSubtitleFiles(const QString& videoPath);

// Each file taken so far tried by the encoder as a conversion reads it (decoded and written
// as MP4 text, into nothing): a file the encoder refuses is left out with the encoder's words,
// so a bad file never fails its video. One encoder run a file, each within `timeoutMs`;
// `cancel` set ends the run under way and leaves the files not tried yet as they are.
void TrySubtitleFiles(QList<SubtitleFile>& files, const std::atomic<bool>& cancel,
                      int timeoutMs = 30000);

// FindSubtitleFiles and TrySubtitleFiles on a thread of their own, waited for with Qt's events
// dispatched, so a slow or stuck file system never holds the window. Returns nothing once
// `giveUp` returns true (checked whenever an event has been handled).
QList<SubtitleFile> FindAndTrySubtitleFiles(const QString& videoPath,
                                            const std::function<bool()>& giveUp);

// What `fileName` says when it is a subtitle file of the video named `videoName` (names
// without folders); false when it is not one.
bool ParseSubtitleFileName(const QString& videoName, const QString& fileName, SubtitleFile& file);

// The character set of a subtitle file's bytes, or the reason they cannot be taken, for a
// file of `format`. Pure.
void ReadSubtitleBytes(const QByteArray& bytes, SubtitleFile& file);

// The ISO 639-2 code for a 2- or 3-letter language code ("en", "eng", "fre", "fra"); empty
// when it names no language.
QString Iso639Part2(const QString& code);

// The language's English name ("English", "French") for a code of the file, or the code itself.
QString LanguageName(const QString& code);
