// SPDX-License-Identifier: MIT
#include "results/result_lists.h"
#include "tests/results/rows.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>

namespace tessary::results {
namespace {

using testing::Row;

// Sets the time zone for one test and puts the old one back.
class ZoneGuard
{
public:
    // The old value is copied into a string before setenv runs, because the pointer returned by
    // getenv may no longer be valid once the environment changes. tzset then makes the C library
    // take up the new zone.
    explicit ZoneGuard(const char *zone)
    {
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneGuard()
    {
        // An absent TZ and an empty one are different settings, so a variable that was not set is
        // removed again instead of being set to an empty string.
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would put the zone back a second time when it is destroyed.
    ZoneGuard(const ZoneGuard &) = delete;
    ZoneGuard &operator=(const ZoneGuard &) = delete;

private:
    std::optional<std::string> m_old;
};

TEST(ResultCells, NumberCellsAreFilledToTenCharacters)
{
    struct Case
    {
        std::int32_t groupNumber;
        std::int64_t size;
        const char *dupCell;
        const char *sizeCell;
    };
    // Ten characters is a minimum width: shorter numbers are filled with blanks on the left, and
    // the eleven digits of 12345678901 stay whole. Group number -1 gives a single space, while 0
    // and -3 are shown as numbers.
    const Case cases[] = {
        {-1, 0, " ", "         0"},
        {5, 123, "         5", "       123"},
        {-3, -1, "        -3", "        -1"},
        {2147483647, 2147483648, "2147483647", "2147483648"},
        {0, 12345678901, "         0", "12345678901"},
    };
    for (const Case &c : cases) {
        const ResultRow row = Row("a", c.groupNumber, c.size);
        EXPECT_EQ(row.cell(2), c.dupCell) << c.groupNumber;
        EXPECT_EQ(row.cell(3), c.sizeCell) << c.size;
    }
}

TEST(ResultCells, TextCellsAndAbsentVersion)
{
    ResultRow row = Row("photo.jpg", 1, 10, "/home/ann/");
    EXPECT_EQ(row.cell(0), "photo.jpg");
    EXPECT_EQ(row.cell(1), "/home/ann/");
    EXPECT_EQ(row.path(), "/home/ann/photo.jpg");
    EXPECT_EQ(row.cell(5), "");
    EXPECT_EQ(row.cell(6), "");
    row.hasVersion = true;
    row.version = "1.2";
    EXPECT_EQ(row.cell(5), "1.2");
}

TEST(ResultCells, DateIsShownInLocalTime)
{
    const ZoneGuard zone("XST-2"); // two hours east of UTC, no zone database needed
    EXPECT_EQ(FormatListDate(0), "1970/01/01 02:00:00");
    // This is 22:13:20 UTC on 14 November, so the two hours also carry the date into the next day.
    EXPECT_EQ(FormatListDate(1700000000), "2023/11/15 00:13:20");
    EXPECT_EQ(FormatListDate(kNoDate), "1899/12/30 00:00:00");
    ResultRow row = Row("a");
    row.modified = kNoDate;
    EXPECT_EQ(row.cell(4), "1899/12/30 00:00:00");
}

TEST(VersionKey, PartsAreFilledToFiveDigits)
{
    struct Case
    {
        const char *version;
        const char *key;
    };
    // Each numeric part is filled with zeros and the dots are dropped: 5, 01, 2600, 2180 become
    // 00005, 00001, 02600, 02180. A part longer than five digits is kept whole, and the text part
    // "beta" is not filled.
    const Case cases[] = {
        {"", ""},
        {"5.01.2600.2180", "00005000010260002180"},
        {"1.00.0000", "000010000000000"},
        {"10.00.19041.01", "00010000001904100001"},
        {"65535", "65535"},
        {"1.123456", "00001123456"},
        {"2.beta", "00002beta"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VersionSortKey(c.version), c.key) << c.version;
}

TEST(VersionKey, TextOrderOfKeysIsVersionOrder)
{
    // Compared as plain text, 9600 would come after 19041. Filled to five digits, 09600 comes
    // before it.
    EXPECT_GT(VersionSortKey("10.00.19041.01"), VersionSortKey("10.00.9600.01"));
    EXPECT_GT(VersionSortKey("1.10"), VersionSortKey("1.9"));
    // The key of the shorter version is the beginning of the longer key, and a prefix sorts first.
    EXPECT_LT(VersionSortKey("1.2"), VersionSortKey("1.2.0"));
}

} // namespace
} // namespace tessary::results
