// Rows dragged inside the job list: real drag and drop events with the list's own data move
// the selected rows where they are dropped, as the Move actions do (during a batch only the
// rows still waiting, among their own places), files dropped from outside are still added,
// and Convert publishes in the order dropped.
#include <functional>
#include <memory>
#include <utility>

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include "../shell/desktopbustesting.h"
#include "jobliststore.h"
#include "mainwindow.h"
#include "uitesthelpers.h"

namespace {

using BusTest::WaitFor;

QList<int> selectedRows(const MainWindow& form)
{
    QList<int> rows;
    for (int row = 0; row < form.rowCount(); ++row) {
        if (form.Lv->topLevelItem(row)->isSelected())
            rows << row;
    }
    return rows;
}

// The data a drag of `from`'s selected rows carries, as the list makes it for a drag.
std::unique_ptr<QMimeData> rowsOf(QTreeWidget* from)
{
    QModelIndexList indexes;
    for (QTreeWidgetItem* item : from->selectedItems())
        indexes << from->indexFromItem(item);
    return std::unique_ptr<QMimeData>(from->model()->mimeData(indexes));
}

// Drags `data` over the list's viewport to `at` and drops it there. Returns whether the drop
// was taken.
bool dropOn(MainWindow& form, const QMimeData& data, const QPoint& at,
            Qt::DropActions actions = Qt::MoveAction)
{
    QWidget* target = form.Lv->viewport();
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

enum class Spot { UpperHalf, LowerHalf, BelowTheRows };

QPoint spotOf(const MainWindow& form, int row, Spot spot)
{
    if (spot == Spot::BelowTheRows)
        return {20, form.Lv->viewport()->height() - 3};
    const QRect rect = form.Lv->visualItemRect(form.Lv->topLevelItem(row));
    return {20, spot == Spot::UpperHalf ? rect.top() + 2 : rect.bottom() - 2};
}

class RowDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiTest::FreshProgramState();
        folder = TestSupport::NewFolder(QStringLiteral("videos"));
        for (const char* name : {"a.avi", "b.avi", "c.avi", "d.avi"})
            files << UiTest::MakeSmallFile(folder, QLatin1String(name));
        form = std::make_unique<MainWindow>();
        form->show();
        form->addFiles(files);
    }
    void TearDown() override
    {
        form.reset();
        UiTest::RestoreProgramState();
    }
    QStringList inOrder(const QList<int>& rows) const
    {
        QStringList paths;
        for (const int row : rows)
            paths << files[row];
        return paths;
    }
    QString folder;
    QStringList files;
    std::unique_ptr<MainWindow> form;
};

