// The hidden temporary output of a row, its exclusive creation, its lock and its record,
// publishing without replacing another's file, the removal of leftovers of ended programs,
// and the names a batch gives out.
#include "outputfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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
#include "paths.h"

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

// The records this program keeps in the user's private state folder: the temporary outputs
// its copies created and have not yet published or removed, and the outputs it published.
// Both are text, one entry a line, fields separated by spaces, paths in hex (their bytes as
// they are). People sync, restore and clean that folder by hand, so a record is read like any
// outside file: bounded in size and entries, every field checked, and a record that was not
// sound is written again without what was wrong. Each is written whole into a new file that
// then takes the record's name, under a lock on a file of its own beside it.
constexpr qint64 MaxRecordBytes = 4 * 1024 * 1024;
constexpr int MaxRecordEntries = 10000;
constexpr int MaxPathBytes = 4096;

bool isDecimal(QByteArrayView field, int maxDigits)
{
    if (field.isEmpty() || field.size() > maxDigits)
        return false;
    return std::all_of(field.begin(), field.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Exactly a temporary output's name, ".quelmora-<process id>-<time>-<serial>.mp4", byte by
// byte: never a path, never another file's name.
bool isTemporaryName(const QByteArray& name)
{
    const QByteArray prefix = TemporaryPrefix.toLatin1();
    const QByteArray suffix = TemporarySuffix.toLatin1();
    if (!name.startsWith(prefix) || !name.endsWith(suffix)
        || name.size() <= prefix.size() + suffix.size())
        return false;
    const QList<QByteArray> numbers =
        name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()).split('-');
    return numbers.size() == 3 && isDecimal(numbers[0], 10) && isDecimal(numbers[1], 20)
           && isDecimal(numbers[2], 10);
}

bool isHex(const QByteArray& field, int maxBytes)
{
    if (field.isEmpty() || field.size() % 2 != 0 || field.size() > 2 * maxBytes)
        return false;
    return std::all_of(field.begin(), field.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A recorded folder: absolute, already clean (no "..", ".", nor doubled separator), no NUL.
bool isSoundFolder(const QByteArray& folder)
{
    if (!folder.startsWith('/') || folder.contains('\0'))
        return false;
    return folder == QFile::encodeName(QDir::cleanPath(QFile::decodeName(folder)));
}

// A recorded name: one name inside its folder, never a path ("..", a separator, NUL).
bool isSoundName(const QByteArray& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/')
           && !name.contains('\0');
}

// One record file and its lock, held for as long as this lives.
class StateRecord {
public:
    // `fieldCount` fields a line; `valid` checks one line's fields.
    StateRecord(const char* name, int fieldCount, bool (*valid)(const QList<QByteArray>& fields))
        : m_fieldCount(fieldCount), m_valid(valid)
    {
        m_folder = QFile::encodeName(StateFolderPath());
        m_path = m_folder + '/' + name;
        if (!MakePrivateFolder(QFile::decodeName(m_folder)).ok())
            return;
        const QByteArray lockPath = m_path + ".lock";
        m_lockFd = ::open(lockPath.constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        struct stat st;
        if (m_lockFd >= 0
            && (::fstat(m_lockFd, &st) != 0 || !S_ISREG(st.st_mode)
                || ::flock(m_lockFd, LOCK_EX) != 0)) {
            ::close(m_lockFd);
            m_lockFd = -1;
        }
        if (m_lockFd >= 0)
            load();
    }
    ~StateRecord()
    {
        if (m_lockFd >= 0)
            ::close(m_lockFd);
    }
    StateRecord(const StateRecord&) = delete;
    StateRecord& operator=(const StateRecord&) = delete;

    bool isOpen() const { return m_lockFd >= 0; }
    // The sound entries, each its fields.
    QList<QList<QByteArray>> entries;

    // Writes the entries when they changed or the record read was not sound. The oldest
    // entries go first when the record would pass its bounds.
    void commit()
    {
        if (m_lockFd < 0 || (entries == m_loaded && m_sound))
            return;
        while (entries.size() > MaxRecordEntries)
            entries.removeFirst();
        QByteArray text;
        for (const QList<QByteArray>& fields : std::as_const(entries))
            text += fields.join(' ') + '\n';
        while (text.size() > MaxRecordBytes && !entries.isEmpty()) {
            text.remove(0, text.indexOf('\n') + 1);
            entries.removeFirst();
        }
        QByteArray temporary = m_path + ".XXXXXX";
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return;
        bool written = true;
        for (qsizetype done = 0; done < text.size() && written;) {
            const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
            written = n > 0;
            done += n;
        }
        written = ::close(fd) == 0 && written;
        // The new file takes the name whole: a reader sees the old record or the new one,
        // and a link or anything else at the name is replaced, never followed.
        if (!written || ::rename(temporary.constData(), m_path.constData()) != 0) {
            ::unlink(temporary.constData());
            return;
        }
        m_loaded = entries;
        m_sound = true;
    }

private:
    void load()
    {
        m_sound = false;
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            m_sound = errno == ENOENT;
            return;
        }
        struct stat st;
        QByteArray text;
        // Only a plain file of a sane size is read, and no more than the bound even when it
        // grows meanwhile.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxRecordBytes) {
            // Room for what the file holds now and one byte more, to see it grow past the bound.
            text.resize(qsizetype(st.st_size) + 1);
            qsizetype got = 0;
            ssize_t n;
            while (got < text.size()
                   && (n = ::read(fd, text.data() + got, size_t(text.size() - got))) > 0)
                got += n;
            text.truncate(got);
            m_sound = got <= MaxRecordBytes;
        }
        ::close(fd);
        if (!m_sound)
            return;  // ignored whole, and written again sound at the next change
        const QList<QByteArray> lines = text.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArray& line = lines[i];
            if (line.isEmpty() && i == lines.size() - 1)
                break;
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() != m_fieldCount || !m_valid(fields)
                || entries.size() >= MaxRecordEntries) {
                m_sound = false;
                continue;
            }
            entries.append(fields);
        }
        m_loaded = entries;
    }

    int m_fieldCount;
    bool (*m_valid)(const QList<QByteArray>&);
    QByteArray m_folder;
    QByteArray m_path;
    int m_lockFd = -1;
    QList<QList<QByteArray>> m_loaded;
    bool m_sound = true;
};

