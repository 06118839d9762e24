// The whole batch at a glance, on the real main window (offscreen): files and folders dropped
// on the window, the batch's progress in the bar's text, the title and the task-bar icon, the
// machine kept awake, the notification at the end, and the countdown before the power-off.
// The desktop services talk to a private session bus started by the test; logind and the
// power-off are replaced.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusUnixFileDescriptor>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include "../shell/desktopbustesting.h"
#include "mainwindow.h"
#include "appidentity.h"
#include "batch.h"
#include "fileops.h"
#include "filesizetext.h"
#include "paths.h"
#include "shutdown.h"
#include "sleepinhibitor.h"
#include "sound.h"
#include "poweroffcountdown.h"
#include "settingsdialog.h"
#include "uitesthelpers.h"

// Receives the launcher entry's Update signals on a connection of the test's own.
class LauncherListener : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> updates;
public slots:
    void onUpdate(const QString& uri, const QVariantMap& properties)
    {
        if (uri == QStringLiteral("application://") + DesktopAppId + QStringLiteral(".desktop"))
            updates.append(properties);
    }
};

namespace {

using BusTest::DesktopOnPrivateBus;
using BusTest::WaitFor;

const QString IdleTitle = QStringLiteral("Quelmora v1.0");

QString makeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(QByteArray(1500, 'x'));
    return path;
}

// Drags `urls` over `target` and drops them there, as a file manager does, offering
// `actions` (Shift held: the file manager proposes a move). Returns whether the window took
// the drag (a drag it refuses never gets to drop); `performed` gets what the window told the
// file manager it did.
bool dragAndDrop(QWidget* target, const QList<QUrl>& urls, Qt::DropActions actions = Qt::CopyAction,
                 Qt::DropAction* performed = nullptr)
{
    QMimeData data;
    data.setUrls(urls);
    const Qt::KeyboardModifiers keys = actions & Qt::MoveAction ? Qt::ShiftModifier : Qt::NoModifier;
    QDragEnterEvent enter(QPoint(10, 10), actions, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(QPoint(12, 12), actions, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(12, 12), actions, &data, Qt::LeftButton, keys);
    QCoreApplication::sendEvent(target, &drop);
    if (performed)
        *performed = drop.dropAction();
    return drop.isAccepted();
}

QList<QUrl> urlsOf(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

using BusTest::FakeLogind;

class WholeBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorders = UiTest::FreshProgramState();
        folder = TestSupport::NewFolder(QStringLiteral("videos"));
        settings = std::make_unique<SettingsDialog>();
        // One file at a time: the tests below follow the rows one after another.
        settings->ComboAtOnce->setCurrentIndex(1);
        form = std::make_unique<MainWindow>();
        form->setSettingsDialog(settings.get());
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        settings.reset();
        SetPowerOffCountdownSeconds(60);
        UiTest::RestoreProgramState();
    }

    QString file(const QString& name) { return makeFile(folder + QLatin1Char('/') + name); }

    std::shared_ptr<UiTest::Recorders> recorders;
    QString folder;
    std::unique_ptr<SettingsDialog> settings;
    std::unique_ptr<MainWindow> form;
};

TEST_F(WholeBatchTest, DroppedFilesAndFoldersAreAddedAsAddAddsThem)
{
    const QString listed = file(QStringLiteral("listed.avi"));
    form->addFiles({listed});
    const QString clip10 = file(QStringLiteral("clip10.mp4"));
    const QString clip2 = file(QStringLiteral("clip2.mov"));
    const QString text = file(QStringLiteral("notes.txt"));
    const QString season = folder + QStringLiteral("/Season 1");
    const QString e1 = makeFile(season + QStringLiteral("/ep1.mkv"));
    const QString e12 = makeFile(season + QStringLiteral("/ep12.MKV"));
    const QString extra = makeFile(season + QStringLiteral("/extras/deep/making of.webm"));
    makeFile(season + QStringLiteral("/cover.jpg"));

    // Dropped on the job list: the folder through all its levels, the files in natural order,
    // the other file and the listed one (in another letter case) left out.
    ASSERT_TRUE(dragAndDrop(form->Lv->viewport(),
                            urlsOf({season, clip10, text, folder + QStringLiteral("/LISTED.AVI"), clip2})));
    EXPECT_EQ(UiTest::Captions(*form), (QStringList{listed, clip2, clip10, e1, e12, extra}));
    for (int row = 0; row < form->rowCount(); ++row) {
        const QTreeWidgetItem* item = form->Lv->topLevelItem(row);
        EXPECT_EQ(item->text(1), FormatFileSize(1500)) << row;
        EXPECT_EQ(item->text(2), RowStatus::Ready) << row;
        EXPECT_EQ(form->rowImageIndex(row), row);  // an icon of its own, as Add gives
        EXPECT_FALSE(item->icon(0).isNull()) << row;
    }

    // The same folder dropped again, now anywhere on the window, adds nothing.
    const int icons = int(form->ImageList1.size());
    dragAndDrop(form.get(), urlsOf({season}));
    dragAndDrop(form->btnSettings, urlsOf({season}));  // a real drag would reach the window
    EXPECT_EQ(form->rowCount(), 6);
    EXPECT_EQ(form->ImageList1.size(), icons);

    // A new file dropped on the window itself.
    const QString late = file(QStringLiteral("late.3gp"));
    EXPECT_TRUE(dragAndDrop(form.get(), urlsOf({late})));
    EXPECT_EQ(form->rowCaption(6), late);

    // A drop never tells the file manager it moved the files, which could make it delete
    // them: a proposed move is taken as a copy, and a drag offering only a move is refused.
    const QString moved = file(QStringLiteral("moved.mkv"));
    Qt::DropAction performed = Qt::IgnoreAction;
    EXPECT_FALSE(dragAndDrop(form->Lv->viewport(), urlsOf({moved}), Qt::MoveAction));
    EXPECT_EQ(form->rowCount(), 7);
    EXPECT_TRUE(dragAndDrop(form->Lv->viewport(), urlsOf({moved}), Qt::CopyAction | Qt::MoveAction, &performed));
    EXPECT_EQ(performed, Qt::CopyAction);
    EXPECT_EQ(form->rowCaption(7), moved);
    EXPECT_TRUE(QFileInfo::exists(moved));
}

