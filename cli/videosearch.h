// Turning the paths named on the command line into the batch's list of files.
#pragma once

#include <QString>
#include <QStringList>

struct VideoSearch {
    QStringList files;    // absolute paths, in the order the batch converts them
    QStringList missing;  // named paths that do not exist, as given
    // Pairs of listed files whose outputs would have the same name (the later replaces the
    // earlier's output), as "earlier", "later", one after the other.
    QStringList clashes;
};

// Files named directly are taken whatever their extension; folders are searched through
// all their subfolders for files with a video extension (VideoFileExtensions, letter case
// ignored), hidden ones included, links followed, each folder's finds in natural order
// ("clip2" before "clip10", folder by folder). A file reached twice (named twice, named and
// found in a folder, or through a link) is listed once, where it was first reached.
VideoSearch FindVideos(const QStringList& paths);

// Natural order of two paths relative to the same folder: compared folder by folder, each
// name with runs of digits compared by value and letters without case.
bool NaturalPathLess(const QString& left, const QString& right);
