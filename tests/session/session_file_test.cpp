// SPDX-License-Identifier: MIT
#include "session/session_file.h"
#include "tests/results/rows.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"
#include "tests/support/utc_time_zone.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessary::session {
namespace {

using engine::PathEntry;
using results::ResultList;
using results::ResultLists;
using results::ResultRow;
using testing::contentOf;
using testing::RecordingHost;
using testing::TempTree;

// Lines joined with CR LF, the last one included.
std::string Lines(const std::vector<std::string> &lines)
{
    std::string text;
    // NextLine needs CR LF after a line to return it, so a text built without the final pair would
    // fail at its last line.
    for (const std::string &line : lines)
        text += line + "\r\n";
    return text;
}

// modified counts seconds since 1970 in UTC. The date text that a saved file holds for it depends
// on the time zone in force at that moment.
ResultRow FileRow(std::string name, std::string folder, std::int32_t groupNumber, std::int64_t size,
                  std::int64_t modified, bool marked = false)
{
    ResultRow row = testing::Row(std::move(name), groupNumber, size, std::move(folder));
    row.modified = modified;
    row.marked = marked;
    return row;
}

// Sets hasVersion even for an empty text, because a row with an empty version cell and a row
// without one are stored in different forms. The row is taken by value, so the caller's own stays
// as it was unless the result is assigned to it.
ResultRow WithVersion(ResultRow row, std::string version)
{
    row.hasVersion = true;
    row.version = std::move(version);
    return row;
}

// The cells stand in their stored order: sub-folders, minimum size, maximum size, date, search
// target. Sub-folders is fixed to Yes here, and tests that need No spell the entry out.
PathEntry Included(const std::string &text, const std::string &minSize = "",
                   const std::string &maxSize = "", const std::string &date = "",
                   bool target = true)
{
    return {text, {"Yes", minSize, maxSize, date, target ? "Yes" : "No"}, PathEntry::kIncludeIcon};
}

PathEntry Excluded(const std::string &folder)
{
    return engine::MakeExcludedEntry(folder);
}

// A different row count ends this function before the loop can index past the shorter list. The
// calling test goes on, since ASSERT returns from the function it stands in.
void ExpectSameRows(const ResultList &loaded, const ResultList &original)
{
    ASSERT_EQ(loaded.rows.size(), original.rows.size());
    for (std::size_t r = 0; r < loaded.rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const ResultRow &a = loaded.rows[r];
        const ResultRow &b = original.rows[r];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.folder, b.folder);
        EXPECT_EQ(a.groupNumber, b.groupNumber);
        EXPECT_EQ(a.size, b.size);
        EXPECT_EQ(a.modified, b.modified);
        EXPECT_EQ(a.hasVersion, b.hasVersion);
        EXPECT_EQ(a.version, b.version);
        // A stored key is not taken over on loading, so this compares what both sides compute from
        // their version.
        EXPECT_EQ(a.verKey(), b.verKey());
        EXPECT_EQ(a.marked, b.marked);
    }
}

void ExpectSameEntries(const std::vector<PathEntry> &a, const std::vector<PathEntry> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].subItems, b[i].subItems);
        EXPECT_EQ(a[i].icon, b[i].icon);
    }
}