// Names that are not UTF-8 (a Latin-1 archive), dropped directly or found in a folder, are
// said in one warning with their bytes escaped; the other videos are added.
TEST_F(WholeBatchTest, DroppedNamesThatAreNotUtf8AreSaid)
{
    const QString good = file(QStringLiteral("good.avi"));
    const QByteArray latin1 = QFile::encodeName(folder) + "/caf\xe9.avi";
    ::close(::open(latin1.constData(), O_WRONLY | O_CREAT, 0600));
    QUrl direct(QStringLiteral("file://"));
    direct.setPath(QString::fromLatin1(latin1.toPercentEncoding("/")), QUrl::TolerantMode);
    auto box = UiTest::AnswerNextMessageBox();
    ASSERT_TRUE(dragAndDrop(form->Lv->viewport(), urlsOf({folder}) << direct));
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    EXPECT_EQ(box->text.count(folder + QStringLiteral("/caf\\xE9.avi")), 2)
        << box->text.toStdString();
    EXPECT_EQ(UiTest::Captions(*form), QStringList{good});
    ::unlink(latin1.constData());
}

// A camera's card dropped whole: its clips are found under their upper-case names; a folder
// of photos adds nothing and says what it held.
TEST_F(WholeBatchTest, ADroppedCameraCardIsAddedAndAFolderOfPhotosSaysWhatItHeld)
{
    const QString card = TestSupport::NewFolder(QStringLiteral("card"));
    const QString first = makeFile(card + QStringLiteral("/PRIVATE/AVCHD/BDMV/STREAM/00001.MTS"));
    const QString second = makeFile(card + QStringLiteral("/PRIVATE/AVCHD/BDMV/STREAM/00002.M2TS"));
    makeFile(card + QStringLiteral("/PRIVATE/AVCHD/BDMV/index.bdmv"));
    const QString phone = makeFile(card + QStringLiteral("/DCIM/100APPLE/IMG_0001.M4V"));
    ASSERT_TRUE(dragAndDrop(form->Lv->viewport(), urlsOf({card})));
    EXPECT_EQ(UiTest::Captions(*form), (QStringList{phone, first, second}));

    const QString photos = TestSupport::NewFolder(QStringLiteral("photos"));
    makeFile(photos + QStringLiteral("/IMG_0002.JPG"));
    makeFile(photos + QStringLiteral("/IMG_0003.HEIC"));
    auto box = UiTest::AnswerNextMessageBox();
    ASSERT_TRUE(dragAndDrop(form->Lv->viewport(), urlsOf({photos})));
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    EXPECT_TRUE(box->text.startsWith(
        QStringLiteral("No video files were found: 2 other files were passed over (.")))
        << qPrintable(box->text);
    EXPECT_TRUE(box->text.contains(QStringLiteral(".jpg"))
                && box->text.contains(QStringLiteral(".heic")))
        << qPrintable(box->text);
    EXPECT_EQ(form->rowCount(), 3);
}

