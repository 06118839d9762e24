// Every text a person reads goes through the translation, and what scripts read does not. A
// stand-in translator marks every text it is asked for as «text»: whatever comes out without
// its marks was never offered to a translator. The window, a failed row, a plan, the power-off
// countdown and the command line's human output must come out marked; the command line's JSON
// events must not.
#include <cstdio>
#include <optional>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QTranslator>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "batch.h"
#include "batchprogress.h"
#include "capturedoutput.h"
#include "commandline.h"
#include "consoleview.h"
#include "mainwindow.h"
#include "plansummary.h"
#include "poweroffcountdown.h"
#include "presets.h"
#include "rowoutcome.h"
#include "settingsdialog.h"
#include "streamplan.h"
#include "uitesthelpers.h"

namespace {

class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char*, int) const override
    {
        return QStringLiteral("\u00ab%1\u00bb").arg(QString::fromUtf8(source));
    }
};

// What is left of `text` once every marked span (nested ones with it) and every name in
// `names` is taken out.
QString unmarked(QString text, const QStringList& names = {})
{
    for (const QString& name : names) {
        if (!name.isEmpty())
            text.remove(name);
    }
    QString left;
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'\u00ab')
            ++depth;
        else if (c == u'\u00bb' && depth > 0)
            --depth;
        else if (depth == 0)
            left += c;
    }
    return left;
}

// A word of two letters or more outside the marks is English nobody offered for translation.
void expectTranslated(const QString& text, const QString& where, const QStringList& names = {})
{
    if (text.isEmpty())
        return;
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    EXPECT_FALSE(unmarked(text, names).contains(word))
        << qPrintable(where) << ": " << qPrintable(text);
}

// The texts a person can read on a widget and its children: captions, tooltips, what a
// screen reader says, the items of lists and the window titles.
void expectWidgetTranslated(QWidget* top, const QStringList& names)
{
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* widget : widgets) {
        const QString where = widget->objectName();
        if (widget->isWindow())
            expectTranslated(widget->windowTitle(), where + QStringLiteral(" title"), names);
        expectTranslated(widget->toolTip(), where + QStringLiteral(" tooltip"), names);
        expectTranslated(widget->accessibleName(), where + QStringLiteral(" name"), names);
        expectTranslated(widget->accessibleDescription(), where + QStringLiteral(" description"),
                         names);
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            expectTranslated(button->text(), where, names);
        if (const auto* label = qobject_cast<QLabel*>(widget))
            expectTranslated(label->text(), where, names);
        if (const auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                expectTranslated(combo->itemText(i), where, names);
        }
        for (const QAction* action : widget->actions()) {
            expectTranslated(action->text(), where + QStringLiteral(" action"), names);
            expectTranslated(action->toolTip(), where + QStringLiteral(" action tip"), names);
        }
    }
}

MediaStream stream(int index, const char* kind, const char* codec, const char* language = "")
{
    MediaStream s;
    s.index = index;
    s.kind = QLatin1String(kind);
    s.codec = QLatin1String(codec);
    s.language = QLatin1String(language);
    return s;
}

// An interlaced film with two sound tracks, a bitmap subtitle and chapters: a plan that copies
// some of it, converts some and leaves some out, each with its reason.
MediaInfo film()
{
    MediaStream video = stream(0, "video", "h264");
    video.profile = QStringLiteral("Main");
    video.level = 31;
    video.width = 1280;
    video.height = 720;
    video.pixelFormat = QStringLiteral("yuv420p");
    video.bitDepth = 8;
    video.fieldOrder = QStringLiteral("tt");
    video.averageFrameRate = {25, 1};
    video.baseFrameRate = {25, 1};
    video.bitRate = 2'000'000;
    MediaStream english = stream(1, "audio", "aac", "eng");
    english.profile = QStringLiteral("LC");
    english.channels = 2;
    english.sampleRate = 48000;
    english.bitRate = 160'000;
    english.isDefault = true;
    MediaStream french = stream(2, "audio", "mp3", "fre");
    french.channels = 2;
    french.sampleRate = 48000;
    MediaInfo info;
    info.probed = true;
    info.formatName = QStringLiteral("matroska,webm");
    info.durationSeconds = 600;
    info.streams = {video, english, french, stream(3, "subtitle", "hdmv_pgs_subtitle", "ger")};
    info.chapters.resize(3);
    return info;
}

