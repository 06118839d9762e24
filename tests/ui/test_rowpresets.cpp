// Each row's own preset: taken from the preset box when the row is added, set on the selected
// rows by the box and by the rows' Preset menu, shown in the Preset column, kept by the saved
// list (also after a kill), read by the tooltip and the estimate, and converted with in one
// real batch whatever the box does meanwhile.
#include <signal.h>

#include <memory>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "../shell/desktopbustesting.h"
#include "jobliststore.h"
#include "mainwindow.h"
#include "presets.h"
#include "programwindows.h"
#include "uitesthelpers.h"

namespace {

using BusTest::WaitFor;

constexpr int PresetColumnIndex = 3;

// The preset chosen in the box as the keyboard chooses it (each step is a choice, as it is
// for a user pressing the arrow keys); a box already there is moved away and back.
void chooseInBox(MainWindow& form, int preset)
{
    QComboBox* box = form.ComboBox1;
    if (box->currentIndex() == preset)
        UiTest::PressKey(box, preset > 0 ? Qt::Key_Up : Qt::Key_Down);
    while (box->currentIndex() < preset)
        UiTest::PressKey(box, Qt::Key_Down);
    while (box->currentIndex() > preset)
        UiTest::PressKey(box, Qt::Key_Up);
}

QList<int> rowPresets(const MainWindow& form)
{
    QList<int> presets;
    for (int row = 0; row < form.rowCount(); ++row)
        presets << form.rowPresetIndex(row);
    return presets;
}

QStringList presetCells(const MainWindow& form)
{
    QStringList cells;
    for (int row = 0; row < form.rowCount(); ++row)
        cells << form.Lv->topLevelItem(row)->text(PresetColumnIndex);
    return cells;
}

QStringList shortNames(const QList<int>& presets)
{
    QStringList names;
    for (const int preset : presets)
        names << PresetShortName(preset);
    return names;
}

QMenu* presetMenu(QMenu& menu)
{
    for (QAction* action : menu.actions()) {
        if (action->menu() && action->text().remove(QLatin1Char('&')) == QStringLiteral("Preset"))
            return action->menu();
    }
    return nullptr;
}

// The saved file's rows as (path, preset) pairs; -1 for a row saved without a preset.
QList<QPair<QString, int>> savedPresets(const QString& folder)
{
    QFile file(folder + QStringLiteral("/joblist.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QPair<QString, int>> rows;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("rows")).toArray())
        rows.append({value.toObject().value(QLatin1String("path")).toString(),
                     value.toObject().value(QLatin1String("preset")).toInt(-1)});
    return rows;
}

// The first video stream's frame and coding in a published file.
struct Frame {
    int width = 0;
    int height = 0;
    QString codec;
    bool operator==(const Frame&) const = default;
};

[[maybe_unused]] void PrintTo(const Frame& frame, std::ostream* out)
{
    *out << frame.width << 'x' << frame.height << ' ' << frame.codec.toStdString();
}

Frame frameOf(const QString& path)
{
    for (const QJsonValue& stream :
         TestSupport::Probe(path).value(QLatin1String("streams")).toArray()) {
        const QJsonObject object = stream.toObject();
        if (object.value(QLatin1String("codec_type")).toString() == QLatin1String("video"))
            return {object.value(QLatin1String("width")).toInt(),
                    object.value(QLatin1String("height")).toInt(),
                    object.value(QLatin1String("codec_name")).toString()};
    }
    return {};
}

class RowPresetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::FreshProgramState();
        folder = TestSupport::NewFolder(QStringLiteral("videos"));
        form = std::make_unique<MainWindow>();
        form->show();
    }
    void TearDown() override
    {
        form.reset();
        UiTest::RestoreProgramState();
    }
    QString folder;
    std::unique_ptr<MainWindow> form;
};

// ---------------------------------------------------------------------------------------------
// Without a conversion.

TEST_F(RowPresetTest, ARowTakesThePresetChosenWhenItWasAddedAndShowsItsShortName)
{
    const QString a = UiTest::MakeSmallFile(folder, QStringLiteral("a.avi"));
    const QString b = UiTest::MakeSmallFile(folder, QStringLiteral("b.avi"));
    const QString c = UiTest::MakeSmallFile(folder, QStringLiteral("c.avi"));
    form->addFiles({a});
    chooseInBox(*form, 6);  // nothing selected: the box only chooses for the rows to come
    form->addFiles({b, c});
    EXPECT_EQ(rowPresets(*form), (QList<int>{0, 6, 6}));
    EXPECT_EQ(presetCells(*form), shortNames({0, 6, 6}));
    EXPECT_EQ(form->presetIndex(), 6);

    // Between Size and Status, which stays the last column, the one that takes the growth;
    // the four fit the list at the window's smallest size.
    QHeaderView* header = form->Lv->header();
    EXPECT_EQ(form->Lv->headerItem()->text(PresetColumnIndex), QStringLiteral("Preset"));
    EXPECT_EQ(header->visualIndex(PresetColumnIndex), 2);
    EXPECT_EQ(header->visualIndex(2), 3);
    int widest = 0;
    for (int preset = 0; preset < PresetCount; ++preset)
        widest =
            std::max(widest, form->Lv->fontMetrics().horizontalAdvance(PresetShortName(preset)));
    EXPECT_GE(header->sectionSize(PresetColumnIndex), widest) << "no short name is cut";
    int total = 0;
    for (int column = 0; column < 4; ++column)
        total += header->sectionSize(column);
    EXPECT_LE(total, form->Lv->viewport()->width() + 4);
    EXPECT_GE(header->sectionSize(0), 250) << "the file names keep most of the room";

    // A screen reader hears the preset with the row, before its status.
    EXPECT_TRUE(form->Lv->topLevelItem(1)
                    ->data(0, Qt::AccessibleDescriptionRole)
                    .toString()
                    .endsWith(PresetShortName(6) + QStringLiteral(", ") + RowStatus::Ready));
}

TEST_F(RowPresetTest, TheBoxSetsTheSelectedRowsAndShowsThePresetTheyShare)
{
    const QString a = UiTest::MakeSmallFile(folder, QStringLiteral("a.avi"));
    const QString b = UiTest::MakeSmallFile(folder, QStringLiteral("b.avi"));
    const QString c = UiTest::MakeSmallFile(folder, QStringLiteral("c.avi"));
    form->addFiles({a, b});
    form->ComboBox1->setCurrentIndex(5);
    form->addFiles({c});
    ASSERT_EQ(rowPresets(*form), (QList<int>{0, 0, 5}));

    // Selecting shows the preset the selected rows share, and changes nothing.
    UiTest::SelectRows(*form, {2});
    EXPECT_EQ(form->ComboBox1->currentIndex(), 5);
    UiTest::SelectRows(*form, {0, 1});
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    UiTest::SelectRows(*form, {1, 2});  // two presets: the box keeps what it showed
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(rowPresets(*form), (QList<int>{0, 0, 5}));

    // Choosing in the box with rows selected sets theirs only.
    chooseInBox(*form, 7);
    EXPECT_EQ(rowPresets(*form), (QList<int>{0, 7, 7}));
    EXPECT_EQ(presetCells(*form), shortNames({0, 7, 7}));
    UiTest::SelectRows(*form, {0});
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(rowPresets(*form), (QList<int>{0, 7, 7})) << "showing a row's preset sets no other";

    // With nothing selected the box chooses for the rows to come alone.
    form->Lv->clearSelection();
    chooseInBox(*form, 2);
    EXPECT_EQ(rowPresets(*form), (QList<int>{0, 7, 7}));
    form->addFiles({UiTest::MakeSmallFile(folder, QStringLiteral("d.avi"))});
    EXPECT_EQ(form->rowPresetIndex(3), 2);
}

TEST_F(RowPresetTest, ThePresetMenuChecksTheSharedPresetAndSetsTheSelectedRows)
{
    form->addFiles({UiTest::MakeSmallFile(folder, QStringLiteral("a.avi")),
                    UiTest::MakeSmallFile(folder, QStringLiteral("b.avi")),
                    UiTest::MakeSmallFile(folder, QStringLiteral("c.avi"))});
    const struct {
        const char* what;
        QList<int> selected;
        int checked;  // -1: none
    } cases[] = {
        {"one row", {1}, 0},
        {"rows that share a preset", {0, 1, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiTest::SelectRows(*form, c.selected);
        std::unique_ptr<QMenu> menu = form->makeRowMenu();
        QMenu* presets = presetMenu(*menu);
        ASSERT_TRUE(presets);
        EXPECT_TRUE(presets->isEnabled());
        ASSERT_EQ(presets->actions().size(), PresetCount);
        for (int preset = 0; preset < PresetCount; ++preset) {
            EXPECT_EQ(presets->actions()[preset]->text(), PresetShortName(preset));
            EXPECT_EQ(presets->actions()[preset]->isChecked(), preset == c.checked) << preset;
        }
    }

    UiTest::SelectRows(*form, {0, 2});
    {
        std::unique_ptr<QMenu> menu = form->makeRowMenu();
        presetMenu(*menu)->actions()[4]->trigger();
    }
    EXPECT_EQ(rowPresets(*form), (QList<int>{4, 0, 4}));
    EXPECT_EQ(presetCells(*form), shortNames({4, 0, 4}));

    // Rows that differ check none.
    UiTest::SelectRows(*form, {0, 1});
    std::unique_ptr<QMenu> menu = form->makeRowMenu();
    for (QAction* action : presetMenu(*menu)->actions())
        EXPECT_FALSE(action->isChecked()) << qPrintable(action->text());
}

// The tooltip's estimate line, and the sum under the list without the free space (which
// other programs change).
QString estimateOf(const QString& tooltip)
{
    for (const QString& line : tooltip.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Estimated output")))
            return line;
    return QString();
}

QString toWrite(const QString& line)
{
    return line.section(QChar(0x00b7), 0, 0);
}

// The tooltip's plan and the estimate under the list are the row's own preset's.
TEST_F(RowPresetTest, TheTooltipPlansWithTheRowsOwnPreset)
{
    SetAppFolder(TestSupport::BuildBinFolder());
    const QString clip = folder + QStringLiteral("/clip.avi");
    TestSupport::ClipSpec spec;
    spec.seconds = 1;
    spec.size = QStringLiteral("1280x720");
    TestSupport::MakeClip(clip, spec);
    form->addFiles({clip});
    ASSERT_TRUE(
        WaitFor([&] { return form->rowToolTip(0).contains(QStringLiteral("Length")); }, 30000));
    const QString asAdded = form->rowToolTip(0);
    const QString lineAsAdded = form->progressLine();

    // The box chooses for the rows to come: this row's tooltip and estimate stay.
    chooseInBox(*form, 7);
    EXPECT_EQ(form->rowToolTip(0), asAdded);
    EXPECT_EQ(toWrite(form->progressLine()), toWrite(lineAsAdded));
    ASSERT_FALSE(estimateOf(asAdded).isEmpty()) << qPrintable(asAdded);

    UiTest::SelectRows(*form, {0});
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    chooseInBox(*form, 7);  // the 4K HEVC preset: another plan, another estimate
    EXPECT_EQ(form->rowPresetIndex(0), 7);
    EXPECT_NE(form->rowToolTip(0), asAdded);
    EXPECT_NE(estimateOf(form->rowToolTip(0)), estimateOf(asAdded));
    EXPECT_NE(toWrite(form->progressLine()), toWrite(lineAsAdded));
    SetAppFolder(QString());
}

// ---------------------------------------------------------------------------------------------
// The saved list.

TEST_F(RowPresetTest, TheSavedListKeepsEachRowsPresetAndAnOlderOrDamagedValueGivesTheDefault)
{
    const QString state = TestSupport::NewFolder(QStringLiteral("state"));
    const QString a = UiTest::MakeSmallFile(folder, QStringLiteral("a.avi"));
    const QString b = UiTest::MakeSmallFile(folder, QStringLiteral("b.avi"));
    ASSERT_TRUE(form->keepListIn(std::make_unique<JobListStore>(state)));
    form->ComboBox1->setCurrentIndex(7);
    form->addFiles({a});
    form->ComboBox1->setCurrentIndex(3);
    form->addFiles({b});
    ASSERT_TRUE(WaitFor([&] { return savedPresets(state).size() == 2; }, 5000));
    EXPECT_EQ(savedPresets(state), (QList<QPair<QString, int>>{{a, 7}, {b, 3}}));
    form->closeBySignal();
    form = std::make_unique<MainWindow>();
    ASSERT_TRUE(form->keepListIn(std::make_unique<JobListStore>(state)));
    EXPECT_EQ(rowPresets(*form), (QList<int>{7, 3}));
    EXPECT_EQ(presetCells(*form), shortNames({7, 3}));
    form->closeBySignal();

    // Each row's saved value; what is no whole number of the table gives the preset the
    // window starts with, and the rest of the list comes back as it was.
    const struct {
        const char* value;  // the JSON after "preset":, or nothing for no field at all
        int preset;
    } cases[] = {
        {nullptr, 0}, {"5", 5},      {"7", 7},     {"0", 0},         {"8", 0},
        {"-1", 0},    {"2.5", 0},    {"\"3\"", 0}, {"null", 0},      {"true", 0},
        {"1e300", 0}, {"-1e300", 0}, {"[4]", 0},   {"{\"x\":4}", 0}, {"4294967298", 0},
    };
    QByteArray rows;
    QStringList paths;
    for (const auto& c : cases) {
        const QString path = folder + QStringLiteral("/v%1.avi").arg(paths.size());
        paths << path;
        if (!rows.isEmpty())
            rows += ',';
        rows += "{\"path\":\"" + path.toUtf8() + "\",\"status\":\"Ready...\",\"state\":\"ready\"";
        if (c.value)
            rows += QByteArray(",\"preset\":") + c.value;
        rows += '}';
    }
    QFile file(state + QStringLiteral("/joblist.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"format":"quelmora-job-list","version":1,"rows":[)" + rows + "]}");
    file.close();
    form = std::make_unique<MainWindow>();
    ASSERT_TRUE(form->keepListIn(std::make_unique<JobListStore>(state)));
    ASSERT_EQ(UiTest::Captions(*form), paths) << qPrintable(form->progressLine());
    for (int row = 0; row < int(std::size(cases)); ++row) {
        SCOPED_TRACE(cases[row].value ? cases[row].value : "no preset");
        EXPECT_EQ(form->rowPresetIndex(row), cases[row].preset);
        EXPECT_EQ(form->Lv->topLevelItem(row)->text(PresetColumnIndex),
                  PresetShortName(cases[row].preset));
    }
    // Saved again with a sound value for every row.
    QList<QPair<QString, int>> resaved;
    for (int row = 0; row < int(std::size(cases)); ++row)
        resaved.append({paths[row], cases[row].preset});
    EXPECT_TRUE(WaitFor([&] { return savedPresets(state) == resaved; }, 5000));
}

// ---------------------------------------------------------------------------------------------
// Through real batches.

class RowPresetBatchTest : public UiTest::ConvertingTest {
protected:
    std::unique_ptr<MainWindow> window()
    {
        auto form = std::make_unique<MainWindow>();
        form->edOutputDir->setText(output);
        form->show();
        return form;
    }
    QString clip(const QString& name, double seconds = 1.0)
    {
        const QString path = sources + QLatin1Char('/') + name;
        TestSupport::ClipSpec spec;
        spec.seconds = seconds;
        spec.size = QStringLiteral("1280x720");
        TestSupport::MakeClip(path, spec);
        return path;
    }
    QString outputOf(const QString& name) const { return TestSupport::OutputOf(output, name); }
};

// A 1280x720 picture is never enlarged: the 1080p frames keep it, the 1024x768 frame fits
// it to 1024x576, the HEVC presets write HEVC.
const Frame Kept{1280, 720, QStringLiteral("h264")};
const Frame Fitted{1024, 576, QStringLiteral("h264")};
const Frame KeptHevc{1280, 720, QStringLiteral("hevc")};

TEST_F(RowPresetBatchTest, EachRowConvertsWithItsOwnPresetInOneBatch)
{
    const struct {
        const char* name;
        int preset;
        Frame frame;
    } rows[] = {
        {"first.avi", 3, Fitted},
        {"second.avi", 0, Kept},
        {"third.avi", 6, KeptHevc},
        {"fourth.avi", 3, Fitted},
    };
    auto form = window();
    QStringList paths;
    for (const auto& row : rows) {
        form->ComboBox1->setCurrentIndex(row.preset);
        paths << clip(QLatin1String(row.name));
        form->addFiles({paths.last()});
    }
    form->ComboBox1->setCurrentIndex(2);  // the box's choice is for the rows to come
    form->btnConvert->click();
    ASSERT_EQ(UiTest::Statuses(*form), QStringList(4, RowStatus::Converted));
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(rows[row].name);
        EXPECT_EQ(frameOf(outputOf(paths[row])), rows[row].frame);
        EXPECT_EQ(form->rowPresetIndex(row), rows[row].preset);
    }
}

// The box changed during a batch chooses for the rows to come; only selected rows that wait
// take it, and the converting one keeps the preset it converts with.
TEST_F(RowPresetBatchTest, TheBoxDuringABatchChangesOnlyTheSelectedWaitingRows)
{
    auto form = window();
    form->ComboBox1->setCurrentIndex(3);
    const QStringList paths{clip(QStringLiteral("a.avi"), 3.0), clip(QStringLiteral("b.avi")),
                            clip(QStringLiteral("c.avi"))};
    form->addFiles(paths);

    bool acted = false;
    bool menuDisabled = false;
    QList<int> presetsDuring;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (acted || UiTest::StatusOf(*form, 0) != RowStatus::Converting)
            return;
        acted = true;
        chooseInBox(*form, 0);  // nothing selected
        UiTest::SelectRows(*form, {0});
        std::unique_ptr<QMenu> menu = form->makeRowMenu();
        menuDisabled = !presetMenu(*menu)->isEnabled();
        UiTest::SelectRows(*form, {0, 1});
        chooseInBox(*form, 2);
        presetsDuring = rowPresets(*form);
        form->Lv->clearSelection();
    });
    watch.start();
    form->btnConvert->click();
    watch.stop();

    ASSERT_TRUE(acted);
    EXPECT_TRUE(menuDisabled) << "a converting row's preset cannot be changed";
    EXPECT_EQ(presetsDuring, (QList<int>{3, 2, 3}));
    ASSERT_EQ(UiTest::Statuses(*form), QStringList(3, RowStatus::Converted));
    EXPECT_EQ(frameOf(outputOf(paths[0])), Fitted);
    EXPECT_EQ(frameOf(outputOf(paths[1])), Kept);
    EXPECT_EQ(frameOf(outputOf(paths[2])), Fitted);
}

// The program itself, started by TheSavedListKeepsPresetsAndOrderAfterAKill below and
// killed by it; skipped when run on its own. Its rows: the first file with the 1024x768
// preset, the others with the first preset, the last moved to the top.
TEST(RowPresetCrashChild, ConvertsUntilKilled)
{
    const QStringList files = qEnvironmentVariable("QUELMORA_TEST_CHILD_FILES")
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (files.isEmpty())
        GTEST_SKIP() << "started only by the kill test";
    UiTest::FreshProgramState();
    qputenv("XDG_STATE_HOME", qgetenv("QUELMORA_TEST_CHILD_STATE"));
    SetAppFolder(TestSupport::BuildBinFolder());
    ProgramWindows windows = CreateProgramWindows();
    MainWindow& form = *windows.Form1;
    form.ComboBox1->setCurrentIndex(3);
    form.addFiles(files.mid(0, 1));
    form.ComboBox1->setCurrentIndex(0);
    form.addFiles(files.mid(1));
    form.Lv->topLevelItem(int(files.size()) - 1)->setSelected(true);
    form.moveSelected(MainWindow::RowMove::ToTop);
    form.Lv->clearSelection();
    form.edOutputDir->setText(qEnvironmentVariable("QUELMORA_TEST_CHILD_OUTPUT"));
    form.show();
    QTimer::singleShot(0, &form, [&] { form.btnConvert->click(); });
    QTimer::singleShot(180000, qApp, [] { QCoreApplication::exit(3); });
    QCoreApplication::exec();
    FAIL() << "was not killed";
}

TEST_F(RowPresetBatchTest, TheSavedListKeepsPresetsAndOrderAfterAKill)
{
    const QString stateHome = TestSupport::NewFolder(QStringLiteral("state"));
    const QString state = stateHome + QStringLiteral("/quelmora");
    const QString first = clip(QStringLiteral("first.avi"));
    const QString longer = clip(QStringLiteral("long.avi"), 30.0);
    const QString last = clip(QStringLiteral("last.avi"));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUELMORA_TEST_CHILD_STATE"), stateHome);
    environment.insert(QStringLiteral("QUELMORA_TEST_CHILD_FILES"),
                       QStringList{first, longer, last}.join(QLatin1Char('\n')));
    environment.insert(QStringLiteral("QUELMORA_TEST_CHILD_OUTPUT"), output);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RowPresetCrashChild.*")});
    ASSERT_TRUE(child.waitForStarted(20000));

    // Killed while the long clip converts, the last row (moved to the top) and the first done.
    const QList<QPair<QString, int>> expected{{last, 0}, {first, 3}, {longer, 0}};
    const bool midBatch = WaitFor(
        [&] {
            return savedPresets(state) == expected && QFileInfo::exists(outputOf(first))
                   && QFileInfo::exists(outputOf(last));
        },
        120000);
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(20000));
    ASSERT_TRUE(midBatch) << "the batch never reached the long clip";
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const QByteArray ownStateHome = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome));
    struct RestoreStateHome {
        QByteArray value;
        ~RestoreStateHome() { qputenv("XDG_STATE_HOME", value); }
    } restoreStateHome{ownStateHome};
    MainWindow form;
    ASSERT_TRUE(form.keepListIn(std::make_unique<JobListStore>(state)));
    EXPECT_EQ(UiTest::Captions(form), (QStringList{last, first, longer}));
    EXPECT_EQ(rowPresets(form), (QList<int>{0, 3, 0}));
    EXPECT_EQ(presetCells(form), shortNames({0, 3, 0}));
    EXPECT_EQ(frameOf(outputOf(first)), Fitted);
    EXPECT_EQ(frameOf(outputOf(last)), Kept);
    form.close();
}

}  // namespace
