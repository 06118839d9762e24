// Folder picker, the user's video folder, opening folders and web addresses.
#include "shellservices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include "desktopbus.h"

namespace {

UrlOpener& urlOpener()
{
    static UrlOpener opener;
    return opener;
}

bool openUrl(const QUrl& url)
{
    if (const UrlOpener& opener = urlOpener())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

QStringList existingFiles(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths) {
        if (!path.isEmpty() && QFileInfo(path).isFile() && !files.contains(path))
            files << QFileInfo(path).absoluteFilePath();
    }
    return files;
}

void openFolders(const QStringList& files)
{
    QStringList folders;
    for (const QString& file : files) {
        const QString folder = QFileInfo(file).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString& folder : folders)
        openUrl(QUrl::fromLocalFile(folder));
}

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
    openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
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
        openUrl(url);
    else if (!target.isEmpty())
        openLocalPath(target);
}

void OpenFolder(const QString& path)
{
    // A folder path is opened as a folder, whatever its name looks like.
    if (!path.isEmpty() && QFileInfo(path).isDir())
        openLocalPath(path);
}

void SetUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void OpenFiles(const QStringList& paths)
{
    for (const QString& file : existingFiles(paths))
        openUrl(QUrl::fromLocalFile(file));
}

void ShowInFileManager(const QStringList& paths)
{
    const QStringList files = existingFiles(paths);
    if (files.isEmpty())
        return;
    QDBusConnection bus = DesktopSessionBus();
    if (!bus.isConnected()) {
        openFolders(files);
        return;
    }
    QStringList uris;
    for (const QString& file : files)
        uris << QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded());
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, DesktopCallTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [files](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         if (done->isError())
                             openFolders(files);
                     });
}
