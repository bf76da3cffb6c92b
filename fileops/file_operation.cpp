// SPDX-License-Identifier: MIT
#include "fileops/file_operation.h"

#include "engine/path_entry.h"
#include "engine/path_text.h"
#include "engine/protected_folders.h"
#include "engine/safe_open.h"
#include "fileops/aside_rename.h"
#include "fileops/file_copy.h"
#include "fileops/folder_access.h"
#include "fileops/free_name.h"
#include "fileops/kept_copy.h"
#include "fileops/link_files.h"
#include "fileops/trash.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::fileops {

namespace {

// The stamp and size of the result stay at their defaults here; moveOrCopy and copyThenRemove fill
// them in afterwards. After a rename newId equals id, as the file keeps its inode, while a copy
// brings an identity of its own.
FileOpResult done(const engine::FileIdentity &id, std::string newPath,
                  const engine::FileIdentity &newId)
{
    FileOpResult result = OutcomeResult(FileOutcome::Done, id);
    result.newPath = std::move(newPath);
    result.newId = newId;
    return result;
}

// For display only: "/data/out/" becomes "/data/out", while "/" alone stays as it is, since
// cutting it would leave nothing. An empty text, as for a delete or a link, comes back empty.
std::string shownFolder(const std::string &folder)
{
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

// The texts of one question, for files and for folders, each for one item
// and for a count (%n); %1 is the destination where there is one.
struct QuestionTexts
{
    const char *oneFile;
    const char *manyFiles;
    const char *oneFolder;
    const char *manyFolders;
};

// The macros only mark the texts for translation and yield the plain literals. Their context
// "FileOperation" has to match the one confirm() gives to CountedText, or the translations are not
// found.
QuestionTexts questionTexts(FileOpKind operation, bool toTrash)
{
    switch (operation) {
    case FileOpKind::Delete:
        if (toTrash)
            return {
                QT_TRANSLATE_N_NOOP("FileOperation",
                                    "Are you sure you want to move this file to the trash?"),
                QT_TRANSLATE_N_NOOP("FileOperation",
                                    "Are you sure you want to move these %n files to the trash?"),
                QT_TRANSLATE_N_NOOP("FileOperation",
                                    "Are you sure you want to move this folder to the trash?"),
                QT_TRANSLATE_N_NOOP(
                    "FileOperation",
                    "Are you sure you want to move these %n folders to the trash?")};
        return {
            QT_TRANSLATE_N_NOOP("FileOperation",
                                "Are you sure you want to delete this file permanently?"),
            QT_TRANSLATE_N_NOOP("FileOperation",
                                "Are you sure you want to delete these %n files permanently?"),
            QT_TRANSLATE_N_NOOP("FileOperation",
                                "Are you sure you want to delete this folder permanently?"),
            QT_TRANSLATE_N_NOOP("FileOperation",
                                "Are you sure you want to delete these %n folders permanently?")};
    case FileOpKind::Move:
        return {
            QT_TRANSLATE_N_NOOP("FileOperation", "Are you sure you want to move this file to %1?"),
            QT_TRANSLATE_N_NOOP("FileOperation",
                                "Are you sure you want to move these %n files to %1?"),
            QT_TRANSLATE_N_NOOP("FileOperation",
                                "Are you sure you want to move this folder to %1?"),
            QT_TRANSLATE_N_NOOP("FileOperation",
                                "Are you sure you want to move these %n folders to %1?")};
    case FileOpKind::Link:
        return {QT_TRANSLATE_N_NOOP("FileOperation",
                                    "Are you sure you want to replace this file by a link to its "
                                    "copy?"),
                QT_TRANSLATE_N_NOOP("FileOperation",
                                    "Are you sure you want to replace these %n files by links to "
                                    "their copies?"),
                QT_TRANSLATE_N_NOOP("FileOperation",
                                    "Are you sure you want to replace this folder by a link to its "
                                    "copy?"),
                QT_TRANSLATE_N_NOOP("FileOperation",
                                    "Are you sure you want to replace these %n folders by links to "
                                    "their copies?")};
    // Copy ends up here. run() has already refused values outside Move to Link, so no unknown
    // operation gets the wording of a copy.
    default:
        return {
            QT_TRANSLATE_N_NOOP("FileOperation", "Are you sure you want to copy this file to %1?"),
            QT_TRANSLATE_N_NOOP("FileOperation",
                                "Are you sure you want to copy these %n files to %1?"),
            QT_TRANSLATE_N_NOOP("FileOperation",
                                "Are you sure you want to copy this folder to %1?"),
            QT_TRANSLATE_N_NOOP("FileOperation",
                                "Are you sure you want to copy these %n folders to %1?")};
    }
}

// Carries out one request and is used for one run() only. After the destination and the question
// are settled, each source goes through reach(), which finds it and yields a descriptor of its
// folder, a name and a stat. The later steps work on that descriptor and name instead of resolving
// the path again. Reflinks take a way of their own through reflinkGroup(), the other operations go
// through actOn(). An outcome is written to the results at the index of the source, so sources,
// checks and results must stay in step.
class RequestRun
{
public:
    RequestRun(FileOpRequest &request, FileOpCommand &command)
        : m_request(request)
        , m_command(command)
        , m_host(command.host)
        , m_sources(request.sources)
    {
    }

    int run();

private:
    // Decides whether a destination is opened. For a delete or a link m_targets, m_destination and
    // m_destinationPath stay empty, so targetOf() must not be reached for them.
    [[nodiscard]] bool isMoveOrCopy() const
    {
        return m_request.operation == FileOpKind::Move || m_request.operation == FileOpKind::Copy;
    }
    int openDestination();
    bool confirm();
    void showProgress(const std::string &path);
    [[nodiscard]] const SourceCheck &checkOf(std::size_t index) const
    {
        // Static because a reference to it is returned and has to outlive the call. Its copies are
        // null and its rule is None, so a source without a check is only required to be a regular
        // file.
        static const SourceCheck kAnyRegularFile;
        return index < m_request.checks.size() ? m_request.checks[index] : kAnyRegularFile;
    }
    // The folder of the source, ending with "/": where a put-back file is.
    [[nodiscard]] std::string sourceFolder(std::size_t index) const
    {
        return std::string(engine::FolderOf(m_sources[index]));
    }
    [[nodiscard]] bool removes() const
    {
        return m_request.operation == FileOpKind::Delete || m_request.operation == FileOpKind::Move;
    }
    FileOpResult actOn(std::size_t index);
    // Opens the folder of a source below its root and finds the source there
    // as its check expects; a result when it is left alone or fails.
    std::optional<FileOpResult> reach(std::size_t index, UniqueFd &parent, std::string &name,
                                      struct stat &st) const;
    // Hard links are not batched: they go through actOn() one file at a time, like the other
    // operations.
    [[nodiscard]] bool sharesBlocks() const
    {
        return m_request.operation == FileOpKind::Link && m_request.link == LinkKind::Reflink;
    }
    // The end of the sources from begin on that count on the same copies:
    // the marked files of one group.
    [[nodiscard]] std::size_t groupEnd(std::size_t begin) const;
    // Replaces the sources from begin to end by reflinks, as many at once as
    // the kernel takes; false when cancelled before all were checked.
    bool reflinkGroup(std::size_t begin, std::size_t end);
    [[nodiscard]] bool passesCheck(std::size_t index, int parent, const std::string &name,
                                   const struct stat &st) const;
    [[nodiscard]] bool liesInSystemFolder(int parent, const std::string &name,
                                          const std::string &path, const struct stat &st) const;
    // Opens the file and finds the copy its removal counts on; an outcome
    // when it must stay.
    std::optional<FileOpResult> holdCopy(std::size_t index, int parent, const std::string &name,
                                         const struct stat &st);
    // After the file left its name: its copy is still there unchanged.
    [[nodiscard]] bool copyStillThere(std::size_t index) const;
    FileOpResult deleteFile(std::size_t index, int parent, const std::string &name,
                            const std::string &path, const struct stat &st);
    FileOpResult deletePermanently(std::size_t index, int parent, const std::string &name,
                                   const struct stat &st);
    FileOpResult moveOrCopy(std::size_t index, int parent, const std::string &name,
                            const struct stat &st);
    FileOpResult copyThenRemove(std::size_t index, int parent, const std::string &name,
                                const struct stat &st, int folder, const std::string &folderPath,
                                const std::string &wanted);
    // Adds the folders made below the destination (relative) to foldersMade.
    void noteMade(const std::vector<std::string> &made);
    // The folder a source goes to, its path (ending with "/") and the name it asks for.
    bool targetOf(std::size_t index, const std::string &name, int &folder, std::string &folderPath,
                  std::string &wanted, FileOpResult &failure);

    FileOpRequest &m_request;
    FileOpCommand &m_command;
    engine::TaskHost &m_host;
    std::vector<std::string> m_sources;
    std::vector<std::string> m_targets;
    // Targets are reached from this descriptor, so they land in the folder that was opened even if
    // its path is renamed or replaced during the run.
    UniqueFd m_destination;
    std::string m_destinationPath; // absolute and normal, ending with "/"
    // Means something only while m_lastFolderFd is valid: "" is also a real value, standing for
    // the destination itself.
    std::string m_lastFolder;      // the last target folder below the destination
    UniqueFd m_lastFolderFd;
    TrashCans m_trash;
    std::optional<HeldCopy> m_held; // the copy the current removal counts on
    std::optional<engine::SystemFolderRule> m_systemFolders; // with leaveSystemFolders
};

// Returns 0 or an errno. It must run before confirm(), which shows m_destinationPath in its
// question.
int RequestRun::openDestination()
{
    m_targets = m_request.targets;
    std::string typed;
    if (m_request.flags.keepStructure) {
        // targetOf() indexes m_targets by source without a check of its own, so the equal counts
        // must be ensured here.
        if (m_targets.size() != m_sources.size() || m_request.destRoot.empty())
            return EINVAL;
        typed = m_request.destRoot;
    } else {
        if (m_targets.size() != 1)
            return EINVAL;
        typed = m_targets.front();
    }
    m_destinationPath = engine::NormalizeFolderText(typed, engine::CurrentFolder());
    m_destination = OpenFolder(m_destinationPath);
    return m_destination.valid() ? 0 : errno;
}

// Asks at most once for a command: the answer is kept in m_command, so later requests neither ask
// again after Yes nor run after No.
bool RequestRun::confirm()
{
    if (m_request.flags.noConfirmation || m_command.confirmed)
        return true;
    // The question speaks for the whole command when its total is known. With a total of 500 and
    // 20 sources in this request it names 500 files; with a total of 0 it names 20.
    const std::int64_t count
        = m_command.total > 0 ? m_command.total : static_cast<std::int64_t>(m_sources.size());
    // Starts as false when there are no checks, as the loop would otherwise leave it true and ask
    // about folders. A single check of another kind is enough for the wording to speak of files.
    bool folders = !m_request.checks.empty();
    for (const SourceCheck &check : m_request.checks)
        folders = folders && check.kind == SourceCheck::EmptyFolder;
    const QuestionTexts texts = questionTexts(m_request.operation, m_request.flags.toTrash);
    const engine::MessageText text = engine::CountedText(
        "FileOperation", folders ? texts.oneFolder : texts.oneFile,
        folders ? texts.manyFolders : texts.manyFiles, count, {shownFolder(m_destinationPath)});
    engine::Question question;
    question.text = {text};
    question.kind = engine::QuestionKind::Question;
    question.answers = engine::Answers::YesNo;
    // Nothing brings permanently deleted files back.
    if (m_request.operation == FileOpKind::Delete && !m_request.flags.toTrash)
        question.defaultAnswer = engine::Answer::No;
    // Any answer but Yes counts as a refusal.
    if (m_host.ask(question) != engine::Answer::Yes) {
        m_command.refused = true;
        return false;
    }
    m_command.confirmed = true;
    return true;
}

// Called before the file is acted on, so the position includes the file at hand and 100 percent
// shows while the last one is still being handled.
void RequestRun::showProgress(const std::string &path)
{
    engine::ProgressState &progress = m_host.progress();
    ++m_command.position;
    progress.position = m_command.position;
    const std::int64_t total
        = m_command.total > 0 ? m_command.total : static_cast<std::int64_t>(m_sources.size());
    // The multiplication comes first because the division drops fractions: file 3 of 8 gives 300 /
    // 8 = 37, while 3 / 8 would give 0.
    progress.percent = total > 0 ? static_cast<int>(m_command.position * 100 / total) : 0;
    progress.progressText = {m_command.progressText, engine::Verbatim(path)};
}

int RequestRun::run()
{
    // Gives each source a NotReached result before anything can fail, so that an early return
    // leaves a full list and the indexed writes below stay in range. It also clears what an
    // earlier run left in the request.
    m_request.results.assign(m_sources.size(), FileOpResult{});
    m_request.foldersMade.clear();
    m_request.aborted = false;
    // Relies on the operations being numbered without a gap from Move to Link. A new one has to
    // lie within these bounds or move them.
    if (m_request.operation < FileOpKind::Move || m_request.operation > FileOpKind::Link)
        return EINVAL;
    if (m_command.refused) {
        m_request.aborted = true;
        return ECANCELED;
    }
    if (isMoveOrCopy()) {
        // Without a destination no source can be handled, so all of them get the same failure
        // rather than staying NotReached. This comes before the question, so nobody is asked about
        // a folder that cannot be opened.
        if (const int err = openDestination()) {
            for (FileOpResult &result : m_request.results)
                result = FailedResult(
                    err, OperationReason(QT_TRANSLATE_NOOP(
                             "FileOperation", "the destination cannot be opened as a folder")));
            return err;
        }
    }
    // The destination has been checked by now, so a request without sources still reports a bad
    // one, but it asks nothing.
    if (m_sources.empty())
        return 0;
    if (!confirm()) {
        m_request.aborted = true;
        return ECANCELED;
    }
    // A copy leaves its sources where they are, so the rule is not applied to it. Left empty, the
    // optional makes liesInSystemFolder() answer false for every source.
    if (m_request.flags.leaveSystemFolders && m_request.operation != FileOpKind::Copy)
        m_systemFolders.emplace();
    // A link request walks to each searched folder once; what lies below it
    // is still resolved afresh for every file.
    std::optional<HeldRoots> roots;
    // The optional is declared outside this condition so that the held roots last until run()
    // returns and not just to the end of the branch.
    if (m_request.operation == FileOpKind::Link)
        roots.emplace();
    int lastError = 0;
    // The header does not advance i; the inner loop at the bottom does, moving it to end while it
    // collects errors. A reflink group of three starting at 4 is handled in one pass and the next
    // pass starts at 7.
    for (std::size_t i = 0; i < m_sources.size();) {
        // Between two files, never inside one.
        if (m_host.cancelRequested()) {
            // Finished sources keep their results, and those from i on stay NotReached.
            m_request.aborted = true;
            return ECANCELED;
        }
        const std::size_t end = sharesBlocks() ? groupEnd(i) : i + 1;
        if (!sharesBlocks()) {
            showProgress(m_sources[i]);
            m_request.results[i] = actOn(i);
            m_host.yieldToUi();
        } else if (!reflinkGroup(i, end)) {
            m_request.aborted = true;
            return ECANCELED;
        }
        for (; i < end; ++i)
            if (m_request.results[i].outcome == FileOutcome::Failed)
                lastError = m_request.results[i].error;
    }
    return lastError;
}

// Compares the shared pointers, not the lists they point to, so two lists with equal content are
// still two groups. Only neighbours are joined: sources with lists A, A, B, A give the groups 0-1,
// 2 and 3. A source without copies is a group of its own.
std::size_t RequestRun::groupEnd(std::size_t begin) const
{
    const KeptCopies &copies = checkOf(begin).copies;
    std::size_t end = begin + 1;
    while (copies && end < m_sources.size() && checkOf(end).copies == copies)
        ++end;
    return end;
}

bool RequestRun::reflinkGroup(std::size_t begin, std::size_t end)
{
    ReflinkBatch batch;
    for (std::size_t i = begin; i < end; ++i) {
        // The first file is skipped because run() asked the host just before this call. On a
        // cancel the files still waiting in the batch keep their NotReached result.
        if (i > begin && m_host.cancelRequested())
            return false; // those checked since the last share() were not touched
        showProgress(m_sources[i]);
        UniqueFd parent;
        std::string name;
        struct stat st
        {
        };
        // A file that fails reach() is not offered to the batch. One that the batch accepts has no
        // result yet; share() gets the list to fill that in.
        std::optional<FileOpResult> stays = reach(i, parent, name, st);
        if (!stays)
            stays = batch.add(i, checkOf(i), parent.get(), name, st, m_request.stampsTakenAfter);
        if (stays)
            m_request.results[i] = std::move(*stays);
        // A group may be larger than one batch, so a full one is shared before the next file is
        // added.
        if (batch.full())
            batch.share(m_request.results);
        m_host.yieldToUi();
    }
    // Shares the rest of the group. Nothing may be waiting here, when all files were left alone or
    // the last one filled a batch.
    batch.share(m_request.results);
    return true;
}

// Works on a stat that did not follow links, so a symbolic link is judged as a link and is not
// taken for the file it points to.
bool RequestRun::passesCheck(std::size_t index, int parent, const std::string &name,
                             const struct stat &st) const
{
    const SourceCheck &check = checkOf(index);
    switch (check.kind) {
    case SourceCheck::SameFile:
        return MatchesExpected(check, st);
    case SourceCheck::EmptyFolder:
        // The identity is compared only when the search knew it. Emptiness is asked last, as it
        // has to look into the folder, and any answer but 0 fails the check, so a folder that
        // cannot be read is not taken for an empty one.
        return S_ISDIR(st.st_mode)
               && (!engine::IsKnown(check.id) || engine::IdentityOf(st) == check.id)
               && FolderEmptiness(parent, name) == 0;
    case SourceCheck::AnyRegularFile:
        break;
    }
    return S_ISREG(st.st_mode);
}

// Judged by the folder the file was just found in, whatever links its path
// took (by its path where the kernel does not name that folder): a folder
// is judged as itself, a file by the folder that holds it.
bool RequestRun::liesInSystemFolder(int parent, const std::string &name, const std::string &path,
                                    const struct stat &st) const
{
    if (!m_systemFolders)
        return false;
    std::string folder = engine::RealFolderOf(parent, engine::FolderOf(path));
    // With "/usr/share/" as the real folder, a folder named "doc" is judged as "/usr/share/doc/",
    // but a file named "doc" as "/usr/share/".
    if (S_ISDIR(st.st_mode))
        folder += name + "/";
    return !m_systemFolders->folderHolding(folder).empty();
}

// The parent, name and stat may be used only when no result is returned. Failures that mean the
// source is no longer what the search saw become Changed; the others become Failed with their
// errno.
std::optional<FileOpResult> RequestRun::reach(std::size_t index, UniqueFd &parent,
                                              std::string &name, struct stat &st) const
{
    const std::string &path = m_sources[index];
    if (path.empty() || path.front() != '/')
        return FailedResult(EINVAL, OperationReason(QT_TRANSLATE_NOOP("FileOperation",
                                                                      "its path is not absolute")));
    const SourceCheck &check = checkOf(index);
    parent = OpenParentBelow(check.root.empty() ? "/" : check.root, path, name);
    if (!parent.valid()) {
        const int err = errno;
        if (err == ENOENT || err == ELOOP || err == ENOTDIR)
            return OutcomeResult(FileOutcome::Changed); // gone, or a folder swapped for a link
        // EXDEV gets a text of its own because its usual message speaks of devices and would not
        // tell that the path leaves its root. For the other errors the errno text has to suffice,
        // so the reason stays empty.
        return FailedResult(err, err == EXDEV ? OperationReason(QT_TRANSLATE_NOOP(
                                     "FileOperation", "it lies outside its searched folder"))
                                              : engine::MessageTexts{});
    }
    // This stat becomes the reference for the later steps: the renames and copies are told to
    // expect this very file. Links are not followed, so a link put in its place shows up as one.
    if (::fstatat(parent.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const int err = errno;
        return err == ENOENT ? OutcomeResult(FileOutcome::Changed) : FailedResult(err);
    }
    if (!passesCheck(index, parent.get(), name, st)) {
        // With an expectation a mismatch means that the file changed since the search. Without one
        // the caller named something that this service does not handle, which is an error.
        const bool expected = check.kind != SourceCheck::AnyRegularFile;
        return expected ? OutcomeResult(FileOutcome::Changed)
                        : FailedResult(EINVAL, OperationReason(QT_TRANSLATE_NOOP(
                                                   "FileOperation", "it is not a regular file")));
    }
    if (liesInSystemFolder(parent.get(), name, path, st))
        return OutcomeResult(FileOutcome::InSystemFolder, engine::IdentityOf(st));
    return std::nullopt;
}

// The folder descriptor is owned here and stays open until the action is over; the methods called
// from here only borrow it.
FileOpResult RequestRun::actOn(std::size_t index)
{
    const SourceCheck &check = checkOf(index);
    UniqueFd parent;
    std::string name;
    struct stat st
    {
    };
    if (std::optional<FileOpResult> stays = reach(index, parent, name, st))
        return *stays;
    // Must come before any action: copyStillThere() would otherwise judge this file by the copy
    // held for the previous one.
    m_held.reset();
    // A link gets the check with its list of copies directly, so no copy is held for it. The map
    // of relinked copies belongs to the command and so carries over to its later requests.
    if (m_request.operation == FileOpKind::Link)
        return LinkFile(m_request.link, check, parent.get(), sourceFolder(index), name, st,
                        m_request.stampsTakenAfter, m_command.relinked);
    // A copy operation takes nothing away and needs no kept copy. A removal with no rule, or with
    // no copies listed, goes ahead without one.
    if (removes() && check.copyRule != CopyRule::None && check.copies && !check.copies->empty())
        if (std::optional<FileOpResult> stays = holdCopy(index, parent.get(), name, st))
            return *stays;
    if (m_request.operation == FileOpKind::Delete)
        return deleteFile(index, parent.get(), name, m_sources[index], st);
    return moveOrCopy(index, parent.get(), name, st);
}

std::optional<FileOpResult> RequestRun::holdCopy(std::size_t index, int parent,
                                                 const std::string &name, const struct stat &st)
{
    // Opened against the stat from reach(), so a file that was swapped since then is reported as
    // Changed and its bytes are not compared.
    const OpenFile file = OpenChecked(parent, name, st);
    if (!file.valid())
        return OutcomeResult(FileOutcome::Changed, engine::IdentityOf(st));
    // The reason given unless FindKeptCopy() sets a more precise one.
    FileOutcome why = FileOutcome::LastCopy;
    m_held = FindKeptCopy(checkOf(index), file, m_request.stampsTakenAfter, why);
    if (!m_held)
        return OutcomeResult(why, engine::IdentityOf(st));
    return std::nullopt;
}

bool RequestRun::copyStillThere(std::size_t index) const
{
    // True when no copy is held, so callers can ask without first checking whether the removal
    // counts on one.
    return !m_held || CopyStillThere(checkOf(index), *m_held);
}

FileOpResult RequestRun::deleteFile(std::size_t index, int parent, const std::string &name,
                                    const std::string &path, const struct stat &st)
{
    const engine::FileIdentity id = engine::IdentityOf(st);
    if (!m_request.flags.toTrash)
        return deletePermanently(index, parent, name, st);
    // Never deleted instead: a file that cannot go to the trash stays.
    const TrashResult trashed = m_trash.moveToTrash(parent, name, path, st);
    if (trashed.error == 0) {
        // Asked again because the copy could go between holdCopy() and the move to the trash. At
        // this point the file can still be brought back.
        if (copyStillThere(index))
            return done(id, trashed.trashedPath, id);
        std::string restored;
        // The file then stays in the trash, so the message names both where it is and where it
        // belongs.
        if (const int err = m_trash.putBack(parent, name, trashed, restored)) {
            FileOpResult failure = FailedResult(
                err, OperationReason(QT_TRANSLATE_NOOP("FileOperation",
                                                       "its copy changed, and it cannot be "
                                                       "brought back from %1 to %2"),
                                     {trashed.trashedPath, path}));
            failure.id = id;
            return failure;
        }
        FileOpResult result = OutcomeResult(FileOutcome::CopyChanged, id);
        // Set only when the file came back under another name, so an empty newPath here does not
        // mean that the file is gone.
        if (NoteCameBack(result, parent, restored) && restored != name)
            result.newPath = std::string(engine::FolderOf(path)) + restored;
        return result;
    }
    // Has to be tested before the failure is built: the name held another file, which counts as a
    // change and not as an error of the trash.
    if (trashed.swapped)
        return OutcomeResult(FileOutcome::Changed, id);
    FileOpResult failure = FailedResult(
        trashed.error,
        OperationReason(QT_TRANSLATE_NOOP("FileOperation", "it cannot be moved to the trash")));
    // Joins both texts into one sentence: "it cannot be moved to the trash: " followed by what the
    // trash reported.
    if (!trashed.reason.empty()) {
        failure.reason.push_back(engine::Verbatim(": "));
        failure.reason.insert(failure.reason.end(), trashed.reason.begin(), trashed.reason.end());
    }
    failure.id = id;
    return failure;
}

FileOpResult RequestRun::deletePermanently(std::size_t index, int parent, const std::string &name,
                                           const struct stat &st)
{
    const engine::FileIdentity id = engine::IdentityOf(st);
    const std::string folderPath = sourceFolder(index);
    std::string aside;
    // unlinkat() removes whatever bears the name at that moment, so the file is first taken to a
    // name of its own. If that does not succeed, nothing has been deleted and the result is passed
    // on.
    if (std::optional<FileOpResult> notAside = RenameAside(parent, folderPath, name, st, aside))
        return *notAside;
    // The last moment to turn back, as nothing can be restored after the unlink.
    if (!copyStillThere(index))
        return PutBack(parent, aside, parent, folderPath, name, FileOutcome::CopyChanged, id);
    // With AT_REMOVEDIR the kernel refuses a folder that is not empty, so one that was filled
    // since the check goes back to its name instead of losing its content.
    if (::unlinkat(parent, aside.c_str(), S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0) != 0) {
        const int err = errno;
        FileOpResult failure
            = PutBack(parent, aside, parent, folderPath, name, FileOutcome::Failed, id);
        // Once the file is back, the failed unlink is what the user has to hear about. If it could
        // not be put back, the error of that attempt stays, as it is the more serious one.
        if (failure.putBack)
            failure.error = err;
        return failure;
    }
    return done(id, {}, {});
}

void RequestRun::noteMade(const std::vector<std::string> &made)
{
    for (const std::string &relative : made) {
        struct stat st
        {
        };
        // The identity is recorded with the path so that the folder can be recognized later. One
        // that cannot be found any more is left out.
        if (::fstatat(m_destination.get(), relative.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            m_request.foldersMade.push_back({m_destinationPath + relative, engine::IdentityOf(st)});
    }
}

// The descriptor handed out is borrowed. With keepStructure it stays valid only until the next
// call, which may replace m_lastFolderFd.
bool RequestRun::targetOf(std::size_t index, const std::string &name, int &folder,
                          std::string &folderPath, std::string &wanted, FileOpResult &failure)
{
    if (!m_request.flags.keepStructure) {
        folder = m_destination.get();
        folderPath = m_destinationPath;
        wanted = name;
        return true;
    }
    const std::string &target = m_targets[index];
    // Compared as plain text, so the target has to be in the same normal form as the destination.
    // The closing slash matters: with "/data/out/" the target "/data/out/a/b.txt" passes, while
    // "/data/outer/b.txt" does not.
    if (target.compare(0, m_destinationPath.size(), m_destinationPath) != 0) {
        failure = FailedResult(
            EINVAL, OperationReason(QT_TRANSLATE_NOOP("FileOperation",
                                                      "its target lies outside the destination")));
        return false;
    }
    const std::string relative = target.substr(m_destinationPath.size());
    // "a/b.txt" splits into the folder "a" and the name "b.txt". A plain "b.txt" has no slash and
    // goes directly into the destination, with "" as its folder.
    const std::size_t slash = relative.rfind('/');
    const std::string relativeFolder = slash == std::string::npos ? "" : relative.substr(0, slash);
    wanted = slash == std::string::npos ? relative : relative.substr(slash + 1);
    // "a/" leaves an empty name, and "." and ".." name folders, so none of them can be given to a
    // file.
    if (wanted.empty() || wanted == "." || wanted == "..") {
        failure = FailedResult(EINVAL, OperationReason(QT_TRANSLATE_NOOP(
                                           "FileOperation", "its target has no file name")));
        return false;
    }
    // Neighbouring targets in the same folder share one descriptor. Only the last folder is kept,
    // so targets sorted by folder need the fewest opens.
    if (!m_lastFolderFd.valid() || relativeFolder != m_lastFolder) {
        std::vector<std::string> made;
        m_lastFolderFd = OpenOrMakeBelow(m_destination.get(), relativeFolder, &made);
        // Saved at once, because the stat calls in noteMade() may overwrite errno. The made
        // folders are noted even when the open failed, since those above the failing one exist by
        // then.
        const int err = errno;
        noteMade(made);
        if (!m_lastFolderFd.valid()) {
            failure = FailedResult(err, OperationReason(QT_TRANSLATE_NOOP(
                                            "FileOperation", "its target folder cannot be made")));
            return false;
        }
        m_lastFolder = relativeFolder;
    }
    folder = m_lastFolderFd.get();
    // Adds the slash only after a real subfolder: "a" gives "/data/out/a/", and "" gives
    // "/data/out/" without doubling it.
    folderPath = m_destinationPath + relativeFolder + (relativeFolder.empty() ? "" : "/");
    return true;
}

FileOpResult RequestRun::moveOrCopy(std::size_t index, int parent, const std::string &name,
                                    const struct stat &st)
{
    int folder = -1;
    std::string folderPath;
    std::string wanted;
    FileOpResult failure;
    if (!targetOf(index, name, folder, folderPath, wanted, failure))
        return failure;
    struct stat parentSt
    {
    };
    struct stat folderSt
    {
    };
    // The folders are compared by inode because two different paths can lead to the same one.
    // Without this test a move with freeNameOnCollision would find the file's own name taken and
    // rename it in place. Another wanted name in the same folder is allowed.
    if (::fstat(parent, &parentSt) == 0 && ::fstat(folder, &folderSt) == 0
        && SameInode(parentSt, folderSt) && wanted == name)
        return FailedResult(
            EINVAL, OperationReason(QT_TRANSLATE_NOOP("FileOperation",
                                                      "the destination is the file's own folder")));
    const engine::FileIdentity id = engine::IdentityOf(st);
    const bool renameOnCollision = m_request.flags.freeNameOnCollision;
    if (m_request.operation == FileOpKind::Copy) {
        // A plain copy does not keep the owner. The copy that stands in for a move does, as it
        // takes the place of the original.
        const CopyResult copy = CopyFileInto(parent, name, st, folder, wanted, renameOnCollision,
                                             /*keepOwner*/ false);
        if (copy.error != 0)
            return copy.changed ? OutcomeResult(FileOutcome::Changed, id)
                                : FailedResult(copy.error, copy.reason);
        return done(id, folderPath + copy.name, engine::IdentityOf(copy.target));
    }
    // Each try relies on the rename itself to report a taken name, so no file can slip in between
    // a test and the move. Without renameOnCollision the first EEXIST falls through to the failure
    // below.
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const std::string candidate = CandidateName(wanted, n);
        const int err = RenameNoReplaceAt(parent, name, folder, candidate);
        if (err == EEXIST && renameOnCollision)
            continue;
        // A rename cannot cross file systems. The wanted name is passed on, not the candidate,
        // because CopyFileInto() looks for a free name itself.
        if (err == EXDEV)
            return copyThenRemove(index, parent, name, st, folder, folderPath, wanted);
        if (err != 0)
            return FailedResult(err);
        struct stat moved
        {
        };
        // The rename went by name, so the arrived file is compared with the one that was checked.
        const bool same = ::fstatat(folder, candidate.c_str(), &moved, AT_SYMLINK_NOFOLLOW) == 0
                          && SameInode(moved, st);
        if (same && copyStillThere(index)) {
            FileOpResult result = done(id, folderPath + candidate, id);
            // Taken from the stat after the rename, since the rename may have moved the change
            // time and the old stamp would no longer match.
            result.newStamp = engine::PackedStampOf(moved);
            result.newSize = moved.st_size;
            return result;
        }
        // Another file took the name between the check and the rename, or
        // the copy went meanwhile: put it back.
        return PutBack(folder, candidate, parent, sourceFolder(index), name,
                       same ? FileOutcome::CopyChanged : FileOutcome::Changed, id);
    }
    // Reached only when every candidate name was taken; other errors have returned from the loop.
    return FailedResult(EEXIST, OperationReason(QT_TRANSLATE_NOOP(
                                    "FileOperation", "no free name is left at the destination")));
}

// Moves a file to another file system in the order copy, set the original aside, check it and its
// kept copy, then remove it. Until the removal is tried, each way out drops the new copy again, so
// the user does not end up with two files.
FileOpResult RequestRun::copyThenRemove(std::size_t index, int parent, const std::string &name,
                                        const struct stat &st, int folder,
                                        const std::string &folderPath, const std::string &wanted)
{
    const engine::FileIdentity id = engine::IdentityOf(st);
    const CopyResult copy = CopyFileInto(parent, name, st, folder, wanted,
                                         m_request.flags.freeNameOnCollision, /*keepOwner*/ true);
    if (copy.error != 0)
        return copy.changed ? OutcomeResult(FileOutcome::Changed, id)
                            : FailedResult(copy.error, copy.reason);
    // Uses the name the copy really got, which may differ from the wanted one when that was taken.
    const auto dropCopy = [&] { ::unlinkat(folder, copy.name.c_str(), 0); };
    // The original leaves its name first, so that what is removed is the
    // very file that was copied.
    const std::string sourceFolderPath = sourceFolder(index);
    std::string aside;
    if (std::optional<FileOpResult> notAside
        = RenameAside(parent, sourceFolderPath, name, copy.source, aside)) {
        dropCopy(); // the original is still there, under its name or the hidden one
        return *notAside;
    }
    // The rename moved its change time; its size and modification time
    // still show a write since the copy.
    struct stat now
    {
    };
    if (::fstatat(parent, aside.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0
        || now.st_size != copy.source.st_size
        || engine::PackedStampOf(now).modifiedNs != engine::PackedStampOf(copy.source).modifiedNs) {
        dropCopy();
        return PutBack(parent, aside, parent, sourceFolderPath, name, FileOutcome::Changed, id);
    }
    if (!copyStillThere(index)) {
        dropCopy();
        return PutBack(parent, aside, parent, sourceFolderPath, name, FileOutcome::CopyChanged, id);
    }
    if (::unlinkat(parent, aside.c_str(), 0) != 0) {
        // Both stay: the copy is complete, the original could not be removed.
        const int err = errno;
        FileOpResult failure
            = PutBack(parent, aside, parent, sourceFolderPath, name, FileOutcome::Failed, id);
        // If the original could not be put back, the reason from PutBack() is kept, because this
        // text would hide that it is no longer under its name.
        if (failure.putBack) {
            failure.error = err;
            failure.reason = OperationReason(
                QT_TRANSLATE_NOOP("FileOperation",
                                  "it was copied to %1, but the original cannot be removed"),
                {folderPath + copy.name});
        }
        return failure;
    }
    FileOpResult result = done(id, folderPath + copy.name, engine::IdentityOf(copy.target));
    // The new file has its own inode and times, so its identity, stamp and size come from the copy
    // and not from the source.
    result.newStamp = engine::PackedStampOf(copy.target);
    result.newSize = copy.target.st_size;
    return result;
}

} // namespace

// A fresh RequestRun for each request means that the open folders and the held copy end with it.
// What has to last between requests is kept in the command.
int LocalFileOperations::run(FileOpRequest &request, FileOpCommand &command)
{
    return RequestRun(request, command).run();
}

} // namespace tessary::fileops
