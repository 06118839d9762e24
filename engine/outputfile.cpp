// The hidden temporary output of a row, its exclusive creation, its lock and its record,
// publishing without replacing another's file, the removal of leftovers of ended programs,
// and the names a batch gives out.
#include "outputfile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "outputmark.h"

namespace {

const QString TemporaryPrefix = QStringLiteral(".quelmora-");
const QString TemporarySuffix = QStringLiteral(".mp4");

const QRegularExpression& temporaryNamePattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.quelmora-(\\d+)-(\\d+)-\\d+\\.mp4$"));
    return pattern;
}

FileIdentity identityOf(const struct stat& st)
{
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// A write lock on the whole file through the open file description `fd`: held until the
// description is closed, whichever process or machine asks.
bool lockWhole(int fd)
{
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// This machine, so that a record on a shared home folder never speaks for another machine.
const QByteArray& machineId()
{
    static const QByteArray id = [] {
        QFile file(QStringLiteral("/etc/machine-id"));
        QByteArray text;
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll().trimmed();
        if (text.isEmpty()) {
            char host[HOST_NAME_MAX + 1] = {};
            ::gethostname(host, sizeof host - 1);
            text = QByteArray(host);
        }
        return text.toHex();
    }();
    return id;
}

// The record of the temporary outputs this user's programs have created and not yet published
// or removed: one line each, "<machine> <device> <inode> <folder> <name>", folder and name in
// hex (their bytes as they are). It lives in the user's private state folder.
struct RecordEntry {
    QByteArray machine;
    FileIdentity identity;
    QByteArray folder;
    QByteArray name;
};

QString recordPath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(base + QStringLiteral("/quelmora/temporary-outputs"));
}

// The record, open and locked against the other copies for as long as this lives.
class Record {
public:
    Record()
    {
        const QString path = recordPath();
        const QString folder = QFileInfo(path).absolutePath();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                          | QFileDevice::ExeOwner);
        m_fd = ::open(QFile::encodeName(path).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_fd >= 0)
            load();
    }
    ~Record()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    QList<RecordEntry> entries;

    // Writes the entries back in place (the lock is held, so no one reads a half).
    void save()
    {
        if (m_fd < 0)
            return;
        QByteArray text;
        for (const RecordEntry& e : entries)
            text += e.machine + ' ' + QByteArray::number(e.identity.device) + ' '
                    + QByteArray::number(e.identity.inode) + ' ' + e.folder.toHex() + ' '
                    + e.name.toHex() + '\n';
        if (::ftruncate(m_fd, 0) != 0)
            return;
        qsizetype done = 0;
        while (done < text.size()) {
            const ssize_t n =
                ::pwrite(m_fd, text.constData() + done, size_t(text.size() - done), done);
            if (n <= 0)
                return;
            done += n;
        }
    }

private:
    void load()
    {
        QByteArray text;
        char buffer[4096];
        off_t at = 0;
        ssize_t n;
        while ((n = ::pread(m_fd, buffer, sizeof buffer, at)) > 0) {
            text.append(buffer, n);
            at += n;
        }
        for (const QByteArray& line : text.split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != 5)
                continue;
            entries.append({fields[0],
                            {fields[1].toULongLong(), fields[2].toULongLong()},
                            QByteArray::fromHex(fields[3]),
                            QByteArray::fromHex(fields[4])});
        }
    }

    int m_fd = -1;
};

enum class Leftover { Removed, Alive, Gone };

