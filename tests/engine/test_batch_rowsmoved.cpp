// Waiting rows moved while a batch runs, with the real encoder front and FFmpeg: the batch
// converts them in their new order, one at a time and several at once; a move of a started
// row changes nothing; each published file is still made from its own source.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "enginetesting.h"

using namespace EngineTesting;

namespace {

class RowsMovedTest : public EngineTest {
public:
    void SetUp() override
    {
        EngineTest::SetUp();
        m_files = TestSupport::NewFolder(QStringLiteral("files"));
        view.outputFolder = TestSupport::NewFolder(QStringLiteral("out"));
    }

    // A clip of its own size and length: what its output holds tells which source it came from.
    void addClip(const QString& name, double seconds, const QString& size)
    {
        const QString path = m_files + QLatin1Char('/') + name;
        TestSupport::ClipSpec spec;
        spec.seconds = seconds;
        spec.size = size;
        spec.motion = true;
        TestSupport::MakeClip(path, spec);
        view.rows << path;
    }

    // Moves the view's rows as the window does, then tells the batch.
    void moveRows(const QList<int>& order)
    {
        QStringList rows;
        for (const int row : order)
            rows << view.rows.at(row);
        view.rows = rows;
        BatchRowsMoved(order);
    }

    // The published files, in the order they were published.
    QStringList publishedNames() const
    {
        QStringList names;
        for (const auto& [row, status, path] : view.rowEnds) {
            (void)row;
            (void)status;
            names << QFileInfo(path).fileName();
        }
        return names;
    }

    RecordingView view;
    QString m_files;
};

// The first video stream's width and the length of the file at `path`.
std::pair<int, double> PictureOf(const QString& path)
{
    const QJsonObject probe = TestSupport::Probe(path);
    int width = 0;
    for (const QJsonValue& stream : probe.value(QStringLiteral("streams")).toArray()) {
        if (stream.toObject().value(QStringLiteral("codec_type")).toString()
            == QStringLiteral("video")) {
            width = stream.toObject().value(QStringLiteral("width")).toInt();
            break;
        }
    }
    const double seconds = probe.value(QStringLiteral("format"))
                               .toObject()
                               .value(QStringLiteral("duration"))
                               .toString()
                               .toDouble();
    return {width, seconds};
}

struct MoveCase {
    const char* name;
    int atOnce;          // files at once
    bool whileReadBack;  // the move comes as the first row is read back (the next made ready)
};

class RowsMovedCases : public RowsMovedTest, public ::testing::WithParamInterface<MoveCase> { };

// Four rows; once the first has started (and, two at once, the second beside it), or while
// its output is read back with the next row made ready ahead, the last row goes to the top
// of the waiting rows. A move naming a started row, asked first, changes
// nothing. The batch then converts the moved row next, numbers it so, and every output is its
// own source's picture and length.
TEST_P(RowsMovedCases, TheLastWaitingRowMovedToTheTopConvertsNext)
{
    const MoveCase& c = GetParam();
    const ProgramFolder program = ProgramFolder::real();
    view.filesAtOnceChoice = c.atOnce;
    addClip(QStringLiteral("a.mkv"), 3.0, QStringLiteral("320x240"));
    addClip(QStringLiteral("b.mkv"), 1.0, QStringLiteral("160x120"));
    addClip(QStringLiteral("c.mkv"), 2.5, QStringLiteral("240x180"));
    addClip(QStringLiteral("d.mkv"), 1.5, QStringLiteral("192x144"));
    const QStringList listed = view.rows;
    // The first waiting row: the second one at a time, the third two at once.
    const int firstWaiting = c.atOnce;
    bool moved = false;
    std::vector<bool> waitingThen;
    const auto move = [&] {
        if (moved)
            return;
        moved = true;
        for (int row = 0; row < 4; ++row)
            waitingThen.push_back(BatchRowWaiting(row));
        // Naming the converting row: refused, the batch's rows stay as they are.
        QList<int> startedMoved{0, 1, 2, 3};
        startedMoved.swapItemsAt(0, firstWaiting);
        BatchRowsMoved(startedMoved);
        QList<int> order{0, 1, 2, 3};
        order.move(3, firstWaiting);
        moveRows(order);
    };
    RunTimings timings = QuickTimings();
    timings.pollMs = 100;
    if (c.whileReadBack)
        timings.readingBack = [&](int row) {
            if (row == 0)
                move();
        };
    else
        view.onStatus = [&](int row, const QString& status) {
            if (row == c.atOnce - 1 && status == RowStatus::Converting)
                move();
        };

    ConvertBatch(view, timings);

    ASSERT_TRUE(moved);
    std::vector<bool> expectWaiting(4, true);
    for (int row = 0; row < firstWaiting; ++row)
        expectWaiting[size_t(row)] = false;
    EXPECT_EQ(waitingThen, expectWaiting) << "only the rows not started yet are waiting";
    EXPECT_FALSE(BatchRowWaiting(3)) << "no row waits once the batch has ended";
    QStringList expectRows = listed;
    expectRows.move(3, firstWaiting);
    ASSERT_EQ(view.rows, expectRows);
    EXPECT_EQ(view.rowStarts, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 3}, {3, 4}}));
    const QStringList published = publishedNames();
    if (c.atOnce == 1) {
        EXPECT_EQ(
            published,
            (QStringList{QStringLiteral("Converted-a.mp4"), QStringLiteral("Converted-d.mp4"),
                         QStringLiteral("Converted-b.mp4"), QStringLiteral("Converted-c.mp4")}));
    } else {
        // The second row ends before the first; the moved row, started before the longer
        // one it passed, ends before it.
        ASSERT_EQ(published.size(), 4);
        EXPECT_LT(published.indexOf(QStringLiteral("Converted-d.mp4")),
                  published.indexOf(QStringLiteral("Converted-c.mp4")));
    }
    // Each row's output is made from the row's own source.
    const std::map<QString, std::pair<int, double>> sources{{QStringLiteral("a"), {320, 3.0}},
                                                            {QStringLiteral("b"), {160, 1.0}},
                                                            {QStringLiteral("c"), {240, 2.5}},
                                                            {QStringLiteral("d"), {192, 1.5}}};
    for (int row = 0; row < 4; ++row) {
        ASSERT_EQ(view.lastStatus(row), QStringLiteral("Converted")) << row;
        const QString source = QFileInfo(view.rows.at(row)).completeBaseName();
        EXPECT_EQ(QFileInfo(view.ends[row].outputPath).fileName(),
                  QStringLiteral("Converted-%1.mp4").arg(source))
            << row;
        const auto [width, seconds] = PictureOf(view.ends[row].outputPath);
        EXPECT_EQ(width, sources.at(source).first) << source.toStdString();
        EXPECT_NEAR(seconds, sources.at(source).second, 0.3) << source.toStdString();
    }
    for (const BatchProgress& p : view.batchProgress) {
        EXPECT_GE(p.fraction, 0.0);
        EXPECT_LE(p.fraction, 1.0);
        EXPECT_GE(p.fileNumber, 0);
        EXPECT_LE(p.fileNumber, 4);
    }
    for (size_t i = 1; i < view.batchProgress.size(); ++i)
        EXPECT_GE(view.batchProgress[i].fraction, view.batchProgress[i - 1].fraction);
    ASSERT_EQ(view.batchEnds.size(), 1u);
    EXPECT_EQ(view.batchEnds[0].converted, 4);
    EXPECT_EQ(TemporaryFilesIn(view.outputFolder), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Moments, RowsMovedCases,
                         ::testing::Values(MoveCase{"OneAtATime", 1, false},
                                           MoveCase{"OneAtATimeWhileReadBack", 1, true},
                                           MoveCase{"TwoAtOnce", 2, false}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             return std::string(info.param.name);
                         });

