// SPDX-License-Identifier: MIT
#include "engine/lib.h"
#include "engine/protected_folders.h"

#include <gtest/gtest.h>

namespace tessary::engine {
namespace {

TEST(ProtectedSystemFolderOf, NamesTheSystemFolderAFolderLiesInOrIs)
{
    const std::vector<std::string> systemFolders = GetSystemFolders();
    if (systemFolders.empty())
        GTEST_SKIP() << "no system folder on this machine";
    const std::string system = systemFolders.front(); // e.g. "/bin/"
    EXPECT_EQ(ProtectedSystemFolderOf(system), system);
    EXPECT_EQ(ProtectedSystemFolderOf(system + "share/doc/"), system);
    EXPECT_EQ(ProtectedSystemFolderOf(system + "*.*"), system) << "an entry's text";
    const std::string lookAlike = system.substr(0, system.size() - 1) + "x/";
    EXPECT_EQ(ProtectedSystemFolderOf(lookAlike), "");
    EXPECT_EQ(ProtectedSystemFolderOf("/"), "") << "the root holds them but is not one";
    EXPECT_EQ(ProtectedSystemFolderOf("/home/ann/usr/"), "");
    EXPECT_EQ(ProtectedSystemFolderOf(""), "");
}

} // namespace
} // namespace tessary::engine
