// SPDX-License-Identifier: MIT
// The texts of a bulk command: the question about last copies and the summary.
#include "batch/bulk_file_ops.h"
#include "batch/link_texts.h"
#include "results/mark_totals.h"

#include <cstring>

namespace tessary::batch {

namespace {

constexpr std::size_t kListedLines = 10;

std::string files(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " file" : " files");
}

std::string groups(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " group" : " groups");
}

const char *doneVerb(const BulkChoice &choice)
{
    switch (choice.operation) {
    case kBulkDelete:
        return choice.recycle ? "Moved to the trash" : "Deleted";
    case kBulkMove:
        return "Moved";
    default:
        return "Copied";
    }
}

std::string failureText(const fileops::FileOpResult &result)
{
    std::string text = std::strerror(result.error);
    if (!result.reason.empty())
        text += " (" + result.reason + ")";
    return text;
}

// Where a file left alone is now when it came back under another name.
std::string newPlace(const fileops::FileOpResult &result)
{
    if (!result.putBack || result.newPath.empty())
        return {};
    return "; it is now " + result.newPath + ", as another file took its name meanwhile";
}

// Up to ten lines "path: what", then "and more ...".
std::string listed(const std::vector<std::string> &lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == kListedLines)
            return text + "and more ...\r\n";
        text += lines[i] + "\r\n";
    }
    return text;
}

// The files of the read-error list were never read, so no copy of them is
// known: each marked one goes only after this question.
std::string unreadFilesQuestion(const results::ResultList &list, int operation)
{
    std::vector<std::string> lines;
    for (const results::ResultRow &row : list.rows)
        if (row.marked)
            lines.push_back(row.path() + ": not read during the search, no copy is known");
    if (lines.empty())
        return {};
    return "The marks include " + files(lines.size())
           + " that could not be read during the search, so Tessary knows no copy of them.\r\n\r\n"
           + listed(lines) + "\r\n"
           + (operation == kBulkMove ? "Move the marked files anyway?"
                                     : "Delete the marked files anyway?");
}

// "Groups resolved (...): 298 in Duplicates, 243 in Same Name.", naming
// only the lists that lost groups; "" when none did.
std::string resolvedLine(const std::array<std::size_t, results::kListCount> &resolved)
{
    std::string counts;
    for (std::size_t list = 0; list < resolved.size(); ++list) {
        if (resolved[list] == 0)
            continue;
        counts += (counts.empty() ? "" : ", ") + std::to_string(resolved[list]) + " in "
                  + results::kTabCaptions[list];
    }
    if (counts.empty())
        return {};
    return "Groups resolved (left with one file, so taken off the lists): " + counts + ".\r\n";
}

} // namespace

std::string LastCopiesQuestion(const results::ResultList &list, int operation, bool fuzzy)
{
    if (operation == kBulkCopy || operation == kBulkLink)
        return {};
    if (list.id() == results::ResultListId::ReadErrors)
        return unreadFilesQuestion(list, operation);
    const std::vector<results::FullyMarkedGroup> lost = results::GroupsWithEveryCopyMarked(list);
    if (lost.empty())
        return {};
    const bool portions = list.id() == results::ResultListId::Portions;
    std::string text = "The marks leave no copy of " + groups(lost.size());
    text += operation == kBulkMove ? " in its place: " : ": ";
    text += portions ? "the largest file of each is marked." : "all their files are marked.";
    if (fuzzy)
        text += " These groups were found with Simple Fuzzy Match: the files of a group are"
                " similar, not identical, so each of them may be the only one of its kind.";
    text += "\r\n\r\n";
    std::vector<std::string> lines;
    for (const results::FullyMarkedGroup &group : lost)
        lines.push_back("Duplicate # " + std::to_string(group.groupNumber) + ": "
                        + list.rows[group.rows.front()].path());
    text += listed(lines) + "\r\n";
    text += operation == kBulkMove ? "Move the marked files anyway?"
                                   : "Delete the marked files anyway?";
    return text;
}

std::string EmptiedFoldersQuestion(const std::vector<std::string> &folders,
                                   bool filesDeletedPermanently)
{
    std::string text;
    if (filesDeletedPermanently)
        text = "The marked files were deleted permanently. The folders they left empty go to the "
               "trash, not deleted permanently.\r\n\r\n";
    text += folders.size() == 1
                ? std::string("Move this emptied folder to the trash?")
                : "Move these " + std::to_string(folders.size()) + " emptied folders to the trash?";
    text += "\r\n\r\n";
    for (std::size_t i = 0; i < folders.size() && i < kListedLines; ++i)
        text += folders[i] + "\r\n";
    if (folders.size() > kListedLines)
        text += "and " + std::to_string(folders.size() - kListedLines) + " more folders\r\n";
    return text;
}

std::string BulkSummary(const BulkChoice &choice, const BulkReport &report)
{
    std::size_t done = 0;
    std::size_t notReached = 0;
    std::vector<std::string> skipped;
    std::vector<std::string> failed;
    for (const ActedFile &file : report.files) {
        const std::string place = newPlace(file.result);
        switch (file.result.outcome) {
        case fileops::FileOutcome::Done:
            ++done;
            break;
        case fileops::FileOutcome::Changed:
            skipped.push_back(file.path + ": changed since the search" + place);
            break;
        case fileops::FileOutcome::LastCopy:
            skipped.push_back(file.path + ": its last copy" + place);
            break;
        case fileops::FileOutcome::CopyChanged:
            skipped.push_back(file.path + ": its copy changed" + place);
            break;
        case fileops::FileOutcome::CopyUnreadable:
            skipped.push_back(file.path + ": its copy cannot be read" + place);
            break;
        case fileops::FileOutcome::CopyDiffers:
            skipped.push_back(file.path + ": differs from its copy" + place);
            break;
        case fileops::FileOutcome::InSystemFolder:
            skipped.push_back(file.path + ": in a protected system folder");
            break;
        case fileops::FileOutcome::CannotLink:
            skipped.push_back(
                file.path + ": "
                + (file.result.error != 0 ? failureText(file.result) : file.result.reason) + place);
            break;
        case fileops::FileOutcome::Failed:
            failed.push_back(file.path + ": " + failureText(file.result) + place);
            break;
        case fileops::FileOutcome::NotReached:
            ++notReached;
            break;
        }
    }
    std::string text = choice.operation == kBulkLink
                           ? LinkedLine(report) + ".\r\n"
                           : std::string(doneVerb(choice)) + ": " + std::to_string(done) + " of "
                                 + files(report.files.size()) + ".\r\n";
    if (!skipped.empty())
        text += "Skipped: " + files(skipped.size()) + ".\r\n" + listed(skipped);
    if (!failed.empty())
        text += "Failed: " + files(failed.size()) + ".\r\n" + listed(failed);
    if (notReached > 0)
        text += "Not done" + std::string(report.cancelled ? " (cancelled)" : "") + ": "
                + files(notReached) + ".\r\n";
    text += resolvedLine(report.groupsResolved);
    if (report.foldersRemoved > 0)
        text += "Empty folders moved to the trash: " + std::to_string(report.foldersRemoved)
                + ".\r\n";
    return text;
}

} // namespace tessary::batch
