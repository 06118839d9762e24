// The hidden temporary output of a row, its exclusive creation, its publishing by rename, the
// removal of leftovers of killed programs, and the names a batch gives out.
#include "outputfile.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString TemporaryPrefix = QStringLiteral(".quelmora-");
const QString TemporarySuffix = QStringLiteral(".mp4");

// The start time of process `pid` (clock ticks after boot, field 22 of /proc/<pid>/stat),
// "" when there is no such process. With the id it names one process for good: an id that
// is used again later belongs to a process that started later.
QString processStartTime(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = stat.readAll();
    // The command name in brackets may hold blanks and brackets; the fields after it don't.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return QString();
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    // After the name: state is field 3, so start time (field 22) is the 20th here.
    return fields.size() > 19 ? QString::fromLatin1(fields.at(19)) : QString();
}

const QString& ownStartTime()
{
    static const QString time = processStartTime(getpid());
    return time;
}

const QRegularExpression& temporaryNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.quelmora-(\\d+)-(\\d+)-\\d+\\.mp4$"));
    return pattern;
}

bool sameFile(const struct stat& a, quint64 device, quint64 inode)
{
    return quint64(a.st_dev) == device && quint64(a.st_ino) == inode;
}

} // namespace

QString AbsoluteFolderPath(const QString& folderText)
{
    if (folderText.isEmpty())
        return QString();
    return QDir::cleanPath(QDir::current().absoluteFilePath(folderText));
}

QString SystemErrorText(int errorNumber)
{
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

TemporaryOutput::TemporaryOutput(const QString& folder)
{
    static int serial = 0;
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    m_path = base + TemporaryPrefix
        + QStringLiteral("%1-%2-%3").arg(getpid()).arg(ownStartTime()).arg(++serial)
        + TemporarySuffix;
}

TemporaryOutput::~TemporaryOutput()
{
    remove();
}

int TemporaryOutput::create()
{
    const QByteArray native = QFile::encodeName(m_path);
    // O_EXCL with O_CREAT never follows a link and never opens an existing file.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    m_created = true;
    return 0;
}

int TemporaryOutput::publish(const QString& finalPath)
{
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(finalPath).constData()) != 0)
        return errno;
    m_created = false;
    return 0;
}

void TemporaryOutput::remove()
{
    if (!m_created)
        return;
    m_created = false;
    ::unlink(QFile::encodeName(m_path).constData());
}

bool IsTemporaryOutputName(const QString& name)
{
    return temporaryNamePattern().match(name).hasMatch();
}

void RemoveStaleTemporaryOutputs(const QString& folder)
{
    const QByteArray nativeFolder = QFile::encodeName(folder);
    DIR* dir = ::opendir(nativeFolder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] != '.')
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        const QRegularExpressionMatch match = temporaryNamePattern().match(name);
        if (!match.hasMatch())
            continue;
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (processStartTime(pid) == match.captured(2))
            continue;  // its program still runs (this one, or another copy)
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

OutputNames::OutputNames(const QStringList& sources)
{
    for (const QString& source : sources)
        notePublished(QFileInfo(source).absoluteFilePath());
}

void OutputNames::notePublished(const QString& path)
{
    m_paths.insert(QDir::cleanPath(path));
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        m_files.append({quint64(st.st_dev), quint64(st.st_ino)});
}

bool OutputNames::taken(const QString& path) const
{
    if (m_paths.contains(QDir::cleanPath(path)))
        return true;
    // The same directory entry under another path (a folder reached through a link). The
    // entry itself is compared, not what a link at it points to: publishing replaces a link
    // at the name, never its target.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    for (const auto& [device, inode] : m_files)
        if (sameFile(st, device, inode))
            return true;
    return false;
}

QString OutputNames::freeName(const QString& wanted) const
{
    if (!taken(wanted))
        return wanted;
    const qsizetype slash = wanted.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = wanted.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > slash;
    const QString stem = hasExtension ? wanted.left(dot) : wanted;
    const QString extension = hasExtension ? wanted.mid(dot) : QString();
    for (int n = 2;; ++n) {
        const QString candidate = stem + QStringLiteral(" (%1)").arg(n) + extension;
        if (!taken(candidate))
            return candidate;
    }
}