// The record of the temporary outputs this user's programs have created and not yet published
// or removed: one line each, "<machine> <device> <inode> <folder> <name>". Only a name of the
// temporary outputs' pattern is ever taken from it.
struct RecordEntry {
    QByteArray machine;
    FileIdentity identity;
    QByteArray folder;
    QByteArray name;
};

bool validTemporaryLine(const QList<QByteArray>& f)
{
    if (!isHex(f[0], 128) || !isDecimal(f[1], 20) || !isDecimal(f[2], 20)
        || !isHex(f[3], MaxPathBytes) || !isHex(f[4], NAME_MAX))
        return false;
    return isSoundFolder(QByteArray::fromHex(f[3])) && isTemporaryName(QByteArray::fromHex(f[4]));
}

class Record {
public:
    Record() : m_record("temporary-outputs", 5, validTemporaryLine)
    {
        for (const QList<QByteArray>& f : std::as_const(m_record.entries))
            entries.append({f[0],
                            {f[1].toULongLong(), f[2].toULongLong()},
                            QByteArray::fromHex(f[3]),
                            QByteArray::fromHex(f[4])});
    }
    bool isOpen() const { return m_record.isOpen(); }
    QList<RecordEntry> entries;

    void save()
    {
        m_record.entries.clear();
        for (const RecordEntry& e : std::as_const(entries))
            m_record.entries.append({e.machine, QByteArray::number(e.identity.device),
                                     QByteArray::number(e.identity.inode), e.folder.toHex(),
                                     e.name.toHex()});
        m_record.commit();
    }

private:
    StateRecord m_record;
};