// Tests compare the result with the names they expect, so a temporary file left behind by a save
// shows up as an extra name. A folder that cannot be opened gives an empty set.
std::set<std::string> NamesIn(const std::string &folder)
{
    std::set<std::string> names;
    DIR *dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return names;
    while (const dirent *entry = ::readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.insert(entry->d_name);
    ::closedir(dir);
    return names;
}

// Dates in the files are local time; UTC keeps the numbers of the tests fixed.
class sessionFile : public ::testing::Test
{
protected:
    testing::UtcTimeZone utc;

    // Starts from default content, so nothing of an earlier load remains. A test that must see
    // values kept from before calls LoadSessionText itself.
    LoadOutcome load(const std::string &text)
    {
        loaded = SessionContent{};
        loadedLists = ResultLists{};
        return LoadSessionText(text, loaded, loadedLists, host);
    }

    TempTree tree;
    RecordingHost host;
    SessionContent loaded;
    ResultLists loadedLists;
};

// ---- the format, read from files written by hand ----------------------------------------

TEST_F(sessionFile, ReadsEveryFieldOfAVersion3File)
{
    // After the version come four search types, three check boxes, the number of path entries with
    // their lines, the results switch and the number of lists. Each list is a row count, a tag
    // line and its rows. A row holds name, folder, group, size and date, then either one cell or a
    // version and a key, and at the end its mark; "|-" separates the fields.
    const std::string text = Lines({
        "3.0.0",
        "True",
        "TRUE",
        "false",
        "-1",
        " 1 ",
        "0",
        " 2 ",
        " 4 ",
        "/home/ann/Photos/*.jpg;*.png|-No|-10|-2000|-2024-03-01|-No|-True",
        "/home/ann/Photos/Old/Raw/|-Yes|-False",
        "/home/ann/*.*|-Yes|-|-|-|-Yes|-True",
        "/srv/*.bin|-No|-|-|-|-Yes|-True",
        "True",
        " 4 ",
        " 1 ",
        "",
        "empty.txt|-/home/ann/Photos/|- |-         0|-2024/01/02 03:04:05|-|-False",
        " 3 ",
        "Ver",
        "a.exe|-/home/ann/Photos/|-         1|-      1024|-2023/12/31 23:59:59|-5.01.2600.2180"
        "|-0005000126002180|-True",
        "b.exe|-/home/ann/Photos/Old/|-         1|-      1024|-1899/12/30 00:00:00|-|-|-False",
        "c.exe|-/home/ann/|-         1|-      1024|-2023/12/31 23:59:59|-|-0",
        " 0 ",
        "Ver",
        " 1 ",
        "",
        "p.bin|-/srv/|-         7|-     20480|-2024/02/29 12:00:00|-000010000|-False",
    });
    ASSERT_EQ(load(text).status, LoadStatus::Loaded);

    const engine::SearchOptions &options = loaded.options;
    EXPECT_TRUE(options.zeroSize);
    EXPECT_TRUE(options.duplicates);
    EXPECT_FALSE(options.sameName);
    EXPECT_TRUE(options.portions); // a number: nonzero is true
    EXPECT_TRUE(options.fuzzy);
    EXPECT_FALSE(options.hidden);
    EXPECT_TRUE(options.protectSystemDirs); // 2, a greyed box, shows checked
    // A path line has one of two shapes: an inclusion carries five cells and ends in True, an
    // exclusion carries the single cell Yes and ends in False.
    ExpectSameEntries(loaded.pathList,
                      {{"/home/ann/Photos/*.jpg;*.png",
                        {"No", "10", "2000", "2024-03-01", "No"},
                        PathEntry::kIncludeIcon},
                       Excluded("/home/ann/Photos/Old/Raw/"),
                       Included("/home/ann/*.*"),
                       {"/srv/*.bin", {"No", "", "", "", "Yes"}, PathEntry::kIncludeIcon}});
    EXPECT_TRUE(loaded.includeResults);

    const ResultList &zero = loadedLists.lists[0];
    ASSERT_EQ(zero.rows.size(), 1U);
    EXPECT_EQ(zero.tag, "");
    EXPECT_EQ(zero.rows[0].name, "empty.txt");
    EXPECT_EQ(zero.rows[0].folder, "/home/ann/Photos/");
    // A group cell of a single space reads as -1, which means no group. The number -1 written out
    // is refused, as one of the damaged cases below shows.
    EXPECT_EQ(zero.rows[0].groupNumber, -1);
    EXPECT_EQ(zero.rows[0].size, 0);
    EXPECT_EQ(zero.rows[0].cell(4), "2024/01/02 03:04:05");
    EXPECT_FALSE(zero.rows[0].hasVersion);

    const ResultList &dups = loadedLists.lists[1];
    ASSERT_EQ(dups.rows.size(), 3U);
    EXPECT_EQ(dups.tag, "Ver");
    EXPECT_EQ(dups.rows[0].groupNumber, 1);
    EXPECT_EQ(dups.rows[0].size, 1024);
    // The rows of one folder share its text, across lists too.
    EXPECT_TRUE(dups.rows[0].folder.sharesWith(zero.rows[0].folder));
    // 2023/12/31 23:59:59 is one second before 1704067200, the start of 2024 in UTC.
    EXPECT_EQ(dups.rows[0].modified, 1704067199);
    EXPECT_TRUE(dups.rows[0].hasVersion);
    EXPECT_EQ(dups.rows[0].version, "5.01.2600.2180");
    // Keys are computed anew, in the form of this build.
    EXPECT_EQ(dups.rows[0].verKey(), results::VersionSortKey("5.01.2600.2180"));
    EXPECT_TRUE(dups.rows[0].marked);
    // 1899/12/30 00:00:00 is the stored form of a missing date and comes back as kNoDate, not as a
    // moment in 1899.
    EXPECT_EQ(dups.rows[1].modified, results::kNoDate);
    EXPECT_TRUE(dups.rows[1].hasVersion); // a version cell that is empty
    EXPECT_EQ(dups.rows[1].version, "");
    EXPECT_FALSE(dups.rows[1].marked);
    EXPECT_FALSE(dups.rows[2].hasVersion); // a "Ver" list row without a version cell
    // The mark cell of this row holds 0, a number that reads as false, just as the -1 among the
    // search types reads as true.
    EXPECT_FALSE(dups.rows[2].marked);

    EXPECT_TRUE(loadedLists.lists[2].rows.empty());
    // A list keeps its tag even when it has no rows.
    EXPECT_EQ(loadedLists.lists[2].tag, "Ver");
    const ResultList &portions = loadedLists.lists[3];
    ASSERT_EQ(portions.rows.size(), 1U); // a key in a list without the flag is ignored
    EXPECT_FALSE(portions.rows[0].hasVersion);
    EXPECT_EQ(portions.rows[0].verKey(), "");
    EXPECT_EQ(portions.rows[0].groupNumber, 7);
    EXPECT_EQ(portions.rows[0].cell(4), "2024/02/29 12:00:00");
}

TEST_F(sessionFile, ReadsAVersion1File)
{
    // The 1.2.0 form differs from 3.0.0 in two places. A path line ends with its search target,
    // without a field that tells inclusion from exclusion, and is read as an inclusion. The list
    // count follows the path lines directly, without a results switch in between.
    const std::string text = Lines({
        "1.2.0", "False",
        "True",  "True",
        "False", " 0 ",
        " 1 ",   " 0 ",
        " 1 ",   "/data/*.*|-No|-|-|-|-Yes",
        " 4 ",   " 0 ",
        "",      " 1 ",
        "",      "x.bin|-/data/|-         3|-        10|-2020/05/06 07:08:09|-|-TRUE",
        " 0 ",   "",
        " 0 ",   "",
    });
    ASSERT_EQ(load(text).status, LoadStatus::Loaded);
    EXPECT_FALSE(loaded.options.zeroSize);
    // The check boxes stand in the file as 0, 1, 0, so the middle one, hidden, is on.
    EXPECT_TRUE(loaded.options.hidden);
    EXPECT_FALSE(loaded.options.protectSystemDirs);
    ExpectSameEntries(loaded.pathList,
                      {{"/data/*.*", {"No", "", "", "", "Yes"}, PathEntry::kIncludeIcon}});
    EXPECT_TRUE(loaded.includeResults); // always, in version 1.2.0
    ASSERT_EQ(loadedLists.lists[1].rows.size(), 1U);
    const ResultRow &row = loadedLists.lists[1].rows[0];
    EXPECT_EQ(row.path(), "/data/x.bin");
    EXPECT_EQ(row.groupNumber, 3);
    EXPECT_EQ(row.size, 10);
    EXPECT_EQ(row.cell(4), "2020/05/06 07:08:09");
    EXPECT_TRUE(row.marked);
}

TEST_F(sessionFile, WritesTheRecordsInTheirForms)
{
    SessionContent content;
    // The options not set here keep their defaults, and the expected text shows them: the other
    // three search types True, fuzzy 0 and protectSystemDirs 1.
    content.options.portions = true;
    content.options.hidden = true;
    content.pathList = {Included("/data/*.jpg;*.gif", "", "5", "2024-03-01 10:30:00", false),
                        Excluded("/data/old/")};
    content.includeResults = true;
    ResultLists lists;
    lists.lists[1].tag = "Ver";
    // In a "Ver" list, a row with a version gets two cells, the version and its computed key, and
    // so has eight fields. The row without a version gets a single empty cell and has seven. Group
    // and size are padded on the left to ten characters, so 1 becomes nine spaces and a digit.
    lists.lists[1].rows
        = {WithVersion(FileRow("a.exe", "/data/", 1, 1024, 1704067199, true), "6.00.00.01"),
           FileRow("b.exe", "/data/", 1, 1024, results::kNoDate)};
    // This list has no tag, so the version is written but its key cell stays empty. The row still
    // has eight fields, which tells it from a row without a version.
    lists.lists[3].rows = {WithVersion(FileRow("p", "/data/", 2, 9, 0), "1.00.0000")};
    // The list at index 4 is not written, so the expected list count is 4 and this name does not
    // appear.
    lists.lists[4].rows = {FileRow("unread", "/data/", -3, 5, 0)};

    EXPECT_EQ(
        SessionText(content, lists),
        Lines({"3.0.0",
               "True",
               "True",
               "True",
               "True",
               " 0 ",
               " 1 ",
               " 1 ",
               " 2 ",
               "/data/*.jpg;*.gif|-Yes|-|-5|-2024-03-01 10:30:00|-No|-True",
               "/data/old/|-Yes|-False",
               "True",
               " 4 ",
               " 0 ",
               "",
               " 2 ",
               "Ver",
               "a.exe|-/data/|-         1|-      1024|-2023/12/31 23:59:59|-6.00.00.01|-"
                   + results::VersionSortKey("6.00.00.01") + "|-True",
               "b.exe|-/data/|-         1|-      1024|-1899/12/30 00:00:00|-|-False",
               " 0 ",
               "",
               " 1 ",
               "",
               "p|-/data/|-         2|-         9|-1970/01/01 00:00:00|-1.00.0000|-|-False"}));
}

TEST_F(sessionFile, WithoutResultsKeepsFourListRecordsOfNoRows)
{
    // includeResults stays at its default, false, so the row added below must not reach the file.
    SessionContent content;
    ResultLists lists;
    lists.lists[0].rows = {FileRow("e", "/d/", -1, 0, 0, true)};
    lists.lists[2].tag = "Ver";
    const std::string text = SessionText(content, lists);
    // The text ends with the results switch False, the list count 4, and then a row count of 0 and
    // a tag line for each list. The third keeps "Ver" although no row is written for it.
    EXPECT_TRUE(text.ends_with("False\r\n 4 \r\n 0 \r\n\r\n 0 \r\n\r\n 0 \r\nVer\r\n 0 \r\n\r\n"))
        << text;
    ASSERT_EQ(load(text).status, LoadStatus::Loaded);
    for (const ResultList &list : loadedLists.lists)
        EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(loadedLists.lists[2].tag, "Ver");
    EXPECT_FALSE(loaded.includeResults);
}

TEST_F(sessionFile, DatesAreLocalTimesAlsoAcrossClockChanges)
{
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    // The zone rule set above moves the clock from 02:00 to 03:00 on the last Sunday of March, the
    // 31st in 2024, and from 03:00 back to 02:00 on the last Sunday of October, the 27th. The
    // March texts 01:59:59 and 03:00:00 are therefore one second apart, while the October pair
    // lies two hours and one second apart. The date in 1969 gives a negative number of seconds.
    const std::vector<std::string> dates = {
        "2024/01/15 12:00:00", "2024/07/15 12:00:00", "2024/01/15 12:00:01",
        "2024/03/31 01:59:59", "2024/03/31 03:00:00", "2024/10/27 01:59:59",
        "2024/10/27 03:00:00", "2024/07/15 12:00:00", "1969/07/20 20:17:40",
        "2024/10/27 02:30:00", // happens twice: either moment shows this text
    };
    // The count " 10 " must equal the number of dates above, or the loader would take rows for the
    // next list or the next list for rows. Of the three lists the first is empty, the second holds
    // the dates and the third the skipped hour.
    std::vector<std::string> lines
        = {"3.0.0", "True", "True", "True", "False",
           " 0 ",   " 0 ",  " 1 ",  " 1 ",  "/d/*.*|-No|-|-|-|-Yes|-True",
           "True",  " 3 ",  " 0 ",  "",     " 10 ",
           ""};
    for (const std::string &date : dates)
        lines.push_back("f|-/d/|-         1|-         1|-" + date + "|-|-False");
    lines.push_back(" 1 ");
    lines.push_back("");
    lines.push_back("gap|-/d/|-         1|-         1|-2024/03/31 02:30:00|-|-False");
    ASSERT_EQ(load(Lines(lines)).status, LoadStatus::Loaded);
    const ResultList &list = loadedLists.lists[1];
    ASSERT_EQ(list.rows.size(), dates.size());
    for (std::size_t r = 0; r < dates.size(); ++r) {
        SCOPED_TRACE(dates[r]);
        EXPECT_EQ(list.rows[r].cell(4), dates[r]);
        if (r + 1 < dates.size()) { // not the twice-happening hour: the one moment there is
            std::tm parts{};
            ::strptime(dates[r].c_str(), "%Y/%m/%d %H:%M:%S", &parts);
            // With -1, mktime works out from the zone rule whether summer time holds. Left at 0,
            // it would read 12:00:00 in July as winter time and give a moment one hour too late.
            parts.tm_isdst = -1;
            EXPECT_EQ(list.rows[r].modified, std::mktime(&parts));
        }
    }
    // An hour the clock skipped reads as the moment one hour later.
    EXPECT_EQ(loadedLists.lists[2].rows.at(0).cell(4), "2024/03/31 03:30:00");
}

// ---- round trips ------------------------------------------------------------------------------

struct Session
{
    SessionContent content;
    ResultLists lists;
};

// The base for the other sessions. Three marks lie in lists that get stored and a fourth in list
// 4, which does not; the tests that count or compare marks rely on this.
Session MarkedSession()
{
    Session s;
    s.content.includeResults = true;
    s.content.pathList = {Included("/home/ann/*.*", "1", "100", "2024-01-31")};
    s.lists.lists[0].rows = {FileRow("z", "/home/ann/", -1, 0, 1600000000, true),
                             FileRow("a", "/home/ann/", -1, 0, 1600000001)};
    // The third row, y.jpg, brings in values at the edges: group 0, a size of twelve digits, wider
    // than the ten-character column, and a date 400 days before 1970.
    s.lists.lists[1].rows = {FileRow("x.jpg", "/home/ann/b/", 2, 12, 1600000002),
                             FileRow("x.jpg", "/home/ann/a/", 2, 12, 1600000003, true),
                             FileRow("y.jpg", "/home/ann/", 0, 123456789012, -86400 * 400)};
    s.lists.lists[2].rows = {FileRow("Same", "/home/ann/", -1, 3, 1),
                             FileRow("same", "/home/ann/c/", -1, 4, 2, true)};
    s.lists.lists[3].rows
        = {FileRow("head", "/home/ann/", 5, 20480, 3), FileRow("whole", "/home/ann/", 5, 40960, 4)};
    s.lists.lists[4].rows = {FileRow("unread", "/home/ann/", -3, 5, 5, true)};
    return s;
}

// The three duplicates cover the three states of a version cell: filled, present but empty, and
// absent. The row changed in list 3 has a version although its list has no tag.
Session VersionSession()
{
    Session s = MarkedSession();
    ResultList &dups = s.lists.lists[1];
    dups.tag = "Ver";
    dups.rows[0] = WithVersion(dups.rows[0], "5.01.2600.2180");
    dups.rows[1] = WithVersion(dups.rows[1], "");
    // rows[2] keeps no version cell, as after an earlier search without versions
    s.lists.lists[3].rows[0] = WithVersion(s.lists.lists[3].rows[0], "1.00.0000");
    return s;
}

Session ExclusionSession()
{
    Session s = MarkedSession();
    s.content.pathList.push_back(Excluded("/home/ann/d/"));
    s.content.pathList.push_back(Included("/srv/*.txt;*.md", "", "", "2024-02-03 04:05:06", false));
    // The values reach the options by position, so a member added to or moved within that type
    // changes what is switched on here.
    s.content.options = {false, true, false, true, true, true, false};
    return s;
}

Session ForeignBytesSession()
{
    Session s = MarkedSession();
    // In UTF-8, \xc3 needs a continuation byte after it and gets a bracket here, and \xff does not
    // occur at all. Paths are bytes and must come back unchanged, and so must the blanks in / x /.
    s.content.pathList.push_back(Included("/home/\xc3(ann/\xff*.*"));
    s.content.pathList.push_back(Included("/home/\xe9t\xe9/\xff*.*"));
    s.content.pathList.push_back(Included("/ x /*.*"));
    // The added rows need entries that cover them, because LoadSession leaves out a row whose file
    // the entries would not find. This name begins with \xff, as the pattern of the second added
    // entry asks, and the next row lies in the folder of the third.
    s.lists.lists[1].rows.push_back(FileRow("\xff\xfe.bin", "/home/\xe9t\xe9/", 2, 12, 9, true));
    s.lists.lists[2].rows.push_back(FileRow(" lead and trail ", "/ x /", -1, 1, 9));
    return s;
}

Session WithoutResults()
{
    // Built on a session that has rows and marks, so the test can see that they do not come back.
    Session s = ExclusionSession();
    s.content.includeResults = false;
    return s;
}

struct RoundTripCase
{
    const char *what;
    Session (*make)();
};

const RoundTripCase kRoundTrips[] = {
    {"marks", MarkedSession},
    {"version list", VersionSession},
    {"exclusion", ExclusionSession},
    {"names that are not UTF-8", ForeignBytesSession},
    {"without results", WithoutResults},
};

// The session goes to a file, back into memory and into the file again. Comparing the objects
// catches a value that the load has changed, and comparing the bytes catches a form that changes
// with a second save.
TEST_F(sessionFile, RoundTripGivesTheSameSession)
{
    for (const RoundTripCase &c : kRoundTrips) {
        SCOPED_TRACE(c.what);
        const Session original = c.make();
        // The name is the same for all cases, so from the second case on the save replaces the
        // file of the one before.
        const std::string file = tree.path("s.Tessary");
        ASSERT_EQ(SaveSession(file, original.content, original.lists).status, SaveStatus::Saved);
        const std::string first = contentOf(file).value();

        ASSERT_EQ(LoadSession(file, loaded, loadedLists, host).status, LoadStatus::Loaded);
        EXPECT_EQ(loaded.includeResults, original.content.includeResults);
        ExpectSameEntries(loaded.pathList, original.content.pathList);
        // This covers the options too, which are not compared one by one.
        EXPECT_EQ(SessionText(loaded, loadedLists), SessionText(original.content, original.lists));
        // Lists 0 to 3 are the stored ones; list 4 is checked separately below.
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE("list " + std::to_string(i));
            EXPECT_EQ(loadedLists.lists[i].tag, original.lists.lists[i].tag);
            if (original.content.includeResults)
                ExpectSameRows(loadedLists.lists[i], original.lists.lists[i]);
            else
                EXPECT_TRUE(loadedLists.lists[i].rows.empty());
        }
        EXPECT_TRUE(loadedLists.lists[4].rows.empty()); // never stored

        ASSERT_EQ(SaveSession(file, loaded, loadedLists).status, SaveStatus::Saved);
        EXPECT_EQ(contentOf(file).value(), first);
        // LoadSession is called here without the fixture's load, which would have reset these two,
        // so they are emptied for the next case.
        loaded = {};
        loadedLists = {};
    }
}

