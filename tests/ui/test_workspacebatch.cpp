// The job list through real batches (the real encoder front and FFmpeg on small clips): a
// program killed in the middle of a batch and started again, Convert and Convert again on
// some rows only, the bar and the rows' cells while a batch runs, the summary that stays,
// and the rows' tooltips with what a look at the source found.
#include <signal.h>

#include <memory>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "../shell/desktopbustesting.h"
#include "appsettings.h"
#include "batch.h"
#include "filesizetext.h"
#include "freespace.h"
#include "jobliststore.h"
#include "mainwindow.h"
#include "medialook.h"
#include "mediaprobe.h"
#include "paths.h"
#include "plansummary.h"
#include "presets.h"
#include "programwindows.h"
#include "settingsdialog.h"
#include "statusdelegate.h"
#include "streamplan.h"
#include "uitesthelpers.h"

namespace {

using BusTest::DesktopOnPrivateBus;
using BusTest::WaitFor;

// 1024x768: the smallest frame of the six presets, so the quickest to encode.
constexpr int FastestPreset = 3;

// The program's hidden files in a folder (its unfinished outputs).
QStringList hiddenFiles(const QString& folder)
{
    QStringList hidden;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.startsWith(QLatin1Char('.')))
            hidden << name;
    return hidden;
}

QDateTime modified(const QString& path)
{
    return QFileInfo(path).lastModified();
}