// The record of the outputs this program published: "<machine> <device> <inode> <size>
// <modified, ns> <folder> <name>". An output is ours to replace only while it is still the
// file recorded here: edited, replaced or touched since, it is the user's.
bool validPublishedLine(const QList<QByteArray>& f)
{
    if (!isHex(f[0], 128) || !isDecimal(f[1], 20) || !isDecimal(f[2], 20) || !isDecimal(f[3], 20)
        || !isDecimal(f[4], 20) || !isHex(f[5], MaxPathBytes) || !isHex(f[6], NAME_MAX))
        return false;
    return isSoundFolder(QByteArray::fromHex(f[5])) && isSoundName(QByteArray::fromHex(f[6]));
}

QList<QByteArray> publishedFields(const QByteArray& folder, const QByteArray& name,
                                  const struct stat& st)
{
    return {machineId(),
            QByteArray::number(quint64(st.st_dev)),
            QByteArray::number(quint64(st.st_ino)),
            QByteArray::number(qint64(st.st_size)),
            QByteArray::number(qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec),
            folder.toHex(),
            name.toHex()};
}

// `path` split into its absolute, clean folder and its name, as the records hold them.
std::pair<QByteArray, QByteArray> folderAndName(const QString& path)
{
    const QFileInfo info(AbsoluteFolderPath(path));
    return {QFile::encodeName(info.absolutePath()), QFile::encodeName(info.fileName())};
}

const char* const PublishedRecordName = "published-outputs";

void recordPublished(const QString& path, const struct stat& st)
{
    const auto [folder, name] = folderAndName(path);
    StateRecord record(PublishedRecordName, 7, validPublishedLine);
    const QByteArray folderHex = folder.toHex();
    const QByteArray nameHex = name.toHex();
    record.entries.removeIf([&](const QList<QByteArray>& f) {
        return f[0] == machineId() && f[5] == folderHex && f[6] == nameHex;
    });
    record.entries.append(publishedFields(folder, name, st));
    record.commit();
}

bool publishedUnchanged(const QString& path, const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return false;
    const auto [folder, name] = folderAndName(path);
    const StateRecord record(PublishedRecordName, 7, validPublishedLine);
    return record.entries.contains(publishedFields(folder, name, st));
}

enum class Leftover { Removed, Alive, Gone };

// Looks at one recorded file: removed when it is still the file recorded and no one holds its
// lock; kept when its writer is alive or it cannot be told; forgotten when it is gone or the
// name now holds another file.
Leftover removeIfEnded(int dirFd, const RecordEntry& entry)
{
    if (!isTemporaryName(entry.name))
        return Leftover::Gone;  // only ever a temporary output's name inside its folder
    struct stat st;
    if (::fstatat(dirFd, entry.name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Leftover::Gone : Leftover::Alive;
    if (!S_ISREG(st.st_mode) || !(identityOf(st) == entry.identity) || st.st_uid != ::getuid())
        return Leftover::Gone;  // not the file we made: never ours to touch
    const int fd =
        ::openat(dirFd, entry.name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return Leftover::Alive;
    Leftover result = Leftover::Alive;
    struct stat opened;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && identityOf(opened) == entry.identity
        && lockWhole(fd)) {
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
    if (changed)
        record.entries = kept;
    record.save();  // written only when it changed or was not sound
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
        // Replaced only while it is still the file that was judged replaceable, as this
        // program published it (not edited meanwhile).
        if (!S_ISREG(st.st_mode) || !(identityOf(st) == *replace)
            || !publishedUnchanged(finalPath, st))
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
    // What was published, so a later run replaces it only while it is still this file.
    if (::fstat(m_fd, &st) == 0)
        recordPublished(finalPath, st);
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
    if (m_paths.contains(QDir::cleanPath(path)) || m_held.contains(QDir::cleanPath(path)))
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
    // Something else is there: only an earlier output of the same source is replaced, and
    // only while it is still the file this program published there.
    if (replaceNothing || mark.isEmpty() || !S_ISREG(entry.st_mode)
        || !publishedUnchanged(path, entry) || ReadOutputMark(path) != mark)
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