TEST_F(sessionFile, SortedListsGiveTheSameBytesAfterLoadingAndPresenting)
{
    Session original = VersionSession();
    // The session is presented once before saving and once after loading. If presenting moved rows
    // that already stand in their sorted order, the second text would differ from the first.
    original.lists.showResults();
    const std::string first = SessionText(original.content, original.lists);
    ASSERT_EQ(load(first).status, LoadStatus::Loaded);
    loadedLists.showResults(); // as the window presents a loaded session
    EXPECT_EQ(SessionText(loaded, loadedLists), first);
}

TEST_F(sessionFile, MarksDigestIgnoresOrderButNotMarks)
{
    Session s = MarkedSession();
    const MarksDigest before = StoredMarksDigest(s.lists);
    EXPECT_EQ(before.count, 3U); // the read-error list is never stored
    // Sorting moves the rows together with their marks, so the digest must stay equal. Turning the
    // mark of a single row afterwards must change it.
    s.lists.lists[1].sortResultList(results::ColFolder, 1);
    EXPECT_EQ(StoredMarksDigest(s.lists), before);
    s.lists.lists[1].rows[0].marked = !s.lists.lists[1].rows[0].marked;
    EXPECT_NE(StoredMarksDigest(s.lists), before);
    EXPECT_EQ(StoredMarksDigest(ResultLists{}), MarksDigest{});
}