// Two rows through a command line view: the first converted, the second not found.
void runTwoRows(ConsoleView& view, const ConsoleOptions& options)
{
    RowFacts missing;
    missing.failureBeforeRun = {RowFailure::CannotFind};
    view.announce();
    view.batchStarted(2);
    view.rowStarted(0, 1, 2);
    view.rowEnded(0, {RowEndKind::Converted,
                      {},
                      RowStatus::Converted,
                      OutputPathForRow(options.outputFolder, options.files.at(0))});
    view.rowStarted(1, 2, 2);
    view.rowEnded(1, DecideRowOutcome(missing).end);
    view.batchEnded({1, 1, 0, options.outputFolder});
    view.finish();
}

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorders = UiTest::FreshProgramState();
        folder = TestSupport::NewFolder(QStringLiteral("translated"));
        ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&translator);
        UiTest::RestoreProgramState();
    }

    // Names that stay as they are in every language: the program's, its web address, and
    // the languages, codings and file names the texts quote.
    QStringList names() const
    {
        return {folder,
                QStringLiteral(QUELMORA_WEBSITE_TEXT),
                QStringLiteral("Quelmora"),
                QStringLiteral("English"),
                QStringLiteral("French"),
                QStringLiteral("German"),
                QStringLiteral("hdmv_pgs_subtitle"),
                QStringLiteral("h264"),
                QStringLiteral("aac"),
                QStringLiteral("mp3"),
                QStringLiteral("Converted-one.mp4"),
                QStringLiteral("one.mkv"),
                QStringLiteral("two.mkv"),
                QStringLiteral("two.avi")};
    }

    MarkingTranslator translator;
    std::shared_ptr<UiTest::Recorders> recorders;
    QString folder;
};

TEST_F(TranslationTest, TheWindowAndItsDialogsShowOnlyTranslatedTexts)
{
    SettingsDialog settings;
    MainWindow form;
    form.setSettingsDialog(&settings);
    expectWidgetTranslated(&form, names());
    expectWidgetTranslated(&settings, names());
    QTreeWidgetItem* header = form.Lv->headerItem();
    for (int column = 0; column < header->columnCount(); ++column)
        expectTranslated(header->text(column), QStringLiteral("header"), names());
    expectTranslated(MainWindow::emptyListHint(), QStringLiteral("empty list"));
    // The row actions live in the context menu, which is built when it opens.
    for (const QAction* action : {form.actPlay, form.actShowInFolder, form.actConvertAgain}) {
        expectTranslated(action->text(), QStringLiteral("row action"));
        expectTranslated(action->toolTip(), QStringLiteral("row action tip"));
    }

    PowerOffCountdown countdown(&form);
    expectWidgetTranslated(&countdown, names());
    for (const int seconds : {1, 30})
        expectTranslated(PowerOffCountdown::countdownText(seconds), QStringLiteral("countdown"));
}

TEST_F(TranslationTest, TheBatchSaysItsWarningItsProgressAndItsEndTranslated)
{
    SettingsDialog settings;
    MainWindow form;
    form.setSettingsDialog(&settings);
    auto box = UiTest::AnswerNextMessageBox();
    form.btnConvertClick();
    ASSERT_TRUE(box->seen) << "an empty list is refused with a warning";
    expectTranslated(box->text, QStringLiteral("warning"));

    const struct {
        std::optional<double> fraction;
        std::optional<qint64> secondsLeft;
    } moments[] = {{std::nullopt, std::nullopt}, {0.4, std::nullopt}, {0.4, 45}, {0.4, 4000}};
    for (const auto& moment : moments)
        expectTranslated(MainWindow::batchProgressText(2, 5, moment.fraction, moment.secondsLeft),
                         QStringLiteral("progress"));

    // The notification's title and text, and the line the window keeps after the batch.
    const BatchSummary ends[] = {{}, {2, 1, 0, folder, 0}, {1, 0, 3, folder, 2}};
    for (const BatchSummary& end : ends) {
        expectTranslated(BatchEndTitle(end), QStringLiteral("end title"));
        expectTranslated(MainWindow::batchSummaryLine(end), QStringLiteral("end summary"));
    }
}

