// "Try 20 seconds" through the main window with the real encoder front and FFmpeg: the sample's
// length and frame, the player opened with it, its size in the progress line, nothing in the
// output folder; a source that fails, and a try ended by Stop or a close.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "filesizetext.h"
#include "mainwindow.h"
#include "medialook.h"
#include "outputcheck.h"
#include "paths.h"
#include "settingsdialog.h"
#include "shellservices.h"
#include "uitesthelpers.h"

namespace {

// 1024x768: the smallest frame of the six presets, so the quickest to encode.
constexpr int FastestPreset = 3;

// A size as FormatFileSize writes it, back in bytes (to the text's precision).
double bytesOf(const QString& text)
{
    const QString number = text.section(QLatin1Char(' '), 0, 0);
    const QString unit = text.section(QLatin1Char(' '), 1);
    double scale = 1;
    if (unit == QLatin1String("KB"))
        scale = 1024;
    else if (unit == QLatin1String("MB"))
        scale = 1024.0 * 1024;
    else if (unit == QLatin1String("GB"))
        scale = 1024.0 * 1024 * 1024;
    return QLocale().toDouble(number) * scale;
}

class TryoutTest : public UiTest::ConvertingTest {
protected:
    void SetUp() override
    {
        UiTest::ConvertingTest::SetUp();
        // If the base set-up failed, no windows are built.
        if (HasFatalFailure())
            return;
        // Opened URLs are recorded instead of launched, and the opener reports success.
        SetUrlOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        settings = std::make_unique<SettingsDialog>();
        settings->FormCreate();
        form = std::make_unique<MainWindow>();
        // The dialog's FormCreate runs before the window is handed it.
        form->setSettingsDialog(settings.get());
        form->edOutputDir->setText(output);
        form->ComboBox1->setCurrentIndex(FastestPreset);
        form->show();
    }
    void TearDown() override
    {
        // The window goes before the dialog it was given a pointer to, and the opener is restored
        // before the base tear-down.
        form.reset();
        settings.reset();
        SetUrlOpener({});
        UiTest::ConvertingTest::TearDown();
    }

    QString clip(const QString& name, double seconds,
                 const QString& size = QStringLiteral("160x120"), int rate = 25)
    {
        const QString path = sources + QLatin1Char('/') + name;
        TestSupport::ClipSpec spec;
        spec.seconds = seconds;
        spec.size = size;
        spec.rate = rate;
        TestSupport::MakeClip(path, spec);
        return path;
    }

    void selectOnly(int row)
    {
        form->Lv->clearSelection();
        form->Lv->topLevelItem(row)->setSelected(true);
    }

    // Everything in the output folder, hidden files included.
    QStringList outputFolderEntries() const
    {
        return QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                      | QDir::NoDotAndDotDot);
    }

    // The samples and try logs in the private temporary folder.
    static QStringList tryFiles()
    {
        return QDir(TempFolderPath())
            .entryList({QStringLiteral("quelmora-try-*")}, QDir::Files | QDir::Hidden);
    }

    QList<QUrl> opened;
    std::unique_ptr<SettingsDialog> settings;
    std::unique_ptr<MainWindow> form;
};

