// SPDX-License-Identifier: MIT
#include "scan/scan_run.h"

#include "batch/bulk_file_ops.h"
#include "engine/protected_folders.h"
#include "engine/search_driver.h"
#include "fileops/file_operation.h"
#include "scan/quoted_name.h"
#include "scan/scan_json.h"
#include "scan/scan_seams_p.h"
#include "scan/scan_session.h"
#include "scan/scan_similar.h"
#include "store/content_store.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace tessary::scan {

using results::ResultListId;

// Carries a command-line search from its arguments to its exit status. RunScan parses the
// arguments, builds the path list and hands both to searchAndWrite, or to the similar search.
// searchAndWrite fills one ResultLists through a sink while a ScanHost shows progress and passes
// on cancellation, then either writes the results or goes on to replace duplicates by links.
// Results and plans go to the output stream, notes and errors to the error stream. The two signal
// flags are shared by all of this: the handler sets them, the host reads them during the search,
// and the closing steps read them again to choose the exit status.
volatile std::sig_atomic_t interruptRequested = 0;
// Both flags are volatile sig_atomic_t because a signal handler writes them while ordinary code
// reads them.
volatile std::sig_atomic_t interruptRepeated = 0;

// Called on every yield of a ScanHost, before the progress line is considered, so it also runs for
// hosts that draw nothing.
engine::TestSeam<void(ScanHost &host)> atScanYield;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char *kProgramPrefix = "tessary-scan: ";
constexpr const char *kWholeDriveAdvice
    = "Searching the whole hard drive is only recommended for advanced user. It is recommended to "
      "search personal data for duplicate files as you know what the files are. You can select 'My "
      "documents' in the path list or add path containing your personal data. ";

// Both signals share one escalation: SIGINT followed by SIGTERM counts as a first and a second
// signal, and interruptRequested keeps SIGINT. The exit status later depends on that stored
// number. The handler may interrupt any code, so it must do no more than set flags, call signal
// and raise; allocating or printing here could deadlock.
extern "C" void onCancelSignal(int signalNumber)
{
    if (interruptRequested == 0) {
        interruptRequested = signalNumber;
    } else if (interruptRepeated == 0) {
        interruptRepeated = 1;
    } else {
        // The default action has to be back before the raise, or this handler would simply run
        // again. The signal is blocked while its handler runs, so the raised one takes effect when
        // the handler returns.
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
    }
}

// Keeps the errno of every read-error row, for the rows' reason.
class ReasonKeepingSink final : public engine::ResultSink
{
public:
    // The sink keeps only a reference, so the lists must outlive it; searchAndWrite declares them
    // first for that reason.
    explicit ReasonKeepingSink(results::ResultLists &lists)
        : m_lists(lists)
    {
    }
    void addResultItem(engine::Finding finding, const engine::FileRecord &record,
                       std::int64_t modified, const engine::PackedStamp &stamp) override
    {
        // The rows passed on go to the lists as they are; the errno is kept beside them, under its
        // own copy of the path, for writeResults to hand to the JSON output.
        if (finding == engine::Finding::ReadError)
            m_reasons.emplace(std::string(record.path), record.readErrno);
        m_lists.addResultItem(finding, record, modified, stamp);
    }
    void reserveRows(engine::Finding finding, std::size_t count) override
    {
        m_lists.reserveRows(finding, count);
    }
    void setListVisible(engine::Finding finding, bool visible) override
    {
        m_lists.setListVisible(finding, visible);
    }
    [[nodiscard]] const ReadErrorReasons &reasons() const { return m_reasons; }

private:
    results::ResultLists &m_lists;
    ReadErrorReasons m_reasons;
};

// Only icon and text decide equality. Entries that differ in nothing but their criteria count as
// the same, and the one added first stays.
bool sameEntry(const engine::PathEntry &a, const engine::PathEntry &b)
{
    return a.icon == b.icon && a.text == b.text;
}

// False when an equal entry is already there.
bool appendUnlessPresent(std::vector<engine::PathEntry> &entries, engine::PathEntry entry)
{
    const auto same = [&entry](const engine::PathEntry &e) { return sameEntry(e, entry); };
    if (std::any_of(entries.begin(), entries.end(), same))
        return false;
    entries.push_back(std::move(entry));
    return true;
}