// ---- texts that cannot be stored ------------------------------------------------------------

TEST_F(sessionFile, LeavesOutRowsWhoseTextsCannotBeStored)
{
    // Five rows that cannot be written are added: three by their names in list 1, one by its
    // folder in list 2 and one by its version in list 3. Inside a text, "|-" would read back as a
    // field boundary, and the loader refuses a line that holds a lone CR or LF.
    Session s = MarkedSession();
    ResultList &dups = s.lists.lists[1];
    // This row is marked, which matters for the comparison of digests at the end.
    dups.rows.push_back(FileRow("a|-b", "/home/ann/", 2, 12, 0, true));
    dups.rows.push_back(FileRow("cr\rname", "/home/ann/", 2, 12, 0));
    dups.rows.push_back(FileRow("lf\nname", "/home/ann/", 2, 12, 0));
    s.lists.lists[2].rows.push_back(FileRow("n", "/home/a|-n/", -1, 1, 0));
    s.lists.lists[3].rows.push_back(WithVersion(FileRow("v", "/d/", 5, 1, 0), "1|-2"));
    const std::string file = tree.path("s.Tessary");
    const SaveOutcome outcome = SaveSession(file, s.content, s.lists);
    EXPECT_EQ(outcome.status, SaveStatus::Saved);
    EXPECT_EQ(outcome.leftOutRows, 5U);
    EXPECT_EQ(LeftOutRowsText(5),
              "5 file(s) are left out of the search session: their names or folders hold \"|-\", "
              "a carriage return or a line feed, which a search session file cannot store.");

    ASSERT_EQ(LoadSession(file, loaded, loadedLists, host).status, LoadStatus::Loaded);
    // The base session without the additions is what the file should hold.
    const Session stored = MarkedSession();
    for (std::size_t i = 0; i < 4; ++i)
        ExpectSameRows(loadedLists.lists[i], stored.lists.lists[i]);
    // s.lists still holds the marked row a|-b, so equal digests show that rows which cannot be
    // stored are skipped in the digest as well.
    EXPECT_EQ(StoredMarksDigest(loadedLists), StoredMarksDigest(s.lists));
}