TEST_F(WholeBatchTest, DropsThatHoldNoLocalVideoChangeNothing)
{
    form->addFiles({file(QStringLiteral("a.mp4"))});
    form->Lv->topLevelItem(0)->setSelected(true);
    const QString empty = TestSupport::NewFolder(QStringLiteral("empty"));
    file(QStringLiteral("song.mp3"));

    struct Case {
        const char* what;
        QList<QUrl> urls;
        bool taken;  // whether the drag is accepted at all
        bool said;   // whether the window says what it passed over
    };
    const Case cases[] = {
        {"an address that is not local",
         {QUrl(QStringLiteral("https://example.org/clip.mp4"))},
         false,
         false},
        {"no addresses at all", {}, false, false},
        {"an empty folder", urlsOf({empty}), true, false},
        {"another kind of file", urlsOf({folder + QStringLiteral("/song.mp3")}), true, true},
        {"a file that is gone", urlsOf({folder + QStringLiteral("/gone.mp4")}), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = UiTest::AnswerNextMessageBox(c.said ? 20000 : 300);
        EXPECT_EQ(dragAndDrop(form->Lv->viewport(), c.urls), c.taken);
        if (!c.said)
            TestSupport::WaitUntil([] { return false; }, 350);
        EXPECT_EQ(box->seen, c.said);
        if (c.said) {
            EXPECT_TRUE(box->text.contains(QStringLiteral("1 other file was passed over (.mp3)")))
                << qPrintable(box->text);
        }
        EXPECT_EQ(form->rowCount(), 1);
        EXPECT_EQ(form->ImageList1.size(), 1);
        EXPECT_TRUE(form->Lv->topLevelItem(0)->isSelected());
    }
}

TEST_F(WholeBatchTest, ProgressTextTellsFilePercentageAndTimeLeft)
{
    struct Case {
        int fileNumber, fileCount;
        std::optional<double> fraction;
        std::optional<qint64> secondsLeft;
        const char* expected;
    };
    const Case cases[] = {
        {1, 40, 0, std::nullopt, "File 1 of 40 \u00b7 0 %"},
        {3, 40, 0.4299, std::nullopt, "File 3 of 40 \u00b7 42 %"},
        {3, 40, 0.42, 45, "File 3 of 40 \u00b7 42 % \u00b7 45 s left"},
        {3, 40, 0.42, 0, "File 3 of 40 \u00b7 42 % \u00b7 0 s left"},
        {3, 40, 0.42, 89, "File 3 of 40 \u00b7 42 % \u00b7 1 min left"},
        {3, 40, 0.42, 300, "File 3 of 40 \u00b7 42 % \u00b7 5 min left"},
        {3, 40, 0.1, 4800, "File 3 of 40 \u00b7 10 % \u00b7 1 h 20 min left"},
        {40, 40, 0.999, 1, "File 40 of 40 \u00b7 99 % \u00b7 1 s left"},
        {40, 40, 1.0, 0, "File 40 of 40 \u00b7 100 % \u00b7 0 s left"},
        // No share known (no length at all, or files still to be looked at): none claimed.
        {1, 3, std::nullopt, std::nullopt, "File 1 of 3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::batchProgressText(c.fileNumber, c.fileCount, c.fraction, c.secondsLeft),
                  QString::fromUtf8(c.expected));
}

TEST_F(WholeBatchTest, BatchShowsInBarTitleAndIconAndEndsWithANotification)
{
    DesktopOnPrivateBus desktop;
    ASSERT_TRUE(desktop.ready());
    FakeLogind logind;
    QDBusConnection listening = desktop.bus.connect(QStringLiteral("test-launcher-listener"));
    LauncherListener launcher;
    ASSERT_TRUE(listening.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                  QStringLiteral("Update"), &launcher, SLOT(onUpdate(QString, QVariantMap))));
    const QRect barGeometry = form->ProgressBar1->geometry();

    form->batchStarted(40);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("0 % \u00b7 ") + IdleTitle);
    EXPECT_TRUE(form->ProgressBar1->isTextVisible());
    EXPECT_EQ(form->ProgressBar1->text(), QStringLiteral("File 1 of 40 \u00b7 0 %"));
    EXPECT_EQ(logind.asked(), 1);
    EXPECT_TRUE(logind.held());

    form->rowStarted(2, 3, 40);
    form->setProgressMaximum(120);
    form->setProgressPosition(30);  // the current file's seconds go to its row, not to the bar
    form->batchProgressChanged({2, 3, 40, 0.425, 300});
    EXPECT_EQ(form->ProgressBar1->text(), QStringLiteral("File 3 of 40 \u00b7 42 % \u00b7 5 min left"));
    // The bar's fill shows the whole batch, as its text does.
    EXPECT_NEAR(double(form->ProgressBar1->value()) / form->ProgressBar1->maximum(), 0.425, 0.001);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("42 % \u00b7 ") + IdleTitle);

    form->batchProgressChanged({3, 4, 40, 0.5, 240});
    form->batchEnded({3, 1, 36, folder});
    EXPECT_EQ(form->windowTitle(), IdleTitle);
    // The bar keeps the summary until the list changes, with or without a notification.
    EXPECT_TRUE(form->ProgressBar1->isTextVisible());
    EXPECT_TRUE(form->ProgressBar1->text().contains(QStringLiteral("3 converted")))
        << qPrintable(form->ProgressBar1->text());
    EXPECT_FALSE(logind.held()) << "the machine may sleep again";
    EXPECT_EQ(form->ProgressBar1->geometry(), barGeometry);

    // The icon: the progress as it grew, then hidden.
    ASSERT_TRUE(WaitFor([&] {
        return !launcher.updates.isEmpty()
               && !launcher.updates.last().value(QStringLiteral("progress-visible")).toBool();
    }));
    QList<double> shown;
    for (const QVariantMap& update : launcher.updates) {
        if (update.value(QStringLiteral("progress-visible")).toBool())
            shown << update.value(QStringLiteral("progress")).toDouble();
    }
    EXPECT_EQ(shown.first(), 0.0);
    EXPECT_TRUE(shown.contains(0.425));
    EXPECT_EQ(shown.last(), 0.5);

    // A Convert pressed while the batch stopped runs the next batch once this one has ended:
    // the display and the machine's wakefulness come back for it.
    form->batchStarted(2);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("0 % \u00b7 ") + IdleTitle);
    EXPECT_TRUE(logind.held());
    EXPECT_EQ(logind.asked(), 2);
    form->batchEnded({2, 0, 0, folder});
    EXPECT_EQ(form->windowTitle(), IdleTitle);
    EXPECT_FALSE(logind.held());

    // One notification per batch that ended.
    ASSERT_TRUE(WaitFor([&] { return desktop.service->callsOf(QStringLiteral("Notify")).size() == 2; }));
    const auto notify = desktop.service->callsOf(QStringLiteral("Notify"));
    EXPECT_EQ(notify[0].arguments.value(3).toString(), QStringLiteral("Conversion stopped"));
    EXPECT_EQ(notify[0].arguments.value(4).toString(),
              QStringLiteral("3 converted, 1 failed, 36 stopped"));
    EXPECT_EQ(notify[1].arguments.value(3).toString(), QStringLiteral("Conversion finished"));
    EXPECT_EQ(notify[1].arguments.value(4).toString(), QStringLiteral("2 converted"));
    QDBusConnection::disconnectFromBus(listening.name());
}

