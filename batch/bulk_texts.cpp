// SPDX-License-Identifier: MIT
// The texts of a bulk command: the question about last copies and the summary.
#include "batch/bulk_file_ops.h"
#include "batch/link_texts.h"
#include "results/mark_totals.h"

#include <cstring>

namespace tessary::batch {

namespace {

using engine::CountedText;
using engine::Message;
using engine::MessageText;
using engine::MessageTexts;
using engine::Verbatim;

// The most entries a listing shows before it is cut short. Both listed and EmptiedFoldersMessage
// use it, while the counts in the texts around a listing cover all entries, shown or not.
constexpr std::size_t kListedLines = 10;
// Must stay equal to the literal "BulkCommand" in the QT_TRANSLATE macros. The macros only mark
// text for Qt's extraction tool, which reads literals from the source, and the translation is
// looked up at run time under the context passed here. If the two differ, the text finds no
// translation.
constexpr const char *kContext = "BulkCommand";

// Texts here end their lines with CR LF, also where the break is written inside a literal, so a
// new line has to do the same to keep one text uniform.
MessageText lineBreak()
{
    return Verbatim("\r\n");
}

// Takes the pieces by value: a caller that passes a const or still needed list hands in a copy and
// keeps its own, and one that passes a temporary or uses std::move avoids the copying. An empty
// list adds nothing, which lets helpers return {} for "nothing to say".
void append(MessageTexts &text, MessageTexts pieces)
{
    // The pieces belong to this call alone, so they can be moved out one by one.
    text.insert(text.end(), std::make_move_iterator(pieces.begin()),
                std::make_move_iterator(pieces.end()));
}

// The first line of the summary for everything but linking, which BulkSummaryMessage words through
// LinkedMessage instead.
MessageText doneLine(const BulkChoice &choice, std::size_t done, std::size_t count)
{
    // The plural form follows the number of all files, not of those done: 1 done out of 3 reads
    // "Moved: 1 of 3 files."
    const auto n = static_cast<long long>(count);
    const std::vector<std::string> args = {std::to_string(done)};
    switch (choice.operation) {
    case kBulkDelete:
        if (choice.recycle)
            return CountedText(
                kContext, QT_TRANSLATE_N_NOOP("BulkCommand", "Moved to the trash: %1 of %n file."),
                QT_TRANSLATE_N_NOOP("BulkCommand", "Moved to the trash: %1 of %n files."), n, args);
        return CountedText(kContext, QT_TRANSLATE_N_NOOP("BulkCommand", "Deleted: %1 of %n file."),
                           QT_TRANSLATE_N_NOOP("BulkCommand", "Deleted: %1 of %n files."), n, args);
    case kBulkMove:
        return CountedText(kContext, QT_TRANSLATE_N_NOOP("BulkCommand", "Moved: %1 of %n file."),
                           QT_TRANSLATE_N_NOOP("BulkCommand", "Moved: %1 of %n files."), n, args);
    // Reached for a copy. A new operation without a case of its own would be reported as copied.
    default:
        return CountedText(kContext, QT_TRANSLATE_N_NOOP("BulkCommand", "Copied: %1 of %n file."),
                           QT_TRANSLATE_N_NOOP("BulkCommand", "Copied: %1 of %n files."), n, args);
    }
}

MessageTexts failureText(const fileops::FileOpResult &result)
{
    // The system's own wording is in no translation catalogue, so it goes in verbatim. A reason,
    // if there is one, follows in parentheses, as in "Permission denied (reason)".
    MessageTexts text = {Verbatim(std::strerror(result.error))};
    if (!result.reason.empty()) {
        text.push_back(Verbatim(" ("));
        append(text, result.reason);
        text.push_back(Verbatim(")"));
    }
    return text;
}

// Where a file left alone is now when it came back under another name.
MessageTexts newPlace(const fileops::FileOpResult &result)
{
    // Both conditions are needed: the new path of a file that was not put back is no return under
    // another name, and without a new path there is nothing to show. The empty list lets callers
    // append the result unchecked.
    if (!result.putBack || result.newPath.empty())
        return {};
    return {Message(
        kContext,
        QT_TRANSLATE_NOOP("BulkCommand", "; it is now %1, as another file took its name meanwhile"),
        {result.newPath})};
}

// Up to ten lines "path: what", then "and more ...".
MessageTexts listed(const std::vector<MessageTexts> &lines)
{
    MessageTexts text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Tested before the entry is added, so exactly ten lines are listed in full without a
        // trailer, while eleven give the first ten and then "and more ...".
        if (i == kListedLines) {
            text.push_back(Message(kContext, QT_TRANSLATE_NOOP("BulkCommand", "and more ...")));
            text.push_back(lineBreak());
            return text;
        }
        append(text, lines[i]);
        // Each entry gets its line break here, the last one too, so entries must come without one.
        text.push_back(lineBreak());
    }
    return text;
}

MessageText anywayQuestion(int operation)
{
    // Anything but a move is worded as a deletion. That holds because LastCopiesMessage returns
    // early for copying and linking, before either use of this question.
    return Message(kContext,
                   operation == kBulkMove
                       ? QT_TRANSLATE_NOOP("BulkCommand", "Move the marked files anyway?")
                       : QT_TRANSLATE_NOOP("BulkCommand", "Delete the marked files anyway?"));
}

// The files of the read-error list were never read, so no copy of them is
// known: each marked one goes only after this question.
MessageTexts unreadFilesQuestion(const results::ResultList &list, int operation)
{
    // Collects a line for every marked row, although at most ten are shown, because the size of
    // this list is also the number in the opening sentence. With 25 marked files the text says 25,
    // lists ten and ends the listing with "and more ...".
    std::vector<MessageTexts> lines;
    for (const results::ResultRow &row : list.rows)
        if (row.marked)
            lines.push_back(
                {Message(kContext,
                         QT_TRANSLATE_NOOP("BulkCommand",
                                           "%1: not read during the search, no copy is known"),
                         {row.path()})});
    // Without marks there is nothing to warn about, and the empty text says so.
    if (lines.empty())
        return {};
    MessageTexts text = {
        CountedText(kContext,
                    QT_TRANSLATE_N_NOOP("BulkCommand",
                                        "The marks include %n file that could not be read during "
                                        "the search, so Tessary knows no copy of them."),
                    QT_TRANSLATE_N_NOOP("BulkCommand",
                                        "The marks include %n files that could not be read during "
                                        "the search, so Tessary knows no copy of them."),
                    static_cast<long long>(lines.size())),
        Verbatim("\r\n\r\n")};
    append(text, listed(lines));
    // The listing already ends its last line, so this break leaves an empty line before the
    // question.
    text.push_back(lineBreak());
    text.push_back(anywayQuestion(operation));
    return text;
}

// Picks one of four wordings. A moved file still exists elsewhere, so a move speaks of no copy
// left "in its place". In the Portions list a group already counts as lost when its largest file
// is marked, so the text names that file instead of all files. Each wording is a whole sentence,
// which leaves a translation free to order its words.
MessageText noCopyLeftText(std::size_t groups, bool move, bool portions)
{
    const auto n = static_cast<long long>(groups);
    // The combined case has to come first, as the test for a move alone would also catch it and
    // claim that all files are marked.
    if (move && portions)
        return CountedText(
            kContext,
            QT_TRANSLATE_N_NOOP("BulkCommand", "The marks leave no copy of %n group in its place: "
                                               "the largest file of each is marked."),
            QT_TRANSLATE_N_NOOP("BulkCommand", "The marks leave no copy of %n groups in its place: "
                                               "the largest file of each is marked."),
            n);
    if (move)
        return CountedText(
            kContext,
            QT_TRANSLATE_N_NOOP("BulkCommand", "The marks leave no copy of %n group in its place: "
                                               "all their files are marked."),
            QT_TRANSLATE_N_NOOP("BulkCommand", "The marks leave no copy of %n groups in its place: "
                                               "all their files are marked."),
            n);
    if (portions)
        return CountedText(
            kContext,
            QT_TRANSLATE_N_NOOP("BulkCommand", "The marks leave no copy of %n group: the largest "
                                               "file of each is marked."),
            QT_TRANSLATE_N_NOOP("BulkCommand", "The marks leave no copy of %n groups: the largest "
                                               "file of each is marked."),
            n);
    return CountedText(
        kContext,
        QT_TRANSLATE_N_NOOP("BulkCommand",
                            "The marks leave no copy of %n group: all their files are marked."),
        QT_TRANSLATE_N_NOOP("BulkCommand",
                            "The marks leave no copy of %n groups: all their files are marked."),
        n);
}

// "Groups resolved (...): 298 in Duplicates, 243 in Same Name.", naming
// only the lists that lost groups; nothing when none did.
MessageTexts resolvedLine(const std::array<std::size_t, results::kListCount> &resolved)
{
    MessageTexts counts;
    // The index is the value of a ResultListId: RemoveResolvedGroups counts under that value, and
    // TabCaption takes the same index to name the list.
    for (std::size_t list = 0; list < resolved.size(); ++list) {
        if (resolved[list] == 0)
            continue;
        // The comma goes before every entry but the first one named, judged by what was already
        // added and not by the index, since lists without resolved groups are passed over.
        if (!counts.empty())
            counts.push_back(Verbatim(", "));
        counts.push_back(Message(kContext, QT_TRANSLATE_NOOP("BulkCommand", "%1 in "),
                                 {std::to_string(resolved[list])}));
        counts.push_back(results::TabCaption(list));
    }
    if (counts.empty())
        return {};
    MessageTexts text = {Message(
        kContext,
        QT_TRANSLATE_NOOP("BulkCommand",
                          "Groups resolved (left with one file, so taken off the lists): "))};
    append(text, std::move(counts));
    // Brings its own full stop and line break, so the caller adds neither, and no blank line
    // appears when there was nothing to report.
    text.push_back(Verbatim(".\r\n"));
    return text;
}

// The count is the heading and covers all entries, while the listing below it stops after ten.
MessageTexts countLine(const MessageText &count, const std::vector<MessageTexts> &lines)
{
    MessageTexts text = {count, lineBreak()};
    append(text, listed(lines));
    return text;
}

// "path: what" for a file left alone or failed, with where it is now.
MessageTexts fileLine(const ActedFile &file, const char *what)
{
    // The text in what needs a %1 for the path and must be marked with QT_TRANSLATE_NOOP at the
    // call, because the extraction tool cannot see a literal through this parameter.
    MessageTexts line = {Message(kContext, what, {file.path})};
    append(line, newPlace(file.result));
    return line;
}

} // namespace