// Looks at one recorded file: removed when it is still the file recorded and no one holds its
// lock; kept when its writer is alive or it cannot be told; forgotten when it is gone or the
// name now holds another file.
Leftover removeIfEnded(int dirFd, const RecordEntry& entry)
{
    struct stat st;
    if (::fstatat(dirFd, entry.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Leftover::Gone : Leftover::Alive;
    if (!S_ISREG(st.st_mode) || !(identityOf(st) == entry.identity))
        return Leftover::Gone;  // not the file we made: never ours to touch
    const int fd =
        ::openat(dirFd, entry.name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Leftover::Alive;
    Leftover result = Leftover::Alive;
    struct stat opened;
    if (::fstat(fd, &opened) == 0 && identityOf(opened) == entry.identity && lockWhole(fd)) {
        // Its writer is gone; while we hold the lock no new writer can claim it.
        if (::fstatat(dirFd, entry.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
            && identityOf(st) == entry.identity
            && ::unlinkat(dirFd, entry.name.constData(), 0) == 0)
            result = Leftover::Removed;
    }
    ::close(fd);
    return result;
}

// Removes the ended leftovers of this machine in `folder` (every recorded folder when
// `folder` is null) and forgets what is settled.
void removeLeftovers(const QByteArray* folder)
{
    Record record;
    if (!record.isOpen())
        return;
    QList<RecordEntry> kept;
    bool changed = false;
    QByteArray openFolder;
    int dirFd = -1;
    int dirError = 0;
    for (const RecordEntry& entry : std::as_const(record.entries)) {
        if (entry.machine != machineId() || (folder && entry.folder != *folder)) {
            kept.append(entry);
            continue;
        }
        if (dirFd < 0 || openFolder != entry.folder) {
            if (dirFd >= 0)
                ::close(dirFd);
            openFolder = entry.folder;
            dirFd = ::open(entry.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            dirError = dirFd < 0 ? errno : 0;
        }
        Leftover result;
        if (dirFd < 0)
            result = dirError == ENOENT ? Leftover::Gone : Leftover::Alive;
        else
            result = removeIfEnded(dirFd, entry);
        if (result == Leftover::Alive)
            kept.append(entry);
        else
            changed = true;
    }
    if (dirFd >= 0)
        ::close(dirFd);
    if (changed) {
        record.entries = kept;
        record.save();
    }
}

// The name's limit in `folder`'s file system.
long nameLimit(const QString& folder)
{
    const long limit =
        ::pathconf(QFile::encodeName(folder.isEmpty() ? QStringLiteral("/") : folder).constData(),
                   _PC_NAME_MAX);
    return limit > 0 ? limit : NAME_MAX;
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
    // Process id and the time now: a name no other program of ours uses at the same moment.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    m_folder = folder;
    m_name = TemporaryPrefix + QStringLiteral("%1-%2-%3").arg(getpid()).arg(now).arg(++serial)
             + TemporarySuffix;
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    m_path = base + m_name;
}

TemporaryOutput::~TemporaryOutput()
{
    remove();
}

int TemporaryOutput::create()
{
    const QByteArray native = QFile::encodeName(m_path);
    // O_EXCL with O_CREAT never follows a link and never opens an existing file.
    const int fd =
        ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::unlink(native.constData());
        ::close(fd);
        return error;
    }
    // Where the file system has no such locks the file is never proven ended, so it stays if
    // this program is killed: nothing is removed on a guess.
    lockWhole(fd);
    m_fd = fd;
    m_identity = identityOf(st);
    m_created = true;
    {
        Record record;
        record.entries.append({machineId(), m_identity,
                               QFile::encodeName(AbsoluteFolderPath(m_folder)),
                               QFile::encodeName(m_name)});
        record.save();
    }
    // A row that writes here clears the leftovers of this user's ended programs.
    RemoveStaleTemporaryOutputs(m_folder);
    return 0;
}

int TemporaryOutput::publish(const QString& finalPath, const FileIdentity* replace)
{
    if (!m_created)
        return ENOENT;
    const QByteArray from = QFile::encodeName(m_path);
    const QByteArray to = QFile::encodeName(finalPath);
    struct stat st;
    if (replace && ::lstat(to.constData(), &st) == 0) {
        // Replaced only while it is still the file that was judged replaceable.
        if (!S_ISREG(st.st_mode) || !(identityOf(st) == *replace))
            return EEXIST;
        if (::rename(from.constData(), to.constData()) != 0)
            return errno;
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE)
               != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        // A file system that cannot rename without replacing (some network shares): a second
        // name for the file, which never replaces, then the temporary name goes.
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
        } else {
            if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
                return errno;
            // Neither (a file system without hard links): the name is checked just before.
            if (::lstat(to.constData(), &st) == 0)
                return EEXIST;
            if (::rename(from.constData(), to.constData()) != 0)
                return errno;
        }
    }
    release();
    return 0;
}

void TemporaryOutput::remove()
{
    if (!m_created)
        return;
    struct stat st;
    // Only the file we made: a name that holds another file now is not ours.
    if (::lstat(QFile::encodeName(m_path).constData(), &st) == 0 && identityOf(st) == m_identity)
        ::unlink(QFile::encodeName(m_path).constData());
    release();
}

void TemporaryOutput::release()
{
    m_created = false;
    {
        Record record;
        const QByteArray folder = QFile::encodeName(AbsoluteFolderPath(m_folder));
        const QByteArray name = QFile::encodeName(m_name);
        const auto before = record.entries.size();
        record.entries.removeIf([&](const RecordEntry& e) {
            return e.machine == machineId() && e.identity == m_identity && e.folder == folder
                   && e.name == name;
        });
        if (record.entries.size() != before)
            record.save();
    }
    if (m_fd >= 0)
        ::close(m_fd);  // the lock goes with it
    m_fd = -1;
}

bool IsTemporaryOutputName(const QString& name)
{
    return temporaryNamePattern().match(name).hasMatch();
}

void RemoveStaleTemporaryOutputs(const QString& folder)
{
    const QByteArray native = QFile::encodeName(AbsoluteFolderPath(folder));
    removeLeftovers(&native);
}

void RemoveRecordedLeftovers()
{
    removeLeftovers(nullptr);
}

QString FitNameLength(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash + 1);
    QString name = path.mid(slash + 1);
    const long limit =
        nameLimit(slash <= 0 ? (slash == 0 ? QStringLiteral("/") : QString()) : path.left(slash));
    if (QFile::encodeName(name).size() <= limit)
        return path;
    // The stem ends where the extension or a " (2)" begins.
    static const QRegularExpression tail(QStringLiteral("( \\(\\d+\\))?(\\.[^./]*)?$"));
    const QRegularExpressionMatch match = tail.match(name);
    const QString ending = match.captured(0);
    QString stem = name.left(name.size() - ending.size());
    const qsizetype room = limit - QFile::encodeName(ending).size();
    while (!stem.isEmpty() && QFile::encodeName(stem).size() > room) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);  // never half a character
    }
    return folder + stem + ending;
}

