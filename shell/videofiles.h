// Which files count as videos to convert, and gathering them from dropped files and folders.
// One table of extensions serves the Add dialog's filter, a drop, the folder search and the
// command line's help.
#pragma once

#include <QString>
#include <QStringList>

// The extensions, lower case, without the dot: the common kinds of files, camera
// recordings (AVCHD .mts/.m2ts, .mod/.tod, DV), broadcast and professional ones (.ts, .mxf)
// and Apple's (.m4v, .qt).
const QStringList& VideoFileExtensions();

// The open-file dialog's one filter: "Video Files (*.mov *.MOV *.avi *.AVI ...)". The dialog
// matches patterns with the file system's letter case, so each extension comes in both cases.
QString VideoFileFilter();

// The extensions as the help text lists them: "mov avi mpeg ...".
QString VideoExtensionsText();

// Files a search passed over because their names are not of a video kind: how many, and the
// extensions seen among them ("" for a name without one), in the order first met.
struct SkippedFiles {
    int count = 0;
    QStringList extensions;  // lower case, without the dot; at most a few dozen kept
};

// "No video files were found: 3 other files were passed over (.jpg, .txt). Videos are
// recognised by their names' endings: .mov, .avi, ..."; for a search that found only those.
QString NoVideosFoundMessage(const SkippedFiles& skipped);

// Whether the name ends in one of the extensions (letter case ignored).
bool IsVideoFileName(const QString& name);

// The video files among `paths`, with every folder searched through all its subfolders.
// Files named directly come first, then each folder's files, then its subfolders, each group
// in natural order (clip2 before clip10). Hidden entries inside folders are skipped (they hold
// thumbnails and the converter's own unfinished outputs), and so are this program's own
// outputs (recognised by their mark, whatever their name), so a folder converted into itself
// is not converted again; links to folders are not followed, so a link loop cannot trap the
// search; folders that cannot be read are passed over.
// Names that are not valid UTF-8 cannot be converted: the videos and folders so named are not
// listed but go into `undecodable` (when given), as EscapedPath writes them. Files passed over
// for their names (named directly or found in a folder; hidden ones not counted) go into
// `skipped` when given.
QStringList CollectVideoFiles(const QStringList& paths, QStringList* undecodable = nullptr,
                              SkippedFiles* skipped = nullptr);

// A path's bytes as text: valid UTF-8 as it is, every other byte as \xHH (and a backslash as
// \\), so a name in another encoding can be shown and told apart.
QString EscapedPath(const QByteArray& path);

// The message for names that are not UTF-8.
QString UndecodableNamesMessage(const QStringList& escapedPaths);
