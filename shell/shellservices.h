// Folder picker, the user's video folder, opening folders and web addresses.
#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QUrl>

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

// Opens a web address or a folder with the desktop's handler; a failure is said through the
// failure handler. An absolute path (or any text without a scheme) is a local path, anything
// else an address.
void OpenWithShell(const QString& target);
// Opens the folder when it exists; otherwise says that it does not. The path is always taken
// as a path, never as an address, since it comes from what the user typed.
void OpenFolder(const QString& path);

// Every file, folder and address the program hands to the desktop goes through one call:
// by default the desktop's xdg-open, watched in the background for its answer; tests replace
// it with a recorder (an empty function restores the desktop's). It returns whether the
// desktop took the address; false is said as a failure.
using UrlOpener = std::function<bool(const QUrl&)>;
void SetUrlOpener(UrlOpener opener);

// Where a failed desktop action is said: a sentence that names what to install or do ("No
// program is set to play MP4 videos. ..."). Without a handler failures go to the log only.
// Called on the user-interface thread, possibly after the call that started the action has
// returned (the desktop answers in the background).
using DesktopFailureHandler = std::function<void(const QString& sentence)>;
void SetDesktopFailureHandler(DesktopFailureHandler handler);

// The sentence for `url` that no program opened; `opener` names the missing helper when the
// desktop's own opener could not even be started.
QString DesktopFailureText(const QUrl& url, bool openerMissing = false);

// Opens each file with the desktop's program for it (a video with the player). Files that
// do not exist are left out.
void OpenFiles(const QStringList& paths);

// Shows the files in the file manager with them selected, through the session bus's
// org.freedesktop.FileManager1.ShowItems; without a file manager there (or when it answers
// with an error), each file's folder is opened instead. Returns at once: the answer is
// waited for in the background. Files that do not exist are left out.
void ShowInFileManager(const QStringList& paths);