// Builds the warning shown before marked files are moved or deleted with no copy left behind. An
// empty result means there is nothing to warn about.
MessageTexts LastCopiesMessage(const results::ResultList &list, int operation, bool fuzzy)
{
    // Copying leaves the marked files where they are and linking keeps their names in place, so
    // neither takes a group's last copy away.
    if (operation == kBulkCopy || operation == kBulkLink)
        return {};
    // Has to come before the search for fully marked groups: rows of this list have no known
    // copies, so each marked one is a reason to ask by itself.
    if (list.id() == results::ResultListId::ReadErrors)
        return unreadFilesQuestion(list, operation);
    const std::vector<results::FullyMarkedGroup> lost = results::GroupsWithEveryCopyMarked(list);
    if (lost.empty())
        return {};
    const bool portions = list.id() == results::ResultListId::Portions;
    MessageTexts text = {noCopyLeftText(lost.size(), operation == kBulkMove, portions)};
    // The sentence starts with a space because it continues the paragraph begun just above.
    if (fuzzy)
        text.push_back(Message(
            kContext, QT_TRANSLATE_NOOP("BulkCommand",
                                        " These groups were found with Simple Fuzzy Match: the "
                                        "files of a group are similar, not identical, so each of "
                                        "them may be the only one of its kind.")));
    text.push_back(Verbatim("\r\n\r\n"));
    std::vector<MessageTexts> lines;
    // One line per group, not per file: the first row stands for the whole group. The entries of
    // group.rows are indices into list.rows, so the list must be the one the groups were taken
    // from, unchanged, and a group must have at least one row.
    for (const results::FullyMarkedGroup &group : lost)
        lines.push_back(
            {Message(kContext, QT_TRANSLATE_NOOP("BulkCommand", "Duplicate # %1: %2"),
                     {std::to_string(group.groupNumber), list.rows[group.rows.front()].path()})});
    append(text, listed(lines));
    text.push_back(lineBreak());
    text.push_back(anywayQuestion(operation));
    return text;
}