// Collects entries, notes and the first refusal for one request. It holds references to the
// request and to cwd, so it must not outlive them. The add methods return false only for a refused
// folder, with build.error then set, and run() stops there.
struct PathListBuilder
{
    const ScanRequest &request;
    const std::string &cwd;
    PathListBuild build;
    // Keeps the advice to one note however many disk roots are in the list.
    bool advised = false;

    // Returns the normalized folder, or "" after recording the refusal.
    std::string checkedFolder(const std::string &typed)
    {
        // The check and the entry both use the normalized folder, while a refusal quotes the text
        // as typed, so that the user recognizes it.
        const std::string folder = engine::NormalizeFolderText(typed, cwd);
        const int error = engine::FolderError(folder);
        if (error == 0)
            return folder;
        build.error = "Path " + QuotedName(typed) + " ";
        if (error == ENOENT)
            build.error += "does not exist and is not added.";
        else if (error == ENOTDIR)
            build.error += "is not a folder and is not added.";
        else
            build.error += std::string("cannot be read: ") + std::strerror(error);
        return {};
    }

    void noteIncluded(const std::string &folder)
    {
        // With the protection switched off the name stays empty, which suppresses the first note.
        // The two notes are independent, so one folder can bring both.
        const std::string systemFolder = request.options.protectSystemDirs
                                             ? engine::ProtectedSystemFolderOfEntry(folder)
                                             : std::string();
        if (!systemFolder.empty())
            build.notes.push_back("note: " + QuotedName(folder)
                                  + " lies in the protected system folder "
                                  + QuotedName(systemFolder)
                                  + " and is not searched; use --no-protect to search it.");
        if (!advised && IsLocalFolder(folder)) {
            build.notes.push_back(std::string("note: ") + kWholeDriveAdvice);
            advised = true;
        }
    }

    // A folder given twice is no error: the second one adds neither an entry nor a note, yet the
    // result is still true.
    bool addIncluded(const std::string &typed, bool searchTarget)
    {
        const std::string folder = checkedFolder(typed);
        if (folder.empty())
            return false;
        engine::IncludedEntryCriteria criteria = request.criteria;
        criteria.searchTarget = searchTarget;
        if (appendUnlessPresent(build.entries, engine::MakeIncludedEntry(folder, criteria)))
            noteIncluded(folder);
        return true;
    }

    // An excluded folder is checked as strictly as a searched one: a missing or unreadable
    // exclusion stops the whole run instead of being ignored.
    bool addExcluded(const std::string &typed)
    {
        const std::string folder = checkedFolder(typed);
        if (folder.empty())
            return false;
        (void)appendUnlessPresent(build.entries, engine::MakeExcludedEntry(folder));
        return true;
    }

    PathListBuild run()
    {
        // Targets go in first, so when a target and an area make equal entries, the target is the
        // one that stays.
        for (const std::string &typed : request.targets)
            if (!addIncluded(typed, true))
                return build;
        for (const std::string &typed : request.areas)
            if (!addIncluded(typed, false))
                return build;
        for (const std::string &typed : request.exclusions)
            if (!addExcluded(typed))
                return build;
        return build;
    }
};

// Writes the text as it is. Lines that may hold an unescaped name belong in tell().
void writeLine(std::FILE *stream, const std::string &line)
{
    std::fputs((line + "\n").c_str(), stream);
}

// A line of standard error: whatever text of a name it holds reaches the
// terminal escaped.
void tell(std::FILE *err, const std::string &line)
{
    writeLine(err, EscapedMessage(line));
}

// Texts built for message boxes use CR LF; a terminal wants LF.
std::string withUnixLineEnds(std::string text)
{
    // Erasing the CR leaves the position on its LF, from where the search goes on: "a\r\n\r\nb"
    // becomes "a\n\nb". A CR without an LF after it stays.
    std::string::size_type at = 0;
    while ((at = text.find("\r\n", at)) != std::string::npos)
        text.erase(at, 1);
    return text;
}

// One column less than the terminal has, because text reaching the last column could wrap, and a
// carriage return would then no longer get back to its start. 120 columns give 119; when the size
// is unknown, 80 are assumed, giving 79. The test for more than one column keeps the result from
// being 0.
std::size_t terminalWidth(std::FILE *stream)
{
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 1)
        return size.ws_col - 1u;
    return 79;
}

