// SPDX-License-Identifier: MIT
#include "batch/link_texts.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace tessary::batch {
namespace {

TEST(LinkTexts, TheLinkedLineCountsFilesAndFreedBytes)
{
    struct Case
    {
        std::size_t linked;
        std::size_t files;
        std::int64_t freed;
        const char *line;
    };
    const Case cases[] = {
        {12, 12, 1342177280, "Linked: 12 of 12 files, up to 1.25 GB freed"},
        {1, 1, 512, "Linked: 1 of 1 file, up to 512 Bytes freed"},
        {0, 3, 0, "Linked: 0 of 3 files, up to 0 Bytes freed"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LinkedLine(c.linked, c.files, c.freed), c.line);
}

TEST(LinkTexts, AReportCountsOnlyTheLinkedFilesAndWhatTheyFreed)
{
    BulkReport report;
    fileops::FileOpResult linked;
    linked.outcome = fileops::FileOutcome::Done;
    linked.freed = 2048;
    fileops::FileOpResult shared = linked;
    shared.freed = 1024;
    fileops::FileOpResult refused;
    refused.outcome = fileops::FileOutcome::CannotLink;
    refused.error = EXDEV;
    report.files = {{0, "/a", linked}, {1, "/b", shared}, {2, "/c", refused}};
    EXPECT_EQ(LinkedLine(report), "Linked: 2 of 3 files, up to 3.00 KB freed");
}

TEST(LinkTexts, AFileThatCannotBeLinkedIsSkippedWithItsReason)
{
    BulkReport report;
    fileops::FileOpResult crossDevice;
    crossDevice.outcome = fileops::FileOutcome::CannotLink;
    crossDevice.error = EXDEV;
    fileops::FileOpResult owner;
    owner.outcome = fileops::FileOutcome::CannotLink;
    owner.reason = "owner or permissions differ";
    report.files = {{0, "/a", crossDevice}, {1, "/b", owner}};
    const std::string summary = BulkSummary(BulkChoice{}, report);
    EXPECT_NE(summary.find("Skipped: 2 files.\r\n/a: Invalid cross-device link\r\n"
                           "/b: owner or permissions differ\r\n"),
              std::string::npos)
        << summary;
}

} // namespace
} // namespace tessary::batch
