// Which files are videos to convert, and gathering them from dropped files and folders:
// natural order, subfolders, hidden entries and links, on a small tree made by the test.
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "outputmark.h"
#include "testsupport.h"
#include "videofiles.h"

namespace {

void touch(const QString& path)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
}

TEST(VideoFiles, NamesAreMatchedByExtensionIgnoringCase)
{
    const struct {
        const char* name;
        bool video;
    } cases[] = {
        {"clip.mp4", true},
        {"CLIP.MOV", true},
        {"a.b.mkv", true},
        {"show.rmvb", true},
        {"show.rm", true},
        {"phone.3gp2", true},
        {"song.mp3", false},
        {"clip.mp4.txt", false},
        {"mp4", false},
        {"clip.", false},
        {"folder.mp4/file", false},
        {"clip.mp", false},
        // Cameras, broadcast and Apple's kinds, as cameras write them (upper case).
        {"00001.MTS", true},
        {"00001.m2ts", true},
        {"MOV001.MOD", true},
        {"MOV001.TOD", true},
        {"tape.dv", true},
        {"recording.ts", true},
        {"A001C003.MXF", true},
        {"film.M4V", true},
        {"old.qt", true},
        {"clip.MPE", true},
        {"phone.3G2", true},
        {"stream.f4v", true},
        {"photo.JPG", false},
        {"index.bdmv", false},
        {"clip.tsx", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsVideoFileName(QString::fromLatin1(c.name)), c.video) << c.name;
}

// The dialog matches its patterns with the file system's letter case: a camera's "00001.MTS"
// shows only when the pattern comes in upper case too.
TEST(VideoFiles, TheOpenDialogOffersTheSameListInBothCases)
{
    const QString filter = VideoFileFilter();
    ASSERT_TRUE(filter.startsWith(QStringLiteral("Video Files (*.mov *.MOV *.avi *.AVI ")))
        << qPrintable(filter);
    for (const QString& extension : VideoFileExtensions()) {
        EXPECT_TRUE(filter.contains(QStringLiteral("*.") + extension + QStringLiteral(" *.")
                                    + extension.toUpper()))
            << qPrintable(extension);
    }
    const QStringList patterns = filter.section(u'(', 1).chopped(1).split(u' ');
    EXPECT_EQ(patterns.size(), 2 * VideoFileExtensions().size());
    EXPECT_EQ(VideoExtensionsText().split(u' '), VideoFileExtensions());
}

// A folder that holds nothing to convert says what it held instead.
TEST(VideoFiles, WhatASearchPassedOverIsCounted)
{
    const QString root = TestSupport::NewFolder(QStringLiteral("card"));
    for (const char* name : {"DCIM/IMG_0001.JPG", "DCIM/IMG_0002.jpg", "PRIVATE/AVCHD/index.bdmv",
                             "PRIVATE/readme", ".hidden.txt", "notes.txt"})
        touch(root + QLatin1Char('/') + QLatin1String(name));

    SkippedFiles skipped;
    EXPECT_TRUE(CollectVideoFiles({root, root + QStringLiteral("/notes.txt")}, nullptr, &skipped)
                    .isEmpty());
    EXPECT_EQ(skipped.count, 6) << "hidden files are not counted; a file named directly is";
    QStringList kinds = skipped.extensions;
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{QString(), QStringLiteral("bdmv"), QStringLiteral("jpg"),
                                  QStringLiteral("txt")}));

    const QString message = NoVideosFoundMessage(skipped);
    EXPECT_TRUE(message.startsWith(
        QStringLiteral("No video files were found: 6 other files were passed over (")))
        << qPrintable(message);
    for (const char* part : {".jpg", ".bdmv", "no extension", ".mts", ".m2ts", ".mxf"})
        EXPECT_TRUE(message.contains(QLatin1String(part))) << part << ": " << qPrintable(message);

    // The same card with its videos: found, whatever the letter case of their names.
    touch(root + QStringLiteral("/PRIVATE/AVCHD/BDMV/STREAM/00001.MTS"));
    touch(root + QStringLiteral("/PRIVATE/AVCHD/BDMV/STREAM/00002.m2ts"));
    EXPECT_EQ(CollectVideoFiles({root}),
              (QStringList{root + QStringLiteral("/PRIVATE/AVCHD/BDMV/STREAM/00001.MTS"),
                           root + QStringLiteral("/PRIVATE/AVCHD/BDMV/STREAM/00002.m2ts")}));
}