// Gathers small pieces of text into writes of about 1 MiB. flush() hands them to the stdio stream
// only, so callers still need fflush, and only after the writer is destroyed or flushed. A failed
// write is not reported here; it shows in the stream's error flag, which callers test. Copying is
// ruled out because two writers would each write the same pending text.
class BufferedWriter
{
public:
    explicit BufferedWriter(std::FILE *out)
        : m_out(out)
    {
        // The spare 4 KiB let the append that crosses the chunk size fit without growing the
        // buffer, as long as it overshoots by no more than that.
        m_buffer.reserve(kChunk + 4096);
    }
    ~BufferedWriter() { flush(); }
    BufferedWriter(const BufferedWriter &) = delete;
    BufferedWriter &operator=(const BufferedWriter &) = delete;

    void append(const std::string &text)
    {
        m_buffer += text;
        if (m_buffer.size() >= kChunk)
            flush();
    }
    void flush()
    {
        if (!m_buffer.empty())
            std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out);
        m_buffer.clear();
    }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    std::FILE *m_out;
    std::string m_buffer;
};

// After a write to standard output failed, with errno from it.
void tellUnwritten(std::FILE *err)
{
    // The stream's error flag can be set while errno is 0; EIO then stands in, so the message does
    // not end in "Success".
    tell(err, std::string(kProgramPrefix)
                  + "cannot write the results: " + std::strerror(errno != 0 ? errno : EIO));
}

void printUsageError(std::FILE *err, const std::string &error)
{
    tell(err, kProgramPrefix + error);
    writeLine(err, "Try 'tessary-scan --help'.");
}

void printSummary(std::FILE *err, const results::ResultLists &lists, std::int32_t fileCount,
                  const engine::SearchOutcome &outcome, Clock::duration elapsed)
{
    // The interruption is tested first, so a search stopped before its first file is reported as
    // interrupted and not as having found no files.
    if (interruptRequested != 0)
        writeLine(err,
                  std::string(kProgramPrefix) + "interrupted; the results found so far are shown.");
    else if (fileCount == 0) {
        writeLine(err, "No Files found.");
        return;
    }
    writeLine(err, "Completed in " + FormatElapsed(elapsed) + ", searched "
                       + std::to_string(fileCount) + " files.");
    std::fputs(withUnixLineEnds(results::ReportCountText(lists, outcome)).c_str(), err);
}

// The store of remembered contents for an exact duplicate search, unless
// --no-cache; when it cannot be used, the search goes on without it and
// says so once.
std::unique_ptr<store::ContentStore> openMemory(const ScanRequest &request, std::FILE *err)
{
    // A null store is a normal result here, and this case says nothing, since no store was wanted.
    if (request.noCache || !request.options.duplicates || request.options.fuzzy)
        return nullptr;
    std::string reason;
    std::unique_ptr<store::ContentStore> memory = store::OpenStore(
        request.cacheFile.empty() ? store::DefaultStorePath() : request.cacheFile, reason);
    if (memory == nullptr && !request.quiet)
        writeLine(err, store::NotUsedNote(reason));
    return memory;
}

struct SearchRun
{
    std::int32_t fileCount = 0;
    engine::SearchOutcome outcome;
    Clock::duration elapsed{};
};

