// The command line's pieces without running the program: argument parsing, the file search
// (nested folders, extensions, natural order, duplicates), the printed texts, and the
// output folder checks.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "commandline.h"
#include "consoletext.h"
#include "testsupport.h"
#include "videofiles.h"
#include "videosearch.h"

namespace {

// The parent folders are created first. An ASSERT failure here returns only from Touch, so the
// calling test goes on.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
}

// `errorPart` must appear within the parser's error text. It is checked only for usage errors.
struct ParseCase {
    QStringList arguments;
    CommandAction action;
    QString errorPart;  // for usage errors
};

TEST(ParseCommandLineTest, ActionsAndUsageErrors)
{
    // The cases show that options count before or after the command word. Single-dash names act as
    // long ones ("-sound=on"). Flags refuse values. A bad value fails even when a valid one
    // follows ("--preset=9 --preset 2"). When --version and --help are both given, Version is the
    // result.
    const std::vector<ParseCase> cases{
        {{"--version"}, CommandAction::Version, {}},
        {{"-v"}, CommandAction::Version, {}},
        {{"--help"}, CommandAction::Help, {}},
        {{"convert", "--help"}, CommandAction::Help, {}},
        {{"--list-presets"}, CommandAction::ListPresets, {}},
        {{"convert", "--list-presets"}, CommandAction::ListPresets, {}},
        {{"convert", "a.mkv"}, CommandAction::Convert, {}},
        {{"conver", "a.mkv"}, CommandAction::UsageError, "unknown command 'conver'"},
        {{"--bogus"}, CommandAction::UsageError, "unknown option '--bogus'"},
        {{"convert"}, CommandAction::UsageError, "at least one file or folder"},
        {{"convert", "--json"}, CommandAction::UsageError, "at least one file or folder"},
        {{"convert", "--preset", "8", "a"}, CommandAction::UsageError, "unknown preset '8'"},
        {{"convert", "--preset", "-1", "a"}, CommandAction::UsageError, "unknown preset '-1'"},
        {{"convert", "--preset", "two", "a"}, CommandAction::UsageError, "unknown preset 'two'"},
        {{"convert", "a", "--preset"}, CommandAction::UsageError, "--preset needs a number"},
        {{"convert", "a", "--output"}, CommandAction::UsageError, "--output needs a folder"},
        {{"convert", "--output=", "a"}, CommandAction::UsageError, "--output needs a folder"},
        {{"convert", "--json=1", "a"}, CommandAction::UsageError, "takes no value"},
        {{"convert", "--frobnicate", "a"},
         CommandAction::UsageError,
         "unknown option '--frobnicate'"},
        {{"convert", "--frobnicate=3", "a"},
         CommandAction::UsageError,
         "unknown option '--frobnicate'"},
        {{"convert", "-x", "a"}, CommandAction::UsageError, "unknown option '-x'"},
        {{"convert", "-sound=on", "a"},
         CommandAction::UsageError,
         "option '-sound' takes no value"},
        {{"convert", "--preset=9", "--preset", "2", "a"},
         CommandAction::UsageError,
         "unknown preset '9'"},
        {{"convert", "--output=", "--output", "out", "a"},
         CommandAction::UsageError,
         "--output needs a folder"},
        {{"convert", "--jobs", "0", "a"}, CommandAction::UsageError, "--jobs needs a number"},
        {{"convert", "--jobs=17", "a"}, CommandAction::UsageError, "--jobs needs a number"},
        {{"convert", "--jobs", "two", "a"}, CommandAction::UsageError, "--jobs needs a number"},
        {{"convert", "--jobs=", "a"}, CommandAction::UsageError, "--jobs needs a number"},
        {{"convert", "--jobs", "Auto", "a"}, CommandAction::UsageError, "--jobs needs a number"},
        {{"convert", "a", "--jobs"}, CommandAction::UsageError, "--jobs needs a number"},
        {{}, CommandAction::UsageError, "nothing to do"},
        {{"--json"}, CommandAction::UsageError, "no command"},
        {{"help"}, CommandAction::Help, {}},
        {{"--version", "--help"}, CommandAction::Version, {}},
    };
    for (const ParseCase& c : cases) {
        const ConvertRequest request = ParseCommandLine(c.arguments);
        EXPECT_EQ(request.action, c.action) << qPrintable(c.arguments.join(u' '));
        // Containment rather than equality lets the words around the quoted part change.
        if (c.action == CommandAction::UsageError) {
            EXPECT_TRUE(request.error.contains(c.errorPart))
                << qPrintable(c.arguments.join(u' ')) << " -> " << qPrintable(request.error);
        }
    }
}

