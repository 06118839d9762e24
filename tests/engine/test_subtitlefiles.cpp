// Subtitle files beside a video: which names count, with which language and forced flag, and
// how their bytes are read.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "subtitlefiles.h"
#include "testsupport.h"

TEST(SubtitleFiles, NamesGiveLanguageAndForcedFlag)
{
    struct Case {
        const char* name;
        bool matches;
        const char* format;
        const char* language;
        bool forced;
    };
    const Case cases[] = {
        {"Film.srt", true, "srt", "", false},
        {"Film.en.srt", true, "srt", "eng", false},
        {"Film.fr.forced.srt", true, "srt", "fre", true},
        {"Film.fra.ass", true, "ass", "fra", false},
        {"Film.ger.SSA", true, "ssa", "ger", false},
        {"Film.forced.vtt", true, "vtt", "", true},
        {"Film.EN.Srt", true, "srt", "eng", false},
        {"Film.xx.srt", false, "", "", false},       // no such language
        {"Film.english.srt", false, "", "", false},  // not a 2- or 3-letter code
        {"Film.en.sdh.srt", false, "", "", false},
        {"Film.sub", false, "", "", false},
        {"Film 2.en.srt", false, "", "", false},  // another video's
        {"film.en.srt", false, "", "", false},    // names are compared exactly
        {"Film.en.srt.bak", false, "", "", false},
    };
    for (const Case& c : cases) {
        SubtitleFile file;
        EXPECT_EQ(ParseSubtitleFileName(QStringLiteral("Film.mkv"), QLatin1String(c.name), file),
                  c.matches)
            << c.name;
        if (!c.matches)
            continue;
        EXPECT_EQ(file.format, QLatin1String(c.format)) << c.name;
        EXPECT_EQ(file.language, QLatin1String(c.language)) << c.name;
        EXPECT_EQ(file.forced, c.forced) << c.name;
    }
}

TEST(SubtitleFiles, BytesAreReadInTheirCharacterSetOrLeftOutWithTheReason)
{
    const QByteArray srt =
        "1\n00:00:00,000 --> 00:00:01,000\nCaf\xc3\xa9 d\xc3\xa9j\xc3\xa0 vu\n\n";
    const QString text = QString::fromUtf8(srt);
    const auto utf16le = [&] {
        QByteArray bytes("\xFF\xFE", 2);
        for (const QChar c : text)
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return bytes;
    };
    const auto utf16beWithoutMark = [&] {
        QByteArray bytes;
        for (const QChar c : text)
            bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        return bytes;
    };
    struct Case {
        const char* what;
        const char* format;
        QByteArray bytes;
        const char* characterSet;
        const char* problem;
    };
    const Case cases[] = {
        {"UTF-8", "srt", srt, "", ""},
        {"UTF-8 with its mark", "srt", "\xEF\xBB\xBF" + srt, "", ""},
        {"Windows-1252", "srt", text.toLatin1(), "CP1252", ""},
        {"UTF-16 with its mark", "srt", utf16le(), "", ""},
        {"UTF-16 without a mark", "srt", utf16beWithoutMark(), "",
         "UTF-16 text without a byte-order mark"},
        {"WebVTT in UTF-16", "vtt", utf16le(), "", "WebVTT must be UTF-8"},
        {"not subtitles", "srt", "just some text\n", "", "holds no SRT subtitles"},
        {"empty", "srt", "", "", "holds no SRT subtitles"},
        {"a picture", "srt", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR-->", 19), "",
         "not a text file"},
        {"ASS", "ass",
         "[Script Info]\n[Events]\nDialogue: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,Hi\n", "", ""},
        {"SubRip named ASS", "ass", srt, "", "holds no ASS subtitles"},
    };
    for (const Case& c : cases) {
        SubtitleFile file;
        file.format = QLatin1String(c.format);
        ReadSubtitleBytes(c.bytes, file);
        EXPECT_EQ(file.characterSet, QLatin1String(c.characterSet)) << c.what;
        EXPECT_TRUE(QLatin1String(c.problem).isEmpty()
                        ? file.problem.isEmpty()
                        : file.problem.contains(QLatin1String(c.problem)))
            << c.what << ": " << file.problem.toStdString();
    }
}

TEST(SubtitleFiles, FoundBesideTheVideoInNameOrder)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("beside"));
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QByteArray srt = "1\n00:00:00,000 --> 00:00:01,000\nHi\n\n";
    write("Film.mkv", "not looked at");
    write("Film.srt", srt);
    write("Film.fr.srt", "\xe9t\xe9 " + srt);
    write("Film.de.srt", "nothing");
    write("Other.en.srt", srt);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Film.it.srt")));  // a folder is no file
    const QList<SubtitleFile> files = FindSubtitleFiles(folder + QStringLiteral("/Film.mkv"));
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].fileName(), QStringLiteral("Film.de.srt"));
    EXPECT_FALSE(files[0].problem.isEmpty());
    EXPECT_EQ(files[1].fileName(), QStringLiteral("Film.fr.srt"));
    EXPECT_EQ(files[1].characterSet, QStringLiteral("CP1252"));
    EXPECT_EQ(files[2].fileName(), QStringLiteral("Film.srt"));
    EXPECT_TRUE(files[2].problem.isEmpty());
    EXPECT_EQ(files[2].path, folder + QStringLiteral("/Film.srt"));
}
