// Turning the paths named on the command line into the batch's list of files.
#pragma once

#include <QString>
#include <QStringList>

#include "videofiles.h"

struct VideoSearch {
    QStringList files;    // absolute paths, in the order the batch converts them
    QStringList missing;  // named paths that do not exist, as given
    QStringList undecodable;  // videos and folders found whose names are not UTF-8, escaped
    SkippedFiles skipped;     // files inside the folders passed over for their names
};

// The paths in the order named. A file named directly is taken whatever its extension (the
// user chose it); a folder gives the videos found in it and all its subfolders, as a drop
// on the window does (CollectVideoFiles: the video extensions, natural order, hidden
// entries and links to folders skipped). A file reached twice (named twice, named and found
// in a folder, or through a link) is listed once, where it was first reached. A folder search
// passes over this program's own outputs, and lists names that are not UTF-8 apart.
VideoSearch FindVideos(const QStringList& paths);
