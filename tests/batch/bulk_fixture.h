// SPDX-License-Identifier: MIT
#pragma once

#include "batch/bulk_file_ops.h"
#include "engine/path_text.h"
#include "tests/fileops/fileops_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::testing {

// A row for a file of the tree as the search would have added it.
inline results::ResultRow RowOf(const std::string &path, std::int32_t groupNumber, bool marked)
{
    const struct stat st = StatOf(path);
    results::ResultRow row;
    row.name = std::string(engine::FileNameOf(path));
    row.folder = std::string(engine::FolderOf(path));
    row.groupNumber = groupNumber;
    row.size = st.st_size;
    row.modified = st.st_mtime;
    row.id = {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    row.marked = marked;
    return row;
}

// Answers every request without touching a file and remembers its size.
class CountingService final : public fileops::FileOperations
{
public:
    std::vector<std::size_t> requestSizes;
    int result = 0;
    int run(fileops::FileOpRequest &request, fileops::FileOpCommand &) override
    {
        const auto &sources = request.sources;
        requestSizes.push_back(sources.size());
        request.results.assign(sources.size(), {});
        for (auto &one : request.results) {
            one.outcome = result == 0 ? fileops::FileOutcome::Done : fileops::FileOutcome::Failed;
            one.error = result;
        }
        return result;
    }
};

// The five lists, a tree with its own trash, the real service and a
// recording host; the visible list is "Duplicates" unless a test changes it.
class BulkTest : public FileOpsTest
{
protected:
    results::ResultList &visible() { return lists.lists[static_cast<std::size_t>(frame)]; }
    results::ResultList &listOf(results::ResultListId id) { return lists.list(id); }

    batch::BulkContext context(fileops::FileOperations &with)
    {
        return {host,
                with,
                lists,
                frame,
                [this] { ++previewCleared; },
                [this](bool shown) { visibility.push_back(shown); },
                [this](int list) { changedLists.push_back(list); },
                fuzzy};
    }
    // The whole command after "&Yes", both of its steps with one host.
    batch::BulkReport runCommand(const batch::BulkChoice &choice)
    {
        return runCommand(choice, service);
    }
    batch::BulkReport runCommand(const batch::BulkChoice &choice, fileops::FileOperations &with)
    {
        batch::BulkContext bulk = context(with);
        batch::BulkReport report = batch::ActOnMarkedFiles(bulk, choice);
        batch::EndBulkOperation(bulk, choice, report);
        return report;
    }
    [[nodiscard]] std::string summary() const
    {
        return host.messages.empty() ? std::string() : English(host.messages.back().text);
    }

    results::ResultLists lists;
    int frame = static_cast<int>(results::ResultListId::Duplicates);
    bool fuzzy = false;
    int previewCleared = 0;
    std::vector<bool> visibility;
    std::vector<int> changedLists;
};

} // namespace tessary::testing