QList<QPair<QString, QString>> savedStatuses(const QString& folder)
{
    QFile file(folder + QStringLiteral("/joblist.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QPair<QString, QString>> rows;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("rows")).toArray())
        rows.append({value.toObject().value(QLatin1String("path")).toString(),
                     value.toObject().value(QLatin1String("status")).toString()});
    return rows;
}

// What the window shows whenever the batch tells its progress.
struct ProgressSample {
    int barValue;
    QString barText;
    QString rowStatus;
    QVariant rowFill;
};

// The progress is read ten times a second, so that even a clip that encodes in a second is
// seen in its middle.
struct WatchedForm : MainWindow {
    WatchedForm() { batchTimings.pollMs = 100; }
    QList<ProgressSample> samples;
    void batchProgressChanged(const BatchProgress& progress) override
    {
        MainWindow::batchProgressChanged(progress);
        const QTreeWidgetItem* item = Lv->topLevelItem(progress.row);
        samples.append({ProgressBar1->value(), ProgressBar1->text(), item->text(2),
                        item->data(2, StatusDelegate::ProgressRole)});
    }
};

class WorkspaceBatchTest : public UiTest::ConvertingTest {
protected:
    template <typename Form = MainWindow> std::unique_ptr<Form> window()
    {
        auto form = std::make_unique<Form>();
        form->edOutputDir->setText(output);
        form->ComboBox1->setCurrentIndex(FastestPreset);
        form->show();
        return form;
    }
    // The batches' clips are AVI (MPEG-4 video) at the preset's frame: encoded, never copied,
    // and at the frame's size (a smaller picture keeps its size and takes no time), so a batch
    // has a middle to watch.
    QString clip(const QString& name, double seconds = 1.0,
                 const QString& size = QStringLiteral("1024x768"))
    {
        const QString path = sources + QLatin1Char('/') + name;
        TestSupport::ClipSpec spec;
        spec.seconds = seconds;
        spec.size = size;
        TestSupport::MakeClip(path, spec);
        return path;
    }
    QString outputOf(const QString& name) const { return TestSupport::OutputOf(output, name); }
};

// The program itself, started by KilledInTheMiddleOfABatch below and killed by it; skipped
// when run on its own.
TEST(CrashChild, ConvertsUntilKilled)
{
    const QStringList files = qEnvironmentVariable("QUELMORA_TEST_CHILD_FILES")
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (files.isEmpty())
        GTEST_SKIP() << "started only by the crash test";
    UiTest::FreshProgramState();
    qputenv("XDG_STATE_HOME", qgetenv("QUELMORA_TEST_CHILD_STATE"));
    SetAppFolder(TestSupport::BuildBinFolder());
    ProgramWindows windows = CreateProgramWindows();
    windows.Form1->ComboBox1->setCurrentIndex(FastestPreset);
    windows.Form1->addFiles(files);
    windows.Form1->edOutputDir->setText(qEnvironmentVariable("QUELMORA_TEST_CHILD_OUTPUT"));
    windows.Form1->show();
    QTimer::singleShot(0, windows.Form1.get(), [&] { windows.Form1->btnConvert->click(); });
    // Killed long before this.
    QTimer::singleShot(180000, qApp, [] { QCoreApplication::exit(3); });
    QCoreApplication::exec();
    FAIL() << "was not killed";
}

TEST_F(WorkspaceBatchTest, KilledInTheMiddleOfABatchTheListComesBackAndTheRestConverts)
{
    const QString stateHome = TestSupport::NewFolder(QStringLiteral("state"));
    const QString state = stateHome + QStringLiteral("/quelmora");
    const QStringList files{clip(QStringLiteral("first.avi")),
                            clip(QStringLiteral("long.avi"), 8.0),
                            clip(QStringLiteral("last.avi"))};

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The test main points the child's state folder into its own sandbox; the child takes
    // this one back before its window opens.
    environment.insert(QStringLiteral("QUELMORA_TEST_CHILD_STATE"), stateHome);
    environment.insert(QStringLiteral("QUELMORA_TEST_CHILD_FILES"), files.join(QLatin1Char('\n')));
    environment.insert(QStringLiteral("QUELMORA_TEST_CHILD_OUTPUT"), output);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CrashChild.*")});
    ASSERT_TRUE(child.waitForStarted(20000));

    // Killed while the long clip converts: the first is converted and its file published,
    // the long one's hidden output is being written, and the saved list says so.
    const bool midBatch = WaitFor(
        [&] {
            const auto saved = savedStatuses(state);
            return saved.size() == 3 && saved[0].second == RowStatus::Converted
                   && saved[1].second == RowStatus::Converting && !hiddenFiles(output).isEmpty();
        },
        120000);
    const QList<qint64> encoders = TestSupport::ProcessesWithImage(EncoderPath());
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(20000));
    ASSERT_TRUE(midBatch) << "the batch never reached the long clip";
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // Its encoder dies with it.
    for (qint64 pid : encoders)
        EXPECT_TRUE(TestSupport::EndsWithin(pid, 5000)) << pid;
    ASSERT_TRUE(QFileInfo::exists(outputOf(files[0])));
    const QDateTime firstPublished = modified(outputOf(files[0]));
    const QStringList leftovers = hiddenFiles(output);
    EXPECT_FALSE(leftovers.isEmpty()) << "what the killed program could not clean up";

    // Started again, with the killed program's state folder (its list, and its record of the
    // hidden files it was writing): the rows are back, the converting one ready again.
    const QByteArray ownStateHome = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome));
    struct RestoreStateHome {
        QByteArray value;
        ~RestoreStateHome() { qputenv("XDG_STATE_HOME", value); }
    } restoreStateHome{ownStateHome};
    MainWindow form;
    ASSERT_TRUE(form.keepListIn(std::make_unique<JobListStore>(state)));
    EXPECT_EQ(UiTest::Captions(form), files);
    EXPECT_EQ(UiTest::Statuses(form),
              (QStringList{RowStatus::Converted, RowStatus::Ready, RowStatus::Ready}));
    EXPECT_EQ(form.rowOutput(0), outputOf(files[0]));
    EXPECT_EQ(form.progressLine(), QStringLiteral("3 files came back from the last session."));

    // Convert converts the two that are not converted; the first stays as it was.
    form.edOutputDir->setText(output);
    form.ComboBox1->setCurrentIndex(FastestPreset);
    form.btnConvert->click();
    EXPECT_EQ(UiTest::Statuses(form), (QStringList(3, RowStatus::Converted)));
    EXPECT_EQ(modified(outputOf(files[0])), firstPublished);
    EXPECT_EQ(form.progressLine(), QStringLiteral("2 converted"));
    EXPECT_TRUE(QFileInfo::exists(outputOf(files[1])));
    EXPECT_TRUE(hiddenFiles(output).isEmpty()) << qPrintable(hiddenFiles(output).join(u' '));

    form.close();
    EXPECT_FALSE(QFileInfo::exists(state + QStringLiteral("/joblist.json")));
}

