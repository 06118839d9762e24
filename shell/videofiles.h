// Which files count as videos to convert, and gathering them from dropped files and folders.
// The Add dialog's filter and a drop use the same list.
#pragma once

#include <QString>
#include <QStringList>

// The extensions, lower case, without the dot.
const QStringList& VideoFileExtensions();

// The open-file dialog's one filter: "Video Files (*.mov *.avi ...)".
QString VideoFileFilter();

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
// listed but go into `undecodable` (when given), as EscapedPath writes them.
QStringList CollectVideoFiles(const QStringList& paths, QStringList* undecodable = nullptr);

// A path's bytes as text: valid UTF-8 as it is, every other byte as \xHH (and a backslash as
// \\), so a name in another encoding can be shown and told apart.
QString EscapedPath(const QByteArray& path);

// The message for names that are not UTF-8.
QString UndecodableNamesMessage(const QStringList& escapedPaths);