// Runs the engine once, with a host that lives only for this call. Whichever way the engine ends,
// the progress line is removed before anything else is written to err.
SearchRun runSearch(const ScanRequest &request, const std::vector<engine::PathEntry> &entries,
                    ReasonKeepingSink &sink, results::ResultLists &lists, std::FILE *err)
{
    // The progress line redraws itself with carriage returns, so it is used only when err is a
    // terminal; a log file would fill with the redrawn lines.
    ScanHost host(err, !request.quiet && ::isatty(::fileno(err)) != 0);
    host.progress().statusText = engine::Verbatim("Start ...");
    lists.showVersions = request.showVersions;
    SearchRun run;
    // Taken before the store is opened, so that time counts as well. The progress line and the
    // final summary measure from this same moment.
    const Clock::time_point start = Clock::now();
    host.progress().startTime = start;
    // A copy, because the request is const and the store's address has to be put into the options.
    engine::SearchOptions options = request.options;
    const std::unique_ptr<store::ContentStore> memory = openMemory(request, err);
    // A borrowed pointer: the unique_ptr above owns the store and keeps it until this function
    // returns, after the engine is done with it.
    options.memory = memory.get();
    try {
        run.fileCount = engine::RunSearch(entries, options, engine::AllAreSearchTargets(entries),
                                          host, sink, &run.outcome);
    } catch (...) {
        // Without this, the failure message that searchAndWrite prints would start in the middle
        // of the progress line.
        host.clearProgressLine();
        throw;
    }
    host.clearProgressLine();
    // The store can also run into a problem after it was opened, which shows only now that the
    // search is over. The results stand; it is no more than a note.
    if (memory != nullptr)
        if (const std::string problem = memory->takeProblem(); !problem.empty() && !request.quiet)
            writeLine(err, store::NotUsedNote(problem));
    run.elapsed = Clock::now() - start;
    return run;
}

bool writeResults(const ScanRequest &request, const results::ResultLists &lists,
                  const SearchRun &run, const ReadErrorReasons &reasons, std::FILE *out,
                  std::FILE *err)
{
    // Cleared so that a failure reported below does not show an errno left over from the search.
    errno = 0;
    switch (request.format) {
    case OutputFormat::Json:
        WriteJsonLines(lists,
                       {run.fileCount, run.outcome.filesSkipped, interruptRequested != 0,
                        run.elapsed, run.outcome.foldersSkipped, run.outcome.memoryUsed,
                        run.outcome.filesRead, run.outcome.filesKnown},
                       out, reasons);
        break;
    case OutputFormat::Paths:
        WritePathGroups(lists, request.options.portions, request.nulSeparated, out);
        break;
    case OutputFormat::Csv:
        WriteResultLists(lists, request.showVersions, out);
        break;
    }
    // fflush brings out what is still buffered, and ferror catches a write that failed earlier,
    // which a later successful flush would hide. Both are needed to be sure that a full disk or
    // closed pipe is noticed.
    const bool written = std::fflush(out) == 0 && std::ferror(out) == 0;
    if (!written)
        tellUnwritten(err);
    return written;
}

// Decides between kExitOk and kExitIncomplete: a single read error or one skipped file or folder
// is enough to make the search incomplete, even if duplicates were found.
bool searchComplete(const results::ResultLists &lists, const engine::SearchOutcome &outcome)
{
    return lists.list(ResultListId::ReadErrors).rows.empty() && outcome.filesSkipped == 0
           && outcome.foldersSkipped == 0;
}

// Whether a is kept rather than b under the rule: path order, or first the
// modification time to the nanosecond.
bool keptBefore(KeepRule keep, const results::ResultRow *a, const results::ResultRow *b)
{
    // Equal times fall through to the path, so the choice within a group is the same on every run,
    // whatever the order of the rows.
    if (keep != KeepRule::First) {
        const auto timeA = ModificationTime(*a);
        const auto timeB = ModificationTime(*b);
        if (timeA != timeB)
            return keep == KeepRule::Oldest ? timeA < timeB : timeA > timeB;
    }
    return a->path() < b->path();
}

using LinkPlan = std::vector<std::pair<std::string, std::string>>;

// Marks in each Duplicates group every file but the one kept under the rule
// and returns the replacements in path order (bytewise), each file with the
// copy it keeps.
LinkPlan PlanLinks(results::ResultList &duplicates, KeepRule keep)
{
    // The map is ordered, so the plan goes through the groups by rising number, and by path within
    // each. Rows with a negative number belong to no group and are passed over. The pointers lead
    // into duplicates.rows, which must not change size while they are in use.
    std::map<std::int32_t, std::vector<results::ResultRow *>> groups;
    for (results::ResultRow &row : duplicates.rows)
        if (row.groupNumber >= 0)
            groups[row.groupNumber].push_back(&row);
    LinkPlan plan;
    for (auto &[group, rows] : groups) {
        std::sort(rows.begin(), rows.end(),
                  [](const results::ResultRow *a, const results::ResultRow *b) {
                      return a->path() < b->path();
                  });
        // Take /a from 10:00 and /b and /c both from 09:00. Under Oldest, /b and /c tie and the
        // path decides for /b, so the plan is /a to /b and /c to /b. Under Newest, /a is kept and
        // the other two are replaced.
        const results::ResultRow *kept
            = *std::min_element(rows.begin(), rows.end(), [keep](const auto *a, const auto *b) {
                  return keptBefore(keep, a, b);
              });
        for (results::ResultRow *row : rows) {
            if (row == kept)
                continue;
            // The marks, not the plan, are what replaceByLinks works from; the plan serves the dry
            // run. Both are set together so that they name the same files.
            row->marked = true;
            plan.emplace_back(row->path(), kept->path());
        }
    }
    return plan;
}

