// SPDX-License-Identifier: MIT
#include "engine/file_table.h"
#include "engine/path_entry.h"
#include "engine/path_text.h"
#include "engine/protected_folders.h"
#include "engine/search_driver.h"
#include "tests/engine/child_process.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace tessary::engine {
namespace {

// Checks which folders count as protected system folders and what a walk or a whole search does
// when it meets one. The rule is first tested on plain texts with a made-up list of folders, then
// in a walk of a temporary tree where real/sys/ plays the system folder, and last through
// RunSearch on files written to a private /opt. Target, Walked and FilesFound serve the later
// tests: they turn a folder into an entry, run it, and reduce the outcome to names or paths that
// can be compared.
TEST(ProtectedSystemFolderOf, NamesTheSystemFolderAFolderLiesInOrIs)
{
    const std::vector<std::string> systemFolders = GetSystemFolders();
    if (systemFolders.empty())
        GTEST_SKIP() << "no system folder on this machine";
    // Every expectation below is built from this one folder, so the test holds whichever system
    // folder the machine lists first.
    const std::string system = systemFolders.front(); // e.g. "/bin/"
    EXPECT_EQ(ProtectedSystemFolderOf(system), system);
    EXPECT_EQ(ProtectedSystemFolderOf(system + "share/doc/"), system);
    EXPECT_EQ(ProtectedSystemFolderOf(system + "*.*"), system) << "an entry's text";
    // The final slash is cut off and "x/" put in its place, so "/bin/" becomes "/binx/": the same
    // beginning, but another folder.
    const std::string lookAlike = system.substr(0, system.size() - 1) + "x/";
    EXPECT_EQ(ProtectedSystemFolderOf(lookAlike), "");
    EXPECT_EQ(ProtectedSystemFolderOf("/"), "") << "the root holds them but is not one";
    // The name of a system folder in the middle of a path does not count; the path has to begin
    // with the whole folder.
    EXPECT_EQ(ProtectedSystemFolderOf("/home/ann/usr/"), "");
    EXPECT_EQ(ProtectedSystemFolderOf(""), "");
}

TEST(SystemFolderRule, ExemptsTheHomeOnlyWhereItLiesBelowASystemFolder)
{
    const std::vector<std::string> system = {"/opt/", "/var/"};
    struct Case
    {
        const char *home;
        const char *folder;
        const char *holder;
    };
    // An empty holder means that the folder is not protected. With the home /var/home/ann/, the
    // home and photos/ below it are free, while /var/home/ above it and the sibling annex/ still
    // belong to /var/. The homes "/" and "/var/" free nothing, because neither lies below a system
    // folder; otherwise such a home would lift the protection of everything in it.
    const std::vector<Case> cases = {
        {"/home/ann/", "/opt/x/", "/opt/"},        {"/home/ann/", "/var/", "/var/"},
        {"/home/ann/", "/home/ann/", ""},          {"/home/ann/", "/optical/", ""},
        {"/var/home/ann/", "/var/home/ann/", ""},  {"/var/home/ann/", "/var/home/ann/photos/", ""},
        {"/var/home/ann/", "/var/home/", "/var/"}, {"/var/home/ann/", "/var/home/annex/", "/var/"},
        {"/var/home/ann/", "/opt/", "/opt/"},      {"/", "/opt/x/", "/opt/"},
        {"/var/", "/var/lib/", "/var/"},           {"", "/var/lib/", "/var/"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.home) + " " + c.folder);
        EXPECT_EQ(SystemFolderRule(system, c.home).folderHolding(c.folder), c.holder);
    }
}

TEST(SystemFolderRule, NamesTheSystemFoldersBelowAFolder)
{
    const SystemFolderRule rule({"/opt/", "/var/"}, "");
    // The names come back relative to the folder asked about, so "/opt/" seen from "/" is "opt/".
    EXPECT_EQ(rule.foldersBelow("/"), (std::vector<std::string>{"opt/", "var/"}));
    EXPECT_TRUE(rule.foldersBelow("/home/").empty());
    EXPECT_TRUE(rule.foldersBelow("/opt/").empty()) << "a folder is not below itself";
}

