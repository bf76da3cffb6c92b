// SPDX-License-Identifier: MIT
#include "session/session_file.h"
#include "tests/batch/bulk_fixture.h"
#include "tests/engine/child_process.h"

#include <gtest/gtest.h>
#include <string>

namespace tessary::batch {
namespace {

using session::LoadOutcome;
using session::LoadSession;
using session::SaveSession;
using session::SessionContent;

engine::PathEntry Included(const std::string &folder)
{
    engine::IncludedEntryCriteria criteria;
    criteria.fileTypeText = "*.*";
    return engine::MakeIncludedEntry(folder, criteria);
}

// A crafted session: its path list holds a folder that is a link into /opt
// (a memory file system of a private mount namespace), with a marked row in
// it and an unmarked row elsewhere that holds the same bytes.
class SystemFolderSessionTest : public testing::BulkTest
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a private mount namespace over /opt needs root";
        if (!testing::exists("/opt"))
            GTEST_SKIP() << "this machine has no /opt to mount over";
        tree.symlink("/opt/data", "sys");
        kept = tree.file("home/keep.txt", "the same bytes");
        linked = tree.path("sys/copy.txt");
    }

    // Saves the crafted session and loads it into the lists.
    LoadOutcome saveAndLoad()
    {
        SessionContent content;
        content.includeResults = true;
        content.options.protectSystemDirs = false;
        content.pathList = {Included(tree.path("sys/")), Included(tree.path("home/"))};
        results::ResultLists crafted;
        crafted.list(results::ResultListId::Duplicates).rows
            = {testing::RowOf(linked, 0, true), testing::RowOf(kept, 0, false)};
        const std::string file = tree.path("crafted.Tessary");
        SaveSession(file, content, crafted);
        SessionContent loaded;
        return LoadSession(file, loaded, lists, host);
    }

    std::string deleteMarked(bool toTrash)
    {
        visible().rows.front().marked = visible().rows.front().path() == linked;
        BulkChoice choice;
        choice.operation = kBulkDelete;
        choice.recycle = toTrash;
        choice.yesToAll = true;
        runCommand(choice);
        return summary() + (testing::exists("/opt/data/copy.txt") ? "kept" : "removed");
    }

    std::string kept;
    std::string linked;
};

TEST_F(SystemFolderSessionTest, NothingInTheSystemFolderIsRemoved)
{
    const std::string seen = testing::InChild([&] {
        if (!testing::MountPrivateFolders({"/opt"}))
            return std::string(testing::kNoPrivateMounts);
        testing::writeFile("/opt/data/copy.txt", "the same bytes");
        const LoadOutcome outcome = saveAndLoad();
        std::string text = "dropped " + std::to_string(outcome.droppedMarks) + ", marked "
                           + std::to_string(visible().rows.front().marked) + "\n";
        // Marked again by hand: the file operation itself leaves it alone.
        text += deleteMarked(true) + "\n";
        text += deleteMarked(false) + "\n";
        // A search with "Protect System Folder" off lets it go.
        lists.systemFoldersProtected = false;
        return text + deleteMarked(false);
    });
    if (seen == testing::kNoPrivateMounts)
        GTEST_SKIP() << seen;
    const std::string skipped = "Skipped: 1 file.\r\n" + linked + ": in a protected system folder";
    EXPECT_EQ(
        seen,
        "dropped 1, marked 0\n"
        "Moved to the trash: 0 of 1 file.\r\n"
            + skipped + "\r\nkept\n" + "Deleted: 0 of 1 file.\r\n" + skipped + "\r\nkept\n"
            + "Deleted: 1 of 1 file.\r\n"
            + "Groups resolved (left with one file, so taken off the lists): 1 in Duplicates.\r\n"
            + "removed");
}

} // namespace
} // namespace tessary::batch
