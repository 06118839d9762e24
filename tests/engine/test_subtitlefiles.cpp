// Subtitle files beside a video: which names count, with which language and forced flag, and
// how their bytes are read.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <QDir>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include "subtitlefiles.h"
#include "testsupport.h"

// Each name is matched against the video "Film.mkv". The base must equal "Film" exactly, then an
// optional language code and an optional "forced", then a subtitle extension. Format comes back
// lower-cased. Two-letter codes come back as three-letter ones ("en" gives "eng", "fr" gives
// "fre"); three-letter codes stay as written ("fra" and "ger" are kept). Codes and extensions
// match in any case.
TEST(SubtitleFiles, NamesGiveLanguageAndForcedFlag)
{
    // Format, language and forced are only checked when matches is true.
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
        // A fresh SubtitleFile for each name, so no field carries over from the previous case.
        SubtitleFile file;
        EXPECT_EQ(ParseSubtitleFileName(QStringLiteral("Film.mkv"), QLatin1String(c.name), file),
                  c.matches)
            << c.name;
        // For a name that is not matched, the fields are not checked, so what the parser leaves in
        // them is not pinned down.
        if (!c.matches)
            continue;
        EXPECT_EQ(file.format, QLatin1String(c.format)) << c.name;
        EXPECT_EQ(file.language, QLatin1String(c.language)) << c.name;
        EXPECT_EQ(file.forced, c.forced) << c.name;
    }
}

// An empty characterSet means the bytes were read as Unicode: UTF-8, or UTF-16 with its mark. A
// non-empty problem means the file is left out, with that reason.
TEST(SubtitleFiles, BytesAreReadInTheirCharacterSetOrLeftOutWithTheReason)
{
    // Its accented letters all fit in Latin-1, so text.toLatin1() gives a one-byte-per-letter copy
    // of the same cue for the Windows-1252 case.
    const QByteArray srt =
        "1\n00:00:00,000 --> 00:00:01,000\nCaf\xc3\xa9 d\xc3\xa9j\xc3\xa0 vu\n\n";
    const QString text = QString::fromUtf8(srt);
    // Little-endian UTF-16 behind its FF FE mark, low byte first. Every letter here is one code
    // unit, so two bytes each.
    const auto utf16le = [&] {
        QByteArray bytes("\xFF\xFE", 2);
        for (const QChar c : text)
            bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return bytes;
    };
    // Big-endian UTF-16 with no mark, so nothing in the bytes says it is UTF-16. The reader is
    // expected to refuse it rather than guess.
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
        // Format is set before reading because the checks depend on it: WebVTT must be UTF-8, and
        // ASS content is not SRT content.
        file.format = QLatin1String(c.format);
        ReadSubtitleBytes(c.bytes, file);
        EXPECT_EQ(file.characterSet, QLatin1String(c.characterSet)) << c.what;
        // An expected problem is matched as a substring, so the rest of the message may vary. An
        // expected empty problem demands an empty one.
        EXPECT_TRUE(QLatin1String(c.problem).isEmpty()
                        ? file.problem.isEmpty()
                        : file.problem.contains(QLatin1String(c.problem)))
            << c.what << ": " << file.problem.toStdString();
    }
}

// Only names that match the video are returned, sorted by name: "Film.de.srt" before "Film.fr.srt"
// before "Film.srt". Files with a problem are still listed, with the problem set.
TEST(SubtitleFiles, FoundBesideTheVideoInNameOrder)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("beside"));
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        // A fatal assertion inside the lambda only leaves the lambda; the test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QByteArray srt = "1\n00:00:00,000 --> 00:00:01,000\nHi\n\n";
    write("Film.mkv", "not looked at");
    write("Film.srt", srt);
    // High single bytes that are not valid UTF-8 make the reader settle on CP1252.
    write("Film.fr.srt", "\xe9t\xe9 " + srt);
    // Holds no cues, so it is listed with a problem rather than dropped.
    write("Film.de.srt", "nothing");
    write("Other.en.srt", srt);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("Film.it.srt")));  // a folder is no file
    const QList<SubtitleFile> files = FindSubtitleFiles(folder + QStringLiteral("/Film.mkv"));
    // Three: the de, fr and plain files. The video, "Other.en.srt" and the folder are not counted.
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files[0].fileName(), QStringLiteral("Film.de.srt"));
    EXPECT_FALSE(files[0].problem.isEmpty());
    EXPECT_EQ(files[1].fileName(), QStringLiteral("Film.fr.srt"));
    EXPECT_EQ(files[1].characterSet, QStringLiteral("CP1252"));
    EXPECT_EQ(files[2].fileName(), QStringLiteral("Film.srt"));
    EXPECT_TRUE(files[2].problem.isEmpty());
    EXPECT_EQ(files[2].path, folder + QStringLiteral("/Film.srt"));
}

