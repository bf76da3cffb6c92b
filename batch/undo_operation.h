// SPDX-License-Identifier: MIT
#pragma once

#include "batch/bulk_file_ops.h"
#include "fileops/trash.h"
#include "results/result_lists.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessary::batch {

// Undoing the last trash or move of a window: the files and the emptied
// folders come back to where they were, and their rows to the lists. Plain
// C++: the window keeps one UndoRecord, replaces it after every file
// operation, and drops it (UndoRecord{}) at the next search or load.

// A row as it stood before a command: its list, its place there, and the
// row itself with its mark and group number.
struct SavedRow
{
    int list = 0;
    std::size_t position = 0;
    results::ResultRow row;
};

// Before a delete or move of the marked rows of the visible list: the rows
// the command may take off any of the five lists. Those are the rows of the
// marked files and every row of a group that holds one of them (a group
// left with one row is taken off its list).
std::vector<SavedRow> SaveRowsOfMarkedFiles(const results::ResultLists &lists, int visibleList);

// One file or folder to bring back.
struct UndoItem
{
    std::string oldPath;        // where it was
    std::string root;           // its searched folder: oldPath is reached below it
    std::string nowPath;        // its trash entry, or where it was moved
    engine::FileIdentity id;    // the file acted on
    engine::FileIdentity nowId; // what it is at nowPath (a move between file systems made
                                // another file)
    std::int64_t nowSize = 0;
    engine::PackedStamp nowStamp; // a moved file's stamp at nowPath
    fileops::TrashEntry entry;    // a trashed one's entry as written
    engine::MessageTexts problem; // set when it cannot be brought back: why
};

enum class UndoKind { None, Trash, Move };

// What the last file operation of a window left to undo.
struct UndoRecord
{
    UndoKind kind = UndoKind::None;
    engine::MessageText whyNot = engine::Message(
        "UndoOperation", QT_TRANSLATE_NOOP("UndoOperation", "There is no file operation to undo."));
    std::vector<UndoItem> folders; // the emptied folders that went to the trash
    std::vector<UndoItem> files;
    std::string moveDestination; // of a move: the folder the files went below
    // Of a move with the folder structure: the folders it made below the
    // destination, parents first.
    std::vector<fileops::MadeFolder> foldersMade;
    std::vector<SavedRow> rows;

    [[nodiscard]] bool canUndo() const { return kind != UndoKind::None; }
    // The menu item's tooltip: what an undo does, or why there is none.
    [[nodiscard]] std::string tooltip() const;
    // The same as message texts, for the window to translate.
    [[nodiscard]] engine::MessageTexts tooltipMessage() const;
};

// The commands that nothing brings back.
enum class Irreversible { PermanentDelete, Copy, Rename, Link };

// A record that tells why the last file operation cannot be undone.
UndoRecord NotUndoable(Irreversible what);

// The record of a finished delete, move, copy or link (the choice and report of
// ActOnMarkedFiles and EndBulkOperation, the rows saved before it). Each
// trash entry is read now, as the command wrote it.
UndoRecord RecordBulkOperation(const BulkChoice &choice, const BulkReport &report,
                               std::vector<SavedRow> rows, const results::ResultLists &lists);

enum class UndoOutcome {
    Back,        // at its old path, or beside it under a free name
    AlreadyBack, // another program had put it back
    Skipped,     // gone or changed since the command
    Failed,
    NotReached, // cancelled first
};

struct UndoneItem
{
    std::string oldPath;
    std::string path; // where it is now, when back
    bool folder = false;
    UndoOutcome outcome = UndoOutcome::NotReached;
    engine::MessageTexts why; // of a skip or failure
};

struct UndoReport
{
    UndoKind kind = UndoKind::None;
    std::vector<UndoneItem> items;      // the folders first, then the files
    std::size_t rowsBack = 0;           // rows put back into the lists
    std::size_t foldersMadeRemoved = 0; // folders the move had made, empty again and removed
    bool cancelled = false;             // the user cancelled while it ran
    std::array<bool, results::kListCount> listsChanged{};
};

// Undoes the record: first the emptied folders come back from the trash,
// then the files, from the trash entries as written or moved back to their
// old paths by the service's move (a move between file systems is undone by
// its checked copy-then-remove). A file whose old path is taken meanwhile
// comes back under a free name ("name (2).ext"); an entry gone or changed is
// skipped. A moved file counts as already back when its old path holds its
// identity with the size and modification time it was moved with; a file
// there of its identity but not these leaves it where it is: the moved file
// written since, or after a move between file systems a new file that got
// the inode number the move freed ("its old place is taken"). A file
// whose folder came back from the trash under a free name comes back into
// that folder. The folders that a move made at its destination go again
// when they are empty. The rows of the files that came back return to every
// list they left, with their marks and group numbers, and without a stamp,
// so that the next removal compares their bytes. The record is used up; the
// summary is shown through the host. The caller counts the lists in
// report.listsChanged anew (ResultLists::updateCount), as after a bulk
// command.
UndoReport UndoLastOperation(BulkContext &context, UndoRecord &record);

// The summary: what came back (and under which new names), what was
// skipped or failed, and why.
std::string UndoSummary(const UndoReport &report);
// The same as message texts, for the window to translate.
engine::MessageTexts UndoSummaryMessage(const UndoReport &report);

} // namespace tessary::batch
