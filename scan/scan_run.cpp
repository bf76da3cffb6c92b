// SPDX-License-Identifier: MIT
#include "scan/scan_run.h"

#include "engine/lib.h"
#include "engine/protected_folders.h"
#include "engine/search_driver.h"
#include "fileactions/bulk_file_ops.h"
#include "fileops/file_operation.h"
#include "scan/scan_json.h"
#include "scan/scan_session.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace tessary::scan {

using engine::ResultListId;

volatile std::sig_atomic_t interruptRequested = 0;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char *kProgramPrefix = "tessary-scan: ";
constexpr const char *kWholeDriveAdvice
    = "Searching the whole hard drive is only recommended for advanced user. It is recommended to "
      "search personal data for duplicate files as you know what the files are. You can select 'My "
      "documents' in the path list or add path containing your personal data. ";

extern "C" void onCancelSignal(int signalNumber)
{
    if (interruptRequested != 0) {
        std::signal(signalNumber, SIG_DFL);
        std::raise(signalNumber);
        return;
    }
    interruptRequested = signalNumber;
}

// Keeps the errno of every read-error row, for the rows' reason.
class ReasonKeepingSink final : public engine::ResultSink
{
public:
    explicit ReasonKeepingSink(results::ResultLists &lists)
        : m_lists(lists)
    {
    }
    void addResultItem(ResultListId target, const engine::FileRecord &record, std::int64_t modified,
                       const engine::PackedStamp &stamp) override
    {
        if (target == ResultListId::ReadErrors)
            m_reasons.emplace(std::string(record.path), record.readErrno);
        m_lists.addResultItem(target, record, modified, stamp);
    }
    void reserveRows(ResultListId list, std::size_t count) override
    {
        m_lists.reserveRows(list, count);
    }
    void setListVisible(ResultListId list, bool visible) override
    {
        m_lists.setListVisible(list, visible);
    }
    [[nodiscard]] const ReadErrorReasons &reasons() const { return m_reasons; }

private:
    results::ResultLists &m_lists;
    ReadErrorReasons m_reasons;
};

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

struct PathListBuilder
{
    const ScanRequest &request;
    const std::string &cwd;
    PathListBuild build;
    bool advised = false;

    // Returns the normalized folder, or "" after recording the refusal.
    std::string checkedFolder(const std::string &typed)
    {
        const std::string folder = engine::NormalizeFolderText(typed, cwd);
        const int error = engine::FolderError(folder);
        if (error == 0)
            return folder;
        build.error = "Path '" + typed + "' ";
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
        const std::string systemFolder = request.options.protectSystemDirs
                                             ? engine::ProtectedSystemFolderOf(folder)
                                             : std::string();
        if (!systemFolder.empty())
            build.notes.push_back("note: '" + folder + "' lies in the protected system folder '"
                                  + systemFolder
                                  + "' and is not searched; use --no-protect to search it.");
        if (!advised && IsLocalFolder(folder)) {
            build.notes.push_back(std::string("note: ") + kWholeDriveAdvice);
            advised = true;
        }
    }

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

void writeLine(std::FILE *stream, const std::string &line)
{
    std::fputs((line + "\n").c_str(), stream);
}

// Texts built for message boxes use CR LF; a terminal wants LF.
std::string withUnixLineEnds(std::string text)
{
    std::string::size_type at = 0;
    while ((at = text.find("\r\n", at)) != std::string::npos)
        text.erase(at, 1);
    return text;
}

std::size_t terminalWidth(std::FILE *stream)
{
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0 && size.ws_col > 1)
        return size.ws_col - 1u;
    return 79;
}

long long signalYieldFromEnvironment()
{
    const char *value = std::getenv("TESSARY_SCAN_TEST_SIGINT_AT_YIELD");
    return value == nullptr ? 0 : std::atoll(value);
}

// The signal of the test hook: SIGINT unless TESSARY_SCAN_TEST_SIGNAL names another.
int signalFromEnvironment()
{
    const char *value = std::getenv("TESSARY_SCAN_TEST_SIGNAL");
    return value == nullptr ? SIGINT : std::atoi(value);
}