// Files in the older code pages are read in theirs: the detector's finding where the file's
// language allows it, else the language's usual code page; bytes that are no text in it
// leave the file out.
TEST(SubtitleFiles, CodePagesFromTheBytesAndTheLanguage)
{
    // Cue n runs from second n, written as "00:00:0n", so the timestamps stay valid only up to
    // nine lines. The joined text is encoded in the named codec.
    const auto cues = [](const QStringList& lines, const char* codec) {
        QStringList text;
        for (qsizetype i = 0; i < lines.size(); ++i)
            text << QStringLiteral("%1\n00:00:0%1,000 --> 00:00:0%1,900\n%2\n\n")
                        .arg(i + 1)
                        .arg(lines.at(i));
        QStringEncoder encoder(codec);
        return QByteArray(encoder(text.join(QString())));
    };
    const auto cue = [&](const QString& line, const char* codec) { return cues({line}, codec); };
    const QString russian = QStringLiteral("Привет, мир");
    const QString chinese = QStringLiteral("你好，世界");
    // The case with no language is given three lines where the named-Chinese case gets one short
    // line.
    const QStringList chineseLines = {chinese, QStringLiteral("我们今天去公园散步吧。"),
                                      QStringLiteral("天气很好，阳光明媚。")};
    const QString french = QStringLiteral("Ça a été déjà vu, à la fenêtre");
    struct Case {
        const char* what;
        const char* language;
        QByteArray bytes;
        const char* characterSet;
        const char* problem;
    };
    const Case cases[] = {
        {"Russian in Windows-1251", "rus", cue(russian, "windows-1251"), "CP1251", ""},
        {"Russian in Windows-1251, no language", "", cue(russian, "windows-1251"), "CP1251", ""},
        {"Chinese in GB18030, one short line", "chi", cue(chinese, "GB18030"), "GB18030", ""},
        {"Chinese in GB18030, no language", "", cues(chineseLines, "GB18030"), "GB18030", ""},
        {"French in Windows-1252", "fre", cue(french, "windows-1252"), "CP1252", ""},
        {"French in Windows-1252, no language", "", cue(french, "windows-1252"), "CP1252", ""},
        {"named Chinese, no text in its code pages", "chi",
         "1\n00:00:00,100 --> 00:00:00,900\n\xff\xfe\xff\n\n", "", "not readable as text in"},
    };
    for (const Case& c : cases) {
        SubtitleFile file;
        file.format = QStringLiteral("srt");
        // The language is set before reading because it decides which code pages may be chosen.
        file.language = QLatin1String(c.language);
        ReadSubtitleBytes(c.bytes, file);
        EXPECT_EQ(file.characterSet, QLatin1String(c.characterSet)) << c.what;
        EXPECT_TRUE(QLatin1String(c.problem).isEmpty()
                        ? file.problem.isEmpty()
                        : file.problem.contains(QLatin1String(c.problem)))
            << c.what << ": " << file.problem.toStdString();
    }
}

// A subtitle name that leads to a pipe, a device or nowhere is left out with the reason, at
// once: nothing waits for a writer that never comes.
TEST(SubtitleFiles, NamesThatLeadToNoFileAreLeftOutWithoutWaiting)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral("pipes"));
    const QByteArray fifo = QFile::encodeName(folder + QStringLiteral("/pipe"));
    // Opening a FIFO for reading blocks until a writer opens it; the test expects no reader to
    // block on it.
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    // The relative target "pipe" resolves inside the folder. The three links lead to a FIFO, a
    // character device and a missing file.
    ASSERT_TRUE(QFile::link(QStringLiteral("pipe"), folder + QStringLiteral("/Film.fr.srt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/Film.it.srt")));
    ASSERT_TRUE(QFile::link(QStringLiteral("gone"), folder + QStringLiteral("/Film.es.srt")));
    {
        QFile video(folder + QStringLiteral("/Film.mkv"));
        ASSERT_TRUE(video.open(QIODevice::WriteOnly));
    }
    // Should a reader wait on the pipe after all, a writer comes and goes after a while, so
    // the test fails instead of hanging.
    std::atomic<bool> done = false;
    // Checks done every 100 ms, up to 200 times (about 20 seconds). Then it opens the FIFO for
    // writing without blocking, which releases a blocked reader. With no reader, that open fails,
    // hence the fd check.
    std::thread releaser([&] {
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    const QList<SubtitleFile> files = FindSubtitleFiles(folder + QStringLiteral("/Film.mkv"));
    // Setting done makes the releaser stop at its next check, so join waits at most about 100 ms.
    done = true;
    releaser.join();

    QStringList found;
    for (const SubtitleFile& file : files)
        found << file.fileName() + QStringLiteral(": ") + file.problem;
    // Sorted by name. The dangling link reports the system's missing-file message; the FIFO and
    // the device are both "not a regular file".
    EXPECT_EQ(found, (QStringList{QStringLiteral("Film.es.srt: No such file or directory"),
                                  QStringLiteral("Film.fr.srt: not a regular file"),
                                  QStringLiteral("Film.it.srt: not a regular file")}));
}
