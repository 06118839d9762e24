// Where an output came from. Every MP4 this program writes carries a mark in its metadata: a
// hash of the source's absolute path, stamp (size and modification time) and a few blocks of
// its content, never the path itself. A later run replaces an earlier output only when the
// mark says it was made from the same source, and a folder search passes over this program's
// outputs.
#pragma once

#include <QString>

// The metadata key the mark is stored under (an MP4 "mdta" key).
extern const QString OutputMarkKey;

// The mark of the file at `sourcePath` as it is now: 64 hex digits; "" when the file cannot be
// opened. Reads at most five blocks of 16 KB, spread over the file, never the whole file.
QString OutputMarkFor(const QString& sourcePath);

// The mark the MP4 at `path` carries, "" when it carries none (not an MP4, no mark, a file
// that cannot be read). Cheap: only box headers are read, and only the metadata inside the
// movie box, never the media data.
QString ReadOutputMark(const QString& path);

// Whether `path` is an output of this program (it carries a mark).
inline bool IsMarkedOutput(const QString& path)
{
    return !ReadOutputMark(path).isEmpty();
}