// --dry-run: "FILE<TAB>COPY" a line, or with -0 FILE NUL COPY NUL.
bool writePlan(const LinkPlan &plan, bool nulSeparated, std::FILE *out, std::FILE *err)
{
    // Built by count, since a "\0" literal would turn into an empty string and the separators
    // would vanish.
    const std::string between = nulSeparated ? std::string(1, '\0') : "\t";
    const std::string end = nulSeparated ? std::string(1, '\0') : "\n";
    errno = 0;
    {
        // The inner block ends the writer's life, and so passes on its last text, before the
        // fflush below. Without it the end of the plan would miss the check for errors.
        BufferedWriter writer(out);
        for (const auto &[file, copy] : plan)
            writer.append(file + between + copy + end);
    }
    if (std::fflush(out) == 0 && std::ferror(out) == 0)
        return true;
    tellUnwritten(err);
    return false;
}

// Why a link failed, as the summary says it.
std::string failureReason(const fileops::FileOpResult &result)
{
    // Without a system error the reason alone explains the failure; otherwise the system's text
    // comes first and a reason, if there is one, follows in brackets.
    if (result.error == 0)
        return English(result.reason);
    std::string text = std::strerror(result.error);
    if (!result.reason.empty())
        text += " (" + English(result.reason) + ")";
    return text;
}

// Each file linked; under -q only the files whose link failed. Files left
// alone (changed since the search, their last copy, ...) are told by the
// summary, and under -q only by the exit status.
void tellLinks(bool quiet, const batch::BulkReport &report, std::FILE *err)
{
    for (const batch::ActedFile &file : report.files) {
        const fileops::FileOutcome outcome = file.result.outcome;
        if (outcome == fileops::FileOutcome::Done && !quiet)
            tell(err, std::string(kProgramPrefix) + "linked " + QuotedName(file.path));
        const bool failed = outcome == fileops::FileOutcome::Failed
                            || outcome == fileops::FileOutcome::CannotLink;
        if (failed && quiet)
            tell(err, std::string(kProgramPrefix) + "cannot link " + QuotedName(file.path) + ": "
                          + failureReason(file.result));
    }
}

// The extra copies replaced by links to the copy kept, through the same
// checked operation as the window's. True when every one was.
bool replaceByLinks(const ScanRequest &request, results::ResultLists &lists, std::FILE *err)
{
    // No progress line here: this step writes lines of its own.
    ScanHost host(err, false);
    fileops::LocalFileOperations service;
    batch::BulkContext context{host, service, lists, static_cast<int>(ResultListId::Duplicates),
                               {},   {},      {},    false};
    batch::BulkChoice choice;
    choice.operation = batch::kBulkLink;
    // Nobody can be asked at this point, so every confirmation is given in advance; choosing
    // --link was the consent.
    choice.yesToAll = true;
    // LinkMode::None does not get here, because searchAndWrite calls the link step only for
    // another mode. Whatever is not Hard is therefore Reflink.
    choice.link
        = request.link == LinkMode::Hard ? fileops::LinkKind::Hard : fileops::LinkKind::Reflink;
    batch::BulkReport report = batch::ActOnMarkedFiles(context, choice);
    tellLinks(request.quiet, report, err);
    std::vector<std::string> names;
    bool allDone = true;
    for (const batch::ActedFile &file : report.files) {
        // Anything but Done counts against the result, including files that were deliberately left
        // alone, so the exit status tells even under -q that some copies remain.
        allDone = allDone && file.result.outcome == fileops::FileOutcome::Done;
        names.push_back(file.path);
    }
    // The summary is all that step adds here: the lists are not used after.
    if (!request.quiet) {
        // The names must be with the host before the summary is made, because writeMessage uses
        // them to escape names that stand unquoted in its text.
        host.quoteNames(std::move(names));
        batch::EndBulkOperation(context, choice, report);
    }
    return allDone;
}