// A system folder that is a link elsewhere (an /opt on another disk) is
// protected where it leads too.
TEST(SystemFolderRule, ProtectsWhereASystemFolderThatIsALinkLeads)
{
    testing::TempTree tree;
    tree.folder("disk/opt");
    tree.folder("usr");
    tree.symlink(tree.path("disk/opt"), "opt");
    const std::string root = tree.root() + "/";
    const std::vector<std::string> folders
        = WithTheirRealPaths({root + "opt/", root + "usr/", root + "missing/"});
    // The given folders keep their order and the real path of the link is appended after them. The
    // folder usr/ is no link and adds nothing, and missing/ stays in the list although it does not
    // exist.
    EXPECT_EQ(folders, (std::vector<std::string>{root + "opt/", root + "usr/", root + "missing/",
                                                 root + "disk/opt/"}));
    // The path does not contain the link's name, so it is held only because the real path was
    // added, and that real path is what gets named as the holder.
    EXPECT_EQ(SystemFolderRule(folders, "").folderHolding(root + "disk/opt/x/"),
              root + "disk/opt/");
}

// Makes a search entry for the folder that takes files of any name, so that in these tests only
// the protection decides what is found.
PathEntry Target(const std::string &folder)
{
    IncludedEntryCriteria criteria;
    criteria.fileTypeText = "*.*";
    return MakeIncludedEntry(folder, criteria);
}

// The paths a walk of the entries gathers with the given rule.
std::set<std::string> Walked(const std::vector<PathEntry> &entries, const SystemFolderRule &rule)
{
    testing::RecordingHost host;
    WalkContext ctx{host};
    // The context keeps a pointer, so the rule has to outlive the walk; here it belongs to the
    // caller.
    ctx.systemFolders = &rule;
    FileCollection files;
    // The set of protected folders is passed empty, which leaves the rule as the one thing that
    // can keep a system folder out.
    LoadPathList(files, entries, ProtectDirSet(), true, false, ctx);
    std::set<std::string> paths;
    for (const FileRecord &record : files.items())
        paths.emplace(record.path);
    return paths;
}

// The rule's folders are those of a temporary tree, so that no system folder
// is needed: real/sys/ stands for a system folder.
TEST(WalkOfSystemFolders, JudgesEveryFolderByWhatItReallyIs)
{
    testing::TempTree tree;
    tree.file("real/a.txt", "a");
    tree.file("real/sys/b.txt", "b");
    tree.file("real/sys/home/c.txt", "c");
    tree.symlink(tree.path("real"), "toReal");
    tree.symlink(tree.path("real/sys"), "toSys");
    tree.symlink(tree.path("real/sys/home"), "toHome");
    const std::string sys = tree.path("real/sys") + "/";
    // The home lies inside the system folder, so one rule covers both the protection and its
    // exception.
    const SystemFolderRule rule({sys}, sys + "home/");
    const std::string root = tree.root() + "/";
    EXPECT_EQ(Walked({Target(root + "toReal/")}, rule),
              std::set<std::string>{root + "toReal/a.txt"})
        << "the system folder below the entry's real folder is not entered";
    EXPECT_TRUE(Walked({Target(root + "toSys/")}, rule).empty())
        << "an entry that is a link into the system folder";
    EXPECT_EQ(Walked({Target(root + "toHome/")}, rule),
              std::set<std::string>{root + "toHome/c.txt"})
        << "the home is searched, though it lies in the system folder";
}

