// The window program and the signals that end a program (SIGTERM at logout, SIGINT from
// Ctrl-C): each acts as a close of the main window. A converting batch terminates its encoder
// and removes its unfinished file, nothing appears under the final name, and the program ends
// normally.
// The signal quits the application's event loop, so this test has a program of its own.
#include <csignal>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "batch.h"
#include "paths.h"
#include "programwindows.h"
#include "termsignals.h"
#include "poweroffcountdown.h"
#include "uitesthelpers.h"

namespace {

QStringList temporaryFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral(".quelmora-*")}, QDir::Files | QDir::Hidden);
}

TEST(SignalTest, TerminationSignalsEndAConvertingWindowProgramLikeAClose)
{
    SetAppFolder(TestSupport::BuildBinFolder());
    const QString sources = TestSupport::NewFolder(QStringLiteral("sources"));
    TestSupport::ClipSpec spec;
    spec.seconds = 60.0;
    TestSupport::MakeClip(sources + QStringLiteral("/long.mp4"), spec);

    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        auto recorders = UiTest::FreshProgramState();
        const QString output = TestSupport::NewFolder(QStringLiteral("output"));
        ProgramWindows windows = CreateProgramWindows();
        MainWindow& form = *windows.Form1;
        // Power-off and the sound chosen: a signal ends the program, it never starts them.
        windows.FrmSettings->CheckBox1->setChecked(true);
        windows.FrmSettings->CheckBox2->setChecked(true);
        form.ComboBox1->setCurrentIndex(3);
        form.addFiles({sources + QStringLiteral("/long.mp4")});
        form.edOutputDir->setText(output);
        form.show();

        QList<qint64> encoders;
        bool sent = false;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (sent || form.Lv->topLevelItem(0)->text(2) != RowStatus::Converting)
                return;
            if (!TestSupport::EncoderAtWork() || temporaryFiles(output).isEmpty())
                return;
            encoders = TestSupport::SandboxEncoders();
            sent = true;
            ::kill(getpid(), signal);
        });
        QTimer::singleShot(180000, qApp, [] { QCoreApplication::exit(3); });
        QTimer::singleShot(0, &form, [&] { form.btnConvert->click(); });
        watch.start();
        const int result = QCoreApplication::exec();
        watch.stop();

        EXPECT_EQ(result, 0);
        ASSERT_TRUE(sent);
        EXPECT_TRUE(ApplicationTerminated);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.Lv->topLevelItem(0)->text(2), RowStatus::Stopped);
        for (qint64 pid : encoders)
            EXPECT_TRUE(TestSupport::EndsWithin(pid, 2000)) << pid;
        EXPECT_TRUE(TestSupport::SandboxEncoders().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(output + QStringLiteral("/Converted-long.mp4")));
        EXPECT_EQ(temporaryFiles(output), QStringList());
        EXPECT_TRUE(recorders->powerOffs.isEmpty()) << "no countdown, no power-off";
        EXPECT_TRUE(recorders->soundsPlayed.isEmpty());
        UiTest::RestoreProgramState();
    }
    SetAppFolder(QString());
}

// A signal during the power-off countdown ends the program: the machine stays on and the
// sound does not play.
TEST(SignalTest, ASignalDuringThePowerOffCountdownEndsTheProgramWithTheMachineOn)
{
    SetAppFolder(TestSupport::BuildBinFolder());
    auto recorders = UiTest::FreshProgramState();
    SetPowerOffCountdownSeconds(60);
    const QString folder = TestSupport::NewFolder(QStringLiteral("countdown"));
    ProgramWindows windows = CreateProgramWindows();
    MainWindow& form = *windows.Form1;
    windows.FrmSettings->CheckBox1->setChecked(true);
    windows.FrmSettings->CheckBox2->setChecked(true);
    // A batch on a missing file ends at once; the end actions run all the same.
    form.addFiles({folder + QStringLiteral("/gone.mp4")});
    form.edOutputDir->setText(folder);
    form.show();

    bool sent = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (sent)
            return;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<PowerOffCountdown*>(top) && top->isVisible()) {
                sent = true;
                ::kill(getpid(), SIGTERM);
            }
        }
    });
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(180000, qApp, [] { QCoreApplication::exit(3); });
    QTimer::singleShot(0, &form, [&] { form.btnConvert->click(); });
    watch.start();
    const int result = QCoreApplication::exec();
    watch.stop();

    EXPECT_EQ(result, 0);
    ASSERT_TRUE(sent) << "the countdown never showed";
    EXPECT_LT(clock.elapsed(), 50000) << "the countdown ran out";
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(recorders->powerOffs.isEmpty()) << "a signal powered the machine off";
    EXPECT_TRUE(recorders->soundsPlayed.isEmpty());
    SetPowerOffCountdownSeconds(0);
    UiTest::RestoreProgramState();
    SetAppFolder(QString());
}

// The program itself: once it watches the signals, SIGTERM ends it normally (its own clean-up
// runs) instead of killing it.
TEST(SignalTest, TheProgramEndsNormallyOnSigterm)
{
    const QString program = TestSupport::BuildBinFolder() + QStringLiteral("/quelmora");
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << qPrintable(program);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(30000));

    // Wait until the program catches SIGTERM (its signal mask in /proc says so).
    const auto catchesTerm = [&process] {
        QFile status(QStringLiteral("/proc/%1/status").arg(process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("SigCgt:"))
                return ((line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1) != 0;
        }
        return false;
    };
    QElapsedTimer clock;
    clock.start();
    while (!catchesTerm() && process.state() == QProcess::Running && clock.elapsed() < 60000)
        QThread::msleep(20);
    ASSERT_TRUE(catchesTerm()) << process.readAllStandardError().toStdString();

    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

} // namespace
