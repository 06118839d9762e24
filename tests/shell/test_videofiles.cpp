// Which files are videos to convert, and gathering them from dropped files and folders:
// natural order, subfolders, hidden entries and links, on a small tree made by the test.
#include <ostream>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "testsupport.h"
#include "videofiles.h"

// Readable paths in failure messages.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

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
        {"clip.mp4", true},      {"CLIP.MOV", true},       {"a.b.mkv", true},
        {"show.rmvb", true},     {"show.rm", true},        {"phone.3gp2", true},
        {"song.mp3", false},     {"clip.mp4.txt", false},  {"mp4", false},
        {"clip.", false},        {"folder.mp4/file", false}, {"clip.mp", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsVideoFileName(QString::fromLatin1(c.name)), c.video) << c.name;
}

TEST(VideoFiles, TheOpenDialogOffersTheSameList)
{
    EXPECT_EQ(VideoFileFilter(),
              QStringLiteral("Video Files (*.mov *.avi *.mpeg *.mpg *.mp4 *.mkv *.asf *.3gp *.flv *.rm "
                             "*.rmvb *.webm *.vob *.wmv *.divx *.3gp2 *.amv *.ogv)"));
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

} // namespace
