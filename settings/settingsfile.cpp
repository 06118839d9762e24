// The settings file: location, locking, atomic replacement.
#include "settingsfile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "errors.h"
#include "registrymessages.h"

namespace {

// Long enough for any other copy's read-change-write; a holder that takes longer is stuck.
constexpr int kLockTimeoutMs = 10000;

// The program has one thread, so a plain static serves.
QString g_pathOverride;

// Makes `folder` and any missing folders above it, each private to the user.
bool ensureFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (info.exists() || info.isSymLink())
        return false;
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath() && !ensureFolder(parent))
        return false;
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    return ::mkdir(native.constData(), 0700) == 0 || (errno == EEXIST && QFileInfo(folder).isDir());
}

// Exclusive hold on the lock file beside the settings file for as long as it lives.
class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // releases the lock
    }

    // False when the lock file cannot be created or opened. Throws RegistryError naming
    // `settingsPath` when another holder keeps it beyond the time-out.
    bool acquire(const QString& settingsPath)
    {
        const QByteArray lockPath = QFile::encodeName(settingsPath + QStringLiteral(".lock"));
        m_fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0)
            return false;
        // A short, even pause: a waiter that slept longer would rarely find the lock free
        // between the writes of another copy that changes settings one after another.
        QDeadlineTimer deadline(kLockTimeoutMs);
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno != EWOULDBLOCK && errno != EINTR)
                return false;
            if (deadline.hasExpired())
                throw RegistryError(RegistryMessages::FileInUse(settingsPath));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    int m_fd = -1;
};

enum class Load { Loaded, Unavailable };

// Why the file could not be used, and whether that has been said in this run.
QString g_unavailableReason;
bool g_problemSaid = false;
std::function<void(const QString&)> g_noticeHandler;

void notice(const QString& text)
{
    if (g_noticeHandler) {
        g_noticeHandler(text);
        return;
    }
    const QByteArray bytes = text.toLocal8Bit() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The store cannot be used: said once in a run, by a read to the notice handler, by a write
// as an error.
void unavailable(const QString& path, bool writing)
{
    if (g_problemSaid)
        return;
    g_problemSaid = true;
    const QString text = RegistryMessages::UnavailableFile(
        path, g_unavailableReason.isEmpty()
                  ? QCoreApplication::translate("Settings", "unknown reason")
                  : g_unavailableReason);
    if (writing)
        throw RegistryError(text);
    notice(text);
}

// The file a settings path names, through any links: a link stays a link, its target is
// what changes.
QString linkTarget(const QString& path)
{
    QString current = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
    }
    return current;
}

// A settings file holds a few values; one past this size is not one the program wrote, and
// reading it would hold the window up.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// The bytes last parsed and what they held. Every read opens the file afresh, but the window
// reads several values at start: a file that has not changed is not parsed again.
struct ParsedFile {
    QByteArray bytes;
    RegDocument doc;
};
std::optional<ParsedFile> g_lastParsed;

QString tooLargeReason()
{
    return QCoreApplication::translate("Settings", "it is larger than %1 MB")
        .arg(kMaxFileBytes / (1024 * 1024));
}

// Reads and parses the file; a missing file holds no keys. Throws RegistryError naming the file
// when it is too large (it is then not read) or cannot be parsed.
Load loadDocument(const QString& path, RegDocument* doc)
{
    QFile file(path);
    if (!file.exists()) {
        *doc = RegDocument();
        return Load::Loaded;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        g_unavailableReason = file.errorString();
        return Load::Unavailable;
    }
    if (file.size() > kMaxFileBytes)
        throw RegistryError(RegistryMessages::UnreadableFile(path, 0, tooLargeReason()));
    // One byte more than allowed tells a file that grew since its size was taken.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        g_unavailableReason = file.errorString();
        return Load::Unavailable;
    }
    if (bytes.size() > kMaxFileBytes)
        throw RegistryError(RegistryMessages::UnreadableFile(path, 0, tooLargeReason()));
    if (g_lastParsed && g_lastParsed->bytes == bytes) {
        *doc = g_lastParsed->doc;
        return Load::Loaded;
    }
    RegParseError error;
    std::optional<RegDocument> parsed = RegDocument::parse(bytes, &error);
    if (!parsed)
        throw RegistryError(RegistryMessages::UnreadableFile(path, error.line, error.reason));
    g_lastParsed = ParsedFile{bytes, *parsed};
    *doc = std::move(*parsed);
    return Load::Loaded;
}