TEST_F(TryoutTest, ASampleFromTheMiddleIsPlayedAndItsSizeTold)
{
    struct Case {
        QString name;
        double seconds;
        QString size;
        int rate;
        double sampleSeconds;
        int width, height;
        bool wholeFile;
        bool evenLoudness = false;
    };
    const Case cases[] = {
        // Encoded: the picture brought to the preset's frame.
        {QStringLiteral("large picture.mkv"), 36, QStringLiteral("1280x960"), 10, 20, 1024, 768,
         false},
        // A picture that already plays is copied, still cut to the window.
        {QStringLiteral("plays already.mp4"), 32, QStringLiteral("160x120"), 25, 20, 160, 120,
         false},
        // Shorter than a try: all of it.
        {QStringLiteral("short.mkv"), 8, QStringLiteral("1280x960"), 10, 8, 1024, 768, true},
        // Loudness evened out: the sound is measured over the window first.
        {QStringLiteral("even sound.mp4"), 30, QStringLiteral("160x120"), 25, 20, 160, 120, false,
         true},
    };
    // Rows are added in case order, so row n is case n.
    QStringList rows;
    for (const Case& c : cases)
        rows << clip(c.name, c.seconds, c.size, c.rate);
    form->addFiles(rows);

    form->Lv->selectAll();
    // Called directly so the action's state follows the selection just made.
    form->updateRowActions();
    EXPECT_FALSE(form->actTry->isEnabled()) << "one row at a time";

    QString previous;
    for (int row = 0; row < int(std::size(cases)); ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(qPrintable(c.name));
        // CheckBox5 is set from each case before its try.
        settings->CheckBox5->setChecked(c.evenLoudness);
        selectOnly(row);
        ASSERT_TRUE(form->actTry->isEnabled());
        opened.clear();
        form->actTry->trigger();  // returns once the try has ended

        // Exactly one player opening per try; the progress line tells why when there is none.
        ASSERT_EQ(opened.size(), 1) << qPrintable(form->progressLine());
        const QString sample = opened.first().toLocalFile();
        EXPECT_TRUE(sample.startsWith(TempFolderPath())) << qPrintable(sample);
        ASSERT_TRUE(QFileInfo::exists(sample));
        EXPECT_TRUE(outputFolderEntries().isEmpty())
            << qPrintable(outputFolderEntries().join(", "));
        // Only the latest sample is left in the temporary folder.
        EXPECT_EQ(tryFiles(), QStringList{QFileInfo(sample).fileName()})
            << "the try's log and the last sample are gone";
        if (!previous.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(previous)) << "the next try removes the last sample";
        }
        previous = sample;

        const MediaInfo info = ProbeMedia(sample);
        ASSERT_TRUE(info.probed) << qPrintable(info.error);
        ASSERT_NE(info.firstVideo(), nullptr);
        // Within a second of the expected length: a 36 s source gives a 20 s sample, the 8 s
        // source all 8 s.
        EXPECT_NEAR(OutputSeconds(info), c.sampleSeconds, 1.0);
        EXPECT_EQ(info.firstVideo()->width, c.width);
        EXPECT_EQ(info.firstVideo()->height, c.height);

        const qint64 bytes = QFileInfo(sample).size();
        const QString line = form->progressLine();
        EXPECT_EQ(form->ProgressBar1->format(), line);
        if (c.wholeFile) {
            EXPECT_EQ(line, QStringLiteral("The whole file (8 s): %1").arg(FormatFileSize(bytes)));
        } else {
            const QString prefix =
                QStringLiteral("20 seconds: %1; the whole file: about ").arg(FormatFileSize(bytes));
            ASSERT_TRUE(line.startsWith(prefix)) << qPrintable(line);
            // The sample's size over the whole length, as far as "#.## MB" tells it.
            const double estimate = double(bytes) * c.seconds / c.sampleSeconds;
            EXPECT_NEAR(bytesOf(line.mid(prefix.size())), estimate, 0.1 * estimate)
                << qPrintable(line);
        }
        // The row the try used still shows Ready.
        EXPECT_EQ(UiTest::StatusOf(*form, row), RowStatus::Ready) << "a try converts no row";
    }

    // The program's end takes the last sample with it.
    form.reset();
    // With the window gone, neither the sample nor any try file remains.
    EXPECT_FALSE(QFileInfo::exists(previous));
    EXPECT_TRUE(tryFiles().isEmpty());
}

