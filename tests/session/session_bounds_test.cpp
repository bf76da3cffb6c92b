// SPDX-License-Identifier: MIT
#include "session/session_bounds.h"
#include "session/session_file.h"
#include "tests/results/rows.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace tessary::session {
namespace {

using engine::PathEntry;
using results::ResultLists;
using results::ResultRow;

// Checks what survives when a stored session is loaded: a row stays if the session's own path
// entries would have led the search to its file, and a mark is dropped if the file lies in a
// system folder. Sessions are built in memory, saved with SaveSession and read back with
// LoadSession, and then the rows and the counts in LoadOutcome are compared. SessionBounds is also
// asked directly and set against what the engine's walk gathers from a real tree. The constants
// are indexes into ResultLists::lists.
constexpr std::size_t kZeroSize = 0;
constexpr std::size_t kDuplicates = 1;
constexpr std::size_t kSameName = 2;
constexpr std::size_t kPortions = 3;

// The cells are the sub-folder switch, minimum size, maximum size, date and search target; the
// three empty ones set no limit.
PathEntry Included(const std::string &text, bool subFolders = true)
{
    return {text, {subFolders ? "Yes" : "No", "", "", "", "Yes"}, PathEntry::kIncludeIcon};
}

ResultRow FileRow(const std::string &folder, const std::string &name, std::int32_t group,
                  bool marked)
{
    ResultRow row = testing::Row(name, group, 1024, folder);
    row.modified = results::kNoDate;
    row.marked = marked;
    return row;
}

bool HoldsRow(const results::ResultList &list, const std::string &path)
{
    for (const ResultRow &row : list.rows)
        if (row.path() == path)
            return true;
    return false;
}

// Sessions are written as files by the saver and read back by the loader.
class SessionBoundsTest : public ::testing::Test
{
protected:
    // Returns the outcome, while the rows end up in loadedLists. The save is checked with EXPECT
    // because ASSERT cannot stand in a function that returns a value.
    LoadOutcome saveAndLoad(const SessionContent &content, const ResultLists &lists)
    {
        const std::string file = tree.path("crafted.Tessary");
        EXPECT_EQ(SaveSession(file, content, lists).status, SaveStatus::Saved);
        // Clears what an earlier round of a loop has loaded, so that the comparison sees this file
        // alone.
        loaded = SessionContent{};
        loadedLists = ResultLists{};
        return LoadSession(file, loaded, loadedLists, host);
    }

    static SessionContent Content(std::vector<PathEntry> entries, bool hidden, bool protect)
    {
        SessionContent content;
        // Without this flag the file stores no rows, and the bounds would have nothing to act on.
        content.includeResults = true;
        content.options.duplicates = true;
        content.options.hidden = hidden;
        content.options.protectSystemDirs = protect;
        content.pathList = std::move(entries);
        return content;
    }

