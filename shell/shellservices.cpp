// Folder picker, the user's video folder, opening folders and web addresses.
#include "shellservices.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Whether `path` holds anything but blanks and control characters.
bool hasVisibleCharacter(const QString& path)
{
    for (QChar c : path) {
        if (c.unicode() > u' ')
            return true;
    }
    return false;
}

void openLocalPath(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace

FolderChoice BrowseForFolder(const QString& title, QWidget* owner)
{
    FolderChoice choice;
    // Nothing preselected: the picker opens at the top of the user's own files.
    const QString path = QFileDialog::getExistingDirectory(owner, title, QDir::homePath(),
                                                           QFileDialog::ShowDirsOnly);
    if (path.isEmpty())
        return choice;
    choice.chosen = true;
    choice.path = path;
    return choice;
}

QString SpecialFolderPath(int folderId)
{
    if (folderId != CSIDL_MYVIDEO)
        return QString();
    QString path = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (hasVisibleCharacter(path) && !path.endsWith(u'/'))
        path += u'/';
    return path;
}

void OpenWithShell(const QString& target)
{
    // An absolute path is a file or folder; anything else with a scheme is a web address.
    if (target.startsWith(u'/')) {
        openLocalPath(target);
        return;
    }
    const QUrl url(target, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() > 1)
        QDesktopServices::openUrl(url);
    else if (!target.isEmpty())
        openLocalPath(target);
}

void OpenFolder(const QString& path)
{
    // A folder path is opened as a folder, whatever its name looks like.
    if (!path.isEmpty() && QFileInfo(path).isDir())
        openLocalPath(path);
}
