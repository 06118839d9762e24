// The row's temporary output and the batch's output names, on real files: exclusive creation,
// publishing that never replaces a file it was not meant to (a link, a file another copy
// published meanwhile, the output of another video, an output edited since), the removal of
// leftovers only where their writer is proven gone and only of our temporary outputs whatever
// the record says, names shortened to the file system's limit, and whole batches that show it.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "enginetesting.h"
#include "outputfile.h"
#include "outputmark.h"

using namespace EngineTesting;

namespace {

QStringList entriesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                               | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// A small MP4 made by FFmpeg that carries `mark` the way the encoder writes it.
QString markedClip(const QString& path, const QString& mark)
{
    QProcess ffmpeg;
    ffmpeg.start(TestSupport::SystemFfmpeg(),
                 {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("testsrc=size=32x32:rate=5"),
                  QStringLiteral("-t"), QStringLiteral("1"), QStringLiteral("-c:v"),
                  QStringLiteral("libx264"), QStringLiteral("-movflags"),
                  QStringLiteral("+use_metadata_tags"), QStringLiteral("-metadata"),
                  QStringLiteral("title=a clip"), QStringLiteral("-metadata"),
                  OutputMarkKey + QLatin1Char('=') + mark, path});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
}

// `content` published at `path` by the program, as a finished row publishes its output.
void publishAs(const QString& path, const QByteArray& content)
{
    TemporaryOutput output(QFileInfo(path).absolutePath());
    ASSERT_EQ(output.create(), 0);
    WriteFile(output.path(), content);
    ASSERT_EQ(output.publish(path), 0);
}

// The file changed in place as an editor that keeps the tags would: the same file, the mark
// still there, one more (free) box at its end.
void editInPlace(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(QByteArray("\0\0\0\x10"
                          "free"
                          "trimmed!",
                          16));
}

QString recordFile(const char* name)
{
    return qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/quelmora/")
           + QLatin1String(name);
}

FileIdentity identity(const QString& path)
{
    struct stat st { };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

TEST(OutputFile, TemporaryOutputIsCreatedExclusivelyAndGoesUnlessPublished)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("out"));
    QString path;
    {
        TemporaryOutput output(folder);
        path = output.path();
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral(".quelmora-%1-").arg(getpid())));
        EXPECT_TRUE(IsTemporaryOutputName(QFileInfo(path).fileName()));
        EXPECT_EQ(QFileInfo(path).absolutePath(), folder);
        ASSERT_EQ(output.create(), 0);
        EXPECT_EQ(QFileInfo(path).size(), 0);
        EXPECT_NE(TemporaryOutput(folder).path(), path) << "every row gets a name of its own";
    }
    EXPECT_FALSE(QFileInfo::exists(path)) << "removed when not published";

    // A link planted at the name is never opened nor followed.
    const QString target = TestSupport::NewFolder(QStringLiteral("elsewhere")) + QStringLiteral("/victim");
    WriteFile(target, "keep me");
    {
        TemporaryOutput output(folder);
        ASSERT_TRUE(QFile::link(target, output.path()));
        EXPECT_EQ(output.create(), EEXIST);
        output.remove();
        EXPECT_TRUE(QFileInfo(output.path()).isSymLink()) << "not ours to remove";
        QFile::remove(output.path());
    }
    EXPECT_EQ(FileContent(target), QByteArray("keep me"));

    TemporaryOutput missing(folder + QStringLiteral("/gone"));
    EXPECT_EQ(missing.create(), ENOENT);
    EXPECT_EQ(SystemErrorText(ENOENT), QStringLiteral("No such file or directory"));
}

