// The Debian package and the desktop integration files: the .desktop file, the AppStream
// metainfo and the manual page pass their validators; the package built by CPack carries
// the right control fields and files, lintian finds no error in it, and the program unpacked
// from it runs and converts.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "testsupport.h"

namespace {

// Cleans the path so the ".." segments of the fixture path are resolved and the asset paths built
// from it are plain.
QString SourceFolder()
{
    return QDir::cleanPath(TestSupport::FixturePath(QStringLiteral("../..")));
}

// The parent of the build's bin folder; the package test reads CPackConfig.cmake from here and
// runs cpack inside it.
QString BuildFolder()
{
    return QDir::cleanPath(TestSupport::BuildBinFolder() + QStringLiteral("/.."));
}

// Runs `program` to its end; its exit code, and standard output and error together.
int Tool(const QString& program, const QStringList& arguments, QString* output = nullptr,
         const QString& folder = QString(), int timeoutMs = 1200000)
{
    // findExecutable searches PATH for a bare name; for an absolute path, such as the unpacked
    // program, it returns the path when the file is executable.
    const QString path = QStandardPaths::findExecutable(program);
    // A missing tool is a non-fatal failure; returning -1 also makes every check of the exit code
    // against 0 fail, and an ASSERT stops the test.
    if (path.isEmpty()) {
        ADD_FAILURE() << qPrintable(program) << " is missing (./setup.sh installs it)";
        return -1;
    }
    // The default timeout of 1200000 ms is twenty minutes, which leaves room for cpack and
    // lintian; output receives standard output and error together.
    return TestSupport::RunProgram(path, arguments, output, timeoutMs,
                                   TestSupport::HeadlessEnvironment(), folder);
}

TEST(DesktopFilesTest, DesktopEntryMetainfoAndManualPageValidate)
{
    const QString assets = SourceFolder() + QStringLiteral("/assets/");
    QString output;
    // desktop-file-validate exits 0 when there are no errors but may still print hints.
    EXPECT_EQ(Tool(QStringLiteral("desktop-file-validate"),
                   {assets + QStringLiteral("org.example.quelmora.Quelmora.desktop")}, &output), 0)
        << qPrintable(output);
    // Requiring empty output makes even a hint fail the test, which is stricter than the exit code
    // alone.
    EXPECT_TRUE(output.trimmed().isEmpty()) << "no hints either:\n" << qPrintable(output);

    // --no-net keeps the validator from fetching the URLs named in the metainfo, so the check
    // works offline.
    EXPECT_EQ(Tool(QStringLiteral("appstreamcli"),
                   {QStringLiteral("validate"), QStringLiteral("--no-net"),
                    assets + QStringLiteral("org.example.quelmora.Quelmora.metainfo.xml")}, &output), 0)
        << qPrintable(output);

    // groff reports every questionable request with -ww; -z prints nothing else.
    EXPECT_EQ(Tool(QStringLiteral("groff"), {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-z"),
                                              assets + QStringLiteral("quelmora.1")}, &output), 0)
        << qPrintable(output);
    // With -z suppressing the formatted page, any text left in the output is a warning.
    EXPECT_TRUE(output.trimmed().isEmpty()) << qPrintable(output);
}

// A software centre or a menu in German shows the German name and summary: every shipped
// language has them in both files.
TEST(DesktopFilesTest, NameAndSummaryInEveryShippedLanguage)
{
    const QString assets = SourceFolder() + QStringLiteral("/assets/");
    QFile desktop(assets + QStringLiteral("org.example.quelmora.Quelmora.desktop"));
    QFile metainfo(assets + QStringLiteral("org.example.quelmora.Quelmora.metainfo.xml"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly) && metainfo.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    const QString description = QString::fromUtf8(metainfo.readAll());
    for (const QString& language : TestSupport::ShippedLanguages()) {
        for (const QString& key : {QStringLiteral("Name"), QStringLiteral("Comment")}) {
            // For key Name and language de this builds ^Name\[de\]=\S. MultilineOption lets ^
            // match at every line start, and \S demands a non-blank value right after the equals
            // sign.
            const QRegularExpression line(QStringLiteral("^%1\\[%2\\]=\\S").arg(key, language),
                                          QRegularExpression::MultilineOption);
            EXPECT_TRUE(entry.contains(line))
                << qPrintable(key) << "[" << qPrintable(language) << "]";
        }
        for (const QString& element : {QStringLiteral("name"), QStringLiteral("summary")}) {
            // This is a literal match, for example <name xml:lang="de">. Different spacing, single
            // quotes or an extra attribute would not be found.
            const QString tag = QStringLiteral("<%1 xml:lang=\"%2\">").arg(element, language);
            EXPECT_TRUE(description.contains(tag)) << qPrintable(tag);
        }
    }
}

// dpkg-deb -f prints the value of one control field; trimming removes its trailing newline. A
// failed run is recorded, and whatever text was read is still returned.
QString ControlField(const QString& package, const QString& field)
{
    QString value;
    EXPECT_EQ(Tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), package, field}, &value), 0);
    return value.trimmed();
}

