// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_stamp.h"
#include "engine/task_host.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessary::fileops {

// Tessary's own file-operation service: delete (to the trash or for good),
// move and copy of many files in one request. It never replaces a file,
// re-checks every source right before acting on it and acts through the
// source's folder descriptor, so a name swapped for a link or another file
// in between is left alone. It shows no window: its one question and its
// progress go through the host, and a cancel stops it between two files.

enum class FileOpKind : int { Move = 1, Copy = 2, Delete = 3, Link = 4 };

// How FileOpKind::Link replaces a file by its copy: a reflink shares the
// copy's blocks and leaves the file a file of its own; a hard link makes its
// name the copy's inode.
enum class LinkKind { Reflink, Hard };

// How a request acts, each flag named for its effect.
struct FileOpFlags
{
    // A delete moves the files to the trash.
    bool toTrash = false;
    // The folder structure is kept: targets holds one target path per source,
    // in the same order, each below destRoot.
    bool keepStructure = false;
    // An arriving file whose name is taken gets a free new name ("name (2).ext").
    bool freeNameOnCollision = false;
    // No confirmation is asked.
    bool noConfirmation = false;
    // A delete, move or link leaves alone a file that really lies in a
    // protected system folder (SystemFolderRule), judged by the folder it is
    // found in right before it is acted on.
    bool leaveSystemFolders = false;
};

// What a file must still be right before it is acted on: the identity the
// search saw ({0, 0} when not known, as for a row loaded from a session),
// the size, the modification time in seconds (kUnknownTime when the search
// could not read it) and the stamp under which its bytes were compared
// (none for a row loaded from a session). With a stamp, the identity, size
// and stamp are checked to the nanosecond; without one the identity (when
// known), the type, the size and the second.
struct ExpectedFile
{
    static constexpr std::int64_t kUnknownTime = INT64_MIN;
    engine::FileIdentity id;
    std::int64_t size = 0;
    std::int64_t modified = kUnknownTime;
    engine::PackedStamp stamp;
};

// What the removal of a file counts on.
enum class CopyRule {
    None,       // nothing: it may go alone
    SameBytes,  // a copy with the same bytes stays
    BeginsWith, // a file at least as large stays that begins with its bytes
    Similar,    // a copy stays; the files are similar, so no bytes are compared
};

// A file whose staying a removal counts on, with the folder below which its
// path is resolved without following a link.
struct KeptCopy
{
    std::string path;
    std::string root;
    ExpectedFile file;
};
using KeptCopies = std::shared_ptr<const std::vector<KeptCopy>>;

// What a source must still be right before it is acted on.
struct SourceCheck : ExpectedFile
{
    enum Kind { AnyRegularFile, SameFile, EmptyFolder };
    Kind kind = AnyRegularFile;
    // The folder below which the source's path is resolved without following
    // a link (absolute, ending with "/"); "" for "/".
    std::string root;
    // With a rule and copies, a delete or move goes only while one of the
    // copies is still there unchanged and, unless the stamps prove it, still
    // holds the bytes; it is checked again after the file left its name, and
    // the file is put back when the copy is gone by then.
    CopyRule copyRule = CopyRule::None;
    KeptCopies copies;
};

enum class FileOutcome {
    NotReached, // cancelled, refused, or the request failed before this file
    Done,
    Changed,        // changed or gone since the search: left alone
    LastCopy,       // no copy of it is left: left alone
    CopyChanged,    // its copy changed since the search: left alone
    CopyUnreadable, // its copy cannot be read to compare: left alone
    CopyDiffers,    // a row without a stamp whose copy holds other bytes: left alone
    CannotLink,     // the file system or the files refuse the link: left alone (error, reason)
    InSystemFolder, // it lies in a protected system folder: left alone
    Failed,
};

struct FileOpResult
{
    FileOutcome outcome = FileOutcome::NotReached;
    int error = 0;                // the errno of a failure
    engine::MessageTexts reason;  // what failed, when the errno text alone does not say it
    engine::FileIdentity id;      // the file acted on
    std::string newPath;          // where it is now (trash, move, copy, or put back elsewhere)
    engine::FileIdentity newId;   // what it is there (a copy is another file)
    engine::PackedStamp newStamp; // its stamp after it moved or was put back
    std::int64_t newSize = 0;
    bool putBack = false; // taken out of its name and put back: its change time moved
    // A link: the bytes it freed, counting a file whose last link went, or
    // (for a reflink, "up to") the ranges shared with its copy.
    std::int64_t freed = 0;
};

// A folder that a request made for its targets (flags.keepStructure).
struct MadeFolder
{
    std::string path; // absolute, without the closing "/"
    engine::FileIdentity id;
};

// One request: the operation, its sources and targets, its flags, and what
// each source must still be.
struct FileOpRequest
{
    FileOpKind operation = FileOpKind::Delete;
    std::vector<std::string> sources; // absolute paths
    // Empty for a delete; the destination folder as typed (made absolute and
    // normal; it must be a folder); or with flags.keepStructure one target
    // path per source.
    std::vector<std::string> targets;
    FileOpFlags flags;
    bool aborted = false; // out: the user said No, or cancelled

    // With flags.keepStructure every target lies below this folder; the
    // folders between are made when missing, and no link below it is followed.
    std::string destRoot;
    std::vector<SourceCheck> checks; // one per source; missing ones are AnyRegularFile
    // The stamps were taken after this moment (seconds since the epoch): a
    // file whose change time is within two seconds of it may have been
    // rewritten within one clock tick of its stamp.
    std::int64_t stampsTakenAfter = 0;
    std::vector<FileOpResult> results; // out: one per source
    // out: the folders below destRoot that it made, parents first.
    std::vector<MadeFolder> foldersMade;
    // FileOpKind::Link: each source (with CopyRule::SameBytes) is replaced by a link to
    // the first of its copies that still holds its bytes.
    LinkKind link = LinkKind::Reflink;
};

// The state one command shares between its requests: the confirmation is
// asked once for the whole command, with its count of files, and the
// progress counts across requests.
struct FileOpCommand
{
    explicit FileOpCommand(engine::TaskHost &commandHost)
        : host(commandHost)
    {
    }
    engine::TaskHost &host;
    std::int64_t total = 0;    // files of the whole command (0: those of the request)
    std::int64_t position = 0; // files handled so far
    bool confirmed = false;
    bool refused = false; // the user said No: no further request runs
    // The progress text; "[value]" is the position, the current path follows.
    engine::MessageText progressText = engine::Verbatim("[value]: ");
    // The copies whose change time a hard link of this command moved, with
    // their stamp after it, so that the next file of their group still finds
    // them (comparing bytes, as the change time is recent).
    std::unordered_map<engine::FileIdentity, engine::PackedStamp, engine::FileIdentityHash>
        relinked;
};

// The service as the dialogs reach it.
class FileOperations
{
public:
    virtual ~FileOperations() = default;
    // Runs one request: 0 when every source was done or left alone as
    // changed or last copy; otherwise the errno of the last failure
    // (ECANCELED when the user said No or cancelled). request.results tells
    // what became of each source.
    virtual int run(FileOpRequest &request, FileOpCommand &command) = 0;
};

// The service on the local file systems.
class LocalFileOperations final : public FileOperations
{
public:
    int run(FileOpRequest &request, FileOpCommand &command) override;
};

} // namespace tessary::fileops