// A row that cannot be stored is left out, but a path entry of that kind stops the whole save. The
// outcome gives the entry's index, and the file on disk keeps its old text.
TEST_F(sessionFile, RefusesAPathEntryWhoseTextCannotBeStored)
{
    const std::string file = tree.file("s.Tessary", "the earlier session");
    const struct
    {
        const char *what;
        PathEntry entry;
    } cases[] = {
        {"folder", Excluded("/home/a|-b/")},
        {"file type", Included("/home/*.a|-b")},
        {"line feed", Included("/home/new\nline/*.*")},
        {"carriage return in a cell", Included("/home/*.*", "1\r")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Session s = MarkedSession();
        s.content.pathList.push_back(c.entry);
        const SaveOutcome outcome = SaveSession(file, s.content, s.lists);
        EXPECT_EQ(outcome.status, SaveStatus::RefusedEntry);
        // The index counts from 0: the base session has one entry, so the added one is number 1.
        EXPECT_EQ(outcome.refusedEntry, 1U);
        EXPECT_EQ(contentOf(file), "the earlier session");
    }
    EXPECT_EQ(RefusedEntryText(Excluded("/a|-b/")),
              "The search session is not saved: the path entry '/a|-b/' holds \"|-\", a carriage "
              "return or a line feed, which a search session file cannot store.");
    // The refused saves must not leave a further file in the folder.
    EXPECT_EQ(NamesIn(tree.root()), std::set<std::string>{"s.Tessary"});
}

// ---- saving safely ----------------------------------------------------------------------------

TEST_F(sessionFile, FailedSaveKeepsTheEarlierFile)
{
    const std::string file = tree.file("s.Tessary", "the earlier session");
    Session s = MarkedSession();
    // These rows push the text far beyond the limit of 4096 bytes set below: at more than 60 bytes
    // a row, 2000 of them need over 120000.
    for (int i = 0; i < 2000; ++i)
        s.lists.lists[1].rows.push_back(FileRow("f" + std::to_string(i), "/d/", 1, 1, 0));

    // A file size limit makes the disk "full" for this process, even for root.
    struct sigaction ignore
    {
    };
    struct sigaction previous
    {
    };
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with EFBIG instead.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &previous);
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    // The soft limit alone is lowered, so the process can raise it again. A lowered hard limit
    // could not be undone without privileges.
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // Limit and signal handling are put back before the first check, since both hold for the whole
    // process and would affect other files it writes.
    const SaveOutcome outcome = SaveSession(file, s.content, s.lists);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(outcome.status, SaveStatus::Failed);
    EXPECT_EQ(outcome.error, EFBIG);
    EXPECT_EQ(contentOf(file), "the earlier session");
    // With the earlier text whole and no second file beside it, the failed save has neither
    // written into s.Tessary nor left a partial copy.
    EXPECT_EQ(NamesIn(tree.root()), std::set<std::string>{"s.Tessary"});
    EXPECT_EQ(SaveFailureText(EFBIG),
              "Saving Search session failed.\r\nError : #27 File too large");

    // A save does not create a missing folder.
    const SaveOutcome vanished = SaveSession(tree.path("gone/s.Tessary"), s.content, s.lists);
    EXPECT_EQ(vanished.status, SaveStatus::Failed);
    EXPECT_EQ(vanished.error, ENOENT);
}