TEST_F(WorkspaceBatchTest, ConvertLeavesConvertedRowsAloneAndConvertAgainTakesOnlyTheChosenOnes)
{
    DesktopOnPrivateBus desktop(false);  // no notification service: the summary stays in the window
    ASSERT_TRUE(desktop.ready());
    const QString a = clip(QStringLiteral("a.avi"));
    const QString b = sources + QStringLiteral("/b.avi");  // not there yet: it fails
    const QString c = clip(QStringLiteral("c.avi"));
    auto form = window<WatchedForm>();
    // Typed, not picked: the batch takes it and it is remembered.
    const QString typed = TestSupport::NewFolder(QStringLiteral("typed"));
    form->edOutputDir->setText(typed);
    output = typed + QLatin1Char('/');
    form->addFiles({a, b, c});

    form->btnConvert->click();
    EXPECT_EQ(UiTest::Statuses(*form),
              (QStringList{RowStatus::Converted, QStringLiteral("Error: Cannot find the file"),
                           RowStatus::Converted}));
    EXPECT_EQ(StoredOutputFolder(), std::optional<QString>(typed));
    EXPECT_EQ(form->progressLine(), QStringLiteral("2 converted, 1 failed"));
    EXPECT_EQ(form->ProgressBar1->text(), QStringLiteral("2 converted, 1 failed"));
    EXPECT_EQ(form->ProgressBar1->value(), 0);
    TestSupport::WaitUntil([] { return false; }, 400);
    EXPECT_EQ(form->ProgressBar1->text(), QStringLiteral("2 converted, 1 failed"))
        << "kept until the list changes";
    const QDateTime aPublished = modified(outputOf(a));
    const QDateTime cPublished = modified(outputOf(c));

    // Convert again on a converted and a failed row: only the failed one converts.
    clip(QStringLiteral("b.avi"), 3.0);
    form->Lv->topLevelItem(0)->setSelected(true);
    form->Lv->topLevelItem(1)->setSelected(true);
    ASSERT_TRUE(form->makeRowMenu() && form->actConvertAgain->isEnabled());
    form->samples.clear();
    form->actConvertAgain->trigger();
    // The batch is that one row: the others are not counted.
    ASSERT_FALSE(form->samples.isEmpty());
    for (const ProgressSample& sample : form->samples)
        EXPECT_TRUE(sample.barText.startsWith(QStringLiteral("File 1 of 1 \u00b7 ")))
            << qPrintable(sample.barText);
    EXPECT_EQ(UiTest::Statuses(*form), QStringList(3, RowStatus::Converted));
    EXPECT_EQ(form->progressLine(), QStringLiteral("1 converted"));
    EXPECT_EQ(modified(outputOf(a)), aPublished);
    EXPECT_EQ(modified(outputOf(c)), cPublished);
    EXPECT_TRUE(QFileInfo::exists(outputOf(b)));

    // Everything converted: Convert offers to convert them all again, and does.
    EXPECT_EQ(form->btnConvert->text(), QStringLiteral("&Convert again"));
    form->btnConvert->click();
    EXPECT_EQ(UiTest::Statuses(*form), QStringList(3, RowStatus::Converted));
    EXPECT_EQ(form->progressLine(), QStringLiteral("3 converted"));
    EXPECT_TRUE(hiddenFiles(output).isEmpty());

    // A change of the list ends the summary.
    form->addFiles({clip(QStringLiteral("d.avi"))});
    EXPECT_NE(form->progressLine(), QStringLiteral("3 converted"));
    EXPECT_EQ(form->btnConvert->text(), QStringLiteral("&Convert"));
}

TEST_F(WorkspaceBatchTest, TheBarShowsTheWholeBatchAndTheRowItsOwnFile)
{
    const QStringList files{clip(QStringLiteral("one.avi"), 2.0),
                            clip(QStringLiteral("two.avi"), 3.0)};
    auto form = window<WatchedForm>();
    form->addFiles(files);
    form->btnConvert->click();
    ASSERT_EQ(UiTest::Statuses(*form), QStringList(2, RowStatus::Converted));

    ASSERT_GE(form->samples.size(), 2);
    // The share shows once the second file has been looked at; until then only the count.
    const QRegularExpression text(QStringLiteral("^File ([12]) of 2( \u00b7 (\\d+) %|$)"));
    int lastValue = 0;
    bool sawSecondFile = false;
    for (const ProgressSample& sample : form->samples) {
        SCOPED_TRACE(qPrintable(sample.barText));
        const QRegularExpressionMatch match = text.match(sample.barText);
        ASSERT_TRUE(match.hasMatch());
        // The fill and the text tell the same share of the whole batch.
        if (!match.captured(3).isEmpty()) {
            EXPECT_NEAR(sample.barValue / 10.0, match.captured(3).toInt(), 1.0);
        }
        EXPECT_GE(sample.barValue, lastValue);
        lastValue = sample.barValue;
        sawSecondFile = sawSecondFile || match.captured(1) == QLatin1String("2");
        // The row keeps its text; its own progress is the fill behind it.
        EXPECT_EQ(sample.rowStatus, RowStatus::Converting);
        ASSERT_TRUE(sample.rowFill.isValid());
        EXPECT_GE(sample.rowFill.toDouble(), 0.0);
        EXPECT_LE(sample.rowFill.toDouble(), 1.0);
    }
    EXPECT_TRUE(sawSecondFile);
    EXPECT_GE(lastValue, 400) << "the second file starts past the first one's share";

    EXPECT_EQ(form->ProgressBar1->text(), QStringLiteral("2 converted"));
    EXPECT_EQ(form->ProgressBar1->value(), 0);
    for (int row = 0; row < 2; ++row)
        EXPECT_FALSE(form->Lv->topLevelItem(row)->data(2, StatusDelegate::ProgressRole).isValid());
}