// Replaces the file whole: the new contents go to a temporary file beside it, reach the disk,
// and are renamed over the old file.
bool saveDocument(const QString& path, const RegDocument& doc)
{
    QSaveFile file(linkTarget(path));
    // Unbuffered, so a short write (disk full, file-size limit) shows in write()'s count: a
    // buffered QSaveFile loses the tail while flushing and still commits the cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = doc.toBytes();
    if (bytes.size() > kMaxFileBytes) {
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace

QString SettingsFilePath()
{
    if (!g_pathOverride.isEmpty())
        return g_pathOverride;
    // A relative XDG_CONFIG_HOME is ignored, as the base-directory rules say.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/Ostrivane/Quelmora.reg"));
}

void SetSettingsFilePath(const QString& path)
{
    g_pathOverride = path;
}

void SetSettingsNoticeHandler(std::function<void(const QString&)> handler)
{
    g_noticeHandler = std::move(handler);
}

void ResetSettingsNotice()
{
    g_problemSaid = false;
}

std::optional<RegValue> ReadSettingsValue(const QString& keyPath, const QString& name)
{
    const QString path = SettingsFilePath();
    auto lookup = [&](const RegDocument& doc) -> std::optional<RegValue> {
        if (const RegKey* key = doc.findKey(keyPath)) {
            if (const RegValue* value = RegDocument::findValue(*key, name))
                return *value;
        }
        return std::nullopt;
    };

    // The file is only ever replaced whole, so reading it without the lock sees a whole file.
    // Reading needs no lock and no write at all when the key is already there, which keeps
    // a read-only settings file readable.
    RegDocument doc;
    if (loadDocument(path, &doc) == Load::Unavailable) {
        unavailable(path, false);
        return {};
    }
    if (doc.findKey(keyPath))
        return lookup(doc);
    // A file that is there is never rewritten by a read: only a change the user makes writes.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return {};

    // There is no file yet: create it with the key, with no value, as opening a key does.
    if (!ensureFolder(QFileInfo(path).absolutePath())) {
        g_unavailableReason = systemReason(errno);
        unavailable(path, false);
        return {};
    }
    FileLock lock;
    if (!lock.acquire(path)) {
        g_unavailableReason = systemReason(errno);
        unavailable(path, false);
        return {};
    }
    if (loadDocument(path, &doc) == Load::Unavailable) {
        unavailable(path, false);
        return {};
    }
    if (doc.findKey(keyPath))
        return lookup(doc);
    doc.ensureKey(keyPath);
    if (!saveDocument(path, doc))
        return {};  // the key could not be created
    return lookup(doc);
}

void WriteSettingsValue(const QString& keyPath, const RegValue& value)
{
    const QString path = SettingsFilePath();
    if (!RegDocument::isWritableName(value.name))
        throw RegistryError(RegistryMessages::FailedToSetData(value.name));
    if (!ensureFolder(QFileInfo(path).absolutePath())) {
        g_unavailableReason = systemReason(errno);
        unavailable(path, true);
        return;
    }
    FileLock lock;
    if (!lock.acquire(path)) {
        g_unavailableReason = systemReason(errno);
        unavailable(path, true);
        return;
    }
    RegDocument doc;
    if (loadDocument(path, &doc) == Load::Unavailable) {
        unavailable(path, true);
        return;
    }
    // The value already stored: nothing changes, nothing is written.
    if (const RegKey* key = doc.findKey(keyPath)) {
        if (const RegValue* stored = RegDocument::findValue(*key, value.name);
            stored && stored->type == value.type && stored->data == value.data)
            return;
    }
    RegDocument::setValue(doc.ensureKey(keyPath), value);
    if (doc.toBytes().size() > kMaxFileBytes)
        throw RegistryError(
            RegistryMessages::FileTooLarge(path, value.name, kMaxFileBytes / (1024 * 1024)));
    if (!saveDocument(path, doc))
        throw RegistryError(RegistryMessages::FailedToSetData(value.name));
}