// Cameras without a clock and fixed-rate formats make two clips of the same path, size and
// time: the content tells them apart. The mark reads a few blocks, so a huge file costs no more.
TEST(OutputFile, TheMarkTellsApartClipsOfTheSamePathSizeAndTime)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("camera"));
    const QString clip = folder + QStringLiteral("/VID_0001.mts");
    const auto markOf = [&](const QByteArray& content) {
        WriteFile(clip, content);
        const struct timespec times[2] = {{0, UTIME_OMIT}, {1500000000, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(clip).constData(), times, 0);
        return OutputMarkFor(clip);
    };
    QByteArray first(3 * 1024 * 1024, 'a');
    const QString mark = markOf(first);
    EXPECT_EQ(markOf(first), mark) << "the same clip, the same mark";
    const struct {
        const char* what;
        qsizetype at;
    } changes[] = {{"the first byte", 0},
                   {"a byte at the middle", first.size() / 2},
                   {"the last byte", first.size() - 1}};
    for (const auto& change : changes) {
        QByteArray other = first;
        other[change.at] = 'b';
        EXPECT_NE(markOf(other), mark) << change.what;
    }

    // A sparse file of 64 GB: marked from a few blocks, never read whole.
    const QString huge = folder + QStringLiteral("/huge.mts");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(64) << 30));
    }
    EXPECT_EQ(OutputMarkFor(huge).size(), 64);
    QFile::remove(huge);
}

TEST(OutputFile, TheMarkIsReadFromTheMovieBoxAndOnlyThere)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("marks"));
    const QString source = folder + QStringLiteral("/VID_0001.avi");
    WriteFile(source, "a camera's video");
    const QString mark = OutputMarkFor(source);
    EXPECT_EQ(mark.size(), 64);
    EXPECT_FALSE(mark.contains(QStringLiteral("VID"))) << "never the path itself";
    EXPECT_EQ(OutputMarkFor(source), mark);
    // Another file at the same path (a second camera's VID_0001) is another source.
    ::usleep(20000);
    WriteFile(source, "another camera's video");
    EXPECT_NE(OutputMarkFor(source), mark);
    EXPECT_EQ(OutputMarkFor(folder + QStringLiteral("/gone.avi")), QString());

    const QString marked = markedClip(folder + QStringLiteral("/marked.mp4"), mark);
    EXPECT_EQ(ReadOutputMark(marked), mark);
    const QString plain = folder + QStringLiteral("/plain.mp4");
    TestSupport::ClipSpec spec;
    spec.seconds = 0.5;
    TestSupport::MakeClip(plain, spec);
    EXPECT_EQ(ReadOutputMark(plain), QString());
    // The mark's text elsewhere in a file (in its media data, in a text file) is not a mark.
    QByteArray fake = FileContent(plain);
    fake.append((OutputMarkKey + QStringLiteral("=") + mark).toUtf8());
    WriteFile(folder + QStringLiteral("/fake.mp4"), fake);
    EXPECT_EQ(ReadOutputMark(folder + QStringLiteral("/fake.mp4")), QString());
    // A cut file, a folder, a missing file: no mark and no fault.
    WriteFile(folder + QStringLiteral("/cut.mp4"), FileContent(marked).left(40));
    QDir().mkpath(folder + QStringLiteral("/dir.mp4"));
    for (const char* name : {"/cut.mp4", "/dir.mp4", "/missing.mp4"})
        EXPECT_EQ(ReadOutputMark(folder + QLatin1String(name)), QString()) << name;
}