TEST_F(TryoutTest, ASourceThatFailsSaysWhyAndLeavesNothing)
{
    const QString bad = sources + QStringLiteral("/not a film.avi");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text is repeated to make a file of some size that still is no film.
    file.write(QByteArray("This is a text file, not a film.\n").repeated(200));
    file.close();
    form->addFiles({bad});
    selectOnly(0);
    // The shortcut path is taken: the window is made active and the list focused before Ctrl+T is
    // pressed there.
    QApplication::setActiveWindow(form.get());
    form->Lv->setFocus();
    UiTest::PressKey(form->Lv, Qt::Key_T, Qt::ControlModifier);

    EXPECT_TRUE(opened.isEmpty());
    // Read before Convert, so the try's own message is what gets compared.
    const QString line = form->progressLine();
    EXPECT_TRUE(tryFiles().isEmpty()) << qPrintable(tryFiles().join(", "));
    EXPECT_TRUE(outputFolderEntries().isEmpty());
    // No encoder process is left in the sandbox.
    EXPECT_TRUE(TestSupport::SandboxEncoders().isEmpty());
    EXPECT_TRUE(form->btnConvert->isEnabled());
    EXPECT_FALSE(form->btnStop->isEnabled());

    // In the words the row shows when the batch converts it.
    form->btnConvert->click();
    const QString status = UiTest::StatusOf(*form, 0);
    ASSERT_TRUE(status.startsWith(RowStatus::ErrorPrefix)) << qPrintable(status);
    // The try's message carries the same reason the row shows, after the row's error prefix.
    EXPECT_EQ(line, QStringLiteral("The try of not a film.avi failed: ")
                        + status.mid(RowStatus::ErrorPrefix.size()));
}

// Stop and a close each end the try's encoder with everything it started.
TEST_F(TryoutTest, StopOrACloseEndsTheTryAndLeavesNothing)
{
    const QString film = clip(QStringLiteral("long.mkv"), 40, QStringLiteral("1280x960"), 25);
    form->addFiles({film});
    // Stop runs first, so the pass that closes the window comes last.
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "close" : "stop");
        selectOnly(0);
        QList<qint64> encoders;
        bool ended = false;
        // Each starts at the opposite of the expected value, so a watch that never acts fails the
        // checks.
        bool convertDuring = true, stopDuring = false, tryDuring = true;
        QString barDuring;
        QTimer watch;
        // Polls every 20 ms while trigger() runs the try.
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            // Acts once only, and only when the try runs and an encoder is at work, so Stop or the
            // close meets a live encoder.
            if (ended || !form->tryRunning() || !TestSupport::EncoderAtWork())
                return;
            encoders = TestSupport::SandboxEncoders();
            convertDuring = form->btnConvert->isEnabled();
            stopDuring = form->btnStop->isEnabled();
            // The actions are updated before actTry is read, so its state is current mid-try.
            form->updateRowActions();
            tryDuring = form->actTry->isEnabled();
            barDuring = form->ProgressBar1->format();
            ended = true;
            if (byClose)
                form->close();
            else
                form->btnStop->click();
        });
        watch.start();
        form->actTry->trigger();
        watch.stop();

        ASSERT_TRUE(ended);
        EXPECT_FALSE(convertDuring);
        EXPECT_TRUE(stopDuring);
        EXPECT_FALSE(tryDuring) << "no second try beside the first";
        EXPECT_EQ(barDuring, QStringLiteral("Trying 20 seconds of long.mkv..."));
        EXPECT_FALSE(encoders.isEmpty());
        // Every encoder seen during the try must end soon after Stop or the close.
        for (const qint64 pid : encoders)
            EXPECT_TRUE(TestSupport::EndsWithin(pid, 2000)) << pid;
        EXPECT_TRUE(TestSupport::SandboxEncoders().isEmpty());
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_TRUE(tryFiles().isEmpty()) << qPrintable(tryFiles().join(", "));
        EXPECT_TRUE(outputFolderEntries().isEmpty());
        EXPECT_EQ(form->progressLine(), QStringLiteral("The try of long.mkv was stopped."));
        EXPECT_TRUE(form->btnConvert->isEnabled());
        EXPECT_FALSE(form->btnStop->isEnabled());
    }
}

}  // namespace