OutputNames::OutputNames(const QStringList& sources)
{
    for (const QString& source : sources) {
        const QFileInfo info(source);
        notePublished(info.absoluteFilePath());
        // What a listed link points to is the source as much as the link itself.
        struct stat st;
        if (::stat(QFile::encodeName(info.absoluteFilePath()).constData(), &st) == 0)
            m_files.append(identityOf(st));
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            m_canonical.insert(canonical);
    }
}

void OutputNames::notePublished(const QString& path)
{
    m_paths.insert(QDir::cleanPath(path));
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        m_files.append(identityOf(st));
}

bool OutputNames::taken(const QString& path, const QString& mark, bool replaceNothing,
                        OutputName* name) const
{
    name->replacesEarlier = false;
    if (m_paths.contains(QDir::cleanPath(path)))
        return true;
    const QByteArray native = QFile::encodeName(path);
    struct stat entry;
    if (::lstat(native.constData(), &entry) != 0)
        return false;  // nothing there (or nothing we can see: publishing will say)
    // The entry, and what it leads to: a link at the name that points at a source is taken,
    // as is the same file reached through another folder.
    struct stat target;
    const bool resolves = ::stat(native.constData(), &target) == 0;
    for (const FileIdentity& file : m_files)
        if (identityOf(entry) == file || (resolves && identityOf(target) == file))
            return true;
    if (resolves && !m_canonical.isEmpty()
        && m_canonical.contains(QFileInfo(path).canonicalFilePath()))
        return true;
    // Something else is there: only an earlier output of the same source is replaced.
    if (replaceNothing || mark.isEmpty() || !S_ISREG(entry.st_mode) || ReadOutputMark(path) != mark)
        return true;
    name->replacesEarlier = true;
    name->earlier = identityOf(entry);
    return false;
}

OutputName OutputNames::pick(const QString& wanted, const QString& mark, bool replaceNothing) const
{
    OutputName name;
    name.wanted = wanted;
    name.path = FitNameLength(wanted);
    if (!taken(name.path, mark, replaceNothing, &name))
        return name;
    const qsizetype slash = wanted.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = wanted.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > slash;
    const QString stem = hasExtension ? wanted.left(dot) : wanted;
    const QString extension = hasExtension ? wanted.mid(dot) : QString();
    for (int n = 2;; ++n) {
        name.path = FitNameLength(stem + QStringLiteral(" (%1)").arg(n) + extension);
        if (!taken(name.path, mark, replaceNothing, &name))
            return name;
    }
}

int OutputNames::publish(TemporaryOutput& output, OutputName name, const QString& mark,
                         QString* published)
{
    // Each try that finds the name taken moves on to a name that was free a moment ago; a
    // name taken after the row started is never replaced.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const int error = output.publish(name.path, name.replacesEarlier ? &name.earlier : nullptr);
        if (error == 0) {
            *published = name.path;
            notePublished(name.path);
            return 0;
        }
        if (error != EEXIST)
            return error;
        name = pick(name.wanted, mark, true);
    }
    return EEXIST;
}