// Publishing through the batch's names: whatever holds the name and was not made from the
// same source stays, and the output takes the next free name.
TEST(OutputFile, PublishingNeverReplacesAFileItWasNotMeantTo)
{
    const QString sourceFolder = TestSupport::NewFolder(QStringLiteral("src"));
    const QString source = sourceFolder + QStringLiteral("/clip.avi");
    WriteFile(source, "the source");
    const QString mark = OutputMarkFor(source);
    const QString earlierOutput =
        markedClip(TestSupport::NewFolder(QStringLiteral("made")) + QStringLiteral("/m.mp4"), mark);
    const QString otherOutput =
        markedClip(TestSupport::NewFolder(QStringLiteral("made")) + QStringLiteral("/o.mp4"),
                   QString(64, QLatin1Char('0')));

    struct Case {
        const char* what;
        std::function<void(const QString& finalPath)> before;     // before the row picks its name
        std::function<void(const QString& finalPath)> meanwhile;  // after it, before publishing
        bool replaced;  // the earlier file's place is ours
    };
    const QString elsewhere =
        TestSupport::NewFolder(QStringLiteral("elsewhere")) + QStringLiteral("/victim.mp4");
    const std::vector<Case> cases = {
        {"nothing there", {}, {}, true},
        {"a link to another file",
         [&](const QString& p) {
             WriteFile(elsewhere, "keep me");
             QFile::link(elsewhere, p);
         },
         {},
         false},
        {"a folder",
         [](const QString& p) { QDir().mkpath(p + QStringLiteral("/inside")); },
         {},
         false},
        {"the user's own file", [](const QString& p) { WriteFile(p, "mine"); }, {}, false},
        {"the output of another video",
         [&](const QString& p) { QFile::copy(otherOutput, p); },
         {},
         false},
        {"an earlier output of the same source",
         [&](const QString& p) { publishAs(p, FileContent(earlierOutput)); },
         {},
         true},
        {"an earlier output of the same source published before outputs were recorded",
         [&](const QString& p) { QFile::copy(earlierOutput, p); },
         {},
         false},
        {"an earlier output edited since, its tags kept",
         [&](const QString& p) {
             publishAs(p, FileContent(earlierOutput));
             editInPlace(p);
         },
         {},
         false},
        {"an earlier output edited while the row converts",
         [&](const QString& p) { publishAs(p, FileContent(earlierOutput)); },
         [&](const QString& p) { editInPlace(p); }, false},
        {"an earlier output only touched since",
         [&](const QString& p) {
             publishAs(p, FileContent(earlierOutput));
             const struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
             ::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), times, 0);
         },
         {},
         false},
        {"a file another copy published meanwhile",
         {},
         [](const QString& p) { WriteFile(p, "other copy"); },
         false},
        {"the earlier output replaced meanwhile by another file",
         [&](const QString& p) { publishAs(p, FileContent(earlierOutput)); },
         [&](const QString& p) {
             // The same bytes, but not the file judged replaceable.
             QFile::copy(earlierOutput, p + QStringLiteral(".new"));
             ::rename(QFile::encodeName(p + QStringLiteral(".new")).constData(),
                      QFile::encodeName(p).constData());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = TestSupport::NewFolder(QStringLiteral("out"));
        const QString finalPath = folder + QStringLiteral("/Converted-clip.mp4");
        if (c.before)
            c.before(finalPath);
        const QStringList before = entriesIn(folder);
        const FileIdentity held = identity(finalPath);

        OutputNames names({source});
        const OutputName name = names.pick(finalPath, mark);
        TemporaryOutput output(folder);
        ASSERT_EQ(output.create(), 0);
        WriteFile(output.path(), "new output");
        if (c.meanwhile)
            c.meanwhile(finalPath);
        const FileIdentity now = identity(finalPath);
        QString published;
        ASSERT_EQ(names.publish(output, name, mark, &published), 0);

        const QString second = folder + QStringLiteral("/Converted-clip (2).mp4");
        EXPECT_EQ(published, c.replaced ? finalPath : second);
        EXPECT_EQ(FileContent(published), QByteArray("new output"));
        if (!c.replaced) {
            EXPECT_EQ(identity(finalPath), now) << "what held the name is untouched";
            EXPECT_FALSE(QFileInfo(finalPath).isFile() && FileContent(finalPath) == "new output");
        } else if (before.contains(QStringLiteral("Converted-clip.mp4"))) {
            EXPECT_NE(identity(finalPath), held);
        }
        EXPECT_EQ(TemporaryFilesIn(folder), QStringList());
        if (QFileInfo::exists(elsewhere)) {
            EXPECT_EQ(FileContent(elsewhere), QByteArray("keep me"));
            QFile::remove(elsewhere);
        }
    }
}

