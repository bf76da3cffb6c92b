// SPDX-License-Identifier: MIT
#include "engine/path_entry.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <string>

namespace tessary::engine {
namespace {

// The second argument is the folder that relative texts start from: "a/../b" becomes
// "/home/ann/a/../b", the ".." takes "a" away, and "/home/ann/b/" remains. Results end in one
// slash, ".." at the root stays at the root, and an empty text stays empty instead of turning into
// the base folder. The 0xFF row shows that bytes which are not valid UTF-8 pass through unchanged.
TEST(PathEntryNormalize, MakesFolderTextsAbsoluteAndNormal)
{
    const std::pair<std::string, std::string> rows[] = {{"a/../b", "/home/ann/b/"},
                                                        {"/x//y/./", "/x/y/"},
                                                        {"..", "/home/"},
                                                        {"/", "/"},
                                                        {"/../..", "/"},
                                                        {"docs", "/home/ann/docs/"},
                                                        {".", "/home/ann/"},
                                                        {"/a/b/..", "/a/"},
                                                        {"", ""},
                                                        {"/t/x\xFF/", "/t/x\xFF/"}};
    for (const auto &[typed, normal] : rows)
        EXPECT_EQ(NormalizeFolderText(typed, "/home/ann"), normal) << typed;
    // Joining the base "/" and "a" with a further slash would give "//a/", so the root needs a
    // check of its own.
    EXPECT_EQ(NormalizeFolderText("a", "/"), "/a/");
}

TEST(PathEntryNormalize, CurrentFolderIsAbsolute)
{
    EXPECT_EQ(CurrentFolder().front(), '/');
}

TEST(PathEntryTexts, FileTypeTextWithSlashOrEmptyIsRefused)
{
    EXPECT_TRUE(IsValidFileTypeText("*.jpg;*.gif"));
    EXPECT_FALSE(IsValidFileTypeText(""));
    EXPECT_FALSE(IsValidFileTypeText("../*.jpg"));
}

TEST(PathEntryTexts, IncludedAndExcludedEntriesHoldTheirColumnTexts)
{
    // The first column joins the folder in text; the other five become subItems in the same order,
    // with the flags written as "Yes" or "No".
    const PathEntry included = MakeIncludedEntry("/c/", {"*.jpg;*.gif", true, "", "", "", true});
    EXPECT_EQ(included.text, "/c/*.jpg;*.gif");
    EXPECT_EQ(included.subItems, (std::vector<std::string>{"Yes", "", "", "", "Yes"}));
    EXPECT_EQ(included.icon, PathEntry::kIncludeIcon);
    EXPECT_TRUE(included.isSearchTarget());

    // Sizes and dates stay as typed: "1.5" is not rounded here, although ConvertSizeText would
    // make it 2.
    const PathEntry area = MakeIncludedEntry("/d/", {"*", false, "1.5", "20", "2003-07-02", false});
    EXPECT_EQ(area.subItems, (std::vector<std::string>{"No", "1.5", "20", "2003-07-02", "No"}));
    EXPECT_FALSE(area.isSearchTarget());

    const PathEntry excluded = MakeExcludedEntry("/d/Temp/");
    EXPECT_EQ(excluded.text, "/d/Temp/");
    EXPECT_EQ(excluded.subItems, std::vector<std::string>{"Yes"});
    EXPECT_TRUE(excluded.isExclusion());
    // subItem counts from 1, so 1 reads subItems[0]. Zero and numbers past the end give an empty
    // text instead of reading outside the vector.
    EXPECT_EQ(excluded.subItem(1), "Yes");
    EXPECT_EQ(excluded.subItem(5), "");
    EXPECT_EQ(excluded.subItem(0), "");
}

TEST(PathEntrySize, ConvertsLikeA32BitIntegerConversion)
{
    struct Row
    {
        const char *text;
        bool ok;
        std::int32_t value;
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The range
    // applies to the rounded value, so "2147483647.5" is refused because it would become
    // 2147483648. Digits on one side of the point are enough, but a lone point or an exponent is
    // refused.
    const Row rows[] = {{"10", true, 10},
                        {"  10 ", true, 10},
                        {"+7", true, 7},
                        {"-3", true, -3},
                        {"2.5", true, 2},
                        {"3.5", true, 4},
                        {"2.51", true, 3},
                        {"2.4999", true, 2},
                        {"-2.5", true, -2},
                        {"-3.5", true, -4},
                        {".5", true, 0},
                        {"1.", true, 1},
                        {"2147483647", true, INT32_MAX},
                        {"-2147483648", true, INT32_MIN},
                        {"2147483648", false, 0},
                        {"2147483647.5", false, 0},
                        {"99999999999999999999", false, 0},
                        {"", false, 0},
                        {"   ", false, 0},
                        {"12a", false, 0},
                        {"1 2", false, 0},
                        {".", false, 0},
                        {"-", false, 0},
                        {"1e3", false, 0}};
    for (const Row &row : rows) {
        // No row expects -99, so a conversion that reports success without storing a value fails
        // the check below.
        std::int32_t value = -99;
        EXPECT_EQ(ConvertSizeText(row.text, value), row.ok) << '"' << row.text << '"';
        if (row.ok) {
            EXPECT_EQ(value, row.value) << row.text;
        }
    }
}

// Date texts are read as local time, so these tests need a known time zone. The fixture sets one
// for each test and puts the previous setting back afterwards.
class PathEntryDate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char *tz = std::getenv("TZ");
        // The text is copied because the pointer from getenv may no longer hold it once setenv has
        // changed TZ. An empty optional means that TZ was not set, which differs from an empty TZ.
        m_savedTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        ::setenv("TZ", "Europe/Berlin", 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (m_savedTz)
            ::setenv("TZ", m_savedTz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    static std::time_t local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
    {
        std::tm parts{};
        // tm counts years from 1900 and months from 0, so July 2003 is stored as 103 and 6.
        parts.tm_year = y - 1900;
        parts.tm_mon = mo - 1;
        parts.tm_mday = d;
        parts.tm_hour = h;
        parts.tm_min = mi;
        parts.tm_sec = s;
        // With -1 mktime works out itself whether summer time applies; a fixed 0 would move 2 July
        // 2003 in Berlin by an hour.
        parts.tm_isdst = -1;
        return std::mktime(&parts);
    }

private:
    std::optional<std::string> m_savedTz;
};

TEST_F(PathEntryDate, ParsesTheAcceptedForms)
{
    // Month names may be short or full and in either case. Only this form is shown with a time
    // without seconds ("9:05"); the numeric form with "12:00" is among the refused texts below.
    const std::pair<std::string, std::time_t> rows[]
        = {{"2003-07-02", local(2003, 7, 2)},
           {"2003-07-02 13:45:10", local(2003, 7, 2, 13, 45, 10)},
           {"2003-07-02T13:45:10", local(2003, 7, 2, 13, 45, 10)},
           {"2 Jul 2003", local(2003, 7, 2)},
           {"2 jul 2003", local(2003, 7, 2)},
           {"02 JULY 2003", local(2003, 7, 2)},
           {"29 Feb 2004 9:05", local(2004, 2, 29, 9, 5)},
           {" 31 December 1999 23:59:59 ", local(1999, 12, 31, 23, 59, 59)},
           {"2024-01-15", local(2024, 1, 15)}};
    for (const auto &[text, moment] : rows) {
        const auto parsed = ParseDateText(text);
        // The assertion ends the test here, since reading an empty optional on the next line would
        // be undefined.
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, moment) << text;
    }
}

TEST_F(PathEntryDate, RefusesImpossibleAndUnknownTexts)
{
    // mktime would turn 30 February into 2 March without complaint, so impossible dates must be
    // caught separately. "2 Ju 2003" could mean June or July.
    for (const char *text :
         {"", "2003-02-30", "2003-13-01", "2003-7-2", "2003-07-02 25:00:00", "2003-07-02 12:60:00",
          "2003-07-02 12:00", "30 Feb 2003", "2 Jly 2003", "2 Ju 2003", "2003-07-02x",
          "2003-03-30 02:30:00" /* skipped by the clock change */, "07/02/2003"})
        EXPECT_FALSE(ParseDateText(text).has_value()) << text;
}

TEST_F(PathEntryDate, StoredFormOnlyForTheWalk)
{
    EXPECT_TRUE(ParseStoredDate("2003-07-02").has_value());
    EXPECT_TRUE(ParseStoredDate("2003-07-02T08:00:00").has_value());
    // The stored form is stricter than ParseDateText, which accepts both of these texts or their
    // like: no month names and no space around the date.
    EXPECT_FALSE(ParseStoredDate("2 Jul 2003").has_value());
    EXPECT_FALSE(ParseStoredDate(" 2003-07-02").has_value());
}

TEST_F(PathEntryDate, FormatsTimeOnlyWhenNotMidnightAndReadsBackTheSameMoment)
{
    const std::time_t midnight = local(2003, 7, 2);
    // One moment lies in summer time and the other in winter time, so the round trip covers both
    // offsets from UTC.
    const std::time_t afternoon = local(2003, 12, 24, 15, 4, 5);
    EXPECT_EQ(FormatStoredDate(midnight), "2003-07-02");
    EXPECT_EQ(FormatStoredDate(afternoon), "2003-12-24 15:04:05");
    EXPECT_EQ(ParseStoredDate(FormatStoredDate(midnight)), midnight);
    EXPECT_EQ(ParseStoredDate(FormatStoredDate(afternoon)), afternoon);
}

TEST_F(PathEntryDate, YearsBeforeOneThousandKeepFourDigitsAndReadBack)
{
    // Without padding the first year would be written as "999" and the text would not come back
    // the same.
    for (const char *text : {"0999-12-31", "0001-01-01", "0500-06-15 12:30:00"}) {
        const auto parsed = ParseDateText(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(FormatStoredDate(*parsed), text);
        EXPECT_EQ(ParseStoredDate(FormatStoredDate(*parsed)), parsed) << text;
    }
    // These two days must lie exactly 86,400 seconds apart, which fails if short years are moved
    // to another century.
    EXPECT_EQ(*ParseDateText("0999-12-31") + 24 * 3600, *ParseDateText("1000-01-01"));
    EXPECT_FALSE(ParseDateText("0000-01-01").has_value()); // there is no year 0
}

TEST_F(PathEntryDate, ASkippedLocalMidnightMeansTheFirstMomentOfThatDay)
{
    // Chile's rule: on the first Sunday of September the clocks go from
    // 00:00 (UTC-4) straight to 01:00 (UTC-3); in 2024 that was 8 September.
    ::setenv("TZ", "<-04>4<-03>,M9.1.6/24,M4.1.6/24", 1);
    ::tzset();
    std::tm utc{};
    utc.tm_year = 2024 - 1900;
    utc.tm_mon = 8;
    utc.tm_mday = 8;
    utc.tm_hour = 4; // 01:00 local time, the first moment of the day
    // timegm reads the fields as UTC, so the expected moment does not depend on the local
    // conversion under test.
    const std::time_t firstMoment = ::timegm(&utc);
    for (const char *text : {"2024-09-08", "8 Sep 2024"}) {
        const auto parsed = ParseDateText(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(*parsed, firstMoment) << text;
    }
    EXPECT_EQ(ParseStoredDate("2024-09-08"), firstMoment);
    EXPECT_EQ(FormatStoredDate(firstMoment), "2024-09-08");
    // Only the first moment of the day is written without a time, although the clock then shows
    // 01:00. One second later the time appears, and one second earlier it is still the day before.
    EXPECT_EQ(FormatStoredDate(firstMoment + 1), "2024-09-08 01:00:01");
    EXPECT_EQ(FormatStoredDate(firstMoment - 1), "2024-09-07 23:59:59");
    // A time of day that the change skips is still refused.
    EXPECT_FALSE(ParseDateText("2024-09-08 00:30:00").has_value());
}

TEST(IsPlainFileName, AcceptsOnlyNamesThatStayInTheirFolder)
{
    // The name with a zero byte needs its explicit length 3; built from the literal alone it would
    // end at "a" and be a plain name.
    const struct
    {
        std::string name;
        bool plain;
    } cases[] = {
        {"a.txt", true},        {".hidden", true}, {"...", true},   {" spaced name ", true},
        {"\xff\xfe.bin", true}, {"", false},       {".", false},    {"..", false},
        {"a/b", false},         {"/", false},      {"../a", false}, {std::string("a\0b", 3), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

} // namespace
} // namespace tessary::engine