// The same message rendered in English, built from the pieces so that the wording exists only
// once.
std::string LastCopiesQuestion(const results::ResultList &list, int operation, bool fuzzy)
{
    return English(LastCopiesMessage(list, operation, fuzzy));
}

// Asked by RemoveEmptiedFolders unless the user has already said yes to all. The folders passed
// there have gone through mayRemove, and the list is not empty.
MessageTexts EmptiedFoldersMessage(const std::vector<std::string> &folders,
                                   bool filesDeletedPermanently)
{
    MessageTexts text;
    // The folders go to the trash whatever happened to the files. After a permanent deletion that
    // differs from what was just done, so it is said first.
    if (filesDeletedPermanently) {
        text.push_back(
            Message(kContext, QT_TRANSLATE_NOOP("BulkCommand",
                                                "The marked files were deleted permanently. The "
                                                "folders they left empty go to the trash, not "
                                                "deleted permanently.")));
        text.push_back(Verbatim("\r\n\r\n"));
    }
    // The singular form carries no number, so one folder reads "Move this emptied folder to the
    // trash?".
    text.push_back(CountedText(
        kContext, QT_TRANSLATE_N_NOOP("BulkCommand", "Move this emptied folder to the trash?"),
        QT_TRANSLATE_N_NOOP("BulkCommand", "Move these %n emptied folders to the trash?"),
        static_cast<long long>(folders.size())));
    text.push_back(Verbatim("\r\n\r\n"));
    for (std::size_t i = 0; i < folders.size() && i < kListedLines; ++i)
        text.push_back(Verbatim(folders[i] + "\r\n"));
    // Unlike listed, this gives the number left out: 12 folders show ten paths and "and 2 more
    // folders".
    if (folders.size() > kListedLines) {
        text.push_back(Message(kContext, QT_TRANSLATE_NOOP("BulkCommand", "and %1 more folders"),
                               {std::to_string(folders.size() - kListedLines)}));
        text.push_back(lineBreak());
    }
    return text;
}

