// The whole batch's progress: the share done, weighted by each source's duration, and the
// time left once enough has been measured. Tables of cases, no processes.
#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "batchprogress.h"
#include "batchview.h"

namespace {

// Checks the batch progress helpers by running tables of cases through pure functions, with no
// processes started. Each table runs in a loop, and SCOPED_TRACE adds the case's text to any
// failure. Unknown (-1), NaN and Infinity are the bad durations and positions a broken log or
// probe could give; every helper must treat them as unknown instead of letting them spread into
// the result.
constexpr double Unknown = -1;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Infinity = std::numeric_limits<double>::infinity();

// Each row's weight is its duration, and the share is the finished rows plus the current position
// over the total. For example, {10, 30} with current 1 at 15 gives (10 + 15) / 40. An unknown row
// weighs the average of the known rows, so {Unknown, 10, 30} totals 20 + 10 + 30 = 60.
TEST(BatchFraction, WeighsEachRowByItsDuration)
{
    struct Case {
        const char* what;
        QList<double> durations;
        int current;
        double position;
        double expected;
    };
    const Case cases[] = {
        {"nothing listed", {}, 0, 0, 0},
        {"first row starting", {10, 30}, 0, 0, 0},
        {"halfway through the short first row", {10, 30}, 0, 5, 5.0 / 40},
        {"the long second row halfway", {10, 30}, 1, 15, 25.0 / 40},
        {"past the last row", {10, 30}, 2, 0, 1},
        {"before the first row", {10, 30}, -1, 7, 0},
        {"position beyond the row's duration is held at its end", {10, 30}, 0, 50, 10.0 / 40},
        {"negative position counts as none", {10, 30}, 1, -4, 10.0 / 40},
        {"an unknown row weighs as the average known row", {Unknown, 10, 30}, 1, 0, 20.0 / 60},
        {"an unknown row's position is held at that average", {Unknown, 10, 30}, 0, 500, 20.0 / 60},
        {"a zero duration counts as unknown", {0, 10}, 1, 5, 15.0 / 20},
        {"no duration known: every row weighs one second", {Unknown, Unknown, Unknown, Unknown}, 2, 0.5, 2.5 / 4},
        {"one row, three quarters", {8}, 0, 6, 0.75},
        // Values a broken log or probe could hand over never make the share unreadable.
        {"position not a number", {10, 30}, 1, NaN, 10.0 / 40},
        {"an infinite duration counts as unknown", {Infinity, 10, 30}, 1, 10, 30.0 / 60},
        {"a duration not a number counts as unknown", {NaN, 10}, 1, 0, 10.0 / 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double fraction = BatchFraction(c.durations, c.current, c.position);
        // Checking finiteness first stops the loop at a NaN or infinite share, so the closeness
        // check below only ever sees real numbers.
        ASSERT_TRUE(std::isfinite(fraction));
        EXPECT_NEAR(fraction, c.expected, 1e-9);
    }
}

// The time left is the elapsed seconds times the rest over the share done. For example, 20 s at
// 0.25 gives 20 × 0.75 / 0.25 = 60, and 10 s at 0.3 gives 23.33, which rounds to 23. An hour at
// 0.001 gives 3596400.
TEST(BatchSecondsLeft, OnceMeasuredEnoughElapsedTimesRestOverDone)
{
    struct Case {
        const char* what;
        qint64 elapsedMs;
        double fraction;
        qint64 measuredEnoughMs;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"too early to tell", 9999, 0.5, 10000, std::nullopt},
        {"just measured enough", 10000, 0.5, 10000, 10},
        {"a quarter done in 20 s", 20000, 0.25, 10000, 60},
        {"rounded to whole seconds", 10000, 0.3, 10000, 23},
        {"nothing done yet", 60000, 0, 10000, std::nullopt},
        {"all done", 60000, 1, 10000, 0},
        {"more than all is all", 60000, 1.5, 10000, 0},
        {"not a number", 60000, NaN, 10000, std::nullopt},
        {"a tiny share done gives a long wait, not an overflow", 3600000, 0.001, 10000, 3596400},
        {"another threshold", 3000, 0.5, 2000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The comparison is between optionals, so a case with no answer passes only if the
        // function returns nullopt, never a number.
        EXPECT_EQ(BatchSecondsLeft(c.elapsedMs, c.fraction, c.measuredEnoughMs), c.expected);
    }
}

// The time left from the batch's measured speed, never below what the current file needs at
// its own: a batch that began with fast copies does not make a long encode look short.
TEST(BatchTimeLeft, BatchSpeedWithTheCurrentFileAsTheFloor)
{
    struct Case {
        const char* what;
        BatchPace pace;
        std::optional<qint64> expected;
    };
    // The second case's 290 is the current file's 300 s less the 10 s done, at the 10 s of source
    // the file has covered in its last 10000 ms. That is more than the batch's overall pace would
    // give.
    const Case cases[] = {
        {"steady: the batch and the file agree", {{100, 100}, 1, 50, 150000, 50000}, 50},
        {"a minute copied in 10 s, then a slow encode: the file's own need wins",
         {{60, 300}, 1, 10, 20000, 10000},
         290},
        {"a slow start then fast files: the batch's rest wins",
         {{300, 60, 60}, 0, 100, 100000, 100000},
         320},
        {"a later file not looked at weighs as the known ones",
         {{100, -1}, 0, 50, 50000, 50000},
         150},
        {"too early to tell", {{100, 100}, 0, 5, 9999, 9999}, std::nullopt},
        {"nothing of the file done yet", {{100, 100}, 1, 0, 120000, 3000}, std::nullopt},
        {"the current file's length unknown", {{100, -1}, 1, 20, 120000, 20000}, std::nullopt},
        {"no length known at all", {{-1, 0}, 0, 20, 20000, 20000}, std::nullopt},
        {"a position that is no number", {{100}, 0, NaN, 20000, 20000}, std::nullopt},
        {"past its length: the file is done", {{10}, 0, 12, 20000, 20000}, 0},
        {"a crawl is held to a week", {{1e9}, 0, 0.001, 20000, 20000}, 7 * 24 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BatchTimeLeft(c.pace), c.expected);
    }
    // Only a duration that is finite and above zero counts as known: -1, 0 and NaN all fail.
    EXPECT_FALSE(AnyDurationKnown({-1, 0, NaN}));
    EXPECT_TRUE(AnyDurationKnown({-1, 3}));
}

// The bar and the notification count the rows as they read after a Stop.
TEST(BatchSummaryLine, CountsTheRowsAsTheyRead)
{
    struct Case {
        BatchSummary summary;
        const char* line;
        const char* title;
    };
    // The third count includes the rows not started. So {9, 0, 3, {}, 2} reads as 1 stopped and 2
    // not started, and a stop with nothing converted shows only the not-started count. Any stop
    // makes the title "Conversion stopped", even when there are failures.
    const Case cases[] = {
        {{12, 0, 0, {}, 0}, "12 converted", "Conversion finished"},
        {{12, 1, 0, {}, 0}, "12 converted, 1 failed", "Conversion finished with errors"},
        {{9, 0, 3, {}, 2}, "9 converted, 1 stopped, 2 not started", "Conversion stopped"},
        {{0, 0, 3, {}, 3}, "3 not started", "Conversion stopped"},
        {{0, 2, 1, {}, 0}, "2 failed, 1 stopped", "Conversion stopped"},
        {{0, 0, 0, {}, 0}, "Nothing converted", "Conversion finished"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BatchSummaryLine(c.summary), QLatin1String(c.line));
        EXPECT_EQ(BatchEndTitle(c.summary), QLatin1String(c.title)) << c.line;
    }
}

// With no threshold given, the wait is 10000 ms. So 9 s is too early, and at 10 s a half-done
// batch has 10 × 0.5 / 0.5 = 10 s left.
TEST(BatchSecondsLeft, WaitsTenSecondsByDefault)
{
    EXPECT_EQ(BatchSecondsLeft(9000, 0.5), std::nullopt);
    EXPECT_EQ(BatchSecondsLeft(10000, 0.5), std::optional<qint64>(10));
}

} // namespace