// Before the lengths are known (files still to be looked at, or none with a known length),
// neither the bar nor the title claims a share or a time left.
TEST_F(WholeBatchTest, WithoutAShareTheBarAndTheTitleClaimNone)
{
    form->batchStarted(3);
    form->rowStarted(0, 1, 3);
    form->batchProgressChanged({0, 1, 3, 0, std::nullopt, false});
    EXPECT_EQ(form->ProgressBar1->text(), QStringLiteral("File 1 of 3"));
    EXPECT_EQ(form->windowTitle(), IdleTitle);
    form->batchProgressChanged({0, 1, 3, 0.2, 40, true});
    EXPECT_EQ(form->ProgressBar1->text(),
              QStringLiteral("File 1 of 3 \u00b7 20 % \u00b7 40 s left"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("20 % \u00b7 ") + IdleTitle);
    form->batchEnded({0, 0, 3, folder, 2});
}

TEST_F(WholeBatchTest, ClosingTheWindowLetsTheMachineSleepAgain)
{
    FakeLogind logind;
    form->batchStarted(3);
    ASSERT_TRUE(logind.held());
    form->close();
    EXPECT_FALSE(logind.held());
}

TEST_F(WholeBatchTest, WithoutAnyInhibitorOrBusTheBatchDisplayStillWorks)
{
    // FreshProgramState: logind refuses, no session bus.
    form->batchStarted(1);
    form->batchProgressChanged({0, 1, 1, 0.5, std::nullopt});
    EXPECT_EQ(form->windowTitle(), QStringLiteral("50 % \u00b7 ") + IdleTitle);
    form->batchEnded({1, 0, 0, folder});
    EXPECT_EQ(form->windowTitle(), IdleTitle);
}

TEST_F(WholeBatchTest, PowerOffCountdownCanBeCancelledCutShortOrRunOut)
{
    enum class Press { Cancel, PowerOffNow, CloseBox, Nothing };
    struct Case {
        const char* what;
        int seconds;
        Press press;
        bool quitting;  // the main window was closed: the program is on its way out
        bool expected;
    };
    const Case cases[] = {
        {"Cancel keeps the machine on", 60, Press::Cancel, false, false},
        {"Power off now", 60, Press::PowerOffNow, false, true},
        {"the close box is a Cancel", 60, Press::CloseBox, false, false},
        {"the time runs out", 1, Press::Nothing, false, true},
        {"Cancel after the window was closed", 60, Press::Cancel, true, false},
        {"the time runs out after the window was closed", 1, Press::Nothing, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPowerOffCountdownSeconds(c.seconds);
        ApplicationTerminated = c.quitting;
        struct Seen {
            bool shown = false;
            QString title, text, powerOffNow, cancel;
        };
        auto seen = std::make_shared<Seen>();
        UiTest::AnswerNextModal<PowerOffCountdown>([seen, press = c.press](PowerOffCountdown* dialog) {
            seen->shown = true;
            seen->title = dialog->windowTitle();
            seen->text = dialog->Label1->text();
            seen->powerOffNow = dialog->btnPowerOffNow->text();
            seen->cancel = dialog->btnCancel->text();
            switch (press) {
            case Press::Cancel: dialog->btnCancel->click(); break;
            case Press::PowerOffNow: dialog->btnPowerOffNow->click(); break;
            case Press::CloseBox: dialog->close(); break;
            case Press::Nothing: break;
            }
        });
        EXPECT_EQ(form->confirmPowerOff(), c.expected);
        ApplicationTerminated = false;
        ASSERT_TRUE(seen->shown);
        EXPECT_EQ(seen->title, QStringLiteral("Quelmora"));
        EXPECT_EQ(seen->text, c.seconds == 1 ? QStringLiteral("The computer will power off in 1 second")
                                             : QStringLiteral("The computer will power off in 60 seconds"));
        EXPECT_EQ(seen->powerOffNow, QStringLiteral("Power off now"));
        EXPECT_EQ(seen->cancel, QStringLiteral("Cancel"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the dialog is gone";
    }
    // Only the batch powers off; the dialog itself never does.
    EXPECT_TRUE(recorders->powerOffs.isEmpty());
}

// End to end: a real short batch through the Convert button with the real encoder. The title
// carries the percentage while it runs and comes back after; a drop during the batch is
// refused; the machine is kept awake; the countdown lets the user keep the machine on.
// The window's part of this rests on the batch telling its progress through the view hooks.
TEST_F(WholeBatchTest, EndToEndRealBatchShowsItselfAndCleansUp)
{
    struct ObservedForm : MainWindow {
        bool started = false;
        void batchStarted(int fileCount) override
        {
            started = true;
            MainWindow::batchStarted(fileCount);
        }
    };
    form.reset();
    auto observed = std::make_unique<ObservedForm>();
    ObservedForm* window = observed.get();
    form = std::move(observed);
    form->setSettingsDialog(settings.get());
    form->show();

    DesktopOnPrivateBus desktop;
    ASSERT_TRUE(desktop.ready());
    FakeLogind logind;
    SetAppFolder(TestSupport::BuildBinFolder());
    const QString sources = TestSupport::NewFolder(QStringLiteral("sources"));
    const QString output = TestSupport::NewFolder(QStringLiteral("output")) + QLatin1Char('/');
    const QString clip = sources + QStringLiteral("/clip.mp4");
    TestSupport::ClipSpec spec;
    spec.seconds = 3;
    TestSupport::MakeClip(clip, spec);
    const QString extra = makeFile(sources + QStringLiteral("/more/extra.mkv"));
    form->ComboBox1->setCurrentIndex(3);  // the smallest frame: quickest
    form->addFiles({clip});
    form->edOutputDir->setText(output);

    QStringList titles;
    bool dropTaken = false;
    bool heldDuring = false;
    bool dropped = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (form->Lv->topLevelItem(0)->text(2) != RowStatus::Converting)
            return;
        if (!titles.contains(form->windowTitle()))
            titles << form->windowTitle();
        heldDuring = heldDuring || logind.held();
        if (!dropped) {
            dropped = true;
            dropTaken = dragAndDrop(form->Lv->viewport(), urlsOf({sources + QStringLiteral("/more")}));
        }
    });
    watch.start();
    form->btnConvert->click();  // returns when the batch has ended
    watch.stop();
    SetAppFolder(QString());

    EXPECT_EQ(form->Lv->topLevelItem(0)->text(2), RowStatus::Converted);
    ASSERT_TRUE(dropped);
    EXPECT_FALSE(dropTaken) << "Add is disabled during a batch, and so are drops";
    EXPECT_EQ(UiTest::Captions(*form), QStringList{clip});
    EXPECT_FALSE(UiTest::Captions(*form).contains(extra));
    EXPECT_EQ(form->windowTitle(), IdleTitle);

    ASSERT_TRUE(window->started) << "the batch tells the window it starts, through the view's hook";

    const QRegularExpression withPercent(QStringLiteral("^\\d+ % \u00b7 ") + QRegularExpression::escape(IdleTitle) + QLatin1Char('$'));
    ASSERT_FALSE(titles.isEmpty());
    for (const QString& title : titles)
        EXPECT_TRUE(withPercent.match(title).hasMatch()) << qPrintable(title);
    EXPECT_TRUE(heldDuring);
    EXPECT_FALSE(logind.held());
    EXPECT_TRUE(form->ProgressBar1->text().contains(QStringLiteral("1 converted")))
        << qPrintable(form->ProgressBar1->text());
    ASSERT_TRUE(WaitFor([&] { return desktop.service->callsOf(QStringLiteral("Notify")).size() == 1; }));
    EXPECT_EQ(
        desktop.service->callsOf(QStringLiteral("Notify")).first().arguments.value(4).toString(),
        QStringLiteral("1 converted"));
}

// Stop during the first of three files: the rows, the bar's summary and the notification
// count the same rows the same way, and nothing is left in the output folder.
TEST_F(WholeBatchTest, AfterStopTheRowsTheSummaryAndTheNotificationAgree)
{
    DesktopOnPrivateBus desktop;
    ASSERT_TRUE(desktop.ready());
    FakeLogind logind;
    SetAppFolder(TestSupport::BuildBinFolder());
    const QString sources = TestSupport::NewFolder(QStringLiteral("sources"));
    const QString output = TestSupport::NewFolder(QStringLiteral("output"));
    QStringList clips;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) {
        TestSupport::ClipSpec spec;
        spec.seconds = 20;
        clips << sources + QLatin1Char('/') + QLatin1String(name);
        TestSupport::MakeClip(clips.last(), spec);
    }
    form->ComboBox1->setCurrentIndex(3);
    form->addFiles(clips);
    form->edOutputDir->setText(output);
    // Settings: the copy option off, so the first file takes long enough to be stopped.
    settings->CheckBox3->setChecked(false);

    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QTreeWidgetItem* first = form->Lv->topLevelItem(0);
        if (first->text(2) == RowStatus::Converting && TestSupport::EncoderAtWork()) {
            watch.stop();
            form->btnStop->click();
        }
    });
    watch.start();
    form->btnConvert->click();  // returns when the batch has ended
    watch.stop();
    SetAppFolder(QString());

    QStringList statuses;
    for (int row = 0; row < form->rowCount(); ++row)
        statuses << form->Lv->topLevelItem(row)->text(2);
    EXPECT_EQ(statuses, (QStringList{RowStatus::Stopped, RowStatus::Ready, RowStatus::Ready}));
    const QString summary = QStringLiteral("1 stopped, 2 not started");
    EXPECT_EQ(form->ProgressBar1->text(), summary);
    ASSERT_TRUE(
        WaitFor([&] { return desktop.service->callsOf(QStringLiteral("Notify")).size() == 1; }));
    const auto notify = desktop.service->callsOf(QStringLiteral("Notify")).first();
    EXPECT_EQ(notify.arguments.value(3).toString(), QStringLiteral("Conversion stopped"));
    EXPECT_EQ(notify.arguments.value(4).toString(), summary);
    EXPECT_TRUE(QDir(output).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        << qPrintable(QDir(output).entryList(QDir::Files | QDir::Hidden | QDir::System).join(u' '));
}

