// SPDX-License-Identifier: MIT
#pragma once

#include "engine/message_text.h"
#include "engine/task_host.h"
#include "fileops/file_operation.h"
#include "fileops/link_files.h"
#include "results/result_lists.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessary::batch {

// Delete, move, copy and link of the marked files of the visible result list, and
// bringing the lists in line with the disk afterwards. Plain C++: the dialog
// gives its choices, the window its host (progress, cancel, yield, messages).

enum BulkOperation : int { kBulkDelete = 0, kBulkMove = 1, kBulkCopy = 2, kBulkLink = 3 };

// The most files one request to the file-operation service carries.
constexpr std::size_t kFileOpBatch = 2000;

// The list of marked files the dialog shows: the full paths of the first ten
// marked rows, each followed by CR LF, then "and more ..." and CR LF when
// more rows are marked.
std::string MarkedFilesPreview(const results::ResultList &list);
// The same as message texts, for the window to translate.
engine::MessageTexts MarkedFilesPreviewMessage(const results::ResultList &list);

// The target of source when the folder structure is kept: destinationFolder, with a
// "/" appended when it does not end in one, followed by the part of source below
// searchedFolder, the searched folder it was found under (ending with "/"; see
// SearchedFolderOf). /home/ann/Pictures/a.jpg found under /home/ann/ and kept under
// /backup is /backup/Pictures/a.jpg. A source that does not lie below
// searchedFolder keeps all of its path without the leading "/".
std::string MapToDestination(const std::string &destinationFolder,
                             const std::string &searchedFolder, const std::string &source);

// What a typed destination folder is.
struct DestinationCheck
{
    enum State {
        Empty,      // nothing typed
        Relative,   // not a full path
        Folder,     // an existing folder
        Missing,    // nothing there yet: it can be made
        NotAFolder, // it, or a folder above it, is a file
        Unusable,   // it cannot be opened (error)
    };
    State state = Empty;
    std::string folder; // made normal, ending with "/"
    int error = 0;      // of Unusable
};
[[nodiscard]] DestinationCheck CheckDestination(const std::string &typed);

// The folder as a message names it: without its closing "/" ("/" itself keeps it).
std::string ShownFolder(const std::string &folder);

// Why the destination cannot be used, for a state other than Folder and
// Missing: "Please choose a destination folder.", "Please type a full folder
// path.", or what is wrong with it.
std::string DestinationProblemText(const DestinationCheck &check);
// The same as message texts, for the window to translate.
engine::MessageTexts DestinationProblemMessage(const DestinationCheck &check);

// Makes the folder (normal, ending with "/") and the folders above it that
// are missing; none of the folders made follows a link. "" when it is
// there, else why not: "/x/notes.txt is a file, not a folder", or the errno
// text ("Permission denied").
std::string MakeDestinationFolder(const std::string &folder);
// The same, with why not as a message text for the window to translate.
std::optional<engine::MessageText> MakeDestinationFolderMessage(const std::string &folder);

// What the dialog asked for.
struct BulkChoice
{
    int operation = kBulkDelete;
    bool recycle = true;                                 // toTrashButton (delete)
    bool keepStructure = false;                          // keepStructureBox (move, copy)
    bool yesToAll = false;                               // yesToAllBox
    bool removeEmptyDirs = false;                        // removeEmptyFoldersBox (delete, move)
    std::string destinationFolder;                       // move, copy
    fileops::LinkKind link = fileops::LinkKind::Reflink; // link
};

// Whether the link command works on the visible list: its Duplicates, found
// by an exact search (files found by Simple Fuzzy Match are similar only).
[[nodiscard]] bool CanLinkMarkedFiles(const results::ResultList &list, bool fuzzy);

// What a bulk command works on and with.
struct BulkContext
{
    engine::TaskHost &host;
    fileops::FileOperations &service;
    results::ResultLists &lists;
    int currentList = 0;
    std::function<void()> clearPreview;       // releases the previewed file; may be empty
    std::function<void(bool)> setListVisible; // hides (false) and shows the visible list
    // Told at once, before the next yield or message, when rows of a list
    // were removed or changed, so that its view never reads rows that are gone.
    std::function<void(int list)> rowsChanged;
    bool fuzzy = false; // the lists were found with Simple Fuzzy Match
};

// A folder of a marked row as it was before the command acted: a folder
// emptied by the command is removed only while it is still this folder.
struct SeenFolder
{
    std::string path; // without the closing "/"
    std::string root; // the searched folder it lies below
    engine::FileIdentity id;
};

// What became of one marked row.
struct ActedFile
{
    std::size_t row = 0; // index into the visible list when the command began
    std::string path;
    fileops::FileOpResult result;
};

struct BulkReport
{
    int result = 0; // of the last request of the main operation (0 when none was made)
    std::vector<ActedFile> files;
    std::int64_t foldersRemoved = 0;
    // The emptied folders that went to the trash, with what became of them (row unused).
    std::vector<ActedFile> foldersTrashed;
    // Per list: the groups left with one row, taken off that list.
    std::array<std::size_t, results::kListCount> groupsResolved{};
    std::vector<SeenFolder> foldersSeen; // of the marked rows, before the command acted
    // The folders a move or copy with the folder structure made for its targets.
    std::vector<fileops::MadeFolder> foldersMade;
    // The kept copies whose change time the command's own hard links moved,
    // with their stamp after the last of them.
    fileops::RelinkedCopies relinked;
    bool refused = false;   // the user said No to the confirmation
    bool cancelled = false; // the user cancelled while it ran
    std::array<bool, results::kListCount> listsChanged{};
};

