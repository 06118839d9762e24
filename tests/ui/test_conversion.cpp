// Converting through the main window with the real encoder front and FFmpeg: a whole batch,
// and Stop during one. Small clips made by the test; the fastest preset.
#include <cstdio>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "batch.h"
#include "consoleview.h"
#include "mainwindow.h"
#include "paths.h"
#include "probeservice.h"
#include "settingsdialog.h"
#include "uitesthelpers.h"

namespace {

// 1024x768: the smallest frame of the six presets, so the quickest to encode.
constexpr int FastestPreset = 3;

struct ButtonStates {
    bool add, convert, clearAll, remove, stop;
    bool folder, browse, open, preset, settings;
    bool operator==(const ButtonStates&) const = default;
};

ButtonStates statesOf(const MainWindow& f)
{
    return {f.btnAddFiles->isEnabled(), f.btnConvert->isEnabled(), f.btnClearAll->isEnabled(),
            f.btnRemove->isEnabled(),   f.btnStop->isEnabled(),    f.edOutputDir->isEnabled(),
            f.Button3->isEnabled(),     f.Button4->isEnabled(),    f.ComboBox1->isEnabled(),
            f.btnSettings->isEnabled()};
}

const ButtonStates Idle{true, true, true, true, false, true, true, true, true, true};
const ButtonStates Running{false, false, false, false, true, true, true, true, true, true};
const ButtonStates AfterStop{true, true, false, false, false, true, true, true, true, true};

class ConversionTest : public UiTest::ConvertingTest {
protected:
    void SetUp() override
    {
        UiTest::ConvertingTest::SetUp();
        if (HasFatalFailure())
            return;
        settings = std::make_unique<SettingsDialog>();
        settings->FormCreate();
        // One file at a time: the tests below follow the rows one after another.
        settings->ComboAtOnce->setCurrentIndex(1);
        form = std::make_unique<MainWindow>();
        form->setSettingsDialog(settings.get());
        form->edOutputDir->setText(output);
        form->ComboBox1->setCurrentIndex(FastestPreset);
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        settings.reset();
        UiTest::ConvertingTest::TearDown();
    }

    QString clip(const QString& name, double seconds = 2.0)
    {
        const QString path = sources + QLatin1Char('/') + name;
        TestSupport::ClipSpec spec;
        spec.seconds = seconds;
        TestSupport::MakeClip(path, spec);
        return path;
    }

    std::unique_ptr<SettingsDialog> settings;
    std::unique_ptr<MainWindow> form;
};

TEST_F(ConversionTest, TwoClipsAreConvertedIntoPlayableFiles)
{
    form->addFiles({clip(QStringLiteral("first clip.mp4")), clip(QStringLiteral("second.mkv"))});
    settings->CheckBox2->setChecked(true);  // power off when done: the recorder stands in

    // What the window looks like while the first row runs.
    bool sawRunning = false;
    ButtonStates during{};
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!sawRunning && UiTest::StatusOf(*form, 0) == RowStatus::Converting) {
            sawRunning = true;
            during = statesOf(*form);
        }
    });
    watch.start();
    form->btnConvert->click();  // returns when the batch has ended
    watch.stop();

    ASSERT_TRUE(sawRunning);
    EXPECT_EQ(during, Running);
    EXPECT_EQ(statesOf(*form), Idle);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(UiTest::StatusOf(*form, row), RowStatus::Converted) << row;
    EXPECT_EQ(form->ProgressBar1->value(), 0);

    for (const QString& name : {QStringLiteral("Converted-first clip.mp4"), QStringLiteral("Converted-second.mp4")}) {
        SCOPED_TRACE(qPrintable(name));
        const QJsonObject probe = TestSupport::Probe(output + name);
        ASSERT_FALSE(probe.isEmpty()) << "ffprobe cannot read the output";
        EXPECT_NEAR(probe[QStringLiteral("format")][QStringLiteral("duration")].toString().toDouble(), 2.0, 0.3);
        bool video = false, audio = false;
        for (const QJsonValue& stream : probe[QStringLiteral("streams")].toArray()) {
            const QString codec = stream[QStringLiteral("codec_name")].toString();
            video = video || codec == QStringLiteral("h264");
            audio = audio || codec == QStringLiteral("aac");
        }
        EXPECT_TRUE(video);
        EXPECT_TRUE(audio);
    }

    // The options are read at the end: power off asked for (power off, forced), sound played.
    EXPECT_EQ(recorders->powerOffs, (QList<unsigned>{12}));
    EXPECT_EQ(recorders->soundsPlayed, QStringList{SoundFilePath()});
    EXPECT_TRUE(QFileInfo(SoundFilePath()).isFile()) << "the build makes the sound";
    EXPECT_TRUE(TestSupport::SandboxEncoders().isEmpty());
}