// The sound asked for and no sound device to play it on: the window says so.
TEST_F(WholeBatchTest, ASoundThatCannotBePlayedIsSaid)
{
    SetSoundPlayer([this](const QString& path) { recorders->soundsPlayed << path; }, false);
    SetAppFolder(TestSupport::BuildBinFolder());
    const QString output = TestSupport::NewFolder(QStringLiteral("output"));
    const QString clip =
        TestSupport::NewFolder(QStringLiteral("sources")) + QStringLiteral("/clip.mp4");
    TestSupport::ClipSpec spec;
    spec.seconds = 1;
    TestSupport::MakeClip(clip, spec);
    form->ComboBox1->setCurrentIndex(3);
    form->addFiles({clip});
    form->edOutputDir->setText(output);
    settings->CheckBox1->setChecked(true);

    auto box = UiTest::AnswerNextMessageBox(300000);
    form->btnConvert->click();
    SetAppFolder(QString());
    EXPECT_EQ(form->Lv->topLevelItem(0)->text(2), RowStatus::Converted);
    EXPECT_EQ(recorders->soundsPlayed.size(), 1);
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->text, SoundFailedText());
    EXPECT_TRUE(box->text.contains(QStringLiteral("PipeWire or PulseAudio")));
}

// The power-off chosen, the batch ends and the countdown is cancelled: the machine stays on.
TEST_F(WholeBatchTest, EndToEndCancelledCountdownKeepsTheMachineOn)
{
    struct ObservedForm : MainWindow {
        bool asked = false;
        bool confirmPowerOff() override
        {
            asked = true;
            return MainWindow::confirmPowerOff();
        }
    };
    form.reset();
    auto observed = std::make_unique<ObservedForm>();
    ObservedForm* window = observed.get();
    form = std::move(observed);
    form->setSettingsDialog(settings.get());
    settings->CheckBox2->setChecked(true);
    SetPowerOffCountdownSeconds(60);

    // A batch on a missing file ends at once; the end actions run all the same.
    form->addFiles({folder + QStringLiteral("/gone.mp4")});
    form->edOutputDir->setText(folder);
    SetAppFolder(TestSupport::BuildBinFolder());
    auto answered = UiTest::AnswerNextModal<PowerOffCountdown>([](PowerOffCountdown* dialog) { dialog->btnCancel->click(); },
                                                          60000);
    form->btnConvert->click();
    SetAppFolder(QString());
    EXPECT_TRUE(window->asked) << "the batch asks the window before it powers off";
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(recorders->powerOffs.isEmpty());
}

