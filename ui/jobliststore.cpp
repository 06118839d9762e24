// The job list on disk: a small JSON file, written through QSaveFile (a crash mid-write
// leaves the previous list), guarded by a lock the kernel drops with the process.
#include "jobliststore.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include "fileops.h"
#include "outputmark.h"
#include "paths.h"
#include "presets.h"
#include "rowoutcome.h"

namespace {

const QString Format = QStringLiteral("quelmora-job-list");
constexpr int Version = 1;
// A list of tens of thousands of files stays below these; the file is read whole only when it
// is within them, so a planted or runaway list never holds the window up for long.
constexpr qint64 MaximumSize = 8 * 1024 * 1024;
constexpr qsizetype MaximumRows = 50000;
// A path longer than the system's limit on a path is no file's.
constexpr qsizetype MaximumPathBytes = 4096;
constexpr qsizetype MaximumStatusLength = 1000;

// Each reason the folder cannot keep the list is a whole sentence of its own.
QString unusableFolder(const char* sentence)
{
    return QCoreApplication::translate("JobList", sentence);
}

QString cannotBeWritten(int error)
{
    //: %1 is the system's reason, e.g. "Permission denied".
    return QCoreApplication::translate("JobList",
                                       "The list is not kept for the next start: the folder this "
                                       "program keeps it in cannot be written (%1).")
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

// The folder, private to the user (MakePrivateFolder). Returns "" or why it cannot be used,
// as a sentence.
QString makePrivateFolder(const QString& folder)
{
    const PrivateFolder made = MakePrivateFolder(folder);
    switch (made.fault) {
    case PrivateFolderFault::None:
        return QString();
    case PrivateFolderFault::NotAFolder:
        return unusableFolder(
            QT_TRANSLATE_NOOP("JobList", "The list is not kept for the next start: the "
                                         "folder this program keeps it in is not a folder."));
    case PrivateFolderFault::OtherUser:
        return unusableFolder(
            QT_TRANSLATE_NOOP("JobList", "The list is not kept for the next start: the folder this "
                                         "program keeps it in belongs to another user."));
    case PrivateFolderFault::CannotWrite:
        break;
    }
    return cannotBeWritten(made.error);
}

// A saved path: absolute, no NUL, within the system's limit.
bool soundPath(const QString& path)
{
    return path.startsWith(u'/') && !path.contains(QChar(0))
           && path.toUtf8().size() <= MaximumPathBytes;
}

// The states by their names in the file.
constexpr std::array<std::pair<RowState, const char*>, 5> StateNames{{
    {RowState::Ready, "ready"},
    {RowState::Converting, "converting"},
    {RowState::Converted, "converted"},
    {RowState::Stopped, "stopped"},
    {RowState::Failed, "failed"},
}};

QString stateName(RowState state)
{
    for (const auto& [known, name] : StateNames) {
        if (known == state)
            return QLatin1String(name);
    }
    return QStringLiteral("ready");
}

std::optional<RowState> stateNamed(const QString& text)
{
    for (const auto& [state, name] : StateNames) {
        if (text == QLatin1String(name))
            return state;
    }
    return std::nullopt;
}

}  // namespace

JobListStore::JobListStore(const QString& folder)
    : m_folder(folder.isEmpty() ? defaultFolder() : folder)
{ }

JobListStore::~JobListStore()
{
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString JobListStore::defaultFolder()
{
    return StateFolderPath();
}

QString JobListStore::filePath() const
{
    return m_folder + QStringLiteral("/joblist.json");
}

bool JobListStore::claim()
{
    if (m_lockFd >= 0)
        return true;
    m_claimProblem = makePrivateFolder(m_folder);
    if (!m_claimProblem.isEmpty())
        return false;
    // The lock file stays; only the lock on it comes and goes. O_CLOEXEC keeps the encoders
    // we start from holding it after we are gone.
    const QByteArray lockPath = QFile::encodeName(m_folder + QStringLiteral("/joblist.lock"));
    const int fd =
        ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        m_claimProblem =
            errno == ELOOP ? unusableFolder(QT_TRANSLATE_NOOP(
                "JobList", "The list is not kept for the next start: the folder this "
                           "program keeps it in holds a link in place of its lock file."))
                           : cannotBeWritten(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK)
            m_claimProblem = cannotBeWritten(error);
        return false;
    }
    m_lockFd = fd;
    return true;
}

QString JobListStore::setAside()
{
    const QString stamp =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = filePath() + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = filePath() + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (::rename(QFile::encodeName(filePath()).constData(), QFile::encodeName(aside).constData())
        != 0)
        return QString();
    return aside;
}

JobListStore::Loaded JobListStore::load()
{
    Loaded loaded;
    if (!claimed())
        return loaded;
    const QFileInfo info(filePath());
    if (!info.exists() && !info.isSymLink())
        return loaded;

    QString problem;
    QJsonArray rows;
    QFile file(filePath());
    if (info.isSymLink() || !info.isFile())
        problem = QCoreApplication::translate("JobList", "it is not a plain file");
    else if (info.size() > MaximumSize)
        problem = QCoreApplication::translate("JobList", "it is far too large");
    else if (!file.open(QIODevice::ReadOnly))
        problem = file.errorString();
    else {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.read(MaximumSize), &error);
        const QJsonObject top = document.object();
        if (error.error != QJsonParseError::NoError || !document.isObject())
            problem = QCoreApplication::translate("JobList", "it is damaged");
        else if (top.value(QLatin1String("format")).toString() != Format
                 || top.value(QLatin1String("version")).toInt() != Version
                 || !top.value(QLatin1String("rows")).isArray())
            problem = QCoreApplication::translate("JobList",
                                                  "it was not written by this version of Quelmora");
        else if (top.value(QLatin1String("rows")).toArray().size() > MaximumRows)
            problem = QCoreApplication::translate("JobList", "it holds more than %1 files")
                          .arg(MaximumRows);
        else
            rows = top.value(QLatin1String("rows")).toArray();
    }
    for (const QJsonValue& value : rows) {
        if (!problem.isEmpty())
            break;
        const QJsonObject row = value.toObject();
        SavedRow saved{row.value(QLatin1String("path")).toString(),
                       row.value(QLatin1String("status")).toString(),
                       row.value(QLatin1String("output")).toString()};
        const QJsonValue output = row.value(QLatin1String("output"));
        const QJsonValue stateName = row.value(QLatin1String("state"));
        const std::optional<RowState> state = stateName.isUndefined()
                                                  ? StateOfStatusText(saved.status)
                                                  : stateNamed(stateName.toString());
        saved.state = state.value_or(RowState::Ready);
        // A preset is a whole number of the table (toInt gives -1 for anything else).
        if (const int preset = row.value(QLatin1String("preset")).toInt(-1); IsPresetIndex(preset))
            saved.preset = preset;
        if (!value.isObject() || !row.value(QLatin1String("path")).isString()
            || !row.value(QLatin1String("status")).isString()
            || !(output.isUndefined() || output.isString())
            || !(stateName.isUndefined() || stateName.isString()) || !state
            || !soundPath(saved.path) || saved.status.isEmpty()
            || saved.status.size() > MaximumStatusLength || saved.status.contains(QChar(0))
            || !(saved.output.isEmpty() || soundPath(saved.output)))
            problem = QCoreApplication::translate("JobList", "it is damaged");
        else
            loaded.rows.append(saved);
    }
    file.close();
    if (problem.isEmpty())
        return loaded;

