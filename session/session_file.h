// SPDX-License-Identifier: MIT
#pragma once

#include "engine/message_text.h"
#include "engine/path_entry.h"
#include "engine/search_driver.h"
#include "engine/task_host.h"
#include "results/result_lists.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The search session file: the search parameters of the window and, when
// wanted, the result lists 0 to 3 with their marks, as lines of fields
// separated by "|-", every line ending in CR LF. Names and folders are
// written and read as their bytes; nothing is re-encoded.

namespace tessary::session {

// The version the writer writes, and the older one the reader also accepts.
inline constexpr std::string_view kSessionVersion = "3.0.0";
inline constexpr std::string_view kOldSessionVersion = "1.2.0";

// What a session file holds besides the result rows.
struct SessionContent
{
    engine::SearchOptions options;           // the four search types and three check boxes
    std::vector<engine::PathEntry> pathList; // the path list, in list order
    bool includeResults = false;             // the result rows are stored
};

// True when the text can be one field: it holds neither "|-" nor CR nor LF.
bool IsStorableText(std::string_view text);
// True when every text of the entry can be stored.
bool IsStorableEntry(const engine::PathEntry &entry);
// True when the row's name, folder and version can be stored.
bool IsStorableRow(const results::ResultRow &row);

// ---- Saving -------------------------------------------------------------------

enum class SaveStatus {
    Saved,
    RefusedEntry, // a path entry holds a text that cannot be stored; nothing was written
    Failed,       // the file could not be written; an earlier file is as it was
};

struct SaveOutcome
{
    SaveStatus status = SaveStatus::Saved;
    int error = 0;                // errno of the failure
    std::size_t refusedEntry = 0; // index into pathList of the refused entry
    std::size_t leftOutRows = 0;  // rows not written because a text cannot be stored
};

// The bytes of the session file: the parameters of content and, when
// content.includeResults, the rows of lists 0 to 3 in list order (rows that
// cannot be stored are left out, and counted in leftOutRows when given). The
// path entries must all be storable.
std::string SessionText(const SessionContent &content, const results::ResultLists &lists,
                        std::size_t *leftOutRows = nullptr);

// Writes SessionText to fileName. A path entry that cannot be stored refuses
// the save before anything is written: leaving out an exclusion would widen a
// later search. The file is written beside its target, flushed to the disk and
// only then renamed over it, so a failed save leaves the earlier file as it
// was; a link is written through to its target, an existing file keeps its
// mode and a new one gets the umask. Does not yield.
SaveOutcome SaveSession(const std::string &fileName, const SessionContent &content,
                        const results::ResultLists &lists);

// ---- Loading ------------------------------------------------------------------

enum class LoadStatus {
    Loaded,
    UnsupportedVersion, // the first line is neither version
    Failed,             // unreadable, or not in the form of a session file
    Cancelled,          // the host's cancel flag was set while rows were read
};

struct LoadOutcome
{
    LoadStatus status = LoadStatus::Loaded;
    std::string versionLine;      // the first line as read
    int error = 0;                // errno; EINVAL for a file not in the session form
    std::int64_t line = 0;        // the 1-based line at fault; 0 when the file could not be read
    std::string detail;           // what is wrong, naming the line
    std::size_t leftOutRows = 0;  // rows outside what the session's path list searches
    std::size_t droppedMarks = 0; // marks of rows in protected system folders
};

// The largest file ReadWholeFile reads: the line cursor is 32-bit.
inline constexpr std::int64_t kMaxSessionFileBytes = INT32_MAX;

// Reads all bytes of a regular file at once into text. Returns 0 or errno:
// EISDIR for a folder, EINVAL for anything else that is not a regular file
// (a FIFO is never waited for), EFBIG for a file larger than
// kMaxSessionFileBytes.
[[nodiscard]] int ReadWholeFile(const std::string &fileName, std::string &text);

// The line after the cursor: the bytes from the end of the line the cursor is
// on up to the next CR LF, exclusive. The cursor starts at -1 (before the
// first line) and is moved onto that CR LF. Nothing when no CR LF follows.
std::optional<std::string_view> NextLine(std::string_view text, std::int32_t &cursor);

// Reads a session file into content and lists. On entry content holds the
// window's state after Init (its check box values stay until the file sets
// them) and lists are empty. Every field is checked: path entries as Add
// checks them, names and folders as the walk produces them, cells in the
// form the lists show; a row count is checked against the lines present
// before anything is reserved. Rows are appended to lists 0 to L - 1, each
// list's version flag is set from the file, version keys are computed anew
// from the version texts. Writes the progress state (progressText with the
// list count as stored, itemCount, the row number as position) and yields
// after each row; a cancel ends the load with what was read so far. What was
// read before a failure stays in content and lists.
// The file is untrusted: a row that the walk of the loaded path entries would
// not admit (SessionBounds) is left out, and a row in a protected system
// folder loads unmarked, whatever the file's "Protect System Folder" says.
// Both are counted in the outcome.
LoadOutcome LoadSession(const std::string &fileName, SessionContent &content,
                        results::ResultLists &lists, engine::TaskHost &host);
LoadOutcome LoadSessionText(std::string_view text, SessionContent &content,
                            results::ResultLists &lists, engine::TaskHost &host);

// ---- Message texts -------------------------------------------------------------

// "File version X not supported. Search session can't be read."
std::string UnsupportedVersionText(const LoadOutcome &outcome);
// "Loading search session failed. " CR LF "Error : #N description (line ...)"
std::string LoadFailureText(const LoadOutcome &outcome);
// "Saving Search session failed." CR LF "Error : #N description"
std::string SaveFailureText(int error);
// Why the entry refused the save.
std::string RefusedEntryText(const engine::PathEntry &entry);
// How many rows were left out of the file, and why.
std::string LeftOutRowsText(std::size_t count);
// How many rows the load left out and how many marks it dropped, and why;
// "" when it did neither.
std::string LoadCorrectionsText(const LoadOutcome &outcome);

// The texts above as message texts, for the window to translate.
engine::MessageText UnsupportedVersionMessage(const LoadOutcome &outcome);
engine::MessageTexts LoadFailureMessage(const LoadOutcome &outcome);
engine::MessageTexts SaveFailureMessage(int error);
engine::MessageText RefusedEntryMessage(const engine::PathEntry &entry);
engine::MessageText LeftOutRowsMessage(std::size_t count);
engine::MessageTexts LoadCorrectionsMessage(const LoadOutcome &outcome);

// ---- Marks -----------------------------------------------------------------------

// The marked rows of lists 0 to 3 that a session file can store, as a count
// and an order-independent sum of their hashes: equal digests mean the same
// marks, whatever the sort order.
struct MarksDigest
{
    std::size_t count = 0;
    std::uint64_t sum = 0;
    bool operator==(const MarksDigest &) const = default;
};
MarksDigest StoredMarksDigest(const results::ResultLists &lists);

} // namespace tessary::session