TEST(OutputFile, NamesNeverLandOnAListedSourceHoweverItIsReached)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("files"));
    const QString linkToFolder = TestSupport::NewFolder(QStringLiteral("links")) + QStringLiteral("/files");
    ASSERT_TRUE(QFile::link(folder, linkToFolder));
    for (const QString& name :
         {QStringLiteral("/foo.avi"), QStringLiteral("/Converted-foo.mp4"),
          QStringLiteral("/Converted-bar.mp4"), QStringLiteral("/Converted-video.mp4")})
        WriteFile(folder + name, "source");
    // A listed link whose target is where another row's output would go.
    const QString listedLink =
        TestSupport::NewFolder(QStringLiteral("elsewhere")) + QStringLiteral("/link.mp4");
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/Converted-video.mp4"), listedLink));
    // A link in the output folder pointing at a listed source.
    const QString sourceElsewhere =
        TestSupport::NewFolder(QStringLiteral("sources")) + QStringLiteral("/real.avi");
    WriteFile(sourceElsewhere, "source");
    ASSERT_TRUE(QFile::link(sourceElsewhere, folder + QStringLiteral("/Converted-real.mp4")));

    OutputNames names({folder + QStringLiteral("/foo.avi"),
                       folder + QStringLiteral("/Converted-foo.mp4"),
                       folder + QStringLiteral("/Converted-bar.mp4"), listedLink, sourceElsewhere});
    names.notePublished(folder + QStringLiteral("/Converted-clip.mp4"));
    names.notePublished(folder + QStringLiteral("/Converted-clip (2).mp4"));

    const std::vector<std::pair<QString, QString>> cases = {
        {folder + QStringLiteral("/Converted-new.mp4"),
         folder + QStringLiteral("/Converted-new.mp4")},
        {folder + QStringLiteral("/Converted-foo.mp4"),
         folder + QStringLiteral("/Converted-foo (2).mp4")},
        {folder + QStringLiteral("/Converted-clip.mp4"),
         folder + QStringLiteral("/Converted-clip (3).mp4")},
        // The same listed file reached through a linked folder.
        {linkToFolder + QStringLiteral("/Converted-bar.mp4"),
         linkToFolder + QStringLiteral("/Converted-bar (2).mp4")},
        // The file a listed link points to.
        {folder + QStringLiteral("/Converted-video.mp4"),
         folder + QStringLiteral("/Converted-video (2).mp4")},
        {folder + QStringLiteral("/Converted-real.mp4"),
         folder + QStringLiteral("/Converted-real (2).mp4")},
        // Another letter case is another file here.
        {folder + QStringLiteral("/Converted-Foo.mp4"),
         folder + QStringLiteral("/Converted-Foo.mp4")},
    };
    for (const auto& [wanted, expected] : cases)
        EXPECT_EQ(names.freeName(wanted), expected) << wanted.toStdString();
}

TEST(OutputFile, NamesAreShortenedToTheFileSystemsLimit)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("long"));
    const QString ascii = QString(NAME_MAX - 4, QLatin1Char('a'));  // "<stem>.mp4" just fits
    // Three bytes a character: a cut may only fall between characters.
    const QString wide = QString(84, QChar(0x65E5)) + QString(2, QLatin1Char('b'));
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        {ascii + QStringLiteral(".mp4"), ascii + QStringLiteral(".mp4")},
        {ascii + QStringLiteral(" (2).mp4"), ascii.left(NAME_MAX - 8) + QStringLiteral(" (2).mp4")},
        {ascii + QStringLiteral("aaaa (12).mp4"),
         ascii.left(NAME_MAX - 9) + QStringLiteral(" (12).mp4")},
        {wide + QStringLiteral(" (2).mp4"), wide.left(82) + QStringLiteral(" (2).mp4")},
        {QStringLiteral("short (2).mp4"), QStringLiteral("short (2).mp4")},
    };
    for (const auto& c : cases) {
        const QString fitted = FitNameLength(folder + QLatin1Char('/') + c.name);
        EXPECT_EQ(fitted, folder + QLatin1Char('/') + c.expected) << c.name.size();
        EXPECT_LE(QFile::encodeName(QFileInfo(fitted).fileName()).size(), NAME_MAX);
    }

    // The "(2)" of a name at the limit can be published.
    const QString full = folder + QLatin1Char('/') + ascii + QStringLiteral(".mp4");
    WriteFile(full, "the user's");
    OutputNames names({});
    const OutputName name = names.pick(full, QString());
    TemporaryOutput output(folder);
    ASSERT_EQ(output.create(), 0);
    QString published;
    ASSERT_EQ(names.publish(output, name, QString(), &published), 0);
    EXPECT_EQ(QFileInfo(published).fileName(),
              ascii.left(NAME_MAX - 8) + QStringLiteral(" (2).mp4"));
    EXPECT_EQ(FileContent(full), QByteArray("the user's"));
}

