// SPDX-License-Identifier: MIT
#include "session/file_writer.h"
#include "tests/engine/child_process.h"
#include "tests/support/temp_tree.h"

#include <cerrno>
#include <dirent.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace tessary::session {
namespace {

using testing::TempTree;

// The names in a folder, "." and ".." left out.
int EntryCount(const std::string &folder)
{
    DIR *dir = ::opendir(folder.c_str());
    // -1 keeps a folder that cannot be opened apart from an empty one, which gives 0.
    if (dir == nullptr)
        return -1;
    int count = 0;
    while (const dirent *entry = ::readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            ++count;
    ::closedir(dir);
    return count;
}

TEST(FileWriteError, TellsTheFirstStepOfTheWriteThatFails)
{
    TempTree tree;
    tree.file("file", "bytes");
    tree.file("kept/store.ini", "[Options]\n");
    ASSERT_EQ(::mkdir(tree.path("folder").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(tree.path("folder/store.ini").c_str(), 0755), 0);
    struct Case
    {
        const char *file;
        int error;
    };
    // A missing folder is no error, because the check creates it. A regular file in place of a
    // folder gives ENOTDIR, at the last level or higher up, and a folder in place of the file
    // gives EISDIR.
    const Case cases[] = {
        {"kept/store.ini", 0},           {"new/deeper/store.ini", 0},  {"file/store.ini", ENOTDIR},
        {"file/sub/store.ini", ENOTDIR}, {"folder/store.ini", EISDIR},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(FileWriteError(tree.path(c.file)), c.error);
    }
    // The check has to try the write without changing a file that is already there.
    EXPECT_EQ(testing::contentOf(tree.path("kept/store.ini")), "[Options]\n");
    EXPECT_EQ(EntryCount(tree.path("kept")), 1) << "the trial file is gone";
    EXPECT_EQ(EntryCount(tree.path("new/deeper")), 0) << "the missing folders are made";
}

// Permissions bind a user, not root: the checks run in a child that has
// given root up.
TEST(FileWriteError, AFolderOrFileWithoutWritePermissionIsRefused)
{
    TempTree tree;
    tree.file("locked/store.ini", "[Options]\n");
    tree.file("open/store.ini", "[Options]\n");
    // Once root is given up, the child still has to pass through this folder to reach the others.
    ASSERT_EQ(::chmod(tree.root().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(tree.path("locked").c_str(), 0555), 0);
    // Anyone may create files in this folder, so the refusal of open/store.ini comes from its own
    // mode 0444, while open/other.ini succeeds.
    ASSERT_EQ(::chmod(tree.path("open").c_str(), 0777), 0);
    ASSERT_EQ(::chmod(tree.path("open/store.ini").c_str(), 0444), 0);
    // The child works on its own copy of memory, so the error numbers come back as text, "13 13 13
    // 0 " on Linux.
    const std::string seen = testing::InChild([&] {
        if (!testing::DropRootPrivileges())
            return std::string(testing::kCannotDropRoot);
        std::string errors;
        for (const char *file :
             {"locked/store.ini", "locked/new/store.ini", "open/store.ini", "open/other.ini"})
            errors += std::to_string(FileWriteError(tree.path(file))) + " ";
        return errors;
    });
    if (seen == testing::kCannotDropRoot)
        GTEST_SKIP() << "this machine does not let the test give up root";
    EXPECT_EQ(seen, std::to_string(EACCES) + " " + std::to_string(EACCES) + " "
                        + std::to_string(EACCES) + " 0 ");
}

} // namespace
} // namespace tessary::session