// Stop and the main window's close box stay usable during the countdown and cancel it: the
// machine stays on and the sound does not play, since the batch counts as stopped. Stop is
// enabled exactly while it has something to cancel.
TEST_F(WholeBatchTest, StopOrCloseDuringTheCountdownKeepsTheMachineOnAndSilent)
{
    enum class Press { Stop, CloseBox };
    for (const Press press : {Press::Stop, Press::CloseBox}) {
        SCOPED_TRACE(press == Press::Stop ? "Stop" : "the main window's close box");
        form.reset();
        UiTest::RestoreProgramState();
        recorders = UiTest::FreshProgramState();
        form = std::make_unique<MainWindow>();
        form->setSettingsDialog(settings.get());
        form->show();
        settings->CheckBox1->setChecked(true);
        settings->CheckBox2->setChecked(true);
        SetPowerOffCountdownSeconds(60);
        // A batch on a missing file ends at once; the end actions run all the same.
        form->addFiles({folder + QStringLiteral("/gone.mp4")});
        form->edOutputDir->setText(folder);

        struct Seen {
            bool stopEnabled = false;
            bool blocksOthers = true;
        };
        auto seen = std::make_shared<Seen>();
        MainWindow* window = form.get();
        auto answered = UiTest::AnswerNextModal<PowerOffCountdown>(
            [seen, window, press](PowerOffCountdown*) {
                seen->stopEnabled = window->btnStop->isEnabled();
                seen->blocksOthers = QApplication::activeModalWidget() != nullptr;
                // Pressed as the user does: through the main window, not the dialog.
                if (press == Press::Stop)
                    window->btnStop->click();
                else
                    window->close();
            },
            60000);
        QElapsedTimer clock;
        clock.start();
        SetAppFolder(TestSupport::BuildBinFolder());
        form->btnConvert->click();
        SetAppFolder(QString());
        ASSERT_TRUE(*answered);
        EXPECT_LT(clock.elapsed(), 50000) << "the countdown did not run out";
        EXPECT_TRUE(seen->stopEnabled) << "Stop is enabled while it can cancel the countdown";
        EXPECT_FALSE(seen->blocksOthers)
            << "the countdown keeps Stop and the close box from the user";
        EXPECT_TRUE(recorders->powerOffs.isEmpty()) << "the machine was powered off";
        EXPECT_TRUE(recorders->soundsPlayed.isEmpty()) << "a stopped batch played the sound";
        EXPECT_FALSE(form->btnStop->isEnabled()) << "nothing is left to stop";
        EXPECT_EQ(UiTest::Statuses(*form).value(0).left(7), QStringLiteral("Error: "));
    }
}

