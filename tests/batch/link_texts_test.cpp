// SPDX-License-Identifier: MIT
#include "batch/link_texts.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <string_view>

namespace tessary::batch {
namespace {

// The first count is the linked files and the second the whole selection. The plural of "file"
// follows the second, so 0 of 3 reads "files" and 1 of 1 reads "file".
TEST(LinkTexts, TheLinkedLineCountsFilesAndFreedBytes)
{
    struct Case
    {
        std::size_t linked;
        std::size_t files;
        std::int64_t freed;
        const char *line;
    };
    // Sizes use steps of 1024: 1342177280 is 1.25 times 1024 cubed and prints as 1.25 GB, while
    // 512 stays below the first step and prints in plain Bytes.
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
    // A copy of the linked result with its own freed size, so the report has to add up sizes
    // instead of multiplying one of them.
    fileops::FileOpResult shared = linked;
    shared.freed = 1024;
    fileops::FileOpResult refused;
    refused.outcome = fileops::FileOutcome::CannotLink;
    refused.error = EXDEV;
    report.files = {{0, "/a", linked}, {1, "/b", shared}, {2, "/c", refused}};
    // 2048 + 1024 = 3072 bytes, which is 3.00 KB. The refused file raises the total to 3 but
    // neither the linked count nor the freed bytes.
    EXPECT_EQ(LinkedLine(report), "Linked: 2 of 3 files, up to 3.00 KB freed");
}

TEST(LinkTexts, AFileThatCannotBeLinkedIsSkippedWithItsReason)
{
    BulkReport report;
    fileops::FileOpResult crossDevice;
    crossDevice.outcome = fileops::FileOutcome::CannotLink;
    crossDevice.error = EXDEV;
    // This result carries a reason and no error number, the one above an error number and no
    // reason. The summary has to give a text for either kind.
    fileops::FileOpResult owner;
    owner.outcome = fileops::FileOutcome::CannotLink;
    owner.reason = {engine::Verbatim("owner or permissions differ")};
    report.files = {{0, "/a", crossDevice}, {1, "/b", owner}};
    const std::string summary = BulkSummary(BulkChoice{}, report);
    EXPECT_NE(summary.find("Skipped: 2 files.\r\n/a: Invalid cross-device link\r\n"
                           "/b: owner or permissions differ\r\n"),
              std::string::npos)
        << summary;
}

TEST(LinkTexts, TheSummaryMessageKeepsPathsAndCountsOutOfItsSources)
{
    BulkReport report;
    fileops::FileOpResult changed;
    changed.outcome = fileops::FileOutcome::Changed;
    fileops::FileOpResult linked;
    linked.outcome = fileops::FileOutcome::Done;
    // The path contains "%1", which is also how the message sources mark an argument. It must
    // reach the text as it is and not be filled in.
    report.files = {{0, "/odd %1 name", changed}, {1, "/b", linked}};
    BulkChoice choice;
    choice.operation = kBulkLink;
    const engine::MessageTexts summary = BulkSummaryMessage(choice, report);
    EXPECT_EQ(English(summary), BulkSummary(choice, report));
    EXPECT_NE(English(summary).find("/odd %1 name: changed since the search\r\n"),
              std::string::npos);
    // Pieces with a context have to keep a fixed source. A path would bring a slash into it, so
    // the search for '/' finds one that was pasted in instead of passed as an argument.
    for (const engine::MessageText &piece : summary) {
        if (*piece.context != '\0') {
            EXPECT_EQ(std::string_view(piece.source).find('/'), std::string_view::npos)
                << piece.source;
        }
    }
    // Looks for a piece by its exact source and by the count that picks its plural form.
    const auto counted = [&summary](std::string_view source, long long count) {
        return std::any_of(summary.begin(), summary.end(), [&](const engine::MessageText &piece) {
            return piece.source == source && piece.count == count;
        });
    };
    // The count is 2, the total of files, although just one was linked: %n stands for the total
    // and the linked number is the argument %1.
    EXPECT_TRUE(counted("Linked: %1 of %n files, up to %2 freed", 2));
    EXPECT_TRUE(counted("Skipped: %n file.", 1));
}

} // namespace
} // namespace tessary::batch