// Another copy of the program holding a temporary output, started (and perhaps killed) by
// the test.
class Writer {
public:
    explicit Writer(const QString& folder, bool ownPidNamespace = false)
    {
        const QString tool = TestSupport::TestToolPath(QStringLiteral("temporary_writer"));
        if (ownPidNamespace) {
            m_process.start(
                QStringLiteral("unshare"),
                {QStringLiteral("-Urpf"), QStringLiteral("--kill-child"), tool, folder});
            // Where namespaces are not allowed (some containers), a plain copy stands in.
            if (!m_process.waitForReadyRead(20000)) {
                m_process.kill();
                m_process.waitForFinished(10000);
            }
        }
        if (m_process.state() == QProcess::NotRunning) {
            m_process.start(tool, {folder});
            EXPECT_TRUE(m_process.waitForReadyRead(20000));
        }
        m_path = QString::fromUtf8(m_process.readLine().trimmed());
    }
    ~Writer() { kill(); }
    QString path() const { return m_path; }
    void kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    QString m_path;
};

TEST(OutputFile, OnlyLeftoversOfEndedWritersOnTheRecordAreRemoved)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("shared"));
    Writer alive(folder);
    Writer elsewhere(folder, /*ownPidNamespace=*/true);  // its process id means nothing here
    Writer killed(folder);
    Writer replaced(folder);
    ASSERT_FALSE(alive.path().isEmpty());
    ASSERT_FALSE(elsewhere.path().isEmpty());
    killed.kill();
    replaced.kill();
    // Its name now holds another file: not the one recorded.
    WriteFile(replaced.path() + QStringLiteral(".new"), "someone else's");
    ASSERT_EQ(::rename(QFile::encodeName(replaced.path() + QStringLiteral(".new")).constData(),
                       QFile::encodeName(replaced.path()).constData()),
              0);
    // A user's files that merely look like temporary outputs, named by ended processes.
    const QString lookalike = folder + QStringLiteral("/.quelmora-1-2-3.mp4");
    const QString dead = folder + QStringLiteral("/.quelmora-999999-12345-1.mp4");
    WriteFile(lookalike, "mine");
    WriteFile(dead, "mine too");
    TemporaryOutput ours(folder);
    ASSERT_EQ(ours.create(), 0);

    RemoveStaleTemporaryOutputs(folder);
    QStringList expected;
    for (const QString& path :
         {alive.path(), elsewhere.path(), replaced.path(), lookalike, dead, ours.path()})
        expected << QFileInfo(path).fileName();
    expected.sort();
    EXPECT_EQ(entriesIn(folder), expected) << "only the killed writer's file went";
    EXPECT_EQ(FileContent(replaced.path()), QByteArray("someone else's"));

    // Once its writer is gone, the file of the copy in the other namespace goes too.
    elsewhere.kill();  // its child in the other namespace follows a moment later
    EXPECT_TRUE(TestSupport::WaitUntil([&] {
        RemoveStaleTemporaryOutputs(folder);
        return !QFileInfo::exists(elsewhere.path());
    }));
    EXPECT_TRUE(QFileInfo::exists(alive.path()));
}