// The window's looks and the batch's are one store: a listed file the window has looked at
// (for its tooltip) is not read again by the batch, and a row Convert leaves out is never
// looked at ahead, even when its file changed. The media helper's answers are counted: the
// batch's own reads are then only the read-backs of its outputs, one per converted row.
TEST_F(ConversionTest, AListedFileIsLookedAtOnceAcrossTheTooltipAndTheBatch)
{
    const auto answered = [] { return ProbeService::answeredCount(); };
    const auto settle = [&](qint64 expected) {
        TestSupport::WaitUntil([&] { return answered() >= expected; }, 20000);
        TestSupport::WaitUntil([] { return false; }, 300);  // nothing more comes
        return answered();
    };
    const QString first = clip(QStringLiteral("first.mkv"), 1.0);
    const qint64 before = answered();
    form->addFiles({first, clip(QStringLiteral("second.mkv"), 1.0)});
    ASSERT_EQ(settle(before + 2), before + 2) << "the window looks at each listed file once";
    EXPECT_TRUE(form->rowToolTip(0).contains(QStringLiteral("Length ")))
        << qPrintable(form->rowToolTip(0));

    form->btnConvert->click();  // returns when the batch has ended
    for (int row = 0; row < 2; ++row)
        ASSERT_EQ(UiTest::StatusOf(*form, row), RowStatus::Converted) << row;
    EXPECT_EQ(settle(before + 4), before + 4) << "only the two outputs were read back";

    // The first file changes after its conversion; a third is listed and looked at.
    clip(QStringLiteral("first.mkv"), 2.0);
    const qint64 listed = answered();
    form->addFiles({clip(QStringLiteral("third.mkv"), 1.0)});
    ASSERT_EQ(settle(listed + 1), listed + 1);
    form->btnConvert->click();
    EXPECT_EQ(UiTest::StatusOf(*form, 2), RowStatus::Converted);
    EXPECT_EQ(settle(listed + 2), listed + 2)
        << "the converted rows are left out and never looked at, changed or not";
}

TEST_F(ConversionTest, StopEndsTheRowAndTheBatch)
{
    form->addFiles({clip(QStringLiteral("one.mp4"), 6.0), clip(QStringLiteral("two.mp4")),
                    clip(QStringLiteral("three.mp4"))});

    QList<qint64> encoders;
    ButtonStates afterStop{};
    bool stopped = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (stopped || UiTest::StatusOf(*form, 0) != RowStatus::Converting)
            return;
        if (!TestSupport::EncoderAtWork())
            return;  // stop once FFmpeg really runs, not while the front is starting it
        encoders = TestSupport::SandboxEncoders();
        stopped = true;
        form->btnStop->click();
        afterStop = statesOf(*form);
    });
    watch.start();
    form->btnConvert->click();
    watch.stop();

    ASSERT_TRUE(stopped);
    EXPECT_EQ(afterStop, AfterStop);
    EXPECT_EQ(statesOf(*form), Idle);
    EXPECT_EQ(UiTest::StatusOf(*form, 0), RowStatus::Stopped);
    EXPECT_EQ(UiTest::StatusOf(*form, 1), RowStatus::Ready);
    EXPECT_EQ(UiTest::StatusOf(*form, 2), RowStatus::Ready);
    EXPECT_FALSE(QFileInfo::exists(output + QStringLiteral("Converted-one.mp4")));
    EXPECT_EQ(form->ProgressBar1->value(), 0);
    for (qint64 pid : encoders)
        EXPECT_TRUE(TestSupport::EndsWithin(pid, 2000)) << pid;
    EXPECT_TRUE(TestSupport::SandboxEncoders().isEmpty());
    // A stopped batch has no end actions: the sound, on by default, is not played.
    EXPECT_TRUE(recorders->soundsPlayed.isEmpty());
    EXPECT_TRUE(recorders->powerOffs.isEmpty());
}

} // namespace