// A power-off that logind refuses is said in a sentence that names the reason; the batch ran
// to its end, so the sound plays, and the buttons are back while the warning shows.
TEST_F(WholeBatchTest, RefusedPowerOffIsSaidWithItsReason)
{
    SetShutdownHandler([this](unsigned flags) {
        recorders->powerOffs.append(flags);
        return PowerOffResult::refused(PowerOffRefusalReason(
            QStringLiteral("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"),
            QStringLiteral("Interactive authentication required.")));
    });
    settings->CheckBox1->setChecked(true);
    settings->CheckBox2->setChecked(true);
    form->addFiles({folder + QStringLiteral("/gone.mp4")});
    form->edOutputDir->setText(folder);
    bool stopEnabledAtBox = true;
    bool convertEnabledAtBox = false;
    auto box = UiTest::AnswerNextMessageBox(60000);
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            stopEnabledAtBox = form->btnStop->isEnabled();
            convertEnabledAtBox = form->btnConvert->isEnabled();
            watch.stop();
        }
    });
    watch.start();
    SetAppFolder(TestSupport::BuildBinFolder());
    form->btnConvert->click();
    SetAppFolder(QString());

    EXPECT_EQ(recorders->powerOffs.size(), 1);
    ASSERT_TRUE(box->seen) << "the failed power-off was not said";
    EXPECT_EQ(box->text, QStringLiteral("The computer was not powered off: the login manager "
                                        "refused (Interactive authentication required)."));
    EXPECT_EQ(box->icon, QMessageBox::Warning);
    EXPECT_EQ(recorders->soundsPlayed.size(), 1);
    EXPECT_FALSE(stopEnabledAtBox);
    EXPECT_TRUE(convertEnabledAtBox);
}

} // namespace

namespace {

// What the output folder holds in bytes, hidden temporary files included.
qint64 bytesIn(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& info :
         QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        total += info.size();
    return total;
}

}  // namespace

// Pause in the middle of the first file: the bar, the title and the button say so, the
// machine may sleep, nothing moves on disk or on the bar; the resume (Ctrl+P) takes the
// inhibitor again and the batch converts both files.
TEST_F(WholeBatchTest, PauseHoldsTheBatchStillAndResumeConvertsIt)
{
    FakeLogind logind;
    SetAppFolder(TestSupport::BuildBinFolder());
    const QString sources = TestSupport::NewFolder(QStringLiteral("sources"));
    const QString output = TestSupport::NewFolder(QStringLiteral("output"));
    QStringList clips;
    for (const char* name : {"a.mp4", "b.mp4"}) {
        TestSupport::ClipSpec spec;
        spec.seconds = 12;
        clips << sources + QLatin1Char('/') + QLatin1String(name);
        TestSupport::MakeClip(clips.last(), spec);
    }
    form->ComboBox1->setCurrentIndex(3);
    form->addFiles(clips);
    form->edOutputDir->setText(output);
    settings->CheckBox3->setChecked(false);
    EXPECT_FALSE(form->btnPause->isEnabled()) << "nothing to pause before a batch";
    EXPECT_EQ(form->actPause->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    bool paused = false;
    bool resumed = false;
    QString barPaused, titlePaused, buttonPaused;
    bool releasedWhilePaused = false;
    int askedBeforeResume = 0;
    int barAtPause = -1;
    bool barMoved = false;
    bool diskMoved = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (paused)
            return;
        QTreeWidgetItem* first = form->Lv->topLevelItem(0);
        if (first->text(2) != RowStatus::Converting || !TestSupport::EncoderAtWork())
            return;
        paused = true;
        watch.stop();
        form->btnPause->click();
        ASSERT_TRUE(BatchIsPaused());
        // Let the stopped encoder's last words reach the log and the window first.
        WaitFor([] { return false; }, 500);
        barPaused = form->ProgressBar1->text();
        titlePaused = form->windowTitle();
        buttonPaused = form->btnPause->text();
        releasedWhilePaused = logind.descriptorClosed();
        askedBeforeResume = logind.asked();
        barAtPause = form->ProgressBar1->value();
        const qint64 bytes = bytesIn(output);
        WaitFor([] { return false; }, 1500);
        barMoved = form->ProgressBar1->value() != barAtPause;
        diskMoved = bytesIn(output) != bytes;
        resumed = true;
        form->actPause->trigger();  // Ctrl+P
    });
    watch.start();
    form->btnConvert->click();  // returns when the batch has ended
    watch.stop();
    SetAppFolder(QString());

    ASSERT_TRUE(paused);
    ASSERT_TRUE(resumed);
    EXPECT_TRUE(barPaused.startsWith(QStringLiteral("Paused"))) << qPrintable(barPaused);
    EXPECT_TRUE(titlePaused.startsWith(QStringLiteral("Paused"))) << qPrintable(titlePaused);
    EXPECT_EQ(buttonPaused, QStringLiteral("R&esume"));
    EXPECT_TRUE(releasedWhilePaused) << "a paused batch lets the machine sleep";
    EXPECT_EQ(askedBeforeResume, 1);
    EXPECT_EQ(logind.asked(), 2) << "the resume takes the inhibitor again";
    EXPECT_FALSE(barMoved);
    EXPECT_FALSE(diskMoved) << "the stopped encoder writes nothing";

    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(form->Lv->topLevelItem(row)->text(2), RowStatus::Converted);
    for (const QString& clip : clips)
        EXPECT_TRUE(QFileInfo::exists(TestSupport::OutputOf(output, clip)));
    EXPECT_EQ(form->windowTitle(), IdleTitle);
    EXPECT_EQ(form->btnPause->text(), QStringLiteral("&Pause"));
    EXPECT_FALSE(form->btnPause->isEnabled());
    EXPECT_FALSE(logind.held());
}