std::string EmptiedFoldersQuestion(const std::vector<std::string> &folders,
                                   bool filesDeletedPermanently)
{
    return English(EmptiedFoldersMessage(folders, filesDeletedPermanently));
}

// Sorts the acted files by outcome in one pass, then writes the parts in a fixed order, leaving
// out those with nothing to tell. Of 5 moved files with 3 done, 1 changed and 1 not reached, it
// says "Moved: 3 of 5 files.", "Skipped: 1 file." with its path, and "Not done: 1 file." Call it
// after RemoveResolvedGroups and RemoveEmptiedFolders, whose counts it reads from the report.
MessageTexts BulkSummaryMessage(const BulkChoice &choice, const BulkReport &report)
{
    std::size_t done = 0;
    std::size_t notReached = 0;
    std::vector<MessageTexts> skipped;
    std::vector<MessageTexts> failed;
    for (const ActedFile &file : report.files) {
        // There is no default, so a new outcome needs a case here. Without one its files would
        // still count in the total but show up in no other line.
        switch (file.result.outcome) {
        case fileops::FileOutcome::Done:
            ++done;
            break;
        case fileops::FileOutcome::Changed:
            skipped.push_back(
                fileLine(file, QT_TRANSLATE_NOOP("BulkCommand", "%1: changed since the search")));
            break;
        case fileops::FileOutcome::LastCopy:
            skipped.push_back(
                fileLine(file, QT_TRANSLATE_NOOP("BulkCommand", "%1: its last copy")));
            break;
        case fileops::FileOutcome::CopyChanged:
            skipped.push_back(
                fileLine(file, QT_TRANSLATE_NOOP("BulkCommand", "%1: its copy changed")));
            break;
        case fileops::FileOutcome::CopyUnreadable:
            skipped.push_back(
                fileLine(file, QT_TRANSLATE_NOOP("BulkCommand", "%1: its copy cannot be read")));
            break;
        case fileops::FileOutcome::CopyDiffers:
            skipped.push_back(
                fileLine(file, QT_TRANSLATE_NOOP("BulkCommand", "%1: differs from its copy")));
            break;
        case fileops::FileOutcome::InSystemFolder:
            skipped.push_back({Message(
                kContext, QT_TRANSLATE_NOOP("BulkCommand", "%1: in a protected system folder"),
                {file.path})});
            break;
        case fileops::FileOutcome::CannotLink: {
            MessageTexts line = {Verbatim(file.path + ": ")};
            // An error number of zero means no system call failed, and strerror would then
            // describe success, so the reason stands alone. With an error the reason becomes the
            // addition in parentheses.
            append(line, file.result.error != 0 ? failureText(file.result) : file.result.reason);
            append(line, newPlace(file.result));
            skipped.push_back(std::move(line));
            break;
        }
        case fileops::FileOutcome::Failed: {
            MessageTexts line = {Verbatim(file.path + ": ")};
            append(line, failureText(file.result));
            append(line, newPlace(file.result));
            failed.push_back(std::move(line));
            break;
        }
        // Only counted, not listed by path: nothing happened to these files that would need
        // explaining one by one.
        case fileops::FileOutcome::NotReached:
            ++notReached;
            break;
        }
    }
    MessageTexts text;
    // Linking has its own wording, taken from the whole report instead of the count of done files.
    // The full stop and line break are added here.
    if (choice.operation == kBulkLink) {
        text.push_back(LinkedMessage(report));
        text.push_back(Verbatim(".\r\n"));
    } else {
        text.push_back(doneLine(choice, done, report.files.size()));
        text.push_back(lineBreak());
    }
    if (!skipped.empty())
        append(text, countLine(CountedText(kContext,
                                           QT_TRANSLATE_N_NOOP("BulkCommand", "Skipped: %n file."),
                                           QT_TRANSLATE_N_NOOP("BulkCommand", "Skipped: %n files."),
                                           static_cast<long long>(skipped.size())),
                               skipped));
    if (!failed.empty())
        append(text, countLine(CountedText(kContext,
                                           QT_TRANSLATE_N_NOOP("BulkCommand", "Failed: %n file."),
                                           QT_TRANSLATE_N_NOOP("BulkCommand", "Failed: %n files."),
                                           static_cast<long long>(failed.size())),
                               failed));
    // The same count is worded differently after a cancel, so that files left over for another
    // reason are not put down to the user.
    if (notReached > 0) {
        const auto n = static_cast<long long>(notReached);
        text.push_back(
            report.cancelled
                ? CountedText(
                    kContext, QT_TRANSLATE_N_NOOP("BulkCommand", "Not done (cancelled): %n file."),
                    QT_TRANSLATE_N_NOOP("BulkCommand", "Not done (cancelled): %n files."), n)
                : CountedText(kContext, QT_TRANSLATE_N_NOOP("BulkCommand", "Not done: %n file."),
                              QT_TRANSLATE_N_NOOP("BulkCommand", "Not done: %n files."), n));
        text.push_back(lineBreak());
    }
    append(text, resolvedLine(report.groupsResolved));
    // Counts only folders that really reached the trash. It stays zero when the user declined the
    // question, and the line is then left out.
    if (report.foldersRemoved > 0) {
        text.push_back(Message(
            kContext, QT_TRANSLATE_NOOP("BulkCommand", "Empty folders moved to the trash: %1."),
            {std::to_string(report.foldersRemoved)}));
        text.push_back(lineBreak());
    }
    return text;
}

std::string BulkSummary(const BulkChoice &choice, const BulkReport &report)
{
    return English(BulkSummaryMessage(choice, report));
}

} // namespace tessary::batch