TEST(PackageTest, BuildUnpackRunAndConvert)
{
    const QString work = TestSupport::NewFolder(QStringLiteral("package"));
    QString output;
    // The build is complete when the tests run, so CPack only installs and packs.
    ASSERT_EQ(Tool(QStringLiteral("cpack"),
                   {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                    BuildFolder() + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), work},
                   &output, BuildFolder()), 0)
        << qPrintable(output);

    QString architecture;
    // The architecture name comes with a newline, which is trimmed before it goes into the file
    // name.
    ASSERT_EQ(Tool(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}, &architecture), 0);
    // The expected file is name_version_architecture.deb, the name the test requires of cpack's
    // output.
    const QString package = work + QStringLiteral("/quelmora_%1_%2.deb").arg(QStringLiteral(QUELMORA_TEST_VERSION),
                                                                             architecture.trimmed());
    // When the file is missing, the message lists what cpack did write, so a differing name shows
    // up.
    ASSERT_TRUE(QFileInfo(package).isFile()) << qPrintable(QDir(work).entryList().join(u' '));

    EXPECT_EQ(ControlField(package, QStringLiteral("Package")), QStringLiteral("quelmora"));
    EXPECT_EQ(ControlField(package, QStringLiteral("Version")), QStringLiteral(QUELMORA_TEST_VERSION));
    // Entries are split on ", ", so an alternative such as "a | b" stays one entry and matches
    // neither name.
    const QStringList depends = ControlField(package, QStringLiteral("Depends")).split(QStringLiteral(", "));
    const auto dependsOn = [&](const QString& name) {
        return std::any_of(depends.begin(), depends.end(), [&](const QString& d) {
            // A bare name or a name with a version constraint both count: "libc6 (>= 2.34)"
            // matches libc6, while "libc6-dev" does not.
            return d == name || d.startsWith(name + QStringLiteral(" ("));
        });
    };
    for (const char* name :
         {"ffmpeg", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6multimedia6",
          "libqt6dbus6", "libqt6svg6", "libc6", "libstdc++6", "libavformat59"})
        EXPECT_TRUE(dependsOn(QLatin1String(name))) << name << " not in: " << qPrintable(depends.join(u','));

    // Debian's own checks find no error: copyright, changelog, permissions, stripped programs.
    EXPECT_EQ(Tool(QStringLiteral("lintian"),
                   {QStringLiteral("--fail-on"), QStringLiteral("error"), package}, &output),
              0)
        << qPrintable(output);
    // Lines starting with "E: " are lintian's error tags. This check fails on any such tag even
    // when the exit code is 0.
    EXPECT_FALSE(output.contains(
        QRegularExpression(QStringLiteral("^E: "), QRegularExpression::MultilineOption)))
        << qPrintable(output);

    // Unpacked into a root of its own: the program runs from there and finds its encoder.
    const QString root = work + QStringLiteral("/root");
    // dpkg-deb -x only extracts the files under root; nothing is installed and no maintainer
    // script runs.
    ASSERT_EQ(Tool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package, root}, &output), 0)
        << qPrintable(output);
    for (const char* file :
         {"usr/bin/quelmora", "usr/lib/quelmora/quelmora", "usr/lib/quelmora/ffmpeg/ffmpeg",
          "usr/lib/quelmora/quelmora-probe", "usr/lib/quelmora/quelmora-remux",
          "usr/lib/quelmora/sound/music-box-big-daddy.wav",
          "usr/lib/quelmora/translations/quelmora_de.qm",
          "usr/lib/quelmora/translations/quelmora_fr.qm",
          "usr/lib/quelmora/translations/quelmora_es.qm",
          "usr/share/applications/org.example.quelmora.Quelmora.desktop",
          "usr/share/icons/hicolor/scalable/apps/quelmora.svg",
          "usr/share/metainfo/org.example.quelmora.Quelmora.metainfo.xml",
          "usr/share/man/man1/quelmora.1.gz", "usr/share/doc/quelmora/copyright",
          "usr/share/doc/quelmora/changelog.gz"})
        EXPECT_TRUE(QFileInfo::exists(root + QLatin1Char('/') + QLatin1String(file))) << file;
    // symLinkTarget gives the absolute target, so a relative link into usr/lib/quelmora compares
    // equal too.
    EXPECT_EQ(QFileInfo(root + QStringLiteral("/usr/bin/quelmora")).symLinkTarget(),
              root + QStringLiteral("/usr/lib/quelmora/quelmora"));

    // The program is started through the usr/bin link, as a user would start it.
    const QString program = root + QStringLiteral("/usr/bin/quelmora");
    ASSERT_EQ(Tool(program, {QStringLiteral("--version")}, &output), 0) << qPrintable(output);
    // The whole output is compared, trailing newline included, so extra lines or stray messages
    // fail.
    EXPECT_EQ(output, QStringLiteral("quelmora " QUELMORA_TEST_VERSION "\n"));

    const QString clip = work + QStringLiteral("/clip.mkv");
    TestSupport::MakeClip(clip);
    const QString out = TestSupport::NewFolder(QStringLiteral("package-out"));
    EXPECT_EQ(Tool(program, {QStringLiteral("convert"), QStringLiteral("--preset"), QStringLiteral("3"),
                             QStringLiteral("--output"), out, clip}, &output), 0)
        << qPrintable(output);
    // The test expects the result named Converted-clip.mp4 in the output folder. More than 5000
    // bytes means encoded content, not just an empty container.
    EXPECT_GT(QFileInfo(out + QStringLiteral("/Converted-clip.mp4")).size(), 5000) << qPrintable(output);
}

} // namespace