// --link: the session of the search first (nothing is linked when it cannot
// be written), then the plan or the links. The status is that of the search,
// or 1 when a file was not linked.
int linkDuplicates(const ScanRequest &request, const PathListBuild &built,
                   results::ResultLists &lists, const SearchRun &run, std::FILE *out,
                   std::FILE *err)
{
    if (!request.sessionFile.empty() && !WriteScanSession(request, built.entries, lists, err))
        return kExitFailure;
    lists.rememberSearchedFolders(built.entries);
    const LinkPlan plan = PlanLinks(lists.list(ResultListId::Duplicates), request.keep);
    bool allDone = true;
    // Tested before the interruption: a dry run changes no file, so an interrupted search still
    // prints the plan for what it found.
    if (request.dryRun) {
        if (!writePlan(plan, request.nulSeparated, out, err))
            return kExitFailure;
    } else if (interruptRequested != 0) {
        // An interrupted search still holds whole groups, but the user
        // asked to stop: nothing is replaced.
        tell(err, std::string(kProgramPrefix) + "interrupted; nothing was linked.");
    } else {
        allDone = replaceByLinks(request, lists, err);
    }
    // The flag is read again here, so a signal that arrives during the linking also determines the
    // status.
    if (interruptRequested != 0)
        return interruptRequested == SIGTERM ? kExitTerminated : kExitInterrupted;
    return allDone && searchComplete(lists, run.outcome) ? kExitOk : kExitIncomplete;
}

// Turns one search into output and an exit status. A failure outranks an interruption, and an
// interruption outranks an incomplete search: a search that was stopped and could not write its
// results returns kExitFailure.
int searchAndWrite(const ScanRequest &request, const PathListBuild &built, std::FILE *out,
                   std::FILE *err)
{
    results::ResultLists lists;
    lists.clearAll(); // notes when the search began: the stamps of its rows come later
    ReasonKeepingSink sink(lists);
    SearchRun run;
    // No exception of the search leaves this function; each becomes a message and kExitFailure,
    // and nothing is written to out.
    try {
        run = runSearch(request, built.entries, sink, lists, err);
        lists.showResults();
    } catch (const std::exception &failure) {
        tell(err, std::string(kProgramPrefix) + "the search failed: " + failure.what());
        return kExitFailure;
    } catch (...) {
        writeLine(err, std::string(kProgramPrefix) + "the search failed.");
        return kExitFailure;
    }
    if (request.link != LinkMode::None)
        return linkDuplicates(request, built, lists, run, out, err);
    bool written = true;
    // Under -q with a session file, the session takes the place of the printed results. In the
    // other three combinations they are written.
    if (!request.quiet || request.sessionFile.empty())
        written = writeResults(request, lists, run, sink.reasons(), out, err);
    if (!request.quiet)
        printSummary(err, lists, run.fileCount, run.outcome, run.elapsed);
    // Tried even when writing the results failed, so a closed pipe does not cost the user the
    // session as well.
    if (!request.sessionFile.empty() && !WriteScanSession(request, built.entries, lists, err))
        written = false;
    if (!written)
        return kExitFailure;
    if (interruptRequested != 0)
        return interruptRequested == SIGTERM ? kExitTerminated : kExitInterrupted;
    return searchComplete(lists, run.outcome) ? kExitOk : kExitIncomplete;
}

} // namespace

void InstallCancelHandlers()
{
    struct sigaction action
    {
    };
    action.sa_handler = onCancelSignal;
    sigemptyset(&action.sa_mask);
    // System calls such as read that a signal interrupts are restarted instead of failing with
    // EINTR, where the system allows it. The first signal thus does not show up as a read error;
    // it is noticed through the flag.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

PathListBuild BuildPathList(const ScanRequest &request, const std::string &cwd)
{
    return PathListBuilder{request, cwd, {}}.run();
}

std::string FormatElapsed(std::chrono::steady_clock::duration elapsed)
{
    // Part seconds are dropped and whole days removed: 90061 seconds leave 3661, shown as
    // 01:01:01.
    const long long total
        = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count() % (24 * 3600);
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60,
                  total % 60);
    return text;
}