TEST(VideoFiles, FoldersAreSearchedThroughInNaturalOrder)
{
    const QString root = TestSupport::NewFolder(QStringLiteral("drop"));
    for (const char* name : {"clip10.mp4", "clip2.MKV", "clip1.avi", "notes.txt", ".hidden.mp4",
                             "sub10/b.mov", "sub2/z.ogv", "sub2/deep/c.webm", "sub2/deep/readme.md",
                             "sub1/a.avi", ".thumbs/t.mp4", "empty/none.jpg"})
        touch(root + QLatin1Char('/') + QLatin1String(name));
    // A link back to the top must not trap the search; a link to a video file counts.
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/sub2/loop")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/clip1.avi"), root + QStringLiteral("/sub1/linked.mp4")));

    const auto in = [&](const QStringList& names) {
        QStringList paths;
        for (const QString& name : names)
            paths << root + QLatin1Char('/') + name;
        return paths;
    };

    struct Case {
        const char* what;
        QStringList dropped;
        QStringList expected;
    };
    const Case cases[] = {
        {"a whole folder: its files, then each subfolder in turn",
         {root},
         in({"clip1.avi", "clip2.MKV", "clip10.mp4", "sub1/a.avi", "sub1/linked.mp4", "sub2/z.ogv",
             "sub2/deep/c.webm", "sub10/b.mov"})},
        {"files named directly first, in natural order, then the folders",
         in({"sub10", "clip10.mp4", "notes.txt", "clip2.MKV", "sub2"}),
         in({"clip2.MKV", "clip10.mp4", "sub2/z.ogv", "sub2/deep/c.webm", "sub10/b.mov"})},
        {"only other files, and a path that does not exist",
         in({"notes.txt", "empty", "gone.mp4"}),
         {}},
        {"a hidden file named directly is taken", in({".hidden.mp4"}), in({".hidden.mp4"})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollectVideoFiles(c.dropped), c.expected) << c.what;
}

// A folder converted into itself: this program's outputs (recognised by their mark, not by
// their name) are not found again; a user's MP4, even one named like an output, is.
TEST(VideoFiles, AFolderSearchPassesOverThisProgramsOutputs)
{
    const QString root = TestSupport::NewFolder(QStringLiteral("videos"));
    const auto make = [&](const QString& name, const QString& mark) {
        QStringList args{QStringLiteral("-nostdin"),
                         QStringLiteral("-loglevel"),
                         QStringLiteral("error"),
                         QStringLiteral("-f"),
                         QStringLiteral("lavfi"),
                         QStringLiteral("-i"),
                         QStringLiteral("testsrc=size=32x32:rate=5"),
                         QStringLiteral("-t"),
                         QStringLiteral("0.4")};
        if (!mark.isEmpty())
            args << QStringLiteral("-movflags") << QStringLiteral("+use_metadata_tags")
                 << QStringLiteral("-metadata") << OutputMarkKey + QLatin1Char('=') + mark;
        QProcess ffmpeg;
        ffmpeg.start(TestSupport::SystemFfmpeg(), args << root + QLatin1Char('/') + name);
        ASSERT_TRUE(ffmpeg.waitForFinished(60000));
        ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    };
    make(QStringLiteral("holiday.mp4"), QString());
    make(QStringLiteral("Converted-phone.mp4"), QString());  // the user's own, despite its name
    make(QStringLiteral("Converted-holiday.mp4"), QString(64, QLatin1Char('a')));
    QDir().mkpath(root + QStringLiteral("/sub"));
    make(QStringLiteral("sub/renamed by the user.MP4"), QString(64, QLatin1Char('b')));

    EXPECT_EQ(CollectVideoFiles({root}), (QStringList{root + QStringLiteral("/Converted-phone.mp4"),
                                                      root + QStringLiteral("/holiday.mp4")}));
    // Named directly, an output is taken: the user chose it.
    EXPECT_EQ(CollectVideoFiles({root + QStringLiteral("/Converted-holiday.mp4")}),
              QStringList{root + QStringLiteral("/Converted-holiday.mp4")});
}

// Names that are not UTF-8 (a Latin-1 archive): never skipped silently, listed with their
// bytes escaped.
TEST(VideoFiles, NamesThatAreNotUtf8AreListedApart)
{
    const QString root = TestSupport::NewFolder(QStringLiteral("latin1"));
    const QByteArray native = QFile::encodeName(root);
    for (const QByteArray& name :
         {QByteArray("caf\xe9.avi"), QByteArray("ok.avi"), QByteArray("\xe9t\xe9.txt")}) {
        const int fd = ::open((native + '/' + name).constData(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    ASSERT_EQ(::mkdir((native + "/Fr\xfchling").constData(), 0700), 0);

    QStringList undecodable;
    EXPECT_EQ(CollectVideoFiles({root}, &undecodable),
              QStringList{root + QStringLiteral("/ok.avi")});
    undecodable.sort();
    EXPECT_EQ(undecodable, (QStringList{root + QStringLiteral("/Fr\\xFChling"),
                                        root + QStringLiteral("/caf\\xE9.avi")}));

    const struct {
        QByteArray bytes;
        QString text;
    } escapes[] = {
        {"plain/\xc3\xa9t\xc3\xa9.avi", QStringLiteral("plain/\u00e9t\u00e9.avi")},
        {"caf\xe9.avi", QStringLiteral("caf\\xE9.avi")},
        {"back\\slash\xff", QStringLiteral("back\\\\slash\\xFF")},
        {"cut\xc3", QStringLiteral("cut\\xC3")},
    };
    for (const auto& e : escapes)
        EXPECT_EQ(EscapedPath(e.bytes), e.text) << e.bytes.constData();

    // Names Qt cannot spell are removed by their bytes.
    for (const char* name : {"/caf\xe9.avi", "/ok.avi", "/\xe9t\xe9.txt"})
        ::unlink((native + name).constData());
    ::rmdir((native + "/Fr\xfchling").constData());
}

} // namespace