    loaded.rows.clear();
    const QString aside = setAside();
    // Only the file's name: it is shown in the progress line, which must hold no path.
    loaded.problem =
        aside.isEmpty()
            //: %1 says why, as a clause of its own, e.g. "it is damaged".
            ? QCoreApplication::translate(
                  "JobList", "The list saved by the last session could not be used (%1).")
                  .arg(problem)
            //: %1 says why, as a clause of its own; %2 is the name the damaged list was kept under.
            : QCoreApplication::translate("JobList",
                                          "The list saved by the last session could not be used "
                                          "(%1); it was kept beside it as %2.")
                  .arg(problem, QFileInfo(aside).fileName());
    return loaded;
}

bool JobListStore::save(const QList<SavedRow>& rows)
{
    if (!claimed())
        return false;
    QJsonArray array;
    for (const SavedRow& row : rows) {
        QJsonObject object{{QStringLiteral("path"), row.path},
                           {QStringLiteral("status"), row.status},
                           {QStringLiteral("state"), stateName(row.state)}};
        if (!row.output.isEmpty())
            object.insert(QStringLiteral("output"), row.output);
        if (row.preset)
            object.insert(QStringLiteral("preset"), *row.preset);
        array.append(object);
    }
    const QJsonObject top{{QStringLiteral("format"), Format},
                          {QStringLiteral("version"), Version},
                          {QStringLiteral("rows"), array}};
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        m_saveError = file.errorString();
        return false;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(top).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        m_saveError = file.errorString();
        return false;
    }
    m_saveError.clear();
    return true;
}

void JobListStore::remove()
{
    if (claimed())
        QFile::remove(filePath());
}

bool IsSavedOutputOf(const QString& source, const QString& output)
{
    if (!soundPath(source) || !soundPath(output))
        return false;
    struct stat info { };
    if (::lstat(QFile::encodeName(output).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    // "Converted-<stem>.mp4" or "Converted-<stem> (<n>).mp4", the stem perhaps shortened.
    static const QRegularExpression named(
        QStringLiteral("^(Converted-.+?)(?: \\(\\d+\\))?\\.mp4$"));
    const QRegularExpressionMatch match = named.match(QFileInfo(output).fileName());
    const QString expected = QStringLiteral("Converted-") + FileNameWithoutExt(source);
    if (!match.hasMatch() || !expected.startsWith(match.captured(1)))
        return false;
    const QString mark = OutputMarkFor(source);
    return !mark.isEmpty() && ReadOutputMark(output) == mark;
}