namespace {

// The facts of a row that every view of the job list must agree on.
struct RowFacts {
    RowState state;
    QString status;
    std::optional<RowEndKind> kind;
    RowFailure failure;
    QString plan;
    QString holds;
    QString outputName;
    bool operator==(const RowFacts&) const = default;
};

QList<RowFacts> factsOf(const JobList& list)
{
    QList<RowFacts> facts;
    for (int row = 0; row < list.size(); ++row) {
        const JobRow& job = list.at(row);
        facts.append({job.state, job.status,
                      job.end ? std::optional<RowEndKind>(job.end->kind) : std::nullopt,
                      job.end ? job.end->failure.reason : RowFailure::None, job.plan, job.holds,
                      QFileInfo(job.output).fileName()});
    }
    return facts;
}

void PrintTo(const RowFacts& facts, std::ostream* os)
{
    *os << int(facts.state) << " " << qPrintable(facts.status) << " | " << qPrintable(facts.plan)
        << " | " << qPrintable(facts.holds) << " | " << qPrintable(facts.outputName);
}

}  // namespace

// The same files converted from the window and from the command line end as the same rows:
// the same states, texts, ends, plans and outputs, each drawn from its own job list.
TEST_F(ConversionTest, TheWindowAndTheCommandLineDrawTheSameJobList)
{
    const QString notVideo = sources + QStringLiteral("/notes.mp4");
    {
        QFile file(notVideo);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a video at all");
    }
    const QStringList files{clip(QStringLiteral("first.mkv")), notVideo,
                            clip(QStringLiteral("second.mp4"))};
    form->addFiles(files);
    form->btnConvert->click();  // returns when the batch has ended

    ConsoleOptions options;
    options.files = files;
    options.outputFolder = TestSupport::NewFolder(QStringLiteral("console"));
    options.preset = FastestPreset;
    options.copyStreams = form->copyStreamsThatPlay();
    options.audio = form->audioChoices();
    options.style = ConsoleStyle::Plain;
    std::FILE* printed = std::tmpfile();
    ASSERT_NE(printed, nullptr);
    ConsoleView console(options, printed, printed);
    ConvertBatch(console);
    console.finish();
    std::fclose(printed);

    const QList<RowFacts> window = factsOf(form->jobList());
    ASSERT_EQ(window.size(), 3);
    EXPECT_EQ(window, factsOf(console.jobList()));
    EXPECT_EQ(window.at(0).state, RowState::Converted);
    EXPECT_EQ(window.at(0).outputName, QStringLiteral("Converted-first.mp4"));
    EXPECT_FALSE(window.at(0).plan.isEmpty());
    EXPECT_FALSE(window.at(0).holds.isEmpty());
    EXPECT_EQ(window.at(1).state, RowState::Failed);
    EXPECT_TRUE(window.at(1).status.startsWith(RowStatus::ErrorPrefix));
    EXPECT_EQ(window.at(2).state, RowState::Converted);
    // The window's cells are drawn from its rows, and only the converted files were written.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(UiTest::StatusOf(*form, row), window.at(row).status) << row;
    for (const QString& folder : {output, options.outputFolder})
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("Converted-first.mp4"),
                               QStringLiteral("Converted-second.mp4")}))
            << qPrintable(folder);
}