// The record sits in a folder people sync, restore and clean by hand: whatever it names, only
// our own temporary outputs inside the recorded folder are ever removed.
TEST(OutputFile, ARecordNamingAnyOtherFileRemovesNothing)
{
    const QString base = TestSupport::NewFolder(QStringLiteral("home"));
    const QString folder = base + QStringLiteral("/out");
    QDir().mkpath(folder);
    const QString outside = base + QStringLiteral("/victim");  // "../victim" from the folder
    const QString elsewhere =
        TestSupport::NewFolder(QStringLiteral("documents")) + QStringLiteral("/thesis.odt");
    const QString users = folder + QStringLiteral("/holiday.mp4");
    const QString linkTarget =
        TestSupport::NewFolder(QStringLiteral("linked")) + QStringLiteral("/kept.mp4");
    const QString link = folder + QStringLiteral("/.quelmora-1-2-3.mp4");
    for (const QString& path : {outside, elsewhere, users, linkTarget})
        WriteFile(path, "the user's");
    ASSERT_TRUE(QFile::link(linkTarget, link));
    Writer killed(folder);  // a real leftover: its lines stay sound and it goes
    killed.kill();

    const QByteArray record = FileContent(recordFile("temporary-outputs"));
    ASSERT_FALSE(record.isEmpty());
    const QByteArray machine = record.left(record.indexOf(' '));
    const auto line = [&](const QString& named, const QString& folderField,
                          const QString& nameField) {
        const FileIdentity id = identity(named);
        return machine + ' ' + QByteArray::number(id.device) + ' ' + QByteArray::number(id.inode)
               + ' ' + QFile::encodeName(folderField).toHex() + ' '
               + QFile::encodeName(nameField).toHex() + '\n';
    };
    const struct {
        const char* what;
        QByteArray line;
    } cases[] = {
        {"a name leading out of the folder", line(outside, folder, QStringLiteral("../victim"))},
        {"an absolute path for a name", line(elsewhere, folder, elsewhere)},
        {"a folder with '..' in it",
         line(outside, folder + QStringLiteral("/.."), QStringLiteral("victim"))},
        {"a file of the user's in the folder", line(users, folder, QStringLiteral("holiday.mp4"))},
        {"a link of our pattern, as itself", line(link, folder, QFileInfo(link).fileName())},
        {"a link of our pattern, as its target",
         line(linkTarget, folder, QFileInfo(link).fileName())},
        {"a line that is not one", QByteArray("\x01\x02 garbage\n")},
    };
    QByteArray planted = record;
    for (const auto& c : cases)
        planted += c.line;
    WriteFile(recordFile("temporary-outputs"), planted);

    RemoveRecordedLeftovers();
    for (const QString& path : {outside, elsewhere, users, linkTarget})
        EXPECT_EQ(FileContent(path), QByteArray("the user's")) << qPrintable(path);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(killed.path())) << "our own leftover still goes";
    // Written again sound: none of the planted lines is left.
    const QByteArray after = FileContent(recordFile("temporary-outputs"));
    for (const auto& c : cases)
        EXPECT_FALSE(after.contains(c.line)) << c.what;
}

// A record too large to be ours is not read at all (the user's file it names stays) and is
// replaced by a sound one.
TEST(OutputFile, AnOversizedRecordIsIgnoredAndWrittenAgain)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("out"));
    const QString users = folder + QStringLiteral("/.quelmora-1-2-3.mp4");
    WriteFile(users, "looks like ours");
    TemporaryOutput probe(folder);
    ASSERT_EQ(probe.create(), 0);
    const QByteArray record = FileContent(recordFile("temporary-outputs"));
    const QByteArray machine = record.left(record.indexOf(' '));
    probe.remove();
    const FileIdentity id = identity(users);
    const QByteArray naming = machine + ' ' + QByteArray::number(id.device) + ' '
                              + QByteArray::number(id.inode) + ' '
                              + QFile::encodeName(folder).toHex() + ' '
                              + QFile::encodeName(QFileInfo(users).fileName()).toHex() + '\n';
    QByteArray huge = naming;
    while (huge.size() < 5 * 1024 * 1024)
        huge += QByteArray(4000, '#') + '\n';
    WriteFile(recordFile("temporary-outputs"), huge);

    RemoveRecordedLeftovers();
    EXPECT_EQ(FileContent(users), QByteArray("looks like ours"));
    EXPECT_LT(QFileInfo(recordFile("temporary-outputs")).size(), 4096);
}