TEST(ParseCommandLineTest, OptionsAnywhereAndPathsAfterDoubleDash)
{
    // Options after paths are still parsed. After "--", every argument is a path, even "-" and
    // "--power-off".
    const ConvertRequest request = ParseCommandLine(
        {"convert", "a.mkv", "--preset=4", "--output", "out", "--json", "--sound", "--", "--power-off", "-"});
    ASSERT_EQ(request.action, CommandAction::Convert) << qPrintable(request.error);
    EXPECT_EQ(request.preset, 4);
    EXPECT_EQ(request.output, QStringLiteral("out"));
    EXPECT_TRUE(request.json);
    EXPECT_TRUE(request.sound);
    EXPECT_FALSE(request.powerOff) << "after --, --power-off is a file name";
    EXPECT_EQ(request.paths, QStringList({"a.mkv", "--power-off", "-"}));

    // Options given before the command word apply as well.
    const ConvertRequest before =
        ParseCommandLine({"--output=out", "-preset", "2", "convert", "--", "-x"});
    ASSERT_EQ(before.action, CommandAction::Convert) << qPrintable(before.error);
    EXPECT_EQ(before.preset, 2);
    EXPECT_EQ(before.output, QStringLiteral("out"));
    EXPECT_EQ(before.paths, QStringList({"-x"}));

    // The defaults are preset 0, no output folder, and no flags set.
    const ConvertRequest plain = ParseCommandLine({"convert", "x"});
    EXPECT_EQ(plain.preset, 0);
    EXPECT_FALSE(plain.output.has_value());
    EXPECT_FALSE(plain.json || plain.sound || plain.powerOff) << "nothing at the end unless asked";
    EXPECT_FALSE(plain.noSurround || plain.evenLoudness) << "the window's sound defaults";

    const ConvertRequest sound =
        ParseCommandLine({"convert", "--no-surround", "x", "--even-loudness"});
    ASSERT_EQ(sound.action, CommandAction::Convert) << qPrintable(sound.error);
    EXPECT_TRUE(sound.noSurround);
    EXPECT_TRUE(sound.evenLoudness);
    EXPECT_EQ(sound.paths, QStringList({"x"}));
    EXPECT_TRUE(CommandLineHelp().contains(QLatin1String("--no-surround")));
    EXPECT_TRUE(CommandLineHelp().contains(QLatin1String("--even-loudness")));

    // Files at once: a number from 1 to 16 or auto, the last one given counting; automatic
    // unless asked.
    EXPECT_EQ(plain.jobs, 0);
    struct JobsCase {
        QStringList arguments;
        int jobs;
    };
    // "auto" gives 0, the automatic setting, while "Auto" is a usage error above. With "--jobs 3
    // --jobs=auto", the later value wins.
    for (const JobsCase& c :
         {JobsCase{{"convert", "--jobs", "1", "x"}, 1}, JobsCase{{"convert", "--jobs=16", "x"}, 16},
          JobsCase{{"convert", "x", "--jobs", "auto"}, 0},
          JobsCase{{"convert", "--jobs", "3", "--jobs=auto", "x"}, 0},
          JobsCase{{"convert", "-jobs", "2", "x"}, 2}}) {
        const ConvertRequest jobs = ParseCommandLine(c.arguments);
        ASSERT_EQ(jobs.action, CommandAction::Convert)
            << qPrintable(c.arguments.join(u' ')) << " -> " << qPrintable(jobs.error);
        EXPECT_EQ(jobs.jobs, c.jobs) << qPrintable(c.arguments.join(u' '));
        EXPECT_EQ(jobs.paths, QStringList({"x"}));
    }
    EXPECT_TRUE(CommandLineHelp().contains(QLatin1String("--jobs N")));
}