TEST_F(sessionFile, SavesThroughALinkAndKeepsTheMode)
{
    const std::string target = tree.file("real/target.Tessary", "old");
    // 0604 is not a mode that the common umasks give a new file, so finding it again after the
    // save means that it was carried over.
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    tree.symlink("real/target.Tessary", "link.Tessary");
    const Session s = MarkedSession();
    // Saving under the link's name must change the target. Renaming a new file onto link.Tessary
    // would replace the link and leave the target with its old text.
    ASSERT_EQ(SaveSession(tree.path("link.Tessary"), s.content, s.lists).status, SaveStatus::Saved);
    struct stat st
    {
    };
    // lstat looks at the link itself, whereas stat would follow it and report a regular file.
    ASSERT_EQ(::lstat(tree.path("link.Tessary").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(contentOf(target), SessionText(s.content, s.lists));
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604U);
    // The save must leave nothing beside the target in the target's own folder.
    EXPECT_EQ(NamesIn(tree.path("real")), std::set<std::string>{"target.Tessary"});

    // A link to a file that is not there yet creates it.
    tree.symlink("real/new.Tessary", "dangling.Tessary");
    ASSERT_EQ(SaveSession(tree.path("dangling.Tessary"), s.content, s.lists).status,
              SaveStatus::Saved);
    EXPECT_EQ(contentOf(tree.path("real/new.Tessary")), SessionText(s.content, s.lists));
}

TEST_F(sessionFile, NewFileGetsTheUmask)
{
    const Session s = MarkedSession();
    for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{077}}) {
        // The umask belongs to the whole process, so it is put back right after the save, ahead of
        // an ASSERT that could leave the test.
        const mode_t previous = ::umask(mask);
        // to_string writes decimal, so the mask 022 gives the name new18.Tessary.
        const std::string file = tree.path("new" + std::to_string(mask) + ".Tessary");
        const SaveOutcome outcome = SaveSession(file, s.content, s.lists);
        ::umask(previous);
        ASSERT_EQ(outcome.status, SaveStatus::Saved);
        struct stat st
        {
        };
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        // A new file gets 0666 less the bits of the mask: 0644 for 022, 0640 for 027 and 0600 for
        // 077.
        EXPECT_EQ(st.st_mode & 07777, 0666U & ~mask);
    }
}

// ---- reading safely -----------------------------------------------------------------------------

TEST(NextLine, ReturnsLinesEndedByCrLf)
{
    const std::string text = "3.0.0\r\n\r\nlast\r\nrest";
    // A cursor of -1 stands before the first line. After a call it is the index of the CR that
    // ended the line: 3.0.0 takes the places 0 to 4, so the cursor becomes 5.
    std::int32_t cursor = -1;
    EXPECT_EQ(NextLine(text, cursor), "3.0.0");
    EXPECT_EQ(cursor, 5);
    // Two pairs of CR LF in a row give an empty line, which is not the same as nullopt, the answer
    // when no further pair follows.
    EXPECT_EQ(NextLine(text, cursor), "");
    EXPECT_EQ(NextLine(text, cursor), "last");
    EXPECT_EQ(NextLine(text, cursor), std::nullopt); // "rest" has no CR LF
    std::int32_t start = -1;
    EXPECT_EQ(NextLine("", start), std::nullopt);
    // Neither a lone LF nor a lone CR ends a line.
    EXPECT_EQ(NextLine("a\nb\r", start), std::nullopt);
}

TEST_F(sessionFile, RefusesFilesThatAreNotRegularOrTooLarge)
{
    std::string text;
    EXPECT_EQ(ReadWholeFile(tree.path("missing"), text), ENOENT);
    EXPECT_EQ(ReadWholeFile(tree.folder("folder"), text), EISDIR);
    tree.fifo("fifo"); // never waited for
    // A plain open of a FIFO for reading blocks until a writer comes, and none does here, so the
    // test would hang if the reader waited.
    EXPECT_EQ(ReadWholeFile(tree.path("fifo"), text), EINVAL);
    const std::string huge = tree.file("huge", "");
    // One byte above the limit is the smallest size that must be refused.
    ASSERT_EQ(::truncate(huge.c_str(), kMaxSessionFileBytes + 1), 0); // sparse
    EXPECT_EQ(ReadWholeFile(huge, text), EFBIG);
    EXPECT_EQ(ReadWholeFile(tree.file("small", "3.0.0\r\n"), text), 0);
    EXPECT_EQ(text, "3.0.0\r\n");

    // Reading fails before a line has been parsed, so the message carries the error without a line
    // number.
    const LoadOutcome outcome = LoadSession(huge, loaded, loadedLists, host);
    EXPECT_EQ(outcome.status, LoadStatus::Failed);
    EXPECT_EQ(LoadFailureText(outcome), "Loading search session failed. \r\nError : #27 File too "
                                        "large");
}

TEST_F(sessionFile, ZeroByteFileFailsAndTheVersionIsComparedExactly)
{
    const LoadOutcome empty = load("");
    EXPECT_EQ(empty.status, LoadStatus::Failed);
    EXPECT_EQ(empty.line, 1);
    EXPECT_TRUE(LoadFailureText(empty).starts_with(
        "Loading search session failed. \r\nError : #22 Invalid argument (line 1: "))
        << LoadFailureText(empty);

    // These differ from 3.0.0 and 1.2.0 by a blank, a missing or added part, or the number itself.
    // Trimming the line or comparing its beginning would accept some of them.
    for (const char *version : {"3.0.0 ", "3.0", "1.2.0.0", " 3.0.0", "2.0.0"}) {
        SCOPED_TRACE(version);
        const LoadOutcome outcome = load(Lines({version, "True"}));
        EXPECT_EQ(outcome.status, LoadStatus::UnsupportedVersion);
        EXPECT_EQ(UnsupportedVersionText(outcome), "File version " + std::string(version)
                                                       + " not supported. Search session can't "
                                                         "be read.");
    }
    // The message shows the first 64 characters of an overlong version, followed by three dots.
    const LoadOutcome longLine = load(Lines({std::string(100000, 'x')}));
    EXPECT_EQ(UnsupportedVersionText(longLine), "File version " + std::string(64, 'x')
                                                    + "... not supported. Search session can't be "
                                                      "read.");
}

// A sound file; the damaged ones of the table below change one of its lines.
std::vector<std::string> SoundLines()
{
    return {
        "3.0.0",                                                                     // 1
        "True",                                                                      // 2
        "True",                                                                      // 3
        "True",                                                                      // 4
        "False",                                                                     // 5
        " 0 ",                                                                       // 6
        " 0 ",                                                                       // 7
        " 1 ",                                                                       // 8
        " 2 ",                                                                       // 9
        "/data/*.*|-Yes|-|-|-|-Yes|-True",                                           // 10
        "/data/tmp/|-Yes|-False",                                                    // 11
        "True",                                                                      // 12
        " 4 ",                                                                       // 13
        " 0 ",                                                                       // 14
        "",                                                                          // 15
        " 2 ",                                                                       // 16
        "Ver",                                                                       // 17
        "a.bin|-/data/|-         1|-        10|-2024/01/02 03:04:05|-1.00|-x|-True", // 18
        "b.bin|-/data/sub/|-         1|-        10|-2024/01/02 03:04:05|-|-|-False", // 19
        " 0 ",                                                                       // 20
        "",                                                                          // 21
        " 0 ",                                                                       // 22
        "",                                                                          // 23
    };
}