// The tooltip the list shows for a row, through the list's own help event.
QString ShownToolTip(MainWindow& form, int row)
{
    QToolTip::hideText();
    QWidget* viewport = form.Lv->viewport();
    const QPoint at = form.Lv->visualItemRect(form.Lv->topLevelItem(row)).center();
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QCoreApplication::sendEvent(viewport, &help);
    return QToolTip::text();
}

TEST_F(WorkspaceBatchTest, ATooltipTellsThePlanBeforeTheBatchAndWhatTheFileHoldsAfterIt)
{
    const QString path = clip(QStringLiteral("look.mp4"), 3.0, QStringLiteral("320x240"));
    auto form = window();
    form->show();
    form->addFiles({path});
    ASSERT_TRUE(
        WaitFor([&] { return form->rowToolTip(0).contains(QStringLiteral("Length")); }, 60000))
        << qPrintable(form->rowToolTip(0));
    const MediaInfo info = ProbeMedia(path);
    ASSERT_TRUE(info.probed) << qPrintable(info.error);
    const StreamPlan plan =
        PlanForSource(form->presetIndex(), path, info, form->copyStreamsThatPlay());
    const qint64 estimate = EstimatedOutputBytes(plan, QFileInfo(path).size());
    ASSERT_GT(estimate, 0);
    const QStringList before = ShownToolTip(*form, 0).split(QLatin1Char('\n'));
    EXPECT_EQ(before,
              (QStringList{path, QStringLiteral("Length 0:03 \u00b7 320 \u00d7 240 \u00b7 25 fps"),
                           QStringLiteral("Tracks: 1 video (h264), 1 audio (aac)"), plan.summary(),
                           QStringLiteral("Estimated output: about ") + FormatFileSize(estimate)}));
    EXPECT_TRUE(plan.summary().contains(QStringLiteral("Audio: "))) << qPrintable(plan.summary());

    // Before Convert, the progress line sets the same estimate against the folder's free space.
    ASSERT_TRUE(WaitFor(
        [&] { return form->ProgressBar1->text().startsWith(QStringLiteral("About")); }, 5000));
    EXPECT_TRUE(form->ProgressBar1->text().startsWith(
        QStringLiteral("About ") + FormatFileSize(estimate) + QStringLiteral(" to write \u00b7 ")))
        << qPrintable(form->ProgressBar1->text());
    EXPECT_TRUE(form->ProgressBar1->text().endsWith(QStringLiteral(" free in the output folder")));

    // Another preset for the row: the line follows it at once (a row's estimate is not kept
    // past it).
    const int preset = form->presetIndex();
    const int other = preset == 0 ? 1 : 0;
    form->Lv->topLevelItem(0)->setSelected(true);
    form->setSelectedPreset(other);
    const qint64 otherEstimate = EstimatedOutputBytes(
        PlanForSource(other, path, info, form->copyStreamsThatPlay()), QFileInfo(path).size());
    EXPECT_NE(otherEstimate, estimate) << "the presets' plans differ for this clip";
    EXPECT_TRUE(
        form->progressLine().startsWith(QStringLiteral("About ") + FormatFileSize(otherEstimate)))
        << qPrintable(form->progressLine());
    form->setSelectedPreset(preset);
    form->Lv->clearSelection();

    form->btnConvert->click();
    ASSERT_EQ(UiTest::StatusOf(*form, 0), RowStatus::Converted);
    const QString published = outputOf(path);
    const QStringList after = ShownToolTip(*form, 0).split(QLatin1Char('\n'));
    EXPECT_TRUE(after.contains(plan.summary())) << qPrintable(after.join('\n'));
    const MediaInfo output = ProbeMedia(published);
    ASSERT_TRUE(output.probed) << qPrintable(output.error);
    EXPECT_TRUE(after.contains(QStringLiteral("Holds: ") + ContentsSummary(output)))
        << qPrintable(after.join('\n'));
    EXPECT_EQ(after.last(), QStringLiteral("Converted to %1 (%2)")
                                .arg(published, FormatFileSize(QFileInfo(published).size())));
}

}  // namespace
