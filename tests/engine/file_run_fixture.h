// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"
#include "tests/support/recording_host.h"
#include "tests/support/temp_tree.h"

#include <cstdint>
#include <dirent.h>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessary::testing {

// Reproducible bytes that differ from those of any other seed everywhere.
inline std::string RandomBytes(std::uint32_t seed, std::size_t length)
{
    std::mt19937 generator(seed);
    std::string bytes(length, '\0');
    for (char &byte : bytes)
        byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// The same bytes with the byte at position changed.
inline std::string Changed(std::string bytes, std::size_t position)
{
    bytes[position] = static_cast<char>(bytes[position] ^ 0x5A);
    return bytes;
}

inline int OpenDescriptorCount()
{
    DIR *dir = ::opendir("/proc/self/fd");
    if (dir == nullptr)
        return -1;
    int count = 0;
    while (::readdir(dir) != nullptr)
        ++count;
    ::closedir(dir);
    return count - 3; // ".", ".." and the listing's own descriptor
}

// A table of records built from files written into a temporary folder, each
// with its real identity, as the walk leaves them.
class FileRunTest : public ::testing::Test
{
protected:
    TempTree tree;
    RecordingHost host;
    engine::PathArena paths; // the bytes of the table's paths
    engine::FileTable table;

    std::int32_t add(std::string_view name, std::string_view bytes, bool target = true)
    {
        const std::string path = tree.file(name, bytes);
        struct stat st
        {
        };
        EXPECT_EQ(::lstat(path.c_str(), &st), 0);
        engine::FileRecord record;
        record.path = paths.add(path);
        record.size = static_cast<std::int64_t>(st.st_size);
        record.searchTarget = target;
        record.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
        table.push_back(record);
        return static_cast<std::int32_t>(table.size() - 1);
    }

    [[nodiscard]] std::int32_t last() const { return static_cast<std::int32_t>(table.size()) - 1; }

    [[nodiscard]] std::vector<std::int32_t> groups() const
    {
        std::vector<std::int32_t> out;
        for (const engine::FileRecord &record : table)
            out.push_back(record.groupNumber);
        return out;
    }

    // Replaces the file behind record i (the record keeps the walk's identity).
    void replaceWith(std::int32_t i, std::string_view bytes)
    {
        const std::string path(table[static_cast<std::size_t>(i)].path);
        const std::string fresh = tree.file("replacement.tmp", bytes);
        ASSERT_EQ(::rename(fresh.c_str(), path.c_str()), 0);
    }
};

} // namespace tessary::testing
