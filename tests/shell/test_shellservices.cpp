// The folder picker, the user's video folder, and opening folders and web addresses, with the
// desktop's handlers replaced so no browser or file manager starts.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include "shellservices.h"
#include "testsupport.h"

namespace {

// Stands in for the desktop: records what would have been opened.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // The opener reports success by returning true. The destructor sets an empty opener again, so
    // one catcher must live for the whole test.
    UrlCatcher()
    {
        SetUrlOpener([this](const QUrl& url) {
            open(url);
            return true;
        });
    }
    ~UrlCatcher() override { SetUrlOpener({}); }
    // URLs are appended in the order the opens happened.
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Answers the folder picker once it shows: `choose` empty cancels it, otherwise picks that
// folder. Records the picker's title.
void answerFolderPicker(const QString& choose, QString* seenTitle)
{
    // BrowseForFolder blocks in the dialog's own event loop, so this timer, started before the
    // call, polls every 20 ms from inside that loop for a visible QFileDialog.
    auto timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, choose, seenTitle] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            // The timer stops before it answers, so a later tick cannot answer a second picker.
            timer->stop();
            timer->deleteLater();
            *seenTitle = dialog->windowTitle();
            if (choose.isEmpty()) {
                dialog->reject();
            } else {
                // The directory shown when the dialog is accepted becomes the picked folder.
                dialog->setDirectory(choose);
                static_cast<QDialog*>(dialog)->accept();  // as the Choose button does
            }
            return;
        }
    });
    timer->start();
}

} // namespace

TEST(BrowseForFolder, ReturnsThePickedFolderOrNothingWhenCancelled)
{
    const QString folder = TestSupport::NewFolder(QStringLiteral(u"Vidéos à convertir"));
    QString title;
    answerFolderPicker(folder, &title);
    const FolderChoice picked = BrowseForFolder(QStringLiteral("Select a folder"), nullptr);
    EXPECT_EQ(title, QStringLiteral("Select a folder"));
    EXPECT_TRUE(picked.chosen);
    // The name contains non-ASCII letters and spaces, and must come back unchanged.
    EXPECT_EQ(picked.path, folder);  // no separator added

    // The same title variable is reused. An empty choice makes the picker be cancelled.
    answerFolderPicker(QString(), &title);
    const FolderChoice cancelled = BrowseForFolder(QStringLiteral("Select a folder"), nullptr);
    EXPECT_FALSE(cancelled.chosen);
    EXPECT_TRUE(cancelled.path.isEmpty());
}

TEST(SpecialFolderPath, TheVideoFolderEndsInASeparator)
{
    // HOME and XDG_CONFIG_HOME point into a fresh folder so the user's real folder list is not
    // read; both are set back at the end.
    const QByteArray savedHome = qgetenv("HOME");
    const QString home = TestSupport::NewFolder(QStringLiteral("home"));
    qputenv("HOME", QFile::encodeName(home));
    QDir().mkpath(home + QStringLiteral("/.config"));
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));

    // Without the desktop's folder list: ~/Videos.
    EXPECT_EQ(SpecialFolderPath(CSIDL_MYVIDEO), home + QStringLiteral("/Videos/"));
    // The desktop's folder list names it, in the user's language.
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // $HOME inside the file means the HOME set above; the quoted bytes are UTF-8 for the accented
    // name.
    dirs.write("XDG_VIDEOS_DIR=\"$HOME/Vid\xc3\xa9os\"\n");
    dirs.close();
    EXPECT_EQ(SpecialFolderPath(CSIDL_MYVIDEO), home + QStringLiteral(u"/Vidéos/"));
    EXPECT_EQ(SpecialFolderPath(5), QString());  // no other folder is known

    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("HOME", savedHome);
}

TEST(OpenWithShell, WebAddressesAndPathsGoToTheDesktop)
{
    UrlCatcher catcher;
    OpenWithShell(QStringLiteral("https://quelmora.example.org/"));
    OpenWithShell(QStringLiteral("http://www.example.com/page?a=1&b=2"));
    // A path with no scheme is sent as a file URL, spaces and all.
    OpenWithShell(QStringLiteral("/home/me/My Videos"));
    ASSERT_EQ(catcher.opened.size(), 3);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("https://quelmora.example.org/")));
    EXPECT_EQ(catcher.opened[1], QUrl(QStringLiteral("http://www.example.com/page?a=1&b=2")));
    EXPECT_EQ(catcher.opened[2], QUrl::fromLocalFile(QStringLiteral("/home/me/My Videos")));
}

TEST(OpenFolder, OpensOnlyAFolderThatExists)
{
    UrlCatcher catcher;
    const QString parent = TestSupport::NewFolder();
    // A folder whose name looks like a web address is still a folder.
    const QString folder = parent + QStringLiteral("/https:");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/example.org")));
    OpenFolder(folder + QStringLiteral("/example.org/"));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_TRUE(catcher.opened[0].isLocalFile());
    EXPECT_EQ(QDir(catcher.opened[0].toLocalFile()), QDir(folder + QStringLiteral("/example.org")));

    catcher.opened.clear();
    const QString gone = TestSupport::NewFolder();
    QDir(gone).removeRecursively();
    QFile plainFile(parent + QStringLiteral("/file.txt"));
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly));
    plainFile.close();
    // A removed folder, with and without a separator, a plain file and an empty path: none of them
    // reaches the opener.
    for (const QString& path : {gone, gone + u'/', plainFile.fileName(), QString()})
        OpenFolder(path);
    EXPECT_TRUE(catcher.opened.isEmpty());
}

