// Finding processes through /proc and terminating them with SIGKILL, limited to what this
// copy of the program started.
#include "processes.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "errors.h"

namespace {

struct ProcessEntry {
    qint64 parent = 0;
};

// The parent of every live process. The command name in /proc/<pid>/stat may
// hold blanks and parentheses, so the fields are read after its last ')'.
QHash<qint64, ProcessEntry> processTable()
{
    QHash<qint64, ProcessEntry> table;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;  // ended meanwhile
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close < 0)
            continue;
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        // state ppid ...
        if (fields.size() < 2)
            continue;
        table.insert(pid, ProcessEntry{fields.at(1).toLongLong()});
    }
    return table;
}

bool descendsFrom(qint64 pid, qint64 ancestor, const QHash<qint64, ProcessEntry>& table)
{
    // The chain is short; the bound only guards against a table read while processes changed.
    for (int depth = 0; depth < 4096; ++depth) {
        const auto it = table.constFind(pid);
        if (it == table.constEnd() || it->parent <= 0)
            return false;
        if (it->parent == ancestor)
            return true;
        pid = it->parent;
    }
    return false;
}

QString imageOf(qint64 pid)
{
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    char buffer[4096];
    const ssize_t length = readlink(link.constData(), buffer, sizeof buffer);
    if (length <= 0 || length == ssize_t(sizeof buffer))
        return {};  // not ours to read, a kernel thread, or ended meanwhile
    return QFile::decodeName(QByteArray(buffer, length));
}

// Upper-cases a to z only, so no locale can make two different paths compare equal.
QString asciiUpper(QString text)
{
    for (QChar& c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return text;
}

} // namespace

QList<qint64> DescendantProcesses()
{
    const QHash<qint64, ProcessEntry> table = processTable();
    const qint64 self = getpid();
    QList<qint64> found;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (descendsFrom(it.key(), self, table))
            found << it.key();
    }
    return found;
}

void KillProcessByPath(const QString& imagePath)
{
    if (imagePath.isEmpty())
        return;
    // /proc/<pid>/exe holds the resolved path; a program folder reached through a link must
    // still match.
    const QString canonical = QFileInfo(imagePath).canonicalFilePath();
    const QString wanted = asciiUpper(canonical.isEmpty() ? imagePath : canonical);

    const QHash<qint64, ProcessEntry> table = processTable();
    const qint64 self = getpid();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        const qint64 pid = it.key();
        if (pid == self)
            continue;
        if (!descendsFrom(pid, self, table))
            continue;
        if (asciiUpper(imageOf(pid)) == wanted)
            TerminateProcessById(pid);
    }
}

bool TerminateProcessById(qint64 processId)
{
    if (processId <= 0)
        return false;
    if (kill(pid_t(processId), SIGKILL) == 0)
        return true;
    if (errno == ESRCH)
        return false;
    throw OSError::fromErrno(errno);
}

bool TerminateProcessGroup(qint64 groupId)
{
    if (groupId <= 1)
        return false;  // 0 would be our own group, 1 makes no sense: never signal those
    if (kill(-pid_t(groupId), SIGKILL) == 0)
        return true;
    if (errno == ESRCH)
        return false;
    throw OSError::fromErrno(errno);
}
