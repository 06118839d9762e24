// Where the program's pieces live: program folder, encoder folder, private temporary folder, log.
#include "paths.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

QString g_appFolderOverride;

QString withSeparator(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// A folder that is ours alone: a real folder (not a link), owned by us, reachable by nobody
// else. Anything else could let another account read the log or swap it for a link.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st;
    if (lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// "/run/user/1000/" -> "/run/user/1000": a trailing slash would make lstat follow a link.
QByteArray withoutTrailingSlashes(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // No application object (a benchmark, a tool): ask the kernel.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget().section(QLatin1Char('/'), 0, -2);
}

} // namespace

QString AppFolder()
{
    if (!g_appFolderOverride.isEmpty())
        return withSeparator(g_appFolderOverride);
    return withSeparator(executableFolder());
}

bool IsExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString OwnProgramPath(const QString& name, const QString& buildPath)
{
    QStringList candidates = {AppFolder() + name};
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (!buildPath.isEmpty())
        candidates << buildPath;
    for (const QString& candidate : candidates) {
        if (IsExecutableFile(candidate))
            return candidate;
    }
    return {};
}

void SetAppFolder(const QString& folder)
{
    g_appFolderOverride = folder;
}

QString EncoderFolder()
{
    return AppFolder() + QStringLiteral("ffmpeg/");
}

QString EncoderPath()
{
    return EncoderFolder() + QStringLiteral("ffmpeg");
}

QString TempFolderPath()
{
    const QByteArray runtime = withoutTrailingSlashes(qgetenv("XDG_RUNTIME_DIR"));
    if (runtime.startsWith('/') && isPrivateFolder(runtime))
        return withSeparator(QString::fromLocal8Bit(runtime));

    QByteArray base = withoutTrailingSlashes(qgetenv("TMPDIR"));
    if (!base.startsWith('/'))
        base = "/tmp";
    const QByteArray own = base + "/quelmora-" + QByteArray::number(geteuid());
    if ((mkdir(own.constData(), 0700) == 0 || errno == EEXIST) && isPrivateFolder(own))
        return withSeparator(QString::fromLocal8Bit(own));

    // The usual name is taken by something that is not ours alone (in a shared temporary
    // folder another account can create it first, or plant a link there). Use a fresh folder
    // of our own instead, the same one for the rest of this run.
    static QHash<QByteArray, QByteArray> freshFolders;
    const auto known = freshFolders.constFind(base);
    if (known != freshFolders.constEnd() && isPrivateFolder(*known))
        return withSeparator(QString::fromLocal8Bit(*known));
    QByteArray fresh = own + "-XXXXXX";
    if (mkdtemp(fresh.data()) != nullptr && isPrivateFolder(fresh)) {
        freshFolders.insert(base, fresh);
        return withSeparator(QString::fromLocal8Bit(fresh));
    }
    return QStringLiteral("/");
}

QString StateFolderPath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/quelmora"));
}

PrivateFolder MakePrivateFolder(const QString& folder)
{
    const auto cannotWrite = [](int error) {
        return PrivateFolder{PrivateFolderFault::CannotWrite, error};
    };
    const QByteArray path = withoutTrailingSlashes(QFile::encodeName(folder));
    QDir().mkpath(QFileInfo(folder).path());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return cannotWrite(errno);
    struct stat info { };
    if (::lstat(path.constData(), &info) != 0)
        return cannotWrite(errno);
    if (!S_ISDIR(info.st_mode))
        return {PrivateFolderFault::NotAFolder, 0};
    if (info.st_uid != ::geteuid())
        return {PrivateFolderFault::OtherUser, 0};
    if ((info.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return cannotWrite(errno);
    if (::access(path.constData(), W_OK | X_OK) != 0)
        return cannotWrite(errno);
    return {};
}

QString LogFilePath()
{
    return TempFolderPath() + QStringLiteral("conversion_output1-%1.txt").arg(getpid());
}

QString RowLogFilePath(int serial)
{
    return TempFolderPath()
           + QStringLiteral("conversion_output1-%1-%2.txt").arg(getpid()).arg(serial);
}

QString TrySamplePath(int serial)
{
    return TempFolderPath() + QStringLiteral("quelmora-try-%1-%2.mp4").arg(getpid()).arg(serial);
}

QString TryLogFilePath(int serial)
{
    return TempFolderPath() + QStringLiteral("quelmora-try-%1-%2.txt").arg(getpid()).arg(serial);
}

QString VideoPassFolderTemplate()
{
    return TempFolderPath() + QStringLiteral("video-pass-%1-XXXXXX").arg(getpid());
}

namespace {

// Empties and removes a killed copy's first-pass folder, opened without following a link: it
// holds the encoder's analysis files only, so anything else in it (a folder, a link, more
// than a few names) leaves it as it is.
bool removeAnalysisFolder(int parent, const QByteArray& name)
{
    const int folder =
        ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (folder < 0)
        return false;
    DIR* entries = ::fdopendir(folder);
    if (!entries) {
        ::close(folder);
        return false;
    }
    constexpr int MostFiles = 8;
    QList<QByteArray> files;
    bool onlyFiles = true;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray file(entry->d_name);
        if (file == "." || file == "..")
            continue;
        struct stat st;
        if (files.size() >= MostFiles
            || ::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
            onlyFiles = false;
            break;
        }
        files << file;
    }
    if (onlyFiles) {
        for (const QByteArray& file : files)
            ::unlinkat(folder, file.constData(), 0);
    }
    ::closedir(entries);  // closes `folder` too
    return onlyFiles && ::unlinkat(parent, name.constData(), AT_REMOVEDIR) == 0;
}

}  // namespace

int RemoveLogsOfEndedRuns()
{
    const QString folder = TempFolderPath();
    if (folder == QStringLiteral("/"))
        return 0;
    static const QRegularExpression logName(
        QStringLiteral("^(?:conversion_output1-([1-9][0-9]{0,9})(?:-[0-9]{1,10})?\\.txt"
                       "|quelmora-try-([1-9][0-9]{0,9})-[0-9]{1,10}\\.(?:mp4|txt)"
                       "|video-pass-([1-9][0-9]{0,9})-[A-Za-z0-9]{6})$"));
    const QByteArray folderBytes = QFile::encodeName(folder);
    const int dir =
        ::open(folderBytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (dir < 0)
        return 0;
    int removed = 0;
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("conversion_output1-*.txt"),
                                QStringLiteral("quelmora-try-*"), QStringLiteral("video-pass-*")},
                               QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden
                                   | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = logName.match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        QString process = match.captured(1);
        for (int group = 2; process.isEmpty() && group <= 3; ++group)
            process = match.captured(group);
        const qint64 pid = process.toLongLong(&ok);
        if (!ok || pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == getpid())
            continue;
        // Proven gone: no process has that id (a process of another account answers EPERM).
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        const QByteArray bytes = QFile::encodeName(name);
        struct stat st;
        if (::fstatat(dir, bytes.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0
            || st.st_uid != geteuid())
            continue;
        if (S_ISDIR(st.st_mode) && !match.captured(3).isEmpty()) {
            if (removeAnalysisFolder(dir, bytes))
                ++removed;
        } else if (S_ISREG(st.st_mode) && match.captured(3).isEmpty()
                   && ::unlinkat(dir, bytes.constData(), 0) == 0) {
            ++removed;
        }
    }
    ::close(dir);
    return removed;
}
