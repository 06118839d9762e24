// The job list's rows: which moves a row may make from each state, what an end leaves on the
// row, and that the list's paths stay one per row through removals.
#include <gtest/gtest.h>

#include "joblist.h"

namespace {

// Builds a row with only its path set, so every other field keeps the default a freshly listed row
// has.
JobRow listed(const QString& path)
{
    JobRow row;
    row.path = path;
    return row;
}

// The output path is empty unless given, as it is for stopped and failed ends, and only a Failed
// end gets a cause (NoVideo), which the end test reads back after a failed retry.
RowEnd endOf(RowEndKind kind, const QString& status, const QString& output = QString())
{
    RowEnd end;
    end.kind = kind;
    end.status = status;
    end.outputPath = output;
    if (kind == RowEndKind::Failed)
        end.failure = {RowFailure::NoVideo};
    return end;
}

// Brings a fresh row to `state` the way a batch does.
void bringTo(JobList& list, RowState state)
{
    // A freshly appended row is already Ready, so no move is made.
    if (state == RowState::Ready)
        return;
    // Every other state is reached through a start, and Converting stops there; an ASSERT failing
    // here leaves only this helper, but gtest still records the failure.
    ASSERT_TRUE(list.start(0));
    switch (state) {
    case RowState::Converted:
        ASSERT_TRUE(list.finish(0, endOf(RowEndKind::Converted, RowStatus::Converted, "/o/a.mp4")));
        break;
    case RowState::Stopped:
        ASSERT_TRUE(list.finish(0, endOf(RowEndKind::Stopped, RowStatus::Stopped)));
        break;
    case RowState::Failed:
        ASSERT_TRUE(list.finish(0, endOf(RowEndKind::Failed, "Error: No video")));
        break;
    case RowState::Ready:
    case RowState::Converting:
        break;
    }
}

TEST(JobList, RowTransitions)
{
    // Status, Convert, Stop and Fail stand for setStatus and the three finish kinds; Stop is only
    // tried from Converting.
    enum class Move { Start, Status, Convert, Stop, Fail };
    struct Case {
        RowState from;
        Move move;
        bool taken;
        RowState to;
        QString status;
    };
    const QString converting = RowStatus::Converting;
    // Each case holds the starting state, the move, whether the list should accept it, and the
    // state and status text the row must show afterwards; a refused move leaves both exactly as
    // they were.
    const Case cases[] = {
        {RowState::Ready, Move::Start, true, RowState::Converting, converting},
        {RowState::Ready, Move::Status, false, RowState::Ready, RowStatus::Ready},
        {RowState::Ready, Move::Convert, false, RowState::Ready, RowStatus::Ready},
        {RowState::Ready, Move::Fail, false, RowState::Ready, RowStatus::Ready},
        {RowState::Converting, Move::Start, false, RowState::Converting, converting},
        {RowState::Converting, Move::Status, true, RowState::Converting, "Measuring..."},
        {RowState::Converting, Move::Convert, true, RowState::Converted, RowStatus::Converted},
        {RowState::Converting, Move::Stop, true, RowState::Stopped, RowStatus::Stopped},
        {RowState::Converting, Move::Fail, true, RowState::Failed, "Error: No video"},
        // Convert again, and Convert once every row is converted, start ended rows afresh.
        {RowState::Stopped, Move::Start, true, RowState::Converting, converting},
        {RowState::Failed, Move::Start, true, RowState::Converting, converting},
        {RowState::Converted, Move::Start, true, RowState::Converting, converting},
        // An end or a status for a row that is not converting is a stale message: ignored.
        {RowState::Converted, Move::Fail, false, RowState::Converted, RowStatus::Converted},
        {RowState::Failed, Move::Status, false, RowState::Failed, "Error: No video"},
        {RowState::Stopped, Move::Convert, false, RowState::Stopped, RowStatus::Stopped},
    };
    for (const Case& c : cases) {
        // Enums print as numbers, so "move 4" in a failure message means Fail.
        SCOPED_TRACE(testing::Message() << "from " << int(c.from) << " move " << int(c.move));
        // Each case gets its own list, so a row's state cannot carry over from one case to the
        // next.
        JobList list;
        list.append({listed("/v/a.mkv")});
        bringTo(list, c.from);
        int told = 0;
        // The listener is attached only after bringTo, so the start and finish it used are not
        // counted and only the move under test can bump `told`.
        list.statusChanged = [&told](int) { ++told; };
        bool taken = false;
        switch (c.move) {
        case Move::Start:
            taken = list.start(0);
            break;
        case Move::Status:
            taken = list.setStatus(0, "Measuring...");
            break;
        case Move::Convert:
            taken = list.finish(0, endOf(RowEndKind::Converted, RowStatus::Converted, "/o/a.mp4"));
            break;
        case Move::Stop:
            taken = list.finish(0, endOf(RowEndKind::Stopped, RowStatus::Stopped));
            break;
        case Move::Fail:
            taken = list.finish(0, endOf(RowEndKind::Failed, "Error: No video"));
            break;
        }
        EXPECT_EQ(taken, c.taken);
        // A taken move must notify exactly once, and a refused move must not notify at all.
        EXPECT_EQ(told, c.taken ? 1 : 0);
        EXPECT_EQ(list.at(0).state, c.to);
        EXPECT_EQ(list.at(0).status, c.status);
    }
}

TEST(JobList, AnEndKeepsItsKindTextAndOutput)
{
    JobList list;
    list.append({listed("/v/a.mkv")});
    list.start(0);
    list.finish(0, endOf(RowEndKind::Converted, RowStatus::Converted, "/o/a.mp4"));
    ASSERT_TRUE(list.at(0).end.has_value());
    EXPECT_EQ(list.at(0).end->kind, RowEndKind::Converted);
    EXPECT_EQ(list.at(0).output, "/o/a.mp4");
    // A Converted end both sets the output and marks the row published, and a converted row is not
    // offered for retry.
    EXPECT_TRUE(list.at(0).published);
    EXPECT_FALSE(JobList::isRetryable(list.at(0).state));

    // Converted again and failed: the earlier output is no longer the row's, its cause stays.
    list.start(0);
    // Starting again clears the previous end before any new one arrives.
    EXPECT_FALSE(list.at(0).end.has_value());
    list.finish(0, endOf(RowEndKind::Failed, "Error: No video"));
    // The failed retry drops the earlier output and publication, but the end still carries the
    // failure cause.
    EXPECT_TRUE(list.at(0).output.isEmpty());
    EXPECT_FALSE(list.at(0).published);
    EXPECT_EQ(list.at(0).end->failure.reason, RowFailure::NoVideo);
    EXPECT_TRUE(JobList::isRetryable(list.at(0).state));
}

TEST(JobList, PathsStayOnePerRowThroughRemovals)
{
    JobList list;
    // The second "/v/a.mkv" is dropped, while "/v/A.mkv" differs only in case and is kept, so
    // three rows go in.
    EXPECT_EQ(list.append(
                  {listed("/v/a.mkv"), listed("/v/b.mkv"), listed("/v/a.mkv"), listed("/v/A.mkv")}),
              3);
    // "/v/b.mkv" is already listed, so nothing is added.
    EXPECT_EQ(list.append({listed("/v/b.mkv")}), 0);
    // Removes only row 0, freeing its path; the list becomes b, A.
    list.remove(0, 1);
    EXPECT_FALSE(list.contains("/v/a.mkv"));
    EXPECT_EQ(list.append({listed("/v/a.mkv")}), 1);
    // The re-added path goes to the end, after b and A.
    EXPECT_EQ(list.at(2).path, "/v/a.mkv");
    // A range past the end is held to the list.
    list.remove(1, 10);
    EXPECT_EQ(list.size(), 1);
    EXPECT_FALSE(list.contains("/v/a.mkv"));
    EXPECT_TRUE(list.contains("/v/b.mkv"));
    list.clear();
    // Clearing frees every path, so b can be listed again.
    EXPECT_EQ(list.append({listed("/v/b.mkv")}), 1);
}

TEST(JobList, OnlyTheIncludedRowsAreConverted)
{
    JobList list;
    list.append({listed("/v/a.mkv"), listed("/v/b.mkv"), listed("/v/c.mkv")});
    // Indices 7 and -1 name no row and leave no mark, as included(7) shows below.
    list.include({0, 2, 7, -1});
    EXPECT_TRUE(list.included(0));
    EXPECT_FALSE(list.included(1));
    EXPECT_TRUE(list.included(2));
    // A second include replaces the set rather than adding to it, so row 0 drops out.
    list.include({1});
    EXPECT_FALSE(list.included(0));
    EXPECT_TRUE(list.included(1));
    EXPECT_FALSE(list.included(7));
}

}  // namespace
