#include "paths.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return withSeparator(QString::fromLocal8Bit(runtime));

    QByteArray base = qgetenv("TMPDIR");
    if (base.isEmpty())
        base = "/tmp";
    const QByteArray own = base + "/quelmora-" + QByteArray::number(geteuid());
    if (mkdir(own.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("/");
    if (!isPrivateFolder(own))
        return QStringLiteral("/");
    return withSeparator(QString::fromLocal8Bit(own));
}

QString LogFilePath()
{
    return TempFolderPath() + QStringLiteral("conversion_output1-%1.txt").arg(getpid());
}
