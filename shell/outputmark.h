// Where an output came from. Every MP4 this program writes carries a mark: a hash of the
// source's absolute path, stamp (size and modification time) and a few blocks of its content,
// never the path itself. A later run replaces an earlier output only when the mark says it was
// made from the same source, and a folder search passes over this program's outputs.
//
// The mark is a top-level box of its own at the end of the file ("uuid" with our identifier,
// then the mark's text), so the file's tags are written as players read them and the mark
// changes nothing else in the file. Outputs of earlier versions carry it as an "mdta" key in
// the movie's metadata instead; those are still recognised.
#pragma once

#include <QString>

// The metadata key earlier versions stored the mark under (an MP4 "mdta" key).
extern const QString OutputMarkKey;

// The mark of the file at `sourcePath` as it is now: 64 hex digits; "" when the file cannot be
// opened. Reads at most five blocks of 4 KB, spread over the file, never the whole file.
QString OutputMarkFor(const QString& sourcePath);

// Appends the mark box to the finished MP4 at `path`. Returns 0, or the error number (the
// file is left as it was then).
int AppendOutputMark(const QString& path, const QString& mark);

// The mark the MP4 at `path` carries, "" when it carries none (not an MP4, no mark, a file
// that cannot be read). Cheap: only box headers are read, then the mark box or the metadata
// inside the movie box, never the media data.
QString ReadOutputMark(const QString& path);

// Whether `path` is an output of this program (it carries a mark).
inline bool IsMarkedOutput(const QString& path)
{
    return !ReadOutputMark(path).isEmpty();
}