TEST(OutputFile, AKilledRunsLeftoversGoAtTheNextStartWhereverTheyAre)
{
    const QString first = TestSupport::NewFolder(QStringLiteral("first"));
    const QString second = TestSupport::NewFolder(QStringLiteral("second"));
    const QString fromElsewhere = TestSupport::NewFolder(QStringLiteral("third"));
    Writer one(first);
    Writer two(second);
    Writer three(fromElsewhere);
    Writer running(second);
    one.kill();
    two.kill();
    three.kill();
    // The third writer's record as another machine sharing this home folder would have left
    // it: that machine's programs cannot be proven ended from here.
    const QString recordPath =
        qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/quelmora/temporary-outputs");
    QByteArray record = FileContent(recordPath);
    const QByteArray thirdFolder = QFile::encodeName(fromElsewhere).toHex();
    QByteArray rewritten;
    for (const QByteArray& line : record.split('\n')) {
        if (line.isEmpty())
            continue;
        rewritten +=
            (line.contains(thirdFolder) ? QByteArray("6f74686572") + line.mid(line.indexOf(' '))
                                        : line)
            + '\n';
    }
    WriteFile(recordPath, rewritten);

    RemoveRecordedLeftovers();
    EXPECT_FALSE(QFileInfo::exists(one.path()));
    EXPECT_FALSE(QFileInfo::exists(two.path()));
    EXPECT_TRUE(QFileInfo::exists(three.path())) << "another machine's";
    EXPECT_TRUE(QFileInfo::exists(running.path()));
}

// Whole batches with the scripted encoder: a source listed through a link, and a file that
// another copy publishes under the row's name while the row converts.
class OutputBatchTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_files = TestSupport::NewFolder(QStringLiteral("files"));
    }
    RecordingView view;
    QString m_files;
};

const QString GoodRun = QStringLiteral(
    "print   Duration: 00:00:01.00, start: 0.000000, bitrate: 5 kb/s\\n\n"
    "print frame=   25 fps=0.0 q=28.0 size=     256kB time=00:00:01.00 bitrate=1671.2kbits/s\\r\n"
    "copy %1\n");

TEST_F(OutputBatchTest, AListedSourceIsNeverReplacedAndANameTakenMeanwhileIsKept)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(GoodRun.arg(GoodClip()));
    // d/foo.avi, and the user's video d/Converted-foo.mp4 listed through a link.
    view.outputFolder = m_files;
    WriteFile(m_files + QStringLiteral("/foo.avi"), "foo");
    WriteFile(m_files + QStringLiteral("/Converted-foo.mp4"), "the user's video");
    const QString link =
        TestSupport::NewFolder(QStringLiteral("links")) + QStringLiteral("/link.mp4");
    ASSERT_TRUE(QFile::link(m_files + QStringLiteral("/Converted-foo.mp4"), link));
    // A second source whose output name another copy publishes while this row converts.
    WriteFile(m_files + QStringLiteral("/episode1.avi"), "episode");
    view.rows = {m_files + QStringLiteral("/foo.avi"), link,
                 m_files + QStringLiteral("/episode1.avi")};
    view.onStatus = [&](int row, const QString& status) {
        if (row == 2 && status == QStringLiteral("Converting..."))
            WriteFile(m_files + QStringLiteral("/Converted-episode1.mp4"), "another copy's output");
    };
    ConvertBatch(view, QuickTimings());

    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_EQ(view.lastStatus(2), QStringLiteral("Converted"));
    EXPECT_EQ(FileContent(m_files + QStringLiteral("/Converted-foo.mp4")),
              QByteArray("the user's video"));
    EXPECT_EQ(EncoderWritten(m_files + QStringLiteral("/Converted-foo (2).mp4")),
              FileContent(GoodClip()));
    EXPECT_EQ(FileContent(m_files + QStringLiteral("/Converted-episode1.mp4")),
              QByteArray("another copy's output"));
    EXPECT_EQ(EncoderWritten(m_files + QStringLiteral("/Converted-episode1 (2).mp4")),
              FileContent(GoodClip()));
    ASSERT_EQ(view.rowEnds.size(), 3u);
    EXPECT_EQ(std::get<2>(view.rowEnds[2]),
              m_files + QStringLiteral("/Converted-episode1 (2).mp4"));
    EXPECT_EQ(TemporaryFilesIn(m_files), QStringList());
}