TEST(IsCommandLineCallTest, WindowOnlyWithoutArgumentsOrWithQtOptions)
{
    // Only a bare start or Qt's own -platform option opens the window. Any other word goes to the
    // command line, even the misspelt "conver", so it can report the usage error.
    const std::vector<std::pair<std::vector<const char*>, bool>> cases{
        {{"quelmora"}, false},
        {{"quelmora", "-platform", "offscreen"}, false},
        {{"quelmora", "convert", "x"}, true},
        {{"quelmora", "conver"}, true},
        {{"quelmora", "--version"}, true},
        {{"quelmora", "-h"}, true},
        {{"quelmora", "--list-presets"}, true},
    };
    for (const auto& [args, expected] : cases) {
        // The function takes char** as main receives them, hence the const_cast.
        std::vector<char*> argv;
        for (const char* a : args)
            argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(IsCommandLineCall(int(argv.size()), argv.data()), expected) << args.back();
    }
}

TEST(FindVideosTest, NamedOrderFoldersSearchedNoDuplicates)
{
    const QString root = TestSupport::NewFolder(QStringLiteral("search"));
    for (const char* name : {"shows/s1/ep10.mkv", "shows/s1/ep2.MP4", "shows/s2/ep1.avi",
                             "shows/notes.txt", "shows/.hidden.webm", "shows/cover.jpg",
                             "shows/noext", "top.mov", "loose.dat"})
        Touch(root + QLatin1Char('/') + QLatin1String(name));
    // An absolute link to a file inside the tree, so the same video is reached by two paths.
    ASSERT_EQ(::symlink(QFile::encodeName(root + "/shows/s2/ep1.avi").constData(),
                        QFile::encodeName(root + "/link.avi").constData()), 0);

    const VideoSearch search = FindVideos({root + "/shows", root + "/top.mov", root + "/loose.dat",
                                           root + "/shows/s1/ep2.MP4", root + "/link.avi",
                                           root + "/missing.mkv", root + "/./top.mov"});
    // Traced: the folder gives ep2.MP4 and ep10.mkv (natural order, any letter case), then
    // s2/ep1.avi. Its .txt, .jpg, extensionless and hidden files drop out. Named files follow,
    // loose.dat included. ep2.MP4 named again, link.avi pointing at ep1.avi, and "/./top.mov" each
    // name a file already found, so each is dropped.
    EXPECT_EQ(search.files, QStringList({root + "/shows/s1/ep2.MP4", root + "/shows/s1/ep10.mkv",
                                         root + "/shows/s2/ep1.avi", root + "/top.mov", root + "/loose.dat"}))
        << "in the order named; named files whatever their type; a file reached again (named, "
           "linked) once; hidden files inside folders skipped";
    EXPECT_EQ(search.missing, QStringList({root + "/missing.mkv"}));
}

// The manual page's claims about names taken and hidden files, against what the program does:
// only an earlier output of the same video is replaced, others get "(2)"; the hidden file of
// a killed run goes when the next batch starts. And every kind the search takes is listed.
TEST(ManualPageTest, SaysWhatTheProgramDoesWithNamesAndHiddenFiles)
{
    QFile page(TestSupport::FixturePath(QStringLiteral("../../assets/quelmora.1")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << qPrintable(page.fileName());
    // The roff source with its font requests and escapes taken out, as one line of words.
    QString text = QString::fromUtf8(page.readAll());
    // Removes roff font requests at line starts, keeping their words.
    text.remove(QRegularExpression(QStringLiteral("^\\.(BI|BR|B|IR|I)\\s"),
                                   QRegularExpression::MultilineOption));
    // Backslashes and quotes go, so escapes like \- read as plain text. simplified joins wrapped
    // lines so a phrase split across lines still matches.
    text.remove(QStringLiteral("\\")).remove(u'"');
    text = text.simplified();

    for (const char* wrong : {"an existing file of that name is replaced", "at the next start"})
        EXPECT_FALSE(text.contains(QLatin1String(wrong))) << wrong;
    for (const char* claim :
         {"Only an earlier output made from the same video is replaced", "NAME (2).mp4",
          "hidden temporary name", "removed when the next batch starts"})
        EXPECT_TRUE(text.contains(QLatin1String(claim))) << claim << "\n" << qPrintable(text);
    // An extension must stand between a space or comma and a space, comma or ")". So "ts" inside
    // "m2ts" or "mp4" in "NAME (2).mp4" does not count.
    for (const QString& extension : VideoFileExtensions())
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("[ ,]%1[ ,)]").arg(extension))))
            << qPrintable(extension);
}

TEST(ConsoleTextTest, PrintableTextHasNoControlCharacters)
{
    // Each control character becomes one "?": \n, \r, ESC, \t, DEL and the C1 character 0x9B. The
    // "[2J" after ESC stays as text, and "é" is kept.
    EXPECT_EQ(PrintableText(QStringLiteral("a\nb\rc\x1b[2Jd\te\x7f") + QChar(0x9b) + QStringLiteral("é")),
              QStringLiteral("a?b?c?[2Jd?e??é"));
}

