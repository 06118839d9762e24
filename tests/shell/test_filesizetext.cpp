// Size texts: the unit thresholds, "#.##" rounding on decimal digits, and the locale's point.
#include <QLocale>

#include <gtest/gtest.h>

#include "filesizetext.h"

TEST(FormatFileSize, Table)
{
    constexpr qint64 KiB = qint64(1) << 10;
    constexpr qint64 MiB = qint64(1) << 20;
    constexpr qint64 GiB = qint64(1) << 30;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Row {
        qint64 size;
        const QLocale& locale;
        const char* expected;
    };
    const Row rows[] = {
        {0, english, " bytes"},  // "#" prints no digit for zero
        {-1, english, "-1 bytes"},
        // 19 digits: the last one is rounded away and must come back as a zero.
        {-1234567890123456789, english, "-1234567890123456790 bytes"},
        {1, english, "1 bytes"},
        {1024, english, "1024 bytes"},
        {1025, english, "1 KB"},
        {1536, english, "1.5 KB"},
        {1152, english, "1.13 KB"},         // 1.125: a half rounds away from zero
        {1029, english, "1 KB"},            // 1.0048828125 stays below the half
        {1034, english, "1.01 KB"},         // 1.009765625
        {1048575, english, "1024 KB"},      // 1023.999 rounds up to the next whole
        {MiB, english, "1024 KB"},
        {MiB + 1, english, "1 MB"},
        {MiB + MiB / 2, english, "1.5 MB"},
        {GiB, english, "1024 MB"},
        {GiB + 1, english, "1 GB"},
        {3 * GiB, english, "3 GB"},
        {5 * GiB, english, "5 GB"},
        {1024 * GiB, english, "1024 GB"},   // no thousands separator
        {123456789012345, english, "114978.09 GB"},
        {std::numeric_limits<qint64>::max(), english, "8589934592 GB"},
        // Only 18 significant digits take part: 8000000000.004999999888... GB is seen as
        // 8000000000.00500000 and rounds up.
        {8000000000 * GiB + 5368709, english, "8000000000.01 GB"},
        {1536, german, "1,5 KB"},
        {1152, german, "1,13 KB"},
        {MiB, german, "1024 KB"},
        {1234 * KiB + 512, german, "1,21 MB"},
        {0, german, " bytes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size);
        EXPECT_EQ(FormatFileSize(row.size, row.locale), QString::fromUtf8(row.expected));
    }
}

TEST(FormatFileSize, FollowsTheDefaultLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    EXPECT_EQ(FormatFileSize(1536), QStringLiteral("1,5 KB"));
    QLocale::setDefault(saved);
}