// Stop's "Stop after this file": the file being converted is published, the next is not
// started, and the batch counts as stopped: no power-off, no sound.
TEST_F(WholeBatchTest, StopAfterThisFilePublishesItAndEndsAsStopped)
{
    SetAppFolder(TestSupport::BuildBinFolder());
    const QString sources = TestSupport::NewFolder(QStringLiteral("sources"));
    const QString output = TestSupport::NewFolder(QStringLiteral("output"));
    QStringList clips;
    for (const char* name : {"a.mp4", "b.mp4"}) {
        TestSupport::ClipSpec spec;
        spec.seconds = 6;
        clips << sources + QLatin1Char('/') + QLatin1String(name);
        TestSupport::MakeClip(clips.last(), spec);
    }
    form->ComboBox1->setCurrentIndex(3);
    form->addFiles(clips);
    form->edOutputDir->setText(output);
    settings->CheckBox3->setChecked(false);
    settings->CheckBox1->setChecked(true);
    settings->CheckBox2->setChecked(true);
    ASSERT_TRUE(form->btnStop->actions().contains(form->actStopAfter));
    EXPECT_FALSE(form->actStopAfter->isEnabled());

    bool asked = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (form->Lv->topLevelItem(0)->text(2) == RowStatus::Converting) {
            watch.stop();
            asked = form->actStopAfter->isEnabled();
            form->actStopAfter->trigger();
            asked = asked && !form->actStopAfter->isEnabled();
        }
    });
    watch.start();
    form->btnConvert->click();
    watch.stop();
    SetAppFolder(QString());

    ASSERT_TRUE(asked) << "offered during the batch, once";
    EXPECT_EQ(form->Lv->topLevelItem(0)->text(2), RowStatus::Converted);
    EXPECT_EQ(form->Lv->topLevelItem(1)->text(2), RowStatus::Ready);
    EXPECT_TRUE(QFileInfo::exists(TestSupport::OutputOf(output, clips[0])));
    EXPECT_EQ(QDir(output).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
    EXPECT_TRUE(recorders->powerOffs.isEmpty());
    EXPECT_TRUE(recorders->soundsPlayed.isEmpty());
    EXPECT_EQ(form->ProgressBar1->text(), QStringLiteral("1 converted, 1 not started"));
}

// Rows moved before Convert are converted in the order the list shows.
TEST_F(WholeBatchTest, MovedRowsConvertInTheListsOrder)
{
    struct ObservedForm : MainWindow {
        QStringList started;
        void rowStarted(int row, int fileNumber, int fileCount) override
        {
            started << rowCaption(row);
            MainWindow::rowStarted(row, fileNumber, fileCount);
        }
    };
    form.reset();
    auto observed = std::make_unique<ObservedForm>();
    ObservedForm* window = observed.get();
    form = std::move(observed);
    form->setSettingsDialog(settings.get());
    form->show();

    SetAppFolder(TestSupport::BuildBinFolder());
    const QString sources = TestSupport::NewFolder(QStringLiteral("sources"));
    const QString output = TestSupport::NewFolder(QStringLiteral("output"));
    QStringList clips;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) {
        TestSupport::ClipSpec spec;
        spec.seconds = 1;
        clips << sources + QLatin1Char('/') + QLatin1String(name);
        TestSupport::MakeClip(clips.last(), spec);
    }
    form->ComboBox1->setCurrentIndex(3);
    form->addFiles(clips);
    form->edOutputDir->setText(output);
    form->Lv->topLevelItem(2)->setSelected(true);
    form->actMoveToTop->trigger();  // c a b
    form->Lv->clearSelection();
    form->Lv->topLevelItem(2)->setSelected(true);
    form->actMoveUp->trigger();  // c b a
    const QStringList order{clips[2], clips[1], clips[0]};
    ASSERT_EQ(UiTest::Captions(*form), order);

    bool movableDuring = true;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!BatchRunning())
            return;
        form->Lv->selectAll();
        form->Lv->topLevelItem(0)->setSelected(false);
        movableDuring = movableDuring && form->actMoveToTop->isEnabled();
    });
    watch.start();
    form->btnConvert->click();
    watch.stop();
    SetAppFolder(QString());

    EXPECT_EQ(window->started, order);
    EXPECT_FALSE(movableDuring) << "rows stay put while a batch runs";
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(form->Lv->topLevelItem(row)->text(2), RowStatus::Converted);
    for (const QString& clip : clips)
        EXPECT_TRUE(QFileInfo::exists(TestSupport::OutputOf(output, clip)));
}

#include "test_wholebatch.moc"
