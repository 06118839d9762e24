// Folder picker, the user's video folder, opening folders and web addresses.
#pragma once

#include <QString>

class QWidget;

struct FolderChoice {
    bool chosen = false;
    QString path;  // no trailing separator added
};

// Shows the folder picker titled `title` over `owner`, opening at the user's home folder with
// nothing preselected. Cancelled: chosen = false.
FolderChoice BrowseForFolder(const QString& title, QWidget* owner);

// The id of the user's video folder.
constexpr int CSIDL_MYVIDEO = 14;

// The path of a special folder (only CSIDL_MYVIDEO is known), with a trailing separator
// appended when the path holds anything but blanks and control characters; "" when the
// folder cannot be located.
QString SpecialFolderPath(int folderId);

// Opens a web address or a folder with the desktop's handler; errors are swallowed. An
// absolute path (or any text without a scheme) is a local path, anything else an address.
void OpenWithShell(const QString& target);
// Opens the folder when it exists; otherwise does nothing. The path is always taken as a
// path, never as an address, since it comes from what the user typed.
void OpenFolder(const QString& path);