// Gives the text of a stored row, whereas testing::Row makes a ResultRow. Group, size and date are
// passed as text so that a case can give them in a wrong form. The result has seven fields, with
// an empty one before the mark.
std::string Row(const std::string &name, const std::string &folder, const std::string &group,
                const std::string &size, const std::string &date, const std::string &mark = "True")
{
    return name + "|-" + folder + "|-" + group + "|-" + size + "|-" + date + "|-|-" + mark;
}

// The other fields are sound, so a refusal can be traced to the name. RowIn does the same for the
// folder.
std::string RowNamed(const std::string &name)
{
    return Row(name, "/data/", "         1", "        10", "2024/01/02 03:04:05");
}

std::string RowIn(const std::string &folder)
{
    return Row("a.bin", folder, "         1", "        10", "2024/01/02 03:04:05");
}

// cells is already joined with "|-". Five cells, the text in front and the closing True make the
// seven fields of an inclusion.
std::string PathLine(const std::string &text, const std::string &cells)
{
    return text + "|-" + cells + "|-True";
}

std::string Repeated(const std::string &text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

struct DamagedCase
{
    const char *what;
    // Changes a copy of the sound lines in place, by replacing one of them or by cutting the list
    // short.
    std::function<void(std::vector<std::string> &)> damage;
    std::int64_t line; // the line the message names
};

// line counts from 1 and must lie inside the list, as the index is not checked.
void Set(std::vector<std::string> &lines, std::int64_t line, std::string text)
{
    lines[static_cast<std::size_t>(line - 1)] = std::move(text);
}

// The returned function holds its own copies of line and text, because the static table of cases
// keeps it long after this call has ended.
std::function<void(std::vector<std::string> &)> LineIs(std::int64_t line, std::string text)
{
    return [line, text](std::vector<std::string> &lines) { Set(lines, line, text); };
}

const std::vector<DamagedCase> &DamagedCases()
{
    // Numbers in rows must have the exact padded form: a size of "10" without its eight spaces and
    // one of "010" are both refused, while the counts in the header may carry other blanks. Values
    // are also checked for sense, so a maximum of 99 below a minimum of 100 and the 29th of
    // February 2023 fail at their lines.
    static const std::vector<DamagedCase> cases = {
        {"rows missing at the end", [](auto &l) { l.resize(18); }, 16},
        {"a row count far beyond the file", LineIs(16, " 2000000000 "), 16},
        {"a row count beyond 32 bits", LineIs(16, " 99999999999999999999 "), 16},
        {"more lists than the window has", LineIs(13, " 6 "), 13},
        {"a list count that is no number", LineIs(13, "four"), 13},
        {"too many path entries", LineIs(9, " 40000 "), 9},
        {"more path entries than lines", LineIs(9, " 30000 "), 9},
        {"a check box value of 3", LineIs(6, " 3 "), 6},
        {"a negative number", LineIs(7, " -1 "), 7},
        {"a search type that is no Boolean", LineIs(2, "Yes"), 2},
        {"an empty Boolean line", LineIs(12, ""), 12},
        {"a path line with a field missing", LineIs(10, "/data/*.*|-Yes|-|-|-Yes|-True"), 10},
        {"a path line with an extra field", LineIs(10, "/data/*.*|-Yes|-|-|-|-Yes|-x|-True"), 10},
        {"a path line of many fields", LineIs(10, "/d/*" + Repeated("|-x", 100) + "|-True"), 10},
        {"a path line of one field", LineIs(10, "/data/*.*"), 10},
        {"an exclusion with the cells of an inclusion",
         LineIs(11, "/data/tmp/|-Yes|-|-|-|-Yes|-False"), 11},
        {"an exclusion whose cell is not Yes", LineIs(11, "/data/tmp/|-No|-False"), 11},
        {"a relative folder", LineIs(10, PathLine("data/*.*", "Yes|-|-|-|-Yes")), 10},
        {"a folder with ..", LineIs(10, PathLine("/data/../etc/*.*", "Yes|-|-|-|-Yes")), 10},
        {"a folder with a doubled /", LineIs(10, PathLine("/data//*.*", "Yes|-|-|-|-Yes")), 10},
        {"an exclusion without its final /", LineIs(11, "/data/tmp|-Yes|-False"), 11},
        {"an empty file type", LineIs(10, PathLine("/data/", "Yes|-|-|-|-Yes")), 10},
        {"a sub-folder switch of Maybe", LineIs(10, PathLine("/data/*", "Maybe|-|-|-|-Yes")), 10},
        {"a search target of yes", LineIs(10, PathLine("/data/*", "Yes|-|-|-|-yes")), 10},
        {"a size that is no number", LineIs(10, PathLine("/data/*", "Yes|-ten|-|-|-Yes")), 10},
        {"a maximum below the minimum", LineIs(10, PathLine("/data/*", "Yes|-100|-99|-|-Yes")), 10},
        {"a date that is no date", LineIs(10, PathLine("/data/*", "Yes|-|-|-yesterday|-Yes")), 10},
        {"an inclusion field that is no Boolean", LineIs(10, "/data/*.*|-Yes|-|-|-|-Yes|-Yes"), 10},
        {"a row of six fields",
         LineIs(18, "a.bin|-/data/|-         1|-        10|-2024/01/02 03:04:05|-True"), 18},
        {"a row of nine fields", LineIs(18, RowNamed("a") + "|-x|-True"), 18},
        {"an empty name", LineIs(18, RowNamed("")), 18},
        {"a name of .", LineIs(18, RowNamed(".")), 18},
        {"a name of ..", LineIs(18, RowNamed("..")), 18},
        {"a name holding /", LineIs(18, RowNamed("../../etc/passwd")), 18},
        {"a name holding NUL", LineIs(18, RowNamed(std::string("a\0b", 3))), 18},
        {"a line holding a lone LF", LineIs(18, RowNamed("a\nb")), 18},
        {"a line holding a lone CR", LineIs(18, RowNamed("a\rb")), 18},
        {"a relative folder in a row", LineIs(18, RowIn("data/")), 18},
        {"a row folder without its final /", LineIs(18, RowIn("/data")), 18},
        {"a row folder with a doubled /", LineIs(18, RowIn("/data//")), 18},
        {"a row folder with .", LineIs(18, RowIn("/data/./")), 18},
        {"a row folder with ..", LineIs(18, RowIn("/data/../")), 18},
        {"an empty row folder", LineIs(18, RowIn("")), 18},
        {"a group number without its spaces",
         LineIs(18, Row("a", "/d/", "1", "        10", "2024/01/02 03:04:05")), 18},
        {"a group number of -1 written out",
         LineIs(18, Row("a", "/d/", "        -1", "        10", "2024/01/02 03:04:05")), 18},
        {"a group number beyond 32 bits",
         LineIs(18, Row("a", "/d/", "99999999999", "        10", "2024/01/02 03:04:05")), 18},
        {"a size without its spaces",
         LineIs(18, Row("a", "/d/", "         1", "10", "2024/01/02 03:04:05")), 18},
        {"a size of -2",
         LineIs(18, Row("a", "/d/", "         1", "        -2", "2024/01/02 03:04:05")), 18},
        {"a size with a leading zero",
         LineIs(18, Row("a", "/d/", "         1", "       010", "2024/01/02 03:04:05")), 18},
        {"a date in another form",
         LineIs(18, Row("a", "/d/", "         1", "        10", "2024-01-02 03:04:05")), 18},
        {"a date that does not exist",
         LineIs(18, Row("a", "/d/", "         1", "        10", "2023/02/29 00:00:00")), 18},
        {"a time that does not exist",
         LineIs(18, Row("a", "/d/", "         1", "        10", "2023/02/28 24:00:00")), 18},
        {"a mark that is no Boolean",
         LineIs(18, Row("a", "/d/", "         1", "        10", "2024/01/02 03:04:05", "Maybe")),
         18},
    };
    return cases;
}

TEST_F(sessionFile, DamagedFilesFailNamingTheLine)
{
    // The undamaged lines must load, or a case could fail for a reason that lies in the base file.
    ASSERT_EQ(load(Lines(SoundLines())).status, LoadStatus::Loaded);
    for (const DamagedCase &c : DamagedCases()) {
        SCOPED_TRACE(c.what);
        // A fresh copy keeps the damage of one case out of the next.
        std::vector<std::string> lines = SoundLines();
        c.damage(lines);
        const LoadOutcome outcome = load(Lines(lines));
        EXPECT_EQ(outcome.status, LoadStatus::Failed);
        EXPECT_EQ(outcome.error, EINVAL);
        EXPECT_EQ(outcome.line, c.line);
        EXPECT_TRUE(outcome.detail.starts_with("line " + std::to_string(c.line) + ": "))
            << outcome.detail;
        // Progress has to be ended on failure too, or the host would be left ticking.
        EXPECT_FALSE(host.state.ticking);
    }
}

TEST_F(sessionFile, TruncatedFileFailsAtItsLastLine)
{
    for (const std::size_t cut : {1U, 2U}) {
        std::string text = Lines(SoundLines());
        text.resize(text.size() - cut);
        const LoadOutcome outcome = load(text);
        EXPECT_EQ(outcome.status, LoadStatus::Failed);
        EXPECT_EQ(outcome.line, 23);
    }
}

TEST_F(sessionFile, WhatWasReadBeforeAFailureStays)
{
    std::vector<std::string> lines = SoundLines();
    Set(lines, 19, RowNamed(".."));
    const LoadOutcome outcome = load(Lines(lines));
    EXPECT_EQ(outcome.status, LoadStatus::Failed);
    EXPECT_EQ(loaded.pathList.size(), 2U);
    EXPECT_TRUE(loaded.includeResults);
    ASSERT_EQ(loadedLists.lists[1].rows.size(), 1U);
    EXPECT_EQ(loadedLists.lists[1].rows[0].name, "a.bin");
}

TEST_F(sessionFile, CheckBoxesKeepTheirValuesUntilTheFileSetsThem)
{
    loaded.options.hidden = true;
    loaded.options.protectSystemDirs = false;
    std::vector<std::string> lines = SoundLines();
    lines.resize(5);
    // The fixture's load would reset the options set above, so the loader is called directly.
    EXPECT_EQ(LoadSessionText(Lines(lines), loaded, loadedLists, host).status, LoadStatus::Failed);
    EXPECT_TRUE(loaded.options.hidden);
    EXPECT_FALSE(loaded.options.protectSystemDirs);
    EXPECT_FALSE(loaded.options.portions); // read from line 5
}

// ---- progress and cancel ------------------------------------------------------------------------

TEST_F(sessionFile, YieldsAfterEachRowAndShowsTheStoredListCount)
{
    std::vector<std::string> lines = SoundLines();
    // The odd blanks show that the message repeats the stored text and not the parsed number: "  4
    // " appears unchanged between "of " and " - ".
    Set(lines, 13, "  4   ");
    std::vector<std::string> messages;
    std::vector<std::int64_t> positions;
    // Runs inside the load, after a row has been added, and so sees the host's state while work is
    // going on. The progress text keeps [value] as it is, and the number that belongs there is in
    // position.
    host.onYield = [&](RecordingHost &h) {
        messages.push_back(English(h.state.progressText));
        positions.push_back(h.state.position);
        EXPECT_TRUE(h.state.ticking);
        EXPECT_EQ(h.state.itemCount, 2);
    };
    ASSERT_EQ(load(Lines(lines)).status, LoadStatus::Loaded);
    // Two rows give two yields; the lists without rows give none.
    EXPECT_EQ(host.yields, 2);
    EXPECT_EQ(messages, std::vector<std::string>(
                            2, "Loading search session 2 of   4    - processing [value] of 2 "
                               "files..."));
    EXPECT_EQ(positions, (std::vector<std::int64_t>{1, 2}));
    // A finished load has to bring the host back to its idle state, with the percentage at 0 and
    // the ready text shown.
    EXPECT_FALSE(host.state.ticking);
    EXPECT_EQ(host.state.percent, 0);
    EXPECT_EQ(English(host.state.statusText), "Tessary is ready.");
}

TEST_F(sessionFile, CancelEndsTheLoadWithTheRowsReadSoFar)
{
    // Cancel is set at the first yield, which comes after the first row has been stored, so that
    // row stays and the second is not added.
    host.onYield = [](RecordingHost &h) { h.cancel = true; };
    EXPECT_EQ(load(Lines(SoundLines())).status, LoadStatus::Cancelled);
    EXPECT_EQ(loadedLists.lists[1].rows.size(), 1U);
    EXPECT_EQ(host.yields, 1);
    EXPECT_FALSE(host.state.ticking);
}

} // namespace
} // namespace tessary::session
