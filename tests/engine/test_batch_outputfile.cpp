// The row's temporary output and the batch's output names, on real files: exclusive
// creation, publishing by rename (a link replaced, never written through), the removal of
// leftovers of killed programs, and "(2)" names that never land on a listed source.
#include <cerrno>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "enginetesting.h"
#include "outputfile.h"

using namespace EngineTesting;

namespace {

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

TEST(OutputFile, PublishingReplacesTheNameNeverALinksTarget)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("out"));
    const QString target = TestSupport::NewFolder(QStringLiteral("elsewhere")) + QStringLiteral("/victim.mp4");
    WriteFile(target, "keep me");
    const QString finalPath = folder + QStringLiteral("/Converted-clip.mp4");
    ASSERT_TRUE(QFile::link(target, finalPath));

    TemporaryOutput output(folder);
    ASSERT_EQ(output.create(), 0);
    WriteFile(output.path(), "new output");
    ASSERT_EQ(output.publish(finalPath), 0);
    output.remove();  // nothing: it is published

    EXPECT_FALSE(QFileInfo(finalPath).isSymLink());
    EXPECT_EQ(FileContent(finalPath), QByteArray("new output"));
    EXPECT_EQ(FileContent(target), QByteArray("keep me"));
    EXPECT_EQ(TemporaryFilesIn(folder), QStringList());

    // A folder in the final name's place is not replaced.
    TemporaryOutput second(folder);
    ASSERT_EQ(second.create(), 0);
    const QString taken = folder + QStringLiteral("/Converted-dir.mp4");
    QDir().mkpath(taken + QStringLiteral("/inside"));
    EXPECT_NE(second.publish(taken), 0);
    EXPECT_TRUE(QFileInfo(taken + QStringLiteral("/inside")).isDir());
}

TEST(OutputFile, OnlyLeftoversOfEndedProgramsAreRemoved)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("out"));
    // A process that has ended: its id names no one now (or someone who started later).
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished(30000));
    const qint64 deadPid = ended.processId() > 0 ? ended.processId() : 999999;

    TemporaryOutput ours(folder);
    ASSERT_EQ(ours.create(), 0);
    const QString ownName = QFileInfo(ours.path()).fileName();
    const QString dead = QStringLiteral(".quelmora-%1-12345-1.mp4").arg(deadPid);
    // This program's id with another start time: an earlier program that had the same id.
    const QString reused = QStringLiteral(".quelmora-%1-1-1.mp4").arg(getpid());
    const QString unrelated = QStringLiteral(".quelmora-notes.mp4");
    for (const QString& name : {dead, reused, unrelated})
        WriteFile(folder + QLatin1Char('/') + name, "x");
    const QString folderLike = QStringLiteral(".quelmora-1-1-1.mp4");
    QDir().mkpath(folder + QLatin1Char('/') + folderLike);

    RemoveStaleTemporaryOutputs(folder);
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    QStringList expected{ownName, unrelated, folderLike};
    expected.sort();
    EXPECT_EQ(left, expected);
}

TEST(OutputFile, NamesNeverLandOnAListedSourceOrAnEarlierRowsOutput)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("files"));
    const QString linkToFolder = TestSupport::NewFolder(QStringLiteral("links")) + QStringLiteral("/files");
    ASSERT_TRUE(QFile::link(folder, linkToFolder));
    const QString listedOutputName = folder + QStringLiteral("/Converted-foo.mp4");
    for (const QString& name : {QStringLiteral("/foo.avi"), QStringLiteral("/Converted-foo.mp4"),
                                QStringLiteral("/Converted-bar.mp4")})
        WriteFile(folder + name, "source");
    WriteFile(folder + QStringLiteral("/Converted-old.mp4"), "an earlier run's output");

    OutputNames names({folder + QStringLiteral("/foo.avi"), listedOutputName,
                       folder + QStringLiteral("/Converted-bar.mp4")});
    names.notePublished(folder + QStringLiteral("/Converted-clip.mp4"));
    names.notePublished(folder + QStringLiteral("/Converted-clip (2).mp4"));

    const std::vector<std::pair<QString, QString>> cases = {
        {folder + QStringLiteral("/Converted-new.mp4"), folder + QStringLiteral("/Converted-new.mp4")},
        {listedOutputName, folder + QStringLiteral("/Converted-foo (2).mp4")},
        {folder + QStringLiteral("/Converted-clip.mp4"), folder + QStringLiteral("/Converted-clip (3).mp4")},
        // The same listed file reached through a linked folder.
        {linkToFolder + QStringLiteral("/Converted-bar.mp4"), linkToFolder + QStringLiteral("/Converted-bar (2).mp4")},
        // Another letter case is another file here.
        {folder + QStringLiteral("/Converted-Foo.mp4"), folder + QStringLiteral("/Converted-Foo.mp4")},
        // An earlier run's output is replaced, as before.
        {folder + QStringLiteral("/Converted-old.mp4"), folder + QStringLiteral("/Converted-old.mp4")},
    };
    for (const auto& [wanted, expected] : cases)
        EXPECT_EQ(names.freeName(wanted), expected) << wanted.toStdString();
}

} // namespace