class BufferedWriter
{
public:
    explicit BufferedWriter(std::FILE *out)
        : m_out(out)
    {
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

void printUsageError(std::FILE *err, const std::string &error)
{
    writeLine(err, kProgramPrefix + error);
    writeLine(err, "Try 'tessary-scan --help'.");
}

void printSummary(std::FILE *err, const results::ResultLists &lists, std::int32_t fileCount,
                  const engine::SearchOutcome &outcome, Clock::duration elapsed)
{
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

struct SearchRun
{
    std::int32_t fileCount = 0;
    engine::SearchOutcome outcome;
    Clock::duration elapsed{};
};

SearchRun runSearch(const ScanRequest &request, const std::vector<engine::PathEntry> &entries,
                    ReasonKeepingSink &sink, results::ResultLists &lists, std::FILE *err)
{
    ScanHost host(err, !request.quiet && ::isatty(::fileno(err)) != 0);
    host.progress().statusText = "Start ...";
    lists.showVersions = request.showVersions;
    SearchRun run;
    const Clock::time_point start = Clock::now();
    host.progress().startTime = start;
    try {
        run.fileCount
            = engine::RunSearch(entries, request.options, engine::AllAreSearchTargets(entries),
                                host, sink, &run.outcome);
    } catch (...) {
        host.clearProgressLine();
        throw;
    }
    host.clearProgressLine();
    run.elapsed = Clock::now() - start;
    return run;
}

bool writeResults(const ScanRequest &request, const results::ResultLists &lists,
                  const SearchRun &run, const ReadErrorReasons &reasons, std::FILE *out,
                  std::FILE *err)
{
    errno = 0;
    switch (request.format) {
    case OutputFormat::Json:
        WriteJsonLines(lists,
                       {run.fileCount, run.outcome.filesSkipped, interruptRequested != 0,
                        run.elapsed, run.outcome.foldersSkipped},
                       out, reasons);
        break;
    case OutputFormat::Paths:
        WritePathGroups(lists, request.options.portions, request.nulSeparated, out);
        break;
    case OutputFormat::Csv:
        WriteResultLists(lists, request.showVersions, out);
        break;
    }
    const bool written = std::fflush(out) == 0 && std::ferror(out) == 0;
    if (!written)
        writeLine(err, std::string(kProgramPrefix) + "cannot write the results: "
                           + std::strerror(errno != 0 ? errno : EIO));
    return written;
}

bool searchComplete(const results::ResultLists &lists, const engine::SearchOutcome &outcome)
{
    return lists.list(ResultListId::ReadErrors).rows.empty() && outcome.filesSkipped == 0
           && outcome.foldersSkipped == 0;
}

// Marks in each Duplicates group every file but the first in path order
// (bytewise) and returns the replacements, each file with the copy it keeps.
std::vector<std::pair<std::string, std::string>> PlanLinks(results::ResultList &duplicates)
{
    std::map<std::int32_t, std::vector<results::ResultRow *>> groups;
    for (results::ResultRow &row : duplicates.rows)
        if (row.groupNumber >= 0)
            groups[row.groupNumber].push_back(&row);
    std::vector<std::pair<std::string, std::string>> plan;
    for (auto &[group, rows] : groups) {
        std::sort(rows.begin(), rows.end(),
                  [](const results::ResultRow *a, const results::ResultRow *b) {
                      return a->path() < b->path();
                  });
        for (std::size_t i = 1; i < rows.size(); ++i) {
            rows[i]->marked = true;
            plan.emplace_back(rows[i]->path(), rows.front()->path());
        }
    }
    return plan;
}

// --link: the extra copies replaced by links to the copy kept, through the
// same checked operation as the window's; each replacement told on err.
int linkDuplicates(const ScanRequest &request, results::ResultLists &lists, std::FILE *out,
                   std::FILE *err)
{
    results::ResultList &duplicates = lists.list(ResultListId::Duplicates);
    const auto plan = PlanLinks(duplicates);
    if (request.dryRun) {
        for (const auto &[file, copy] : plan)
            writeLine(out, file + "\t" + copy);
        return std::fflush(out) == 0 ? kExitOk : kExitFailure;
    }
    ScanHost host(err, false);
    fileops::LocalFileOperations service;
    fileactions::BulkContext context{
        host, service, lists, static_cast<int>(ResultListId::Duplicates), {}, {}, {}, false};
    fileactions::BulkChoice choice;
    choice.operation = fileactions::kBulkLink;
    choice.yesToAll = true;
    choice.link
        = request.link == LinkMode::Hard ? fileops::LinkKind::Hard : fileops::LinkKind::Reflink;
    fileactions::BulkReport report = fileactions::ActOnMarkedFiles(context, choice);
    bool allDone = true;
    for (const fileactions::ActedFile &file : report.files) {
        const bool done = file.result.outcome == fileops::FileOutcome::Done;
        allDone = allDone && done;
        if (done)
            writeLine(err, std::string(kProgramPrefix) + "linked '" + file.path + "'");
    }
    fileactions::EndBulkOperation(context, choice, report);
    if (interruptRequested != 0)
        return interruptRequested == SIGTERM ? kExitTerminated : kExitInterrupted;
    return allDone ? kExitOk : kExitIncomplete;
}

int searchAndWrite(const ScanRequest &request, const PathListBuild &built, std::FILE *out,
                   std::FILE *err)
{
    results::ResultLists lists;
    lists.clearAll(); // notes when the search began: the stamps of its rows come later
    ReasonKeepingSink sink(lists);
    SearchRun run;
    try {
        run = runSearch(request, built.entries, sink, lists, err);
        lists.showResults();
    } catch (const std::exception &failure) {
        writeLine(err, std::string(kProgramPrefix) + "the search failed: " + failure.what());
        return kExitFailure;
    } catch (...) {
        writeLine(err, std::string(kProgramPrefix) + "the search failed.");
        return kExitFailure;
    }
    if (request.link != LinkMode::None) {
        lists.rememberSearchedFolders(built.entries);
        return linkDuplicates(request, lists, out, err);
    }
    bool written = true;
    if (!request.quiet || request.sessionFile.empty())
        written = writeResults(request, lists, run, sink.reasons(), out, err);
    if (!request.quiet)
        printSummary(err, lists, run.fileCount, run.outcome, run.elapsed);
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
    if (state.compare.active())
        return engine::CompareProgressLine(state, now);
    if (state.progressText.empty())
        return state.statusText;
    const std::string position = state.position >= 0 ? std::to_string(state.position) : "";
    const std::string value = position + " - " + FormatElapsed(now - state.startTime) + " elapsed.";
    static const std::string placeholder = "[value]";
    std::string text = state.progressText;
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

ScanHost::ScanHost(std::FILE *err, bool progressLine)
    : m_err(err)
    , m_progressLine(progressLine)
    , m_lastDraw(Clock::now())
    , m_signalAtYield(signalYieldFromEnvironment())
{
}

void ScanHost::yieldToUi()
{
    ++m_yields;
    if (m_yields == m_signalAtYield)
        std::raise(signalFromEnvironment());
    if (!m_progressLine)
        return;
    const Clock::time_point now = Clock::now();
    if (now - m_lastDraw >= std::chrono::seconds(1))
        drawProgressLine(now);
}

void ScanHost::drawProgressLine(Clock::time_point now)
{
    m_lastDraw = now;
    std::string text = ProgressLineText(m_progress, now);
    text.resize(std::min(text.size(), terminalWidth(m_err)));
    std::string line = "\r" + text;
    if (text.size() < m_drawnLength)
        line.append(m_drawnLength - text.size(), ' ');
    m_drawnLength = text.size();
    std::fputs(line.c_str(), m_err);
    std::fflush(m_err);
}

void ScanHost::clearProgressLine()
{
    if (m_drawnLength == 0)
        return;
    std::fputs(("\r" + std::string(m_drawnLength, ' ') + "\r").c_str(), m_err);
    std::fflush(m_err);
    m_drawnLength = 0;
}

int ScanHost::message(const engine::MsgRequest &request)
{
    clearProgressLine();
    writeLine(m_err, kProgramPrefix + withUnixLineEnds(request.text));
    return request.buttons == engine::MsgButtons::YesNo ? engine::MsgYes : engine::MsgOK;
}

void ScanHost::folderSkipped(const std::string &folder, int error)
{
    clearProgressLine();
    writeLine(m_err, kProgramPrefix + ("cannot read the folder '" + folder + "' (skipped): ")
                         + std::strerror(error));
}

void WriteResultLists(const results::ResultLists &lists, bool showVersions, std::FILE *out)
{
    results::VisibleColumns visible{};
    visible.fill(true);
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
            if (r + 1 == list.rows.size() || !list.sameGroup(r, r + 1))
                writer.append(std::string(1, end));
        }
    }
}

std::vector<std::string> ReadFolderList(std::FILE *in, bool nulSeparated)
{
    const int end = nulSeparated ? '\0' : '\n';
    std::vector<std::string> folders;
    std::string folder;
    for (int c = std::fgetc(in);; c = std::fgetc(in)) {
        if (c == EOF || c == end) {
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
    if (parsed.action == ParseAction::Run && parsed.request.readStdin) {
        for (std::string &folder : ReadFolderList(in, parsed.request.nulSeparated))
            parsed.request.targets.push_back(std::move(folder));
        if (parsed.request.targets.empty())
            parsed = {ParseAction::BadUsage, {}, "no FOLDER to search: standard input held none"};
    }
    switch (parsed.action) {
    case ParseAction::ShowHelp:
        std::fputs(UsageText().c_str(), out);
        return std::fflush(out) == 0 ? kExitOk : kExitFailure;
    case ParseAction::ShowVersion:
        writeLine(out, VersionText());
        return std::fflush(out) == 0 ? kExitOk : kExitFailure;
    case ParseAction::BadUsage:
        printUsageError(err, parsed.error);
        return kExitUsage;
    case ParseAction::NoFolder:
        if (parsed.error.empty())
            std::fputs(UsageText().c_str(), err);
        else
            printUsageError(err, parsed.error);
        return kExitUsage;
    case ParseAction::Run:
        break;
    }
    const PathListBuild built = BuildPathList(parsed.request, engine::CurrentFolder());
    if (!built.error.empty()) {
        printUsageError(err, built.error);
        return kExitUsage;
    }
    for (const std::string &note : built.notes)
        writeLine(err, kProgramPrefix + note);
    if (const std::string refused = CheckSessionEntries(parsed.request, built.entries);
        !refused.empty()) {
        writeLine(err, kProgramPrefix + refused);
        return kExitFailure;
    }
    return searchAndWrite(parsed.request, built, out, err);
}

} // namespace tessary::scan