TEST(ConsoleTextTest, TimeLeftForAPerson)
{
    // Zero still shows "1 s". Minutes round to the nearest, so 89 gives 1 and 90 gives 2. From
    // 3599 seconds, the rounding reaches 60 minutes and the text switches to hours with two-digit
    // minutes.
    const std::vector<std::pair<qint64, QString>> cases{
        {0, "1 s"}, {1, "1 s"}, {59, "59 s"}, {60, "1 min"}, {89, "1 min"}, {90, "2 min"},
        {3599, "1 h 00 min"}, {3600, "1 h 00 min"}, {3 * 3600 + 5 * 60, "3 h 05 min"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimeLeftText(seconds), text) << seconds;
}

TEST(ConsoleTextTest, ProgressLineFitsTheTerminal)
{
    ProgressLine line;
    line.fileNumber = 2;
    line.fileCount = 5;
    // The name carries an ESC sequence, which must not reach the line.
    line.name = QStringLiteral("a very long file name that goes on and on and on\x1b[31m.mkv");
    line.fileFraction = 0.5;
    line.batchFraction = 0.21;
    // At 185 seconds, 185/60 is about 3.08, shown as "3 min left".
    line.secondsLeft = 185;
    // No width may overflow. From 79 columns up, both percentages and the time left must fit.
    for (int columns : {40, 60, 79, 120, 200}) {
        const QString text = ProgressLineText(line, columns);
        EXPECT_LE(text.size(), columns) << qPrintable(text);
        EXPECT_EQ(PrintableText(text), text) << "no control characters from the name";
        EXPECT_TRUE(text.startsWith(QStringLiteral("[2/5] "))) << qPrintable(text);
        if (columns >= 79) {
            EXPECT_TRUE(text.contains(QStringLiteral(" 50%"))) << qPrintable(text);
            EXPECT_TRUE(text.contains(QStringLiteral(" 21%"))) << qPrintable(text);
            EXPECT_TRUE(text.endsWith(QStringLiteral("3 min left"))) << qPrintable(text);
        }
    }
    // Before the batch's share can be claimed, only the file's own is shown.
    line.batchFractionKnown = false;
    const QString fileOnly = ProgressLineText(line, 120);
    EXPECT_TRUE(fileOnly.contains(QStringLiteral(" 50%"))) << qPrintable(fileOnly);
    EXPECT_FALSE(fileOnly.contains(QStringLiteral("all ["))) << qPrintable(fileOnly);
    // Paused: the time left would stand still, so the line says why instead.
    line.paused = true;
    const QString paused = ProgressLineText(line, 120);
    EXPECT_TRUE(paused.endsWith(QStringLiteral(" | Paused"))) << qPrintable(paused);
    EXPECT_FALSE(paused.contains(QStringLiteral("left"))) << qPrintable(paused);
    // Width times fraction gives the filled cells, so 0.5 of 10 gives 5. Fractions are clamped:
    // 1.7 fills all cells, -1 none.
    EXPECT_EQ(BarText(0.5, 10), QStringLiteral("#####....."));
    EXPECT_EQ(BarText(1.7, 4), QStringLiteral("####"));
    EXPECT_EQ(BarText(-1, 4), QStringLiteral("...."));
}

TEST(OutputFolderTest, MissingFileOrUnwritableFolderIsAProblem)
{
    const QString root = TestSupport::NewFolder(QStringLiteral("outputs"));
    Touch(root + "/file");
    QDir().mkpath(root + "/locked");
    // Owner write permission is removed, so the folder cannot be written by a normal user.
    QFile::setPermissions(root + "/locked", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(OutputFolderProblem(root), QString());
    EXPECT_TRUE(OutputFolderProblem(root + "/nope").contains(QStringLiteral("does not exist")));
    EXPECT_TRUE(OutputFolderProblem(root + "/file").contains(QStringLiteral("is not a folder")));
    if (::geteuid() != 0) {  // root may write anywhere
        EXPECT_TRUE(OutputFolderProblem(root + "/locked").contains(QStringLiteral("not writable")));
    }
    // Only EXPECT checks come before this line, so write permission is given back even when a
    // check fails.
    QFile::setPermissions(root + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