// Orders the batch must refuse: each leaves the batch converting the rows as listed.
TEST_F(RowsMovedTest, OrdersThatAreNoMoveOfWaitingRowsChangeNothing)
{
    const ProgramFolder program = ProgramFolder::real();
    addClip(QStringLiteral("a.mkv"), 2.0, QStringLiteral("320x240"));
    addClip(QStringLiteral("b.mkv"), 1.0, QStringLiteral("160x120"));
    addClip(QStringLiteral("c.mkv"), 1.0, QStringLiteral("240x180"));
    bool asked = false;
    view.onStatus = [&](int row, const QString& status) {
        if (row != 0 || status != RowStatus::Converting || asked)
            return;
        asked = true;
        const QList<QList<int>> refused{
            {},            // no order
            {0, 2},        // too short
            {0, 1, 2, 3},  // too long
            {0, 2, 2},     // a row twice
            {0, 2, 5},     // no such row
            {2, 1, 0},     // the converting row moves
        };
        for (const QList<int>& order : refused)
            BatchRowsMoved(order);
    };

    ConvertBatch(view, QuickTimings());

    ASSERT_TRUE(asked);
    EXPECT_EQ(publishedNames(),
              (QStringList{QStringLiteral("Converted-a.mp4"), QStringLiteral("Converted-b.mp4"),
                           QStringLiteral("Converted-c.mp4")}));
    EXPECT_EQ(PictureOf(view.ends[2].outputPath).first, 240);
    // Between batches a move is no one's business but the list's.
    BatchRowsMoved({1, 0, 2});
    EXPECT_FALSE(BatchRowWaiting(1));
}

}  // namespace