std::string ProgressLineText(const engine::ProgressState &state,
                             std::chrono::steady_clock::time_point now)
{
    // A running comparison goes before all other text, and statusText is used only while
    // progressText is empty, as at the start of a search.
    if (state.compare.active())
        return engine::CompareProgressLine(state, now);
    if (state.progressText.empty())
        return engine::English(state.statusText);
    // A negative position means there is no number to show. Position 120 after 65 seconds gives
    // "120 - 00:01:05 elapsed."; without a position the text starts at " - ".
    const std::string position = state.position >= 0 ? std::to_string(state.position) : "";
    const std::string value = position + " - " + FormatElapsed(now - state.startTime) + " elapsed.";
    static const std::string placeholder = "[value]";
    std::string text = engine::English(state.progressText);
    // The search goes on behind the inserted value, so inserted text is not examined again and the
    // loop must end.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

// The drawing clock starts now, so the first progress line comes a second later at the earliest
// and a quick search shows none.
ScanHost::ScanHost(std::FILE *err, bool progressLine)
    : m_err(err)
    , m_progressLine(progressLine)
    , m_lastDraw(Clock::now())
{
}

void ScanHost::yieldToUi()
{
    ++m_yields;
    atScanYield(*this);
    if (!m_progressLine)
        return;
    const Clock::time_point now = Clock::now();
    // The engine may yield very often; drawing at most once a second keeps the terminal from
    // slowing the search.
    if (now - m_lastDraw >= std::chrono::seconds(1))
        drawProgressLine(now);
}

void ScanHost::drawProgressLine(Clock::time_point now)
{
    m_lastDraw = now;
    std::string text = EscapedMessage(ProgressLineText(m_progress, now));
    // Cut to the terminal's width, because a wrapped line could be neither overwritten nor removed
    // by a carriage return.
    text.resize(std::min(text.size(), terminalWidth(m_err)));
    std::string line = "\r" + text;
    // Spaces cover what remains of a longer line before: after 60 characters, a text of 45 is
    // followed by 15 spaces.
    if (text.size() < m_drawnLength)
        line.append(m_drawnLength - text.size(), ' ');
    // The length without the padding, which is what the next draw or clearProgressLine() has to
    // cover.
    m_drawnLength = text.size();
    std::fputs(line.c_str(), m_err);
    std::fflush(m_err);
}

void ScanHost::clearProgressLine()
{
    // Zero means no line is showing, so repeated calls, or calls on a host without a progress
    // line, write nothing.
    if (m_drawnLength == 0)
        return;
    std::fputs(("\r" + std::string(m_drawnLength, ' ') + "\r").c_str(), m_err);
    std::fflush(m_err);
    m_drawnLength = 0;
}

void ScanHost::writeMessage(const std::string &text)
{
    clearProgressLine();
    writeLine(m_err, kProgramPrefix + withUnixLineEnds(EscapedMessage(text, m_names)));
}

// Answers without waiting for input: the question is shown as a message and taken as agreed. A
// caller that needs a real decision must have it settled before it asks.
engine::Answer ScanHost::ask(const engine::Question &question)
{
    writeMessage(English(question.text));
    return question.answers == engine::Answers::YesNo ? engine::Answer::Yes : engine::Answer::Ok;
}

void ScanHost::report(const engine::WalkReport &report)
{
    if (report.kind == engine::WalkReportKind::FileUnreadable) {
        writeMessage(engine::UnreadableFileText(report));
        return;
    }
    // This message bypasses writeMessage, because its folder name is already quoted, and so has to
    // remove the progress line itself.
    clearProgressLine();
    writeLine(m_err, kProgramPrefix
                         + ("cannot read the folder " + QuotedName(report.path) + " (skipped): ")
                         + std::strerror(report.error));
}

void WriteResultLists(const results::ResultLists &lists, bool showVersions, std::FILE *out)
{
    results::VisibleColumns visible{};
    visible.fill(true);
    // The array's first element stands for column 1, hence the index one below the column number.
    visible[results::ColVersion - 1] = showVersions;
    BufferedWriter writer(out);
    for (const results::ResultList &list : lists.lists) {
        if (list.rows.empty())
            continue;
        writer.append("[" + list.caption + "]\r\n");
        writer.append(results::CsvHeaderLine(list, visible));
        for (const results::ResultRow &row : list.rows)
            writer.append(results::CsvRowLine(row, visible));
        writer.append("\r\n");
    }
}

void WritePathGroups(const results::ResultLists &lists, bool portions, bool nulSeparated,
                     std::FILE *out)
{
    const char end = nulSeparated ? '\0' : '\n';
    BufferedWriter writer(out);
    for (const ResultListId id : {ResultListId::Duplicates, ResultListId::Portions}) {
        if (id == ResultListId::Portions && !portions)
            continue;
        const results::ResultList &list = lists.list(id);
        for (std::size_t r = 0; r < list.rows.size(); ++r) {
            writer.append(list.rows[r].path() + end);
            // The last row is tested first, so sameGroup is not asked about a row past the end.
            // Groups of a, b and c, d give "a\nb\n\nc\nd\n\n", with the closing empty line after
            // the last group too.
            if (r + 1 == list.rows.size() || !list.sameGroup(r, r + 1))
                writer.append(std::string(1, end));
        }
    }
}

std::vector<std::string> ReadFolderList(std::FILE *in, bool nulSeparated)
{
    // An int, like the result of fgetc, so that EOF stays distinct from every byte a name can
    // hold.
    const int end = nulSeparated ? 0 : int{'\n'};
    std::vector<std::string> folders;
    std::string folder;
    for (int c = std::fgetc(in);; c = std::fgetc(in)) {
        if (c == EOF || c == end) {
            // This also runs at the end of input, so a last folder without a separator is kept:
            // "a\n\nb" gives a and b.
            if (!folder.empty())
                folders.push_back(std::exchange(folder, {}));
            if (c == EOF)
                return folders;
        } else {
            folder += static_cast<char>(c);
        }
    }
}

int RunScan(const std::vector<std::string> &args, std::FILE *out, std::FILE *err, std::FILE *in)
{
    ParseOutcome parsed = ParseScanArgs(args);
    // Input is read only for a run that will search; asking for help does not wait on it. The
    // folders read are added behind any targets already in the request.
    if (parsed.action == ParseAction::Run && parsed.request.readStdin) {
        for (std::string &folder : ReadFolderList(in, parsed.request.nulSeparated))
            parsed.request.targets.push_back(std::move(folder));
        if (parsed.request.targets.empty())
            parsed = {ParseAction::BadUsage, {}, "no FOLDER to search: standard input held none"};
    }
    switch (parsed.action) {
    case ParseAction::ShowHelp:
        // A text longer than the stream's buffer fails in fputs, not in fflush.
        std::fputs(UsageText().c_str(), out);
        return std::fflush(out) == 0 && std::ferror(out) == 0 ? kExitOk : kExitFailure;
    case ParseAction::ShowVersion:
        writeLine(out, VersionText());
        return std::fflush(out) == 0 ? kExitOk : kExitFailure;
    case ParseAction::BadUsage:
        printUsageError(err, parsed.error);
        return kExitUsage;
    case ParseAction::NoFolder:
        // The full usage text appears only when the parser has nothing more specific to say.
        if (parsed.error.empty())
            std::fputs(UsageText().c_str(), err);
        else
            printUsageError(err, parsed.error);
        return kExitUsage;
    case ParseAction::Run:
        break;
    }
    const PathListBuild built = BuildPathList(parsed.request, engine::CurrentFolder());
    // A single refused folder ends the program before any note is shown and before any search, so
    // a mistyped exclusion cannot lead to a wider search than intended.
    if (!built.error.empty()) {
        printUsageError(err, built.error);
        return kExitUsage;
    }
    for (const std::string &note : built.notes)
        tell(err, kProgramPrefix + note);
    // Asked before the search starts, so that a refusal does not come only after a long search.
    if (const std::string refused = CheckSessionEntries(parsed.request, built.entries);
        !refused.empty()) {
        tell(err, kProgramPrefix + refused);
        return kExitFailure;
    }
    if (parsed.request.similar)
        return SearchSimilarAndWrite(parsed.request, built.entries, out, err);
    return searchAndWrite(parsed.request, built, out, err);
}

} // namespace tessary::scan
