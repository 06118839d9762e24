// The program as a whole: closing the main window during a batch ends the program and leaves
// no encoder running; an error at start is shown and the program runs on; without a display
// the program says so in one line.
// Closing the window quits the application's event loop, so this test has a program of its own.
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "batch.h"
#include "paths.h"
#include "programwindows.h"
#include "settingsfile.h"
#include "settingstable.h"
#include "settingsdialog.h"
#include "registryvalues.h"
#include "uitesthelpers.h"

namespace {

TEST(ProgramTest, ClosingTheWindowDuringABatchEndsProgramAndEncoder)
{
    auto recorders = UiTest::FreshProgramState();
    SetAppFolder(TestSupport::BuildBinFolder());
    const QString sources = TestSupport::NewFolder(QStringLiteral("sources"));
    const QString output = TestSupport::NewFolder(QStringLiteral("output")) + QLatin1Char('/');
    TestSupport::ClipSpec spec;
    spec.seconds = 6.0;
    TestSupport::MakeClip(sources + QStringLiteral("/long.mp4"), spec);
    TestSupport::MakeClip(sources + QStringLiteral("/next.mp4"));

    ProgramWindows windows = CreateProgramWindows();
    MainWindow& form = *windows.Form1;
    // Power off when done (the recorder stands in): a close ends the batch without the
    // end-of-batch actions.
    windows.FrmSettings->CheckBox2->setChecked(true);
    form.ComboBox1->setCurrentIndex(3);
    // One file at a time: the next row must not have started when the window closes.
    windows.FrmSettings->ComboAtOnce->setCurrentIndex(1);
    form.addFiles({sources + QStringLiteral("/long.mp4"), sources + QStringLiteral("/next.mp4")});
    form.edOutputDir->setText(output);
    form.show();

    QList<qint64> encoders;
    bool closed = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (closed || form.Lv->topLevelItem(0)->text(2) != RowStatus::Converting)
            return;
        if (!TestSupport::EncoderAtWork())
            return;  // close once FFmpeg really runs, not while the front is starting it
        encoders = TestSupport::SandboxEncoders();
        closed = true;
        form.close();  // the window's close box
    });
    // Should the program never end, the test fails instead of hanging.
    QTimer::singleShot(180000, qApp, [] { QCoreApplication::exit(3); });
    QTimer::singleShot(0, &form, [&] { form.btnConvert->click(); });
    watch.start();
    const int result = QCoreApplication::exec();
    watch.stop();

    EXPECT_EQ(result, 0);
    ASSERT_TRUE(closed);
    EXPECT_TRUE(Closing);
    EXPECT_TRUE(ApplicationTerminated);
    EXPECT_FALSE(form.isVisible());
    for (qint64 pid : encoders)
        EXPECT_TRUE(TestSupport::EndsWithin(pid, 2000)) << pid;
    EXPECT_TRUE(TestSupport::SandboxEncoders().isEmpty());
    EXPECT_NE(form.Lv->topLevelItem(0)->text(2), RowStatus::Converted);
    EXPECT_EQ(form.Lv->topLevelItem(1)->text(2), RowStatus::Ready) << "no row starts after the close";
    EXPECT_FALSE(QFileInfo::exists(output + QStringLiteral("Converted-next.mp4")));
    EXPECT_TRUE(recorders->powerOffs.isEmpty());
    EXPECT_TRUE(recorders->soundsPlayed.isEmpty());

    SetAppFolder(QString());
    UiTest::RestoreProgramState();
}

TEST(ProgramTest, StoredFolderOfWrongTypeIsShownAndTheProgramRunsWithAnEmptyFolder)
{
    auto recorders = UiTest::FreshProgramState();
    // A 32-bit integer where the output folder's string belongs: the main window's creation
    // fails half-way.
    RegWriteBool(HKEY_CURRENT_USER, SettingsKeyPath, Settings::OutputFolder, true);
    const QString before = UiTest::ReadText(SettingsFilePath());

    // The error box comes before the event loop runs; closing it must not end the program,
    // although no other window is visible at that moment.
    auto box = UiTest::AnswerNextMessageBox();
    ProgramWindows windows = CreateProgramWindows();
    ASSERT_TRUE(box->seen);
    EXPECT_EQ(box->title, QStringLiteral("Quelmora"));
    EXPECT_EQ(box->icon, QMessageBox::Critical);
    EXPECT_TRUE(box->text.contains(QStringLiteral("output folder"))) << qPrintable(box->text);
    EXPECT_EQ(box->buttonCount, 1);
    EXPECT_TRUE(box->onTop);
    EXPECT_FALSE(box->hasOwner);
    EXPECT_EQ(windows.Form1->edOutputDir->text(), QString());
    EXPECT_EQ(UiTest::ReadText(SettingsFilePath()), before) << "nothing may be stored";

    // The program goes on: the window opens and works until it is closed.
    windows.Form1->show();
    bool stillOpen = false;
    int rows = 0;
    QTimer::singleShot(300, windows.Form1.get(), [&] {
        stillOpen = windows.Form1->isVisible();
        windows.Form1->addFiles({QStringLiteral("/v/a.avi")});
        rows = windows.Form1->rowCount();
        windows.Form1->close();
    });
    QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(3); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(rows, 1);
    UiTest::RestoreProgramState();
}

TEST(ProgramTest, WithoutDisplayTheProgramSaysSoInOneLine)
{
    const QString program = TestSupport::BuildBinFolder() + QStringLiteral("/quelmora");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << qPrintable(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_NE(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardError(),
              QByteArray("Quelmora needs a graphical desktop: no display found (DISPLAY is not set).\n"));
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

} // namespace