    testing::TempTree tree;
    testing::RecordingHost host;
    SessionContent loaded;
    ResultLists loadedLists;
};

// One row tried against one set of entries: folder and name give the row's path, and kept says
// whether it should survive. The hidden value goes both into the session's options and to
// SessionBounds.
struct BoundCase
{
    const char *what;
    std::vector<PathEntry> entries;
    bool hidden;
    std::string folder;
    std::string name;
    bool kept;
};

// Many cases come in pairs that differ in one point. /database/ begins with the letters of /data
// but is another folder, and /data/older/ is likewise not below the excluded /data/old/. An
// exclusion wins wherever it stands in the list, even over an entry that lies inside it. With
// hidden off, a dot folder below the entry's folder bars the row, while one that the entry itself
// names, such as .cache, does not.
const std::vector<BoundCase> &BoundCases()
{
    static const std::vector<BoundCase> cases = {
        {"inside, below the entry's folder",
         {Included("/data/*.*")},
         false,
         "/data/a/b/",
         "x",
         true},
        {"directly in the folder, Sub-folder No",
         {Included("/data/*.*", false)},
         false,
         "/data/",
         "x",
         true},
        {"deeper, Sub-folder No", {Included("/data/*.*", false)}, false, "/data/a/", "x", false},
        {"outside every entry", {Included("/data/*.*")}, false, "/etc/", "passwd", false},
        {"a folder whose name only begins as the entry's",
         {Included("/data/*.*")},
         false,
         "/database/",
         "x",
         false},
        {"a file type that does not match",
         {Included("/data/*.jpg; *.png")},
         false,
         "/data/",
         "x.txt",
         false},
        {"the second file type, in another letter case",
         {Included("/data/*.jpg; *.png")},
         false,
         "/data/",
         "X.PNG",
         true},
        {"a second entry admits it",
         {Included("/data/*.jpg"), Included("/srv/*.*")},
         false,
         "/srv/",
         "x.txt",
         true},
        {"a hidden file, Hidden off", {Included("/data/*.*")}, false, "/data/", ".x", false},
        {"a hidden file, Hidden on", {Included("/data/*.*")}, true, "/data/", ".x", true},
        {"in a hidden folder, Hidden off",
         {Included("/data/*.*")},
         false,
         "/data/.git/o/",
         "x",
         false},
        {"in a hidden folder, Hidden on",
         {Included("/data/*.*")},
         true,
         "/data/.git/o/",
         "x",
         true},
        {"a hidden folder the entry itself names",
         {Included("/home/ann/.cache/*.*")},
         false,
         "/home/ann/.cache/",
         "x",
         true},
        {"below an excluded entry",
         {Included("/data/*.*"), engine::MakeExcludedEntry("/data/old/")},
         false,
         "/data/old/deep/",
         "x",
         false},
        {"in the excluded folder itself",
         {engine::MakeExcludedEntry("/data/old/"), Included("/data/*.*")},
         false,
         "/data/old/",
         "x",
         false},
        {"beside an excluded folder of a longer name",
         {Included("/data/*.*"), engine::MakeExcludedEntry("/data/old/")},
         false,
         "/data/older/",
         "x",
         true},
        {"an entry inside an excluded folder",
         {engine::MakeExcludedEntry("/data/"), Included("/data/a/*.*")},
         false,
         "/data/a/",
         "x",
         false},
    };
    return cases;
}

TEST_F(SessionBoundsTest, KeepsOnlyRowsTheWalkOfTheEntriesAdmits)
{
    for (const BoundCase &c : BoundCases()) {
        SCOPED_TRACE(c.what);
        ResultLists lists;
        lists.lists[kDuplicates].rows
            = {FileRow(c.folder, c.name, 0, true), FileRow("/data/", "keep", 0, false)};
        const SessionContent content = Content(c.entries, c.hidden, false);
        const LoadOutcome outcome = saveAndLoad(content, lists);
        ASSERT_EQ(outcome.status, LoadStatus::Loaded);
        EXPECT_EQ(HoldsRow(loadedLists.lists[kDuplicates], c.folder + c.name), c.kept);
        // Worked out from the lists because the second row's fate differs between cases. Where a
        // second entry admits /srv/x.txt, the count is still 1, since /data/keep is no *.jpg.
        const std::size_t leftOut
            = lists.lists[kDuplicates].rows.size() - loadedLists.lists[kDuplicates].rows.size();
        EXPECT_EQ(outcome.leftOutRows, leftOut);
        EXPECT_EQ(outcome.droppedMarks, 0U);

        EXPECT_EQ(SessionBounds(c.entries, c.hidden).admits(c.folder, c.name), c.kept);
    }
}

TEST_F(SessionBoundsTest, APathNoWalkCouldMakeIsNeverAdmitted)
{
    // Hidden is on, so the refusals of . and .. below cannot come from the rule for names that
    // begin with a dot.
    const SessionBounds bounds({Included("/data/*.*")}, true);
    EXPECT_TRUE(bounds.admits("/data/a/", "x"));
    EXPECT_FALSE(bounds.admits("/data/../etc/", "passwd"));
    EXPECT_FALSE(bounds.admits("/data/./", "x"));
    EXPECT_FALSE(bounds.admits("/data//a/", "x"));
    EXPECT_FALSE(bounds.admits("/data/", ".."));
    EXPECT_FALSE(bounds.admits("/data/", "a/b"));
}

TEST_F(SessionBoundsTest, AFileOutsideTheEntriesIsLeftOutOfEveryList)
{
    // A file from anywhere lists /etc/passwd as a marked copy of a file of the
    // same size in the searched folder, with no date; its own "Protect System
    // Folder" is on.
    for (const std::size_t list : {kZeroSize, kDuplicates, kSameName, kPortions}) {
        SCOPED_TRACE("list " + std::to_string(list));
        ResultLists lists;
        lists.lists[list].rows
            = {FileRow("/home/ann/", "notes.txt", 0, false), FileRow("/etc/", "passwd", 0, true)};
        const LoadOutcome outcome
            = saveAndLoad(Content({Included("/home/ann/*.*")}, false, true), lists);
        ASSERT_EQ(outcome.status, LoadStatus::Loaded);
        const results::ResultList &rows = loadedLists.lists[list];
        ASSERT_EQ(rows.rows.size(), 1U);
        EXPECT_EQ(rows.rows[0].path(), "/home/ann/notes.txt");
        EXPECT_FALSE(rows.rows[0].marked);
        EXPECT_EQ(outcome.leftOutRows, 1U);
        // The lost row was marked, yet it counts once, as left out, and not as a dropped mark as
        // well.
        EXPECT_EQ(outcome.droppedMarks, 0U);
        EXPECT_EQ(LoadCorrectionsText(outcome),
                  "1 row was left out: its file lies outside what the session's path list "
                  "searches.");
    }
}

// The entries search both folders, so all five rows stay; what goes is the mark of a file in a
// system folder. Two of the three rows in /etc/ are marked, which gives droppedMarks 2, and moduli
// has no mark to lose. The session's own protection option is off and loads as off, but that does
// not bring the marks back.
TEST_F(SessionBoundsTest, RowsInASystemFolderLoadWithoutMarksWhateverTheSessionProtects)
{
    ResultLists lists;
    lists.lists[kDuplicates].rows = {
        FileRow("/etc/", "passwd", 0, true),      FileRow("/etc/", "passwd-", 0, true),
        FileRow("/etc/ssh/", "moduli", 1, false), FileRow("/home/ann/", "a", 2, true),
        FileRow("/home/ann/", "b", 2, false),
    };
    const LoadOutcome outcome = saveAndLoad(
        Content({Included("/etc/*.*"), Included("/home/ann/*.*")}, false, false), lists);
    ASSERT_EQ(outcome.status, LoadStatus::Loaded);
    EXPECT_FALSE(loaded.options.protectSystemDirs);
    const std::vector<ResultRow> &rows = loadedLists.lists[kDuplicates].rows;
    ASSERT_EQ(rows.size(), 5U);
    for (const ResultRow &row : rows) {
        SCOPED_TRACE(row.path());
        EXPECT_EQ(row.marked, row.path() == "/home/ann/a");
    }
    EXPECT_EQ(outcome.leftOutRows, 0U);
    EXPECT_EQ(outcome.droppedMarks, 2U);
    EXPECT_EQ(LoadCorrectionsText(outcome),
              "2 marks were dropped: their files lie in protected system folders.");
    EXPECT_EQ(StoredMarksDigest(loadedLists).count, 1U);
}

TEST_F(SessionBoundsTest, ItsFilesAreActedOnAsProtectedWhateverTheSessionSays)
{
    const std::string file = tree.path("crafted.Tessary");
    ASSERT_EQ(
        SaveSession(file, Content({Included("/home/ann/*.*")}, false, false), ResultLists{}).status,
        SaveStatus::Saved);
    loadedLists.systemFoldersProtected = false; // as after a search with the option off
    ASSERT_EQ(LoadSession(file, loaded, loadedLists, host).status, LoadStatus::Loaded);
    EXPECT_FALSE(loaded.options.protectSystemDirs);
    // The flag was set to false before the load, so true must come from the load itself, although
    // the option stored in the file is false.
    EXPECT_TRUE(loadedLists.systemFoldersProtected);
}

// No entry covers /etc/ here, unlike in the test of system folders above. Both rows are left out,
// and the marked one does not count as a dropped mark too, which gives 2 and 0.
TEST_F(SessionBoundsTest, ARowLeftOutCountsNoDroppedMark)
{
    ResultLists lists;
    lists.lists[kDuplicates].rows
        = {FileRow("/etc/", "passwd", 0, true), FileRow("/etc/", "group", 0, false)};
    const LoadOutcome outcome
        = saveAndLoad(Content({Included("/home/ann/*.*")}, false, false), lists);
    ASSERT_EQ(outcome.status, LoadStatus::Loaded);
    EXPECT_TRUE(loadedLists.lists[kDuplicates].rows.empty());
    EXPECT_EQ(outcome.leftOutRows, 2U);
    EXPECT_EQ(outcome.droppedMarks, 0U);
}

// The paths the engine's own walk gathers for the entries.
std::set<std::string> WalkedPaths(const std::vector<PathEntry> &entries, bool hidden)
{
    // The walk takes exclusions as a separate set, so they are picked out of the entries first.
    engine::ProtectDirSet exclusions;
    for (const PathEntry &entry : entries)
        if (entry.isExclusion())
            exclusions.add(entry.text);
    testing::RecordingHost host;
    engine::WalkContext ctx{host};
    engine::FileCollection files;
    // The walk runs once with the target flag on and once with it off, into the same collection,
    // so files found in either pass count.
    for (const bool target : {true, false})
        engine::LoadPathList(files, entries, exclusions, target, hidden, ctx);
    std::set<std::string> paths;
    for (const engine::FileRecord &record : files.items())
        paths.emplace(record.path);
    return paths;
}

TEST(SessionBoundsWalkTest, AdmitsWhatTheWalkFindsInARealTree)
{
    testing::TempTree tree;
    // b.JPG tests letter case; .h.txt, sub/.hid/ and .hdir/ test hidden names; old/ beside older/
    // tests an exclusion against a longer name.
    const std::vector<std::string> relatives = {
        "a.txt",       "b.JPG",     ".h.txt",      "sub/c.txt",      "sub/.hid/d.txt",
        ".hdir/e.txt", "old/f.txt", "older/g.txt", "sub/deep/h.jpg", "sub/deep/i.png",
    };
    for (const std::string &relative : relatives)
        tree.file(relative, "x");
    const std::string root = tree.root() + "/";
    struct Case
    {
        const char *what;
        std::vector<PathEntry> entries;
        bool hidden;
    };
    const std::vector<Case> cases = {
        {"every file", {Included(root + "*.*")}, false},
        {"every file, hidden ones too", {Included(root + "*.*")}, true},
        {"no sub-folders", {Included(root + "*.*", false)}, true},
        {"two file types", {Included(root + "*.jpg; *.txt")}, false},
        {"an exclusion", {Included(root + "*.*"), engine::MakeExcludedEntry(root + "old/")}, true},
        {"two entries", {Included(root + "sub/*.png"), Included(root + "*.txt", false)}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::set<std::string> walked = WalkedPaths(c.entries, c.hidden);
        // If the walk found nothing, bounds that refuse everything would pass the comparison
        // below.
        EXPECT_FALSE(walked.empty());
        const SessionBounds bounds(c.entries, c.hidden);
        for (const std::string &relative : relatives) {
            SCOPED_TRACE(relative);
            const std::string path = root + relative;
            // Splits behind the last slash, so the folder keeps its final slash: sub/c.txt gives a
            // folder ending in sub/ and the name c.txt.
            const std::size_t slash = path.rfind('/');
            EXPECT_EQ(bounds.admits(path.substr(0, slash + 1), path.substr(slash + 1)),
                      walked.count(path) == 1);
        }
    }
}

TEST(LoadCorrectionsTextTest, SaysHowManyAndWhyInOneMessage)
{
    struct Case
    {
        std::size_t leftOut;
        std::size_t dropped;
        std::string text;
    };
    const std::string many = "3 rows were left out: their files lie outside what the session's "
                             "path list searches.";
    const std::string two = "2 marks were dropped: their files lie in protected system folders.";
    // Two zero counts give no text, a count of 1 switches to the singular wording, and two
    // messages are joined by CR LF with none at the end.
    const std::vector<Case> cases = {
        {0, 0, ""},
        {3, 0, many},
        {0, 2, two},
        {3, 2, many + "\r\n" + two},
        {0, 1, "1 mark was dropped: its file lies in a protected system folder."},
    };
    for (const Case &c : cases) {
        LoadOutcome outcome;
        outcome.leftOutRows = c.leftOut;
        outcome.droppedMarks = c.dropped;
        EXPECT_EQ(LoadCorrectionsText(outcome), c.text);
    }
}

} // namespace
} // namespace tessary::session
