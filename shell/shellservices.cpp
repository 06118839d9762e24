// Folder picker, the user's video folder, opening folders and web addresses.
#include "shellservices.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "desktopbus.h"

namespace {

// An opener that ends with an error this soon failed to open; one that runs longer is the
// program itself in the foreground (xdg-open waits for it on a bare window manager), and how
// that program ends is no longer about opening.
constexpr int OpenerAnswerMs = 20000;
// xdg-open's exit status when no program is set for the kind of file or address.
constexpr int NoMethodAvailable = 3;

UrlOpener& urlOpener()
{
    static UrlOpener opener;
    return opener;
}

DesktopFailureHandler& failureHandler()
{
    static DesktopFailureHandler handler;
    return handler;
}

void reportFailure(const QString& sentence)
{
    qWarning("%s", qPrintable(sentence));
    if (const DesktopFailureHandler& handler = failureHandler())
        handler(sentence);
}

// xdg-open in the background; what it answers is said when it is a failure. The process is
// left running (not killed) when the program ends: it may be the player the user opened.
bool openWithDesktop(const QUrl& url)
{
    auto* opener = new QProcess;
    opener->setProgram(QStringLiteral("xdg-open"));
    opener->setArguments(
        {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, url](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         reportFailure(DesktopFailureText(url, true));
                         opener->deleteLater();
                     });
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, url, clock](int code, QProcess::ExitStatus status) {
                         if (status == QProcess::NormalExit && code != 0
                             && (code == NoMethodAvailable || clock.elapsed() < OpenerAnswerMs))
                             reportFailure(DesktopFailureText(url));
                         opener->deleteLater();
                     });
    opener->start();
    return true;
}

bool openUrl(const QUrl& url)
{
    const UrlOpener& opener = urlOpener();
    const bool taken = opener ? opener(url) : openWithDesktop(url);
    if (!taken)
        reportFailure(DesktopFailureText(url));
    return taken;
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
    else if (!path.isEmpty())
        reportFailure(QCoreApplication::translate(
                          "Desktop", "The folder %1 does not exist (any more): choose another "
                                     "output folder, or create this one.")
                          .arg(path));
    else
        reportFailure(
            QCoreApplication::translate("Desktop", "No output folder is set: choose one first."));
}

void SetUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void SetDesktopFailureHandler(DesktopFailureHandler handler)
{
    failureHandler() = std::move(handler);
}

QString DesktopFailureText(const QUrl& url, bool openerMissing)
{
    // A sentence of its own, after the one that says what is missing.
    const QString xdgUtils =
        openerMissing
            ? QLatin1Char(' ')
                  + QCoreApplication::translate(
                      "Desktop", "Install the xdg-utils package too: it hands files to the "
                                 "desktop's programs.")
            : QString();
    if (!url.isLocalFile()) {
        if (url.scheme() == u"http" || url.scheme() == u"https")
            return QCoreApplication::translate(
                       "Desktop", "No web browser is set to open web pages. Install one (for "
                                  "example the firefox-esr package), or choose one in your "
                                  "desktop's settings.")
                   + xdgUtils;
        return QCoreApplication::translate(
                   "Desktop", "No program is set to open %1 addresses. Choose one in your "
                              "desktop's settings.")
                   .arg(url.scheme())
               + xdgUtils;
    }
    const QFileInfo info(url.toLocalFile());
    if (info.isDir())
        return QCoreApplication::translate(
                   "Desktop", "No file manager is set to open folders. Install one (for example "
                              "the nautilus or thunar package), or choose one in your desktop's "
                              "settings.")
               + xdgUtils;
    const QString kind = info.suffix().isEmpty() ? info.fileName() : info.suffix().toUpper();
    if (QMimeDatabase()
            .mimeTypeForFile(info, QMimeDatabase::MatchExtension)
            .name()
            .startsWith(u"video/"))
        return QCoreApplication::translate(
                   "Desktop", "No program is set to play %1 videos. Install a video player (for "
                              "example the vlc or totem package), or choose one for %1 files in "
                              "your file manager.")
                   .arg(kind)
               + xdgUtils;
    return QCoreApplication::translate(
               "Desktop", "No program is set to open %1 files. Choose one for them in your file "
                          "manager.")
               .arg(kind)
           + xdgUtils;
}

// Says which of `paths` are no longer there (a converted file moved or deleted since).
void reportMissing(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (!path.isEmpty() && !QFileInfo(path).isFile())
            reportFailure(QCoreApplication::translate(
                              "Desktop", "The file %1 is no longer there: it was moved or deleted "
                                         "after it was converted.")
                              .arg(path));
    }
}

void OpenFiles(const QStringList& paths)
{
    reportMissing(paths);
    for (const QString& file : existingFiles(paths))
        openUrl(QUrl::fromLocalFile(file));
}

void ShowInFileManager(const QStringList& paths)
{
    reportMissing(paths);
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