// Runs body in a child with an empty memory file system over /opt.
std::string WithPrivateOpt(const std::function<std::string()> &body)
{
    // The mount is made in the child, so the /opt of the test process stays as it is. If the mount
    // fails, the marker text comes back in place of the body's result, and the caller has to
    // compare with it before judging anything else.
    return testing::InChild([&] {
        if (!testing::MountPrivateFolders({"/opt"}))
            return std::string(testing::kNoPrivateMounts);
        return body();
    });
}

// Searches one folder and returns the names from all lists, sorted, once each and each followed by
// a space, as in "a.txt b.txt ". A file shows up only if it gets into some list, which is why the
// tests write files of equal content.
std::string FilesFound(const std::string &folder, bool protect)
{
    SearchOptions options;
    options.protectSystemDirs = protect;
    testing::RecordingHost host;
    testing::RecordingSink sink;
    const std::vector<PathEntry> entries = {Target(folder)};
    RunSearch(entries, options, true, host, sink);
    std::set<std::string> names;
    for (const auto &[list, row] : sink.rows)
        names.insert(std::string(FileNameOf(row.path)));
    std::string text;
    for (const std::string &name : names)
        text += name + " ";
    return text;
}

// Skips its tests unless they run as root and /opt exists as a mount point. A skip in SetUp keeps
// the test body from running at all.
class SystemFolderSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a private mount namespace over /opt needs root";
        if (!testing::exists("/opt"))
            GTEST_SKIP() << "this machine has no /opt to mount over";
    }
    testing::TempTree tree;
};

TEST_F(SystemFolderSearch, ALinkIntoAProtectedFolderIsNotSearched)
{
    tree.symlink("/opt/data", "sys");
    const std::string seen = WithPrivateOpt([&] {
        testing::writeFile("/opt/data/a.txt", "same");
        testing::writeFile("/opt/data/b.txt", "same");
        // The second search proves that the files can be reached through the link, so the empty
        // first half is due to the protection alone.
        return "protected: " + FilesFound(tree.path("sys") + "/", true)
               + "| not protected: " + FilesFound(tree.path("sys") + "/", false);
    });
    if (seen == testing::kNoPrivateMounts)
        GTEST_SKIP() << seen;
    EXPECT_EQ(seen, "protected: | not protected: a.txt b.txt ");
}

TEST_F(SystemFolderSearch, AHomeThatIsALinkIntoAProtectedFolderIsSearched)
{
    tree.symlink("/opt/home/ann", "home");
    const std::string home = tree.path("home");
    const std::string seen = WithPrivateOpt([&] {
        testing::writeFile("/opt/home/ann/a.txt", "same");
        testing::writeFile("/opt/home/ann/b.txt", "same");
        // This file equals the two in the home, so a walk of /opt/home/ would list it.
        testing::writeFile("/opt/home/other/c.txt", "same");
        ::setenv("HOME", home.c_str(), 1);
        // HOME is changed in the child only. It names the link, not the folder in /opt, so the
        // exemption has to follow the link. A search that starts above the home lists nothing, not
        // even the home's own files.
        return "home: " + FilesFound(home + "/", true)
               + "| above it: " + FilesFound("/opt/home/", true);
    });
    if (seen == testing::kNoPrivateMounts)
        GTEST_SKIP() << seen;
    EXPECT_EQ(seen, "home: a.txt b.txt | above it: ");
}

TEST(SystemFolders, ListsExistingFoldersWithTrailingSlash)
{
    const auto folders = GetSystemFolders();
    EXPECT_NE(std::find(folders.begin(), folders.end(), "/etc/"), folders.end());
    EXPECT_NE(std::find(folders.begin(), folders.end(), "/usr/"), folders.end());
    EXPECT_EQ(std::find(folders.begin(), folders.end(), "/run/"), folders.end());
    // The slash ends the last name: without it "/usr" would also be the beginning of "/usrx/".
    for (const auto &folder : folders)
        EXPECT_TRUE(folder.ends_with('/')) << folder;
}

} // namespace
} // namespace tessary::engine