TEST_F(RowDragTest, DroppedRowsGoWhereTheyAreDroppedAndStaySelected)
{
    const struct {
        const char* what;
        QList<int> selected;
        int row;
        Spot spot;
        QList<int> order;      // the files' new order, by their first rows
        QList<int> selection;  // where the moved rows are then
    } cases[] = {
        {"the last to the top", {3}, 0, Spot::UpperHalf, {3, 0, 1, 2}, {0}},
        {"the first after the third", {0}, 2, Spot::LowerHalf, {1, 2, 0, 3}, {2}},
        {"two apart below the rows", {0, 2}, 0, Spot::BelowTheRows, {1, 3, 0, 2}, {2, 3}},
        {"two apart before the second", {0, 2}, 1, Spot::UpperHalf, {0, 2, 1, 3}, {0, 1}},
        {"onto themselves", {1, 2}, 2, Spot::UpperHalf, {0, 1, 2, 3}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->btnClearAllClick();
        form->addFiles(files);
        UiTest::SelectRows(*form, c.selected);
        const std::unique_ptr<QMimeData> data = rowsOf(form->Lv);
        EXPECT_TRUE(dropOn(*form, *data, spotOf(*form, c.row, c.spot)));
        EXPECT_EQ(UiTest::Captions(*form), inOrder(c.order));
        EXPECT_EQ(selectedRows(*form), c.selection);
        // The items are the rows' own: each shows its row's file.
        for (int row = 0; row < form->rowCount(); ++row)
            EXPECT_EQ(form->Lv->topLevelItem(row)->text(0), form->rowCaption(row)) << row;
    }
}

TEST_F(RowDragTest, ADragThatMayNotMoveRowsIsRefusedAndFilesFromOutsideAreStillAdded)
{
    MainWindow other;
    other.addFiles({UiTest::MakeSmallFile(folder, QStringLiteral("other.avi"))});
    UiTest::SelectRows(other, {0});
    const std::unique_ptr<QMimeData> foreign = rowsOf(other.Lv);

    UiTest::SelectRows(*form, {3});
    const std::unique_ptr<QMimeData> own = rowsOf(form->Lv);
    const QPoint top = spotOf(*form, 0, Spot::UpperHalf);
    EXPECT_FALSE(dropOn(*form, *foreign, top)) << "another list's rows are no files of ours";
    EXPECT_FALSE(dropOn(*form, *own, top, Qt::CopyAction)) << "rows are moved, never copied";
    form->setButtonEnabled(BatchButton::AddFiles, false);  // as while a batch runs
    EXPECT_FALSE(dropOn(*form, *own, top));
    EXPECT_EQ(UiTest::Captions(*form), files);
    form->setButtonEnabled(BatchButton::AddFiles, true);

    // A file manager's drop still adds its files, wherever it lands.
    QMimeData urls;
    const QString more = UiTest::MakeSmallFile(folder, QStringLiteral("more.avi"));
    urls.setUrls({QUrl::fromLocalFile(more)});
    EXPECT_TRUE(dropOn(*form, urls, top, Qt::CopyAction));
    EXPECT_EQ(UiTest::Captions(*form), QStringList(files) << more);
}

// The rows' order once dropped is the batch's order and the saved list's.
class RowDragBatchTest : public UiTest::ConvertingTest {
protected:
    // Clips among the sources, of a second each but the first.
    QStringList makeClips(const QList<const char*>& names, double firstSeconds = 1) const
    {
        QStringList clips;
        for (const char* name : names) {
            clips << sources + QLatin1Char('/') + QLatin1String(name);
            TestSupport::ClipSpec spec;
            spec.seconds = clips.size() == 1 ? firstSeconds : 1;
            TestSupport::MakeClip(clips.last(), spec);
        }
        return clips;
    }
    // The window keeping its list in `state`, writing into the output folder with the
    // quickest preset, shown with `clips` listed.
    void prepare(MainWindow& form, const QString& state, const QStringList& clips) const
    {
        ASSERT_TRUE(form.keepListIn(std::make_unique<JobListStore>(state)));
        form.edOutputDir->setText(output);
        form.ComboBox1->setCurrentIndex(3);
        form.show();
        form.addFiles(clips);
    }
};

struct PublishingForm : MainWindow {
    QStringList published;
    // One file at a time: the order of publication is then the order of the rows (two short
    // rows converting together may end in either order).
    int filesAtOnce() const override { return 1; }
    void rowEnded(int row, const RowEnd& end) override
    {
        if (end.kind == RowEndKind::Converted)
            published << rowCaption(row);
        MainWindow::rowEnded(row, end);
    }
};

QStringList savedPaths(const QString& state)
{
    QFile file(state + QStringLiteral("/joblist.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    for (const QJsonValue& value :
         QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("rows")).toArray())
        paths << value.toObject().value(QLatin1String("path")).toString();
    return paths;
}

TEST_F(RowDragBatchTest, ConvertPublishesInTheOrderTheRowsWereDropped)
{
    const QStringList clips = makeClips({"one.avi", "two.avi", "three.avi"});
    const QString state = TestSupport::NewFolder(QStringLiteral("state"));
    PublishingForm form;
    prepare(form, state, clips);
    UiTest::SelectRows(form, {2});
    const std::unique_ptr<QMimeData> data = rowsOf(form.Lv);
    ASSERT_TRUE(dropOn(form, *data, spotOf(form, 0, Spot::UpperHalf)));
    const QStringList dropped{clips[2], clips[0], clips[1]};
    EXPECT_TRUE(WaitFor([&] { return savedPaths(state) == dropped; }, 5000));

    form.btnConvert->click();
    EXPECT_EQ(form.published, dropped);
    EXPECT_EQ(UiTest::Statuses(form), QStringList(3, RowStatus::Converted));
    for (const QString& clip : clips)
        EXPECT_TRUE(QFileInfo::exists(TestSupport::OutputOf(output, clip))) << qPrintable(clip);
    form.closeBySignal();
}

// During a batch only the rows it has still to convert move, among their own places: the
// converting row cannot move, Ctrl+Home takes the last row to just after it, a drop above it
// lands there too, and the batch publishes in the new order, which the saved list keeps.
struct ActingForm : PublishingForm {
    std::function<void()> onFirstStart;
    void rowStarted(int row, int fileNumber, int fileCount) override
    {
        MainWindow::rowStarted(row, fileNumber, fileCount);
        if (onFirstStart)
            std::exchange(onFirstStart, nullptr)();
    }
};

TEST_F(RowDragBatchTest, WaitingRowsMoveDuringABatchAmongTheirOwnPlaces)
{
    const QStringList clips = makeClips({"one.avi", "two.avi", "three.avi", "four.avi"}, 3);
    const QString state = TestSupport::NewFolder(QStringLiteral("state"));
    ActingForm form;
    prepare(form, state, clips);
    form.activateWindow();
    const auto pathsIn = [&](const QList<int>& order) {
        QStringList paths;
        for (const int i : order)
            paths << clips.at(i);
        return paths;
    };
    bool acted = false;
    form.onFirstStart = [&] {
        acted = true;
        form.Lv->setFocus();
        const struct {
            const char* what;
            QList<int> selected;
        } refused[] = {{"the converting row", {0}},
                       {"a waiting row with the converting one", {0, 3}}};
        for (const auto& step : refused) {
            SCOPED_TRACE(step.what);
            UiTest::SelectRows(form, step.selected);
            EXPECT_FALSE(form.actMoveUp->isEnabled());
            EXPECT_FALSE(form.actMoveDown->isEnabled());
            EXPECT_FALSE(form.actMoveToTop->isEnabled());
            UiTest::PressKey(form.Lv, Qt::Key_Down, Qt::ControlModifier);
            const std::unique_ptr<QMimeData> data = rowsOf(form.Lv);
            EXPECT_FALSE(dropOn(form, *data, spotOf(form, 3, Spot::BelowTheRows)));
            EXPECT_EQ(UiTest::Captions(form), clips);
        }

        UiTest::SelectRows(form, {3});
        ASSERT_TRUE(form.actMoveToTop->isEnabled());
        UiTest::PressKey(form.Lv, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(UiTest::Captions(form), pathsIn({0, 3, 1, 2})) << "just after the converting row";
        EXPECT_EQ(selectedRows(form), QList<int>{1});
        // Up from the first waiting place passes no one.
        UiTest::PressKey(form.Lv, Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(UiTest::Captions(form), pathsIn({0, 3, 1, 2}));

        // Dropped above the converting row: at the first waiting place.
        UiTest::SelectRows(form, {3});
        const std::unique_ptr<QMimeData> data = rowsOf(form.Lv);
        EXPECT_TRUE(dropOn(form, *data, spotOf(form, 0, Spot::UpperHalf)));
        EXPECT_EQ(UiTest::Captions(form), pathsIn({0, 2, 3, 1}));
        for (int row = 0; row < form.rowCount(); ++row)
            EXPECT_EQ(form.jobList().at(row).path, UiTest::Captions(form).at(row));
    };

    form.btnConvert->click();

    ASSERT_TRUE(acted);
    const QStringList moved = pathsIn({0, 2, 3, 1});
    EXPECT_EQ(form.published, moved);
    EXPECT_EQ(UiTest::Captions(form), moved);
    EXPECT_EQ(UiTest::Statuses(form), QStringList(4, RowStatus::Converted));
    for (const QString& clip : clips)
        EXPECT_TRUE(QFileInfo::exists(TestSupport::OutputOf(output, clip))) << qPrintable(clip);
    EXPECT_TRUE(WaitFor([&] { return savedPaths(state) == moved; }, 5000));
    form.closeBySignal();
}

}  // namespace
