// Tests of the program's folders, the private temporary folder, the log path and the file
// helpers that take a path as given.
#include <functional>
#include <optional>
#include <utility>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "fileops.h"
#include "paths.h"
#include "testsupport.h"

namespace {

using TestSupport::NewFolder;

// Creates or truncates the file and fills it with size 'x' bytes. The ASSERTs here only leave this
// helper, not the calling test, so a caller keeps running after a failed write.
void writeBytes(const QString& path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(QByteArray(size, 'x')), size);
}

// lstat does not follow links, so a link counts as present on its own even when what it points to
// is gone; QFileInfo::exists would follow it and report false.
bool exists(const QString& path)
{
    struct stat st;
    return lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// What a folder must be for the log to live in it: a real folder (no link), ours, closed to
// every other account.
::testing::AssertionResult isPrivateFolder(const QString& path)
{
    struct stat st;
    QString trimmed = path;
    // Trailing slashes are cut, keeping a lone "/", because lstat on "name/" resolves a link,
    // which would let a link to a private folder pass as the folder itself.
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    if (lstat(QFile::encodeName(trimmed).constData(), &st) != 0)
        return ::testing::AssertionFailure() << path.toStdString() << " does not exist";
    if (!S_ISDIR(st.st_mode))
        return ::testing::AssertionFailure() << path.toStdString() << " is no folder";
    // Compared with the effective user id, the id that owns the folders and files this process
    // makes.
    if (st.st_uid != geteuid())
        return ::testing::AssertionFailure() << path.toStdString() << " is not ours";
    // Only the permission bits count, so the sticky or setgid bit does not matter; a folder with
    // 0750 fails and the message shows "has mode 750".
    if ((st.st_mode & 0777) != 0700)
        return ::testing::AssertionFailure()
               << path.toStdString() << " has mode " << std::oct << (st.st_mode & 0777);
    return ::testing::AssertionSuccess();
}

// Sets an environment variable for one test and puts the old value back afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable. m_had is kept apart from m_old because qgetenv gives an
    // empty array both for an unset variable and for one set to empty.
    ScopedEnv(const char* name, const QByteArray* value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    // When several instances for one name are nested, they are destroyed in reverse order, so the
    // value from before the first one comes back last.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // string literal.
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// At start, the logs that killed copies left behind go: only ours, only of processes that are
// gone. A running copy's log, links, folders and other names stay.
TEST(LogFilePath, LogsOfKilledCopiesGoAtStartAndNothingElse)
{
    // The folder ends in a separator, so the names below are appended to it directly.
    const QString folder = TempFolderPath();
    // A process that has ended (reaped, so its id is free) and one that still runs.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    // _exit ends the forked child at once, without running the copied test runner's exit handlers
    // or flushing its copied buffers.
    if (ended == 0)
        _exit(0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    // The pipe keeps the second child blocked in read until every write end is closed. It closes
    // its own copy first, or its read would never see end of file.
    int hold[2];
    ASSERT_EQ(pipe(hold), 0);
    const pid_t running = fork();
    ASSERT_GE(running, 0);
    if (running == 0) {
        close(hold[1]);
        char byte;
        (void)!read(hold[0], &byte, 1);  // until the test closes its end
        _exit(0);
    }
    // The parent needs only the write end; closing it later is what lets the running child end.
    close(hold[0]);

    // For example, pid 4321 gives "conversion_output1-4321.txt", and with "-7.txt" gives
    // "conversion_output1-4321-7.txt".
    const auto name = [](qint64 pid, const char* rest = ".txt") {
        return QStringLiteral("conversion_output1-%1%2").arg(pid).arg(QLatin1String(rest));
    };
    const auto sample = [](qint64 pid, const char* rest) {
        return QStringLiteral("quelmora-try-%1%2").arg(pid).arg(QLatin1String(rest));
    };
    // Unlike the other two builders, this one puts a hyphen between the pid and the rest, e.g.
    // "video-pass-4321-aB3dE9".
    const auto pass = [](qint64 pid, const char* rest) {
        return QStringLiteral("video-pass-%1-%2").arg(pid).arg(QLatin1String(rest));
    };
    const QString target = folder + QStringLiteral("kept-target.txt");
    struct Entry {
        QString name;
        // A first-pass folder holds the encoder's analysis files; a folder in it is not ours.
        enum { File, Link, Folder, Analysis, AnalysisAndFolder } kind;
        bool goes;
    };
    // Exactly six entries have goes set: two logs, two samples and two first-pass folders of the
    // ended process. Every kept entry differs from them by owner process (running or this one), by
    // suffix, or by kind.
    const Entry entries[] = {
        {name(ended), Entry::File, true},
        {name(ended, "-7.txt"), Entry::File, true},
        {name(running), Entry::File, false},
        {name(running, "-2.txt"), Entry::File, false},
        {name(getpid(), "-1.txt"), Entry::File, false},
        {name(ended, ".txt.part"), Entry::File, false},
        {name(ended, "-x.txt"), Entry::File, false},
        {QStringLiteral("other-%1.txt").arg(ended), Entry::File, false},
        {name(ended, "-8.txt"), Entry::Link, false},
        {name(ended, "-9.txt"), Entry::Folder, false},
        // The samples of tries and their logs go the same way.
        {sample(ended, "-3.mp4"), Entry::File, true},
        {sample(ended, "-3.txt"), Entry::File, true},
        {sample(running, "-1.mp4"), Entry::File, false},
        {sample(getpid(), "-1.mp4"), Entry::File, false},
        {sample(ended, ".mp4"), Entry::File, false},
        {sample(ended, "-4.mkv"), Entry::File, false},
        {sample(ended, "-5.mp4"), Entry::Link, false},
        // A killed copy's first-pass folders, emptied and removed.
        {pass(ended, "aB3dE9"), Entry::Analysis, true},
        {pass(ended, "Zz0000"), Entry::Folder, true},
        {pass(running, "aB3dE9"), Entry::Analysis, false},
        {pass(getpid(), "aB3dE9"), Entry::Analysis, false},
        {pass(ended, "qQ1111"), Entry::AnalysisAndFolder, false},
        {pass(ended, "lL2222"), Entry::Link, false},
        {pass(ended, "fF3333"), Entry::File, false},
        {pass(ended, "short"), Entry::Analysis, false},
    };
    // The target is written before the links are made, so those links are not dangling; the last
    // check shows the cleanup did not follow them.
    writeBytes(target, 9);
    for (const Entry& e : entries) {
        const QString path = folder + e.name;
        // Folder, Analysis and AnalysisAndFolder all take the mkpath branch; the two analysis
        // kinds are then filled below.
        if (e.kind == Entry::File)
            writeBytes(path, 3);
        else if (e.kind == Entry::Link)
            ASSERT_TRUE(QFile::link(target, path));
        else
            ASSERT_TRUE(QDir().mkpath(path));
        if (e.kind == Entry::Analysis || e.kind == Entry::AnalysisAndFolder) {
            writeBytes(path + QStringLiteral("/analysis.log"), 5);
            writeBytes(path + QStringLiteral("/analysis.log.cutree"), 5);
        }
        if (e.kind == Entry::AnalysisAndFolder) {
            ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inner")));
        }
    }

    // The return value is the count of removed entries, matching the six entries marked goes.
    EXPECT_EQ(RemoveLogsOfEndedRuns(), 6);
    // QFileInfo::exists follows links and reads a dangling link as absent, so isSymLink is added
    // to see a link that still stands. Presence must be the opposite of goes.
    for (const Entry& e : entries)
        EXPECT_NE(QFileInfo(folder + e.name).exists() || QFileInfo(folder + e.name).isSymLink(),
                  e.goes)
            << e.name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(target));

    // Closing the last write end gives the running child end of file; waitpid then reaps it.
    close(hold[1]);
    ASSERT_EQ(waitpid(running, nullptr, 0), running);
    // Cleanup tries each removal on every entry. The calls that do not fit the entry's kind simply
    // fail and change nothing.
    for (const Entry& e : entries) {
        if (e.kind == Entry::Analysis || e.kind == Entry::AnalysisAndFolder)
            QDir(folder + e.name).removeRecursively();
        QFile::remove(folder + e.name);
        QDir().rmdir(folder + e.name);
    }
    QFile::remove(target);
}

} // namespace

TEST(FileSize64, TakesThePathAsGiven)
{
    const QString folder = NewFolder();
    writeBytes(folder + QStringLiteral("/a*b.mp4"), 6000);
    writeBytes(folder + QStringLiteral("/a?b.mp4"), 7000);
    writeBytes(folder + QStringLiteral("/aXb.mp4"), 100);
    writeBytes(folder + QStringLiteral("/empty.mp4"), 0);
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Converted-folder.mp4")));
    // Enough entries that the folder's own table is larger than a good output file.
    for (int i = 0; i < 300; ++i)
        writeBytes(folder + QStringLiteral("/Converted-folder.mp4/entry-with-a-long-name-%1").arg(i), 0);
    // The link's target is given as an absolute path, so the link resolves wherever it is read
    // from.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/a*b.mp4"), folder + QStringLiteral("/link.mp4")));
    // "gone" is never created, so this link is dangling from the start.
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/gone"), folder + QStringLiteral("/dangling.mp4")));

    struct Case {
        const char* name;
        qint64 expected;
    };
    const Case cases[] = {
        // "*" and "?" are characters of the name, not patterns.
        {"a*b.mp4", 6000},
        {"a?b.mp4", 7000},
        {"aXb.mp4", 100},
        {"a*.mp4", -1},
        {"a?.mp4", -1},
        {"empty.mp4", 0},
        // A folder in an output file's place is there, but holds nothing.
        {"Converted-folder.mp4", 0},
        {"link.mp4", 6000},
        {"dangling.mp4", -1},
        {"missing.mp4", -1},
        {"missing/inner.mp4", -1},
    };
    // -1 marks nothing found there: a name that only matches as a pattern, a dangling link, a
    // missing file or a missing parent. A link reports its target's size, 6000.
    for (const Case& c : cases)
        EXPECT_EQ(FileSize64(folder + QLatin1Char('/') + QLatin1String(c.name)), c.expected) << c.name;
    // An empty path is treated like a missing file.
    EXPECT_EQ(FileSize64(QString()), -1);
}

TEST(ForceDeleteFile, DeletesExactlyTheNamedFileAndIgnoresFailures)
{
    const QString folder = NewFolder();
    // As a pattern, "a*.mp4" would also match "ab.mp4", which is why the sibling is made.
    const QString star = folder + QStringLiteral("/a*.mp4");
    const QString sibling = folder + QStringLiteral("/ab.mp4");
    const QString readOnly = folder + QStringLiteral("/read-only.mp4");
    const QString target = folder + QStringLiteral("/target.mp4");
    const QString link = folder + QStringLiteral("/link.mp4");
    const QString subfolder = folder + QStringLiteral("/Converted-folder.mp4");
    writeBytes(star, 10);
    writeBytes(sibling, 10);
    writeBytes(readOnly, 10);
    // Removing a name needs write permission on the folder, not on the file, so the 0444 file must
    // still go.
    ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    writeBytes(target, 10);
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(QDir().mkpath(subfolder));

    ForceDeleteFile(star);
    EXPECT_FALSE(exists(star));
    EXPECT_TRUE(exists(sibling)) << "a \"*\" in the name matched another file";

    ForceDeleteFile(readOnly);
    EXPECT_FALSE(exists(readOnly));

    // exists uses lstat, so this checks the link itself is gone, not its target.
    ForceDeleteFile(link);
    EXPECT_FALSE(exists(link));
    EXPECT_TRUE(exists(target)) << "deleting a link deleted what it points to";

    ForceDeleteFile(subfolder);  // not a file: left alone
    EXPECT_TRUE(exists(subfolder));

    // Missing file, missing parent and empty path: each call must simply return; nothing else is
    // checked.
    ForceDeleteFile(folder + QStringLiteral("/missing.mp4"));
    ForceDeleteFile(folder + QStringLiteral("/missing/inner.mp4"));
    ForceDeleteFile(QString());
}

TEST(ForceDeleteFile, IgnoresAFolderThatRefusesTheDeletion)
{
    // Root passes the folder's permission check, so the refusal below cannot be staged.
    if (geteuid() == 0)
        GTEST_SKIP() << "root deletes from folders whatever their mode";
    const QString folder = NewFolder();
    const QString file = folder + QStringLiteral("/kept.mp4");
    writeBytes(file, 10);
    // 0555 takes away the folder's write permission, so unlinking any entry in it fails while the
    // file stays intact.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    ForceDeleteFile(file);
    EXPECT_TRUE(exists(file));
    // Write permission comes back so the folder's contents can be removed again.
    chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST(FileNameWithoutExt, DropsTheFoldersAndTheLastExtension)
{
    struct Case {
        QString path, expected;
    };
    // The whole last name counts as an extension when it starts with a dot (".avi" gives ""). A
    // name ending in a dot loses only that dot, and a path ending in "/" gives an empty name.
    const Case cases[] = {
        {QStringLiteral("/home/user/Videos/movie.avi"), QStringLiteral("movie")},
        {QStringLiteral("/home/user/Videos/a.b.mkv"), QStringLiteral("a.b")},
        {QStringLiteral("/home/user/Videos/clip.part1.mov"), QStringLiteral("clip.part1")},
        {QStringLiteral("/home/user/Videos/noext"), QStringLiteral("noext")},
        // A dot in a folder name is not an extension.
        {QStringLiteral("/home/user/my.videos/clip"), QStringLiteral("clip")},
        {QStringLiteral("/home/user/Videos/.avi"), QStringLiteral("")},
        {QStringLiteral("/home/user/Videos/trailing."), QStringLiteral("trailing")},
        {QStringLiteral("movie.avi"), QStringLiteral("movie")},
        {QStringLiteral("/home/user/Videos/"), QStringLiteral("")},
        {QStringLiteral("/home/user/Vidéos/été 2023 \"final\".mp4"),
         QStringLiteral("été 2023 \"final\"")},
        // A backslash is an ordinary character of a Linux file name.
        {QStringLiteral("/home/user/a\\b.avi"), QStringLiteral("a\\b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameWithoutExt(c.path), c.expected) << c.path.toStdString();
}

TEST(ProgramFolders, EncoderSitsInAFolderNamedFfmpegBesideTheProgram)
{
    // With nothing set, the folder is the application's own, always with one trailing separator.
    const QString real = AppFolder();
    EXPECT_TRUE(real.endsWith(QLatin1Char('/')));
    EXPECT_EQ(real, QCoreApplication::applicationDirPath() + QLatin1Char('/'));

    // The override gets a separator added when it lacks one and not doubled when it has one. An
    // empty string drops the override again.
    SetAppFolder(QStringLiteral("/opt/quelmora/bin"));
    EXPECT_EQ(AppFolder(), QStringLiteral("/opt/quelmora/bin/"));
    EXPECT_EQ(EncoderFolder(), QStringLiteral("/opt/quelmora/bin/ffmpeg/"));
    EXPECT_EQ(EncoderPath(), QStringLiteral("/opt/quelmora/bin/ffmpeg/ffmpeg"));
    SetAppFolder(QStringLiteral("/opt/quelmora/bin/"));
    EXPECT_EQ(EncoderPath(), QStringLiteral("/opt/quelmora/bin/ffmpeg/ffmpeg"));
    SetAppFolder(QString());
    EXPECT_EQ(AppFolder(), real);
}

TEST(TempFolderPath, IsTheRuntimeFolderWhenThatIsPrivate)
{
    const QString runtime = NewFolder(QStringLiteral("runtime"));
    ASSERT_EQ(chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    const QByteArray value = QFile::encodeName(runtime);
    const ScopedEnv env("XDG_RUNTIME_DIR", &value);
    EXPECT_EQ(TempFolderPath(), runtime + QLatin1Char('/'));
    EXPECT_TRUE(isPrivateFolder(TempFolderPath()));

    // A trailing slash in the variable must not give a doubled separator.
    const QByteArray withSlash = value + '/';
    const ScopedEnv slashed("XDG_RUNTIME_DIR", &withSlash);
    EXPECT_EQ(TempFolderPath(), runtime + QLatin1Char('/'));
}

TEST(TempFolderPath, FallsBackToAPrivateFolderUnderTmpdirWhenTheRuntimeFolderIsUnfit)
{
    const QString tmp = NewFolder(QStringLiteral("tmp"));
    // 01777 makes the folder like the system temporary folder: writable by all, with the sticky
    // bit. The expected fallback is quelmora-<euid> inside it.
    ASSERT_EQ(chmod(QFile::encodeName(tmp).constData(), 01777), 0);
    const QByteArray tmpValue = QFile::encodeName(tmp);
    const ScopedEnv tmpdir("TMPDIR", &tmpValue);
    const QString expected = tmp + QStringLiteral("/quelmora-%1/").arg(geteuid());

    const QString open = NewFolder(QStringLiteral("open"));
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0755), 0);
    const QString privateTarget = NewFolder(QStringLiteral("target"));
    ASSERT_EQ(chmod(QFile::encodeName(privateTarget).constData(), 0700), 0);
    // The link lives in its own folder and points at a private folder, yet both link cases below
    // must still fall back.
    const QString link = NewFolder(QStringLiteral("links")) + QStringLiteral("/runtime");
    ASSERT_TRUE(QFile::link(privateTarget, link));

    struct Case {
        const char* what;
        std::optional<QByteArray> runtime;  // nullopt: unset
    };
    const Case cases[] = {
        {"unset", std::nullopt},
        {"empty", QByteArray()},
        {"missing", QFile::encodeName(open + QStringLiteral("/missing"))},
        {"open to others", QFile::encodeName(open)},
        {"a link to a private folder", QFile::encodeName(link)},
        {"a link, with a trailing slash", QFile::encodeName(link) + '/'},
        {"relative", QByteArray("runtime")},
    };
    for (const Case& c : cases) {
        // nullopt unsets the variable, while an empty QByteArray sets it to an empty value; both
        // must fall back.
        const ScopedEnv env("XDG_RUNTIME_DIR", c.runtime ? &*c.runtime : nullptr);
        EXPECT_EQ(TempFolderPath(), expected) << c.what;
        EXPECT_TRUE(isPrivateFolder(expected)) << c.what;
    }
}

TEST(TempFolderPath, NeverUsesAFolderNameThatSomethingElseHolds)
{
    // The runtime folder is unset, so only TMPDIR decides where the folder goes.
    const ScopedEnv env("XDG_RUNTIME_DIR", nullptr);
    const QString elsewhere = NewFolder(QStringLiteral("elsewhere"));
    ASSERT_EQ(chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);

    enum class Squat { Link, OpenFolder, File, ForeignOwner };
    // Each case puts something unfit under the usual name quelmora-<euid>.
    const std::pair<Squat, const char*> cases[] = {
        {Squat::Link, "a link to a private folder"},
        {Squat::OpenFolder, "a folder open to others"},
        {Squat::File, "a file"},
        {Squat::ForeignOwner, "a private folder of another account"},
    };
    for (const auto& [squat, what] : cases) {
        // Every case gets a fresh TMPDIR, so the squatter of one case is not seen by the next, and
        // TempFolderPath has to follow TMPDIR as it changes.
        const QString tmp = NewFolder(QStringLiteral("tmp"));
        const QByteArray tmpValue = QFile::encodeName(tmp);
        const ScopedEnv tmpdir("TMPDIR", &tmpValue);
        const QString usual = tmp + QStringLiteral("/quelmora-%1").arg(geteuid());
        const QByteArray native = QFile::encodeName(usual);
        switch (squat) {
        case Squat::Link:
            ASSERT_TRUE(QFile::link(elsewhere, usual));
            break;
        case Squat::OpenFolder:
            // mkdir's mode is reduced by the umask, so chmod afterwards sets 0777 exactly.
            ASSERT_EQ(mkdir(native.constData(), 0700), 0);
            ASSERT_EQ(chmod(native.constData(), 0777), 0);
            break;
        case Squat::File:
            writeBytes(usual, 1);
            break;
        case Squat::ForeignOwner:
            ASSERT_EQ(mkdir(native.constData(), 0700), 0);
            // The new owner is a user id different from ours: 65533 when ours is 65534, otherwise
            // 65534.
            if (chown(native.constData(), geteuid() == 65534 ? 65533 : 65534, -1) != 0) {
                // Only root can give a folder away; without that, this case cannot be staged.
                continue;
            }
            break;
        }
        // The chosen folder must avoid the squatted name, lie in this case's TMPDIR, be private,
        // stay the same on a second call, and hold the log.
        const QString chosen = TempFolderPath();
        EXPECT_NE(chosen, usual + QLatin1Char('/')) << what;
        EXPECT_TRUE(chosen.startsWith(tmp + QLatin1Char('/'))) << what << ": " << chosen.toStdString();
        EXPECT_TRUE(isPrivateFolder(chosen)) << what;
        EXPECT_EQ(TempFolderPath(), chosen) << what << ": the folder changed between calls";
        EXPECT_TRUE(LogFilePath().startsWith(chosen)) << what;
    }
}

TEST(LogFilePath, LiesInThePrivateFolderAndDiffersForEveryCopyOfTheProgram)
{
    const QString log = LogFilePath();
    EXPECT_TRUE(log.startsWith(TempFolderPath()));
    EXPECT_FALSE(log.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(log).fileName().startsWith(QStringLiteral("conversion_output1")));
    EXPECT_EQ(LogFilePath(), log) << "the log moved between calls";

    // Another process (same user, same environment) gets a log of its own.
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    // The child computes its own log path and sends it through the pipe. It exits with 1 when the
    // write was short.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const QByteArray path = QFile::encodeName(LogFilePath());
        const ssize_t written = write(pipeEnds[1], path.constData(), size_t(path.size()));
        _exit(written == path.size() ? 0 : 1);
    }
    // Once the parent's write end is closed, read returns 0 as soon as the child has exited and
    // its copy is gone.
    close(pipeEnds[1]);
    QByteArray childLog;
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        childLog.append(buffer, got);
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A normal exit with status 0 means the child wrote its whole path.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QString other = QFile::decodeName(childLog);
    EXPECT_TRUE(other.startsWith(TempFolderPath())) << other.toStdString();
    // Same user and environment, only the process differs, so the log name must depend on the
    // process.
    EXPECT_NE(other, log);
}

// A batch's rows each log into a file of their own beside this copy's log: one row can be
// read back while the next one converts.
TEST(LogFilePath, EveryRowHasALogOfItsOwn)
{
    const QString first = RowLogFilePath(1);
    const QString second = RowLogFilePath(2);
    EXPECT_NE(first, second);
    EXPECT_NE(first, LogFilePath());
    for (const QString& row : {first, second}) {
        // Row logs sit beside the log, and their names start with the log's name without its last
        // extension plus "-". For example, a log named conversion_output1-4321.txt gives row names
        // starting "conversion_output1-4321-".
        EXPECT_EQ(QFileInfo(row).path() + QLatin1Char('/'), TempFolderPath()) << row.toStdString();
        EXPECT_TRUE(QFileInfo(row).fileName().startsWith(QFileInfo(LogFilePath()).completeBaseName()
                                                         + u'-'))
            << row.toStdString();
    }
    EXPECT_EQ(RowLogFilePath(1), first) << "a row's log moved between calls";
}

namespace {

// The state folder follows $XDG_STATE_HOME when it is absolute, else the home folder's.
TEST(StateFolderPath, FollowsTheStateHomeWhenItIsAbsolute)
{
    // Every case sets the variable, and the saved value is written back after the loop.
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    const struct {
        const char* value;
        QString expected;
    } cases[] = {
        {"/var/tmp/state/", QStringLiteral("/var/tmp/state/quelmora")},
        {"relative/state", QDir::homePath() + QStringLiteral("/.local/state/quelmora")},
        {"", QDir::homePath() + QStringLiteral("/.local/state/quelmora")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // An empty string sets the variable to empty; like a relative value, it falls back to
        // ~/.local/state.
        qputenv("XDG_STATE_HOME", c.value);
        EXPECT_EQ(StateFolderPath(), c.expected);
    }
    qputenv("XDG_STATE_HOME", saved);
}

// A folder made or found private: missing ones are made 0700 (the folders above them too), a
// loose one of ours is closed, and a link or a file in its place is refused, left as it was.
TEST(MakePrivateFolder, MakesOrClosesAFolderOfOursAndRefusesAnythingElse)
{
    const QString base = NewFolder(QStringLiteral("private"));
    // Its mode is set to 0755 so the last check can show the link case never changed what the link
    // points to.
    const QString elsewhere = NewFolder(QStringLiteral("elsewhere"));
    ::chmod(QFile::encodeName(elsewhere).constData(), 0755);
    struct Case {
        const char* what;
        QString folder;
        std::function<void(const QString&)> prepare;
        PrivateFolderFault fault;
    };
    // Each case uses a name of its own under base, so the cases do not interfere with each other.
    const Case cases[] = {
        {"missing, with its parent", base + QStringLiteral("/a/b"), [](const QString&) {},
         PrivateFolderFault::None},
        {"open to others", base + QStringLiteral("/open"),
         [](const QString& folder) {
             QDir().mkpath(folder);
             ::chmod(QFile::encodeName(folder).constData(), 0777);
         },
         PrivateFolderFault::None},
        {"a link to a folder", base + QStringLiteral("/link"),
         [&](const QString& folder) { QFile::link(elsewhere, folder); },
         PrivateFolderFault::NotAFolder},
        {"a file", base + QStringLiteral("/file"),
         [](const QString& folder) {
             QFile file(folder);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         PrivateFolderFault::NotAFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // prepare stages what sits at the name before MakePrivateFolder sees it. The missing case
        // stages nothing, so the folder and its parent must both be created.
        c.prepare(c.folder);
        EXPECT_EQ(MakePrivateFolder(c.folder).fault, c.fault);
        // lstat reports a link as a link. Refused cases are only checked to still exist, left as
        // they were.
        struct stat info { };
        ASSERT_EQ(::lstat(QFile::encodeName(c.folder).constData(), &info), 0);
        if (c.fault == PrivateFolderFault::None) {
            EXPECT_TRUE(S_ISDIR(info.st_mode));
            EXPECT_EQ(info.st_mode & 0777, 0700u);
        }
    }
    // What the link pointed at is untouched.
    struct stat target { };
    // stat on the folder itself; 0755 proves the link case did not chmod through the link.
    ASSERT_EQ(::stat(QFile::encodeName(elsewhere).constData(), &target), 0);
    EXPECT_EQ(target.st_mode & 0777, 0755u);
}

}  // namespace
