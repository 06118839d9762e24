// The main window at other sizes than its first: what grows, what moves, what is remembered;
// the list following the file being converted; statuses too long for their cell. Real widgets
// on the offscreen platform.
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "mainwindow.h"
#include "appsettings.h"
#include "clickablelabel.h"
#include "settingsdialog.h"
#include "uitesthelpers.h"

namespace {

class WindowRoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorders = UiTest::FreshProgramState();
        folder = TestSupport::NewFolder(QStringLiteral("videos"));
        form = std::make_unique<MainWindow>();
    }
    void TearDown() override
    {
        form.reset();
        UiTest::RestoreProgramState();
    }

    void addRows(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << folder + QStringLiteral("/clip%1.mp4").arg(i);
        form->addFiles(paths);
    }
    bool rowInView(int row) const
    {
        const QRect rect = form->Lv->visualItemRect(form->Lv->topLevelItem(row));
        return rect.isValid() && form->Lv->viewport()->rect().contains(rect);
    }

    std::shared_ptr<UiTest::Recorders> recorders;
    QString folder;
    std::unique_ptr<MainWindow> form;
};

TEST_F(WindowRoomTest, TheListTakesTheGrowthAndTheRestKeepsItsPlace)
{
    EXPECT_EQ(form->size(), QSize(730, 583));
    EXPECT_EQ(form->minimumSize(), QSize(730, 583));
    EXPECT_GT(form->maximumWidth(), 730);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    form->show();
    const int statusWidth = form->Lv->columnWidth(2);
    const int fileWidth = form->Lv->columnWidth(0);

    form->resize(730 + 300, 583 + 200);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return form->size() == QSize(1030, 783); }, 5000));
    // Where each control stands now, against where the first size had it.
    const struct {
        QWidget* control;
        QRect geometry;
    } facts[] = {
        {form->Lv, {16, 99, 697 + 300, 161 + 200}},
        {form->btnAddFiles, {16, 275 + 200, 136, 28}},
        {form->edOutputDir, {16, 361 + 200, 516 + 300, 28}},
        {form->Button3, {538 + 300, 361 + 200, 33, 28}},
        {form->Button4, {576 + 300, 361 + 200, 136, 28}},
        {form->ComboBox1, {16, 442 + 200, 697 + 300, 21}},
        {form->ProgressBar1, {16, 499 + 200, 697 + 300, 28}},
        {form->btnConvert, {16, 540 + 200, 136, 28}},
        {form->btnSettings, {577 + 300, 540 + 200, 136, 28}},
        {form->Image2, {485 + 300, 23, 61, 24}},
    };
    for (const auto& fact : facts)
        EXPECT_EQ(fact.control->geometry(), fact.geometry)
            << qPrintable(fact.control->objectName());
    // The Status column takes the width; the others keep theirs.
    EXPECT_EQ(form->Lv->columnWidth(0), fileWidth);
    EXPECT_EQ(form->Lv->columnWidth(2), statusWidth + 300);
    // More rows show at once.
    addRows(40);
    int shown = 0;
    for (int row = 0; row < 40; ++row)
        shown += rowInView(row);
    EXPECT_GT(shown, 12);

    // Back to the first size: everything where it was drawn.
    form->resize(730, 583);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return form->size() == QSize(730, 583); }, 5000));
    EXPECT_EQ(form->Lv->geometry(), QRect(16, 99, 697, 161));
    EXPECT_EQ(form->btnSettings->geometry(), QRect(577, 540, 136, 28));
}

TEST_F(WindowRoomTest, TheSizeAtCloseIsWhereTheNextWindowOpens)
{
    form->FormCreate();
    form->show();
    form->resize(760, 590);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return form->size() == QSize(760, 590); }, 5000));
    form->close();
    EXPECT_EQ(StoredWindowSize(), std::optional<QString>(QStringLiteral("760x590")));

    auto next = std::make_unique<MainWindow>();
    next->FormCreate();
    const QSize room = next->screen()->availableGeometry().size();
    EXPECT_EQ(next->size(), QSize(760, 590).boundedTo(room).expandedTo(QSize(730, 583)));

    // Maximised at close: maximised again, and the size it had before stays the one to come
    // back to. Values that are not ours leave the first size.
    next->show();
    next->showMaximized();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return next->isMaximized(); }, 5000));
    next->close();
    EXPECT_TRUE(StoredWindowSize().value_or(QString()).endsWith(QStringLiteral(" maximized")));
    auto third = std::make_unique<MainWindow>();
    third->FormCreate();
    EXPECT_TRUE(third->windowState().testFlag(Qt::WindowMaximized));

    for (const char* stored : {"12x10", "99999x99999", "99999x99999x", "wide", "-800x600"}) {
        StoreWindowSize(QLatin1String(stored));
        MainWindow odd;
        odd.FormCreate();
        EXPECT_GE(odd.width(), 730) << stored;
        EXPECT_GE(odd.height(), 583) << stored;
        EXPECT_LE(odd.width(), std::max(730, room.width())) << stored;
    }
}

// A long list: the row being converted stays in view, unless the user scrolled elsewhere to
// look at other rows; scrolling back to it, or a new batch, makes the list follow again.
TEST_F(WindowRoomTest, TheListFollowsTheConvertingRowUnlessTheUserScrolledAway)
{
    form->show();
    addRows(60);
    form->batchStarted(60);
    form->rowStarted(0, 1, 60);
    EXPECT_TRUE(rowInView(0));
    form->rowStarted(30, 31, 60);
    EXPECT_TRUE(rowInView(30));

    // The user scrolls back to the top to look at the first rows.
    form->Lv->verticalScrollBar()->setValue(0);
    form->rowStarted(31, 32, 60);
    EXPECT_FALSE(rowInView(31)) << "the list stays where the user put it";
    EXPECT_TRUE(rowInView(0));

    // Scrolled back to the converting row: followed again.
    form->Lv->scrollToItem(form->Lv->topLevelItem(31));
    form->rowStarted(45, 46, 60);
    EXPECT_TRUE(rowInView(45));

    // Away again, then a new batch: it starts following.
    form->Lv->verticalScrollBar()->setValue(0);
    form->rowStarted(50, 47, 60);
    EXPECT_FALSE(rowInView(50));
    form->batchStarted(2);
    form->rowStarted(55, 1, 2);
    EXPECT_TRUE(rowInView(55));
}

// An error longer than its cell shows whole in the row's tooltip, wherever the pointer is.
TEST_F(WindowRoomTest, AFailedRowsTooltipGivesItsWholeError)
{
    form->show();
    addRows(2);
    const QString error = QStringLiteral(
        "Error: The converted file is shorter than its source (12 s of 95 s): the disk may have "
        "filled up while it was written");
    form->rowStarted(1, 1, 1);
    form->rowEnded(1, RowEnd{RowEndKind::Failed, {RowFailure::CannotConvert}, error, QString()});
    ASSERT_GT(form->Lv->fontMetrics().horizontalAdvance(error), form->Lv->columnWidth(2))
        << "the error must not fit its cell for this test";

    for (int column : {0, 2}) {
        SCOPED_TRACE(column);
        const QRect cell = form->Lv->visualRect(form->Lv->model()->index(1, column));
        QHelpEvent help(QEvent::ToolTip, cell.center(),
                        form->Lv->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(form->Lv->viewport(), &help);
        EXPECT_TRUE(QToolTip::text().contains(error)) << qPrintable(QToolTip::text());
        QToolTip::hideText();
    }
    EXPECT_FALSE(form->rowToolTip(0).contains(QStringLiteral("Error:")));
}

}  // namespace