// A batch's start clears the hidden leftovers of a killed run wherever it wrote, not only in
// the folder it writes into now; a live copy's file stays.
TEST_F(OutputBatchTest, ABatchStartClearsAKilledRunsLeftoversElsewhere)
{
    const ProgramFolder program = ProgramFolder::scripted();
    program.setScenario(GoodRun.arg(GoodClip()));
    const QString earlierFolder = TestSupport::NewFolder(QStringLiteral("earlier"));
    Writer killed(earlierFolder);
    Writer alive(earlierFolder);
    killed.kill();
    view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    WriteFile(m_files + QStringLiteral("/clip.avi"), "clip");
    view.rows = {m_files + QStringLiteral("/clip.avi")};
    ConvertBatch(view, QuickTimings());
    EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    EXPECT_FALSE(QFileInfo::exists(killed.path()));
    EXPECT_TRUE(QFileInfo::exists(alive.path()));
    EXPECT_EQ(entriesIn(view.outputFolder), QStringList{QStringLiteral("Converted-clip.mp4")});
}

// With the real encoder: every output carries its source's mark, a later run replaces only
// an output of the same source, and two videos of one name from two cameras both survive.
TEST_F(OutputBatchTest, ALaterRunReplacesOnlyTheOutputOfTheSameSource)
{
    const ProgramFolder program = ProgramFolder::real();
    view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    const QString cameraA =
        TestSupport::NewFolder(QStringLiteral("cameraA")) + QStringLiteral("/VID_0001.mkv");
    const QString cameraB =
        TestSupport::NewFolder(QStringLiteral("cameraB")) + QStringLiteral("/VID_0001.mkv");
    TestSupport::ClipSpec spec;
    spec.seconds = 0.5;
    spec.size = QStringLiteral("64x48");
    TestSupport::MakeClip(cameraA, spec);
    TestSupport::MakeClip(cameraB, spec);
    const QString output = view.outputFolder + QStringLiteral("/Converted-VID_0001.mp4");
    const QString second = view.outputFolder + QStringLiteral("/Converted-VID_0001 (2).mp4");

    const auto run = [&](const QString& source) {
        ResetRunState();
        const QString folder = view.outputFolder;
        view = RecordingView();
        view.outputFolder = folder;
        view.rows = {source};
        ConvertBatch(view, QuickTimings());
        EXPECT_EQ(view.lastStatus(0), QStringLiteral("Converted"));
    };
    run(cameraA);
    EXPECT_EQ(ReadOutputMark(output), OutputMarkFor(cameraA));
    const FileIdentity first = identity(output);
    run(cameraB);
    EXPECT_EQ(ReadOutputMark(output), OutputMarkFor(cameraA)) << "camera A's output is kept";
    EXPECT_EQ(ReadOutputMark(second), OutputMarkFor(cameraB));
    run(cameraA);
    EXPECT_EQ(ReadOutputMark(output), OutputMarkFor(cameraA));
    EXPECT_NE(identity(output), first) << "replaced by the new conversion of the same source";
    EXPECT_EQ(entriesIn(view.outputFolder),
              (QStringList{QStringLiteral("Converted-VID_0001 (2).mp4"),
                           QStringLiteral("Converted-VID_0001.mp4")}));

    // The user edits the output with a tool that keeps its tags: the edit is theirs to keep.
    editInPlace(output);
    const QByteArray edited = FileContent(output);
    run(cameraA);
    EXPECT_EQ(FileContent(output), edited);
    EXPECT_EQ(ReadOutputMark(view.outputFolder + QStringLiteral("/Converted-VID_0001 (3).mp4")),
              OutputMarkFor(cameraA));
}

} // namespace