// Hands the marked rows of the visible list to the service in requests of
// kFileOpBatch files (op: move, copy, delete or link, of the kind given).
// Each file
// is re-checked against its row right before it is acted on, its path
// resolved below its searched folder without following a link; for a
// delete or move from "Duplicates" or "Portions" a member whose group had
// unmarked rows goes only while one of them still holds its bytes. One
// confirmation for the whole command unless yesToAll. Stops between files
// on cancel. Returns the result of the last request made, 0 when none was.
int RunBulkFileOperation(BulkContext &context, fileops::FileOpKind op, bool allowUndo,
                         bool keepStructure, bool yesToAll, const std::string &destinationFolder,
                         BulkReport &report, fileops::LinkKind link = fileops::LinkKind::Reflink);

// Runs one request and, when it fails (not when the user refused or
// cancelled), shows "File operations failed. Error Code: " with the errno of
// the last failure and its text. Returns the request's result.
int RunFileOpRequest(fileops::FileOperations &service, fileops::FileOpCommand &command,
                     fileops::FileOpRequest &request);

// The searched folder that path lies below (the longest one), "/" when none.
std::string SearchedFolderOf(const results::ResultLists &lists, const std::string &path);

// The folders of the marked rows of the visible list, each once, as they are
// now (reached below their searched folders without following a link).
std::vector<SeenFolder> FoldersOfMarkedRows(const BulkContext &context);

// Moves to the trash the folders seen (report.foldersSeen) that the
// operation left truly empty (no entries at all, hidden ones included) and
// that are still the folders seen. Never "/", a mount point, the home
// folder, or the destination and the folders above it. A folder that
// cannot be trashed stays. Unless yesToAll, it asks first, naming them.
void RemoveEmptiedFolders(BulkContext &context, bool yesToAll, bool filesDeletedPermanently,
                          const std::string &destination, BulkReport &report);

// The question before the emptied folders go: the folders (the first ten,
// then how many more) and, after a permanent delete, that they go to the
// trash.
std::string EmptiedFoldersQuestion(const std::vector<std::string> &folders,
                                   bool filesDeletedPermanently);
// The same as message texts, for the window to translate.
engine::MessageTexts EmptiedFoldersMessage(const std::vector<std::string> &folders,
                                           bool filesDeletedPermanently);

// Brings the rows of the files deleted or moved in line in all five lists
// (by identity where the row has one, else by path): the row acted on goes;
// other rows of a deleted file go, those of a moved file follow it. After a
// link every row of a linked file stays, unmarked, with its new identity
// and stamp, and every row of a kept copy that a hard link touched takes
// the stamp it has after the link (report.relinked) while the row's own
// stamp differs from it only in its change time.
void UpdateRowsOfActedFiles(BulkContext &context, int operation, BulkReport &report);

// After a delete or move: takes the groups of Duplicates, Portions and Same
// Name that are left with one row off their lists (that file is no longer a
// duplicate of anything listed) and counts them per list in
// report.groupsResolved.
void RemoveResolvedGroups(BulkContext &context, BulkReport &report);

// Drops the marked rows of the visible list whose files are truly gone: the
// name is missing (ENOENT, ENOTDIR) and, for a row that knows its file's
// device, the nearest folder that is left lies on that device (an unmounted
// share keeps its rows). Any other error keeps the row. The list is hidden
// meanwhile and the host yields after each marked row.
void RemoveVanishedRows(BulkContext &context, BulkReport &report);

// The question before a delete or move whose marks would leave no copy of a
// group ("" when there is none): names the groups, says for a list found
// with Simple Fuzzy Match that their files are similar, not identical.
std::string LastCopiesQuestion(const results::ResultList &list, int operation, bool fuzzy);
// The same as message texts (none when there is no question), for the window
// to translate.
engine::MessageTexts LastCopiesMessage(const results::ResultList &list, int operation, bool fuzzy);

// The closing summary: what was done, skipped ("changed since the search",
// "its last copy") and failed (with the errno text), per file.
std::string BulkSummary(const BulkChoice &choice, const BulkReport &report);
// The same as message texts, for the window to translate.
engine::MessageTexts BulkSummaryMessage(const BulkChoice &choice, const BulkReport &report);

// The whole command after "&Yes", in two steps that a window may run as two
// operations: the second one is not cancelled, so that the lists always end
// in line with the disk.
// First the operation, the emptied folders and the rows of the files acted on.
BulkReport ActOnMarkedFiles(BulkContext &context, const BulkChoice &choice);
// Then RemoveVanishedRows, RemoveResolvedGroups and the summary (none after
// the user's own No).
void EndBulkOperation(BulkContext &context, const BulkChoice &choice, BulkReport &report);

} // namespace tessary::batch