// The desktop's own opener (xdg-open) stood in for by a script: what it answers decides what
// the user is told.
class DesktopOpenerTest : public ::testing::Test {
protected:
    // bin goes first in PATH so the fake xdg-open is found before any real one. Sentences for the
    // user are collected instead of shown.
    void SetUp() override
    {
        savedPath = qgetenv("PATH");
        bin = TestSupport::NewFolder(QStringLiteral("bin"));
        qputenv("PATH", QFile::encodeName(bin) + ':' + savedPath);
        SetDesktopFailureHandler([this](const QString& sentence) { said << sentence; });
        folder = TestSupport::NewFolder(QStringLiteral("outputs"));
        video = folder + QStringLiteral("/Converted-clip.mp4");
        QFile file(video);
        // An empty file is enough for the video to exist.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        SetDesktopFailureHandler({});
        // The handler and PATH are reset so later tests use the normal ones.
        qputenv("PATH", savedPath);
    }

    // An xdg-open that records its argument and ends with `status`.
    void fakeOpener(int status)
    {
        QFile script(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Only %1 and %2 are replaced by QString::arg; printf's '%s' stays for the shell. Each
        // call appends the script's first argument as a line of bin/asked.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1/asked'\nexit %2\n")
                         .arg(bin)
                         .arg(status)
                         .toUtf8());
        script.close();
        // Without the owner's execute bit, the shell could not run the script through PATH.
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    QStringList asked() const
    {
        QFile file(bin + QStringLiteral("/asked"));
        // No file means the opener was never run, which gives an empty list.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QByteArray savedPath;
    QString bin;
    QString folder;
    QString video;
    QStringList said;
};

TEST_F(DesktopOpenerTest, WithoutAProgramForTheKindTheUserIsToldWhatToInstall)
{
    fakeOpener(3);  // xdg-open: no method available
    const struct {
        const char* what;
        std::function<void()> action;
        const char* sentence;
    } cases[] = {
        {"play a video", [&] { OpenFiles({video}); }, "No program is set to play MP4 videos."},
        {"open a folder", [&] { OpenFolder(folder); }, "No file manager is set to open folders."},
        {"open the web site",
         [&] { OpenWithShell(QStringLiteral("https://quelmora.example.org/")); },
         "No web browser is set to open web pages."},
    };
    for (const auto& c : cases) {
        said.clear();
        c.action();
        // The sentence comes asynchronously, after the opener has exited, so this polls for up to
        // 10 s.
        ASSERT_TRUE(TestSupport::WaitUntil([&] { return !said.isEmpty(); }, 10000)) << c.what;
        ASSERT_EQ(said.size(), 1) << c.what;
        EXPECT_TRUE(said[0].startsWith(QLatin1String(c.sentence))) << qPrintable(said[0]);
        EXPECT_TRUE(said[0].contains(QLatin1String("Install"))) << qPrintable(said[0]);
    }
    // The opener was asked each time: the failure is its answer, not a guess.
    EXPECT_EQ(asked(),
              (QStringList{video, folder, QStringLiteral("https://quelmora.example.org/")}));
}

TEST_F(DesktopOpenerTest, AnOpenerThatTakesTheFileSaysNothing)
{
    fakeOpener(0);
    OpenFiles({video});
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return asked().size() == 1; }, 10000));
    // A condition that is never met makes this wait the full 300 ms, time enough for a late
    // sentence to arrive.
    TestSupport::WaitUntil([] { return false; }, 300);
    EXPECT_TRUE(said.isEmpty()) << qPrintable(said.join(u'\n'));
}

TEST_F(DesktopOpenerTest, WithoutTheDesktopsOpenerOrTheFileTheSentenceSaysSo)
{
    // PATH now holds only bin, which has no xdg-open, so the sentence must name the package to
    // install.
    qputenv("PATH", QFile::encodeName(bin));  // no xdg-open anywhere
    OpenFiles({video});
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !said.isEmpty(); }, 10000));
    EXPECT_TRUE(said[0].contains(QLatin1String("xdg-utils"))) << qPrintable(said[0]);

    said.clear();
    // With the file or folder missing, the three sentences are counted right after the calls,
    // without waiting, so a missing path is reported before any opener is run.
    QFile::remove(video);
    OpenFiles({video});
    ShowInFileManager({video});
    OpenFolder(folder + QStringLiteral("/gone"));
    ASSERT_EQ(said.size(), 3);
    EXPECT_TRUE(said[0].contains(QLatin1String("is no longer there"))) << qPrintable(said[0]);
    EXPECT_TRUE(said[2].contains(QLatin1String("does not exist"))) << qPrintable(said[2]);
}

#include "test_shellservices.moc"