TEST_F(TranslationTest, AFailedRowShowsItsReasonTranslatedWhileItsStateDecides)
{
    MainWindow form;
    const QString one = folder + QStringLiteral("/one.mkv");
    const QString two = folder + QStringLiteral("/two.mkv");
    for (const QString& path : {one, two}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    form.addFiles({one, two});
    ASSERT_EQ(form.rowCount(), 2);
    expectTranslated(UiTest::StatusOf(form, 0), QStringLiteral("ready row"));

    RowFacts missing;
    missing.failureBeforeRun = {RowFailure::CannotFind};
    const RowEnd failed = DecideRowOutcome(missing).end;
    EXPECT_EQ(failed.status, QStringLiteral("\u00abError: %1\u00bb")
                                 .arg(QStringLiteral("\u00abCannot find the file\u00bb")))
        << "one sentence with the reason in it, each offered whole";
    form.rowStarted(0, 1, 2);
    expectTranslated(UiTest::StatusOf(form, 0), QStringLiteral("converting row"));
    form.rowEnded(0, failed);
    form.rowStarted(1, 2, 2);
    form.rowEnded(1, {RowEndKind::Converted, {}, RowStatus::Converted, QString()});
    expectTranslated(UiTest::StatusOf(form, 0), QStringLiteral("failed row"));
    EXPECT_EQ(UiTest::StatusOf(form, 1), QStringLiteral("\u00abConverted\u00bb"));
    expectTranslated(form.rowToolTip(0), QStringLiteral("failed row's tooltip"), names());

    // What the rows may do next follows their state, never the words they show: the failed
    // row may be converted again, the converted one may not.
    form.Lv->topLevelItem(0)->setSelected(true);
    form.updateRowActions();
    EXPECT_TRUE(form.actConvertAgain->isEnabled());
    form.Lv->clearSelection();
    form.Lv->topLevelItem(1)->setSelected(true);
    form.updateRowActions();
    EXPECT_FALSE(form.actConvertAgain->isEnabled());
}

TEST_F(TranslationTest, PlansAndWhatAFileHoldsAreTranslatedPhraseByPhrase)
{
    const MediaInfo source = film();
    for (const bool copyAllowed : {true, false}) {
        const StreamPlan plan =
            PlanForSource(0, folder + QStringLiteral("/film.mkv"), source, copyAllowed);
        const QString summary = plan.summary();
        // The fixture reaches the phrases that carry a reason inside them.
        EXPECT_TRUE(summary.contains(QStringLiteral("\u00abVideo converted: \u00ab")))
            << qPrintable(summary);
        EXPECT_TRUE(summary.contains(QStringLiteral("\u00ableft out: "))) << qPrintable(summary);
        expectTranslated(summary, QStringLiteral("plan"), names());
    }
    expectTranslated(StreamPlan{}.summary(), QStringLiteral("plan without a look"));
    expectTranslated(ContentsSummary(source), QStringLiteral("contents"), names());
}

TEST_F(TranslationTest, TheCommandLineSpeaksTranslatedButItsEventsStayAsScriptsReadThem)
{
    ConsoleOptions options;
    options.files = {folder + QStringLiteral("/one.mkv"), folder + QStringLiteral("/two.avi")};
    options.outputFolder = folder;
    options.preset = 3;

    options.style = ConsoleStyle::Plain;
    {
        Captured out, err;
        ConsoleView view(options, out.file(), err.file());
        runTwoRows(view, options);
        const QStringList lines =
            QString::fromUtf8(out.text()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4) << out.text().constData();
        for (const QString& line : lines)
            expectTranslated(line, QStringLiteral("command line"), names());
    }
    expectTranslated(CommandLineHelp(), QStringLiteral("help"));

    options.style = ConsoleStyle::Json;
    Captured out, err;
    ConsoleView view(options, out.file(), err.file());
    QFile converted(OutputPathForRow(folder, options.files.at(0)));
    ASSERT_TRUE(converted.open(QIODevice::WriteOnly));
    runTwoRows(view, options);
    // Event names, keys, result kinds and the fixed statuses never pass through a translator.
    // A failure's words are the only text an event could carry translated, and the command
    // line installs no translator when it writes JSON.
    QStringList events;
    for (const QString& line :
         QString::fromUtf8(out.text()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QJsonObject event = QJsonDocument::fromJson(line.toUtf8()).object();
        for (auto it = event.begin(); it != event.end(); ++it) {
            EXPECT_FALSE(it.key().contains(u'\u00ab')) << qPrintable(line);
            if (it.key() != QStringLiteral("status")
                || event[QStringLiteral("result")] != QStringLiteral("failed")) {
                EXPECT_FALSE(it.value().toString().contains(u'\u00ab')) << qPrintable(line);
            }
        }
        events << event[QStringLiteral("event")].toString();
        if (event.contains(QStringLiteral("preset_name"))) {
            EXPECT_EQ(event[QStringLiteral("preset_name")].toString(), PresetAt(3).displayText);
        }
        if (event[QStringLiteral("result")] == QStringLiteral("converted")) {
            EXPECT_EQ(event[QStringLiteral("status")].toString(), RowStatus::Converted);
        }
    }
    EXPECT_EQ(events, (QStringList{"batch_started", "file_started", "file_ended", "file_started",
                                   "file_ended", "batch_ended"}));
}

}  // namespace
