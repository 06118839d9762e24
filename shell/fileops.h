// File helpers that take a path exactly as given: no pattern matching, so a "*" or "?" in a
// name is just a character.
#pragma once

#include <QString>

// The size in bytes of the file at `path` (a link counts as what it points to), 0 for a
// folder, -1 when nothing is there.
qint64 FileSize64(const QString& path);

// Deletes the file at `path`; a read-only file goes too.
// Any failure is ignored. Never follows a link to delete its target.
void ForceDeleteFile(const QString& path);

// The file-name part of `path` (after the last "/") less its extension, which runs from the
// last "." of that part to its end: "movie.avi" -> "movie", "a.b.mkv" -> "a.b",
// "noext" -> "noext", ".avi" -> "".
QString FileNameWithoutExt(const QString& path);
