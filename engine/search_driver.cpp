// SPDX-License-Identifier: MIT
#include "engine/search_driver.h"

#include "engine/content_compare.h"
#include "engine/content_compare_p.h"
#include "engine/open_file_limit.h"
#include "engine/portion_search.h"
#include "engine/portion_search_p.h"
#include "engine/protected_folders.h"
#include "engine/remembered_runs.h"
#include "engine/safe_open.h"
#include "engine/search_workers_p.h"
#include "engine/table_sort.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_set>

namespace tessary::engine {

namespace {

constexpr std::int32_t kLargeRun = 254; // last - first: runs of 255 files or more
// A run of more files than this has its heads read and its parts compared
// by the whole pool; smaller runs are each examined by one worker.
constexpr std::int32_t kSharedRunFrom = 4096;
constexpr std::int64_t kSharedRunBytes = std::int64_t{64} << 20;
// Dates of result rows read by one worker at a time.
constexpr std::size_t kDatesPerItem = 256;

std::string countText(std::int64_t n)
{
    return std::to_string(n);
}

// The exclusions, judged by their text. The system folders are judged by
// what each walked folder really is (WalkContext::systemFolders).
ProtectDirSet BuildExcludedFolders(const std::vector<PathEntry> &pathList)
{
    ProtectDirSet protectedFolders;
    for (const PathEntry &entry : pathList) {
        if (entry.isExclusion())
            protectedFolders.add(entry.text);
    }
    return protectedFolders;
}

// Moves the collection into the table and its paths into paths. False when
// a cancel stopped the build.
bool BuildFileTable(FileCollection &files, FileTable &table, PathArena &paths, SearchHost &host)
{
    table = files.takeItems(paths);
    for (std::size_t i = 0; i < table.size(); ++i) {
        host.progress().position = static_cast<std::int64_t>(i) + 1;
        if (host.cancelRequested())
            return false;
        host.yieldToUi();
    }
    return !host.cancelRequested();
}

std::int32_t lastIndex(const FileTable &table)
{
    return static_cast<std::int32_t>(table.size()) - 1;
}

const FileRecord &at(const FileTable &table, std::int32_t i)
{
    return table[static_cast<std::size_t>(i)];
}

std::int64_t DateOf(const FileRecord &record)
{
    return ModifiedTimeOf(record.path, record.id, record.size);
}

// What the passes of one search share.
struct Passes
{
    FileTable &table;
    const SearchOptions &options;
    bool allAreTargets;
    SearchHost &host;
    ResultSink &sink;
    CompareLimits limits;         // the comparisons' shared slots, budget and turns
    const SearchWorkers *workers; // nullptr: everything on the calling thread
    ComparedStamps &stamps;       // of the pass being compared and shown
    MemoryTally &tally;           // the files read and known, with options.memory
};

// The host of a listing: what a cancelled search found is listed all the
// same, so only a repeated cancel stops it.
class ListingHost final : public SearchHost
{
public:
    explicit ListingHost(SearchHost &host)
        : m_host(host)
    {
    }
    ProgressState &progress() override { return m_host.progress(); }
    [[nodiscard]] bool cancelRequested() const override { return m_host.cancelRepeated(); }
    [[nodiscard]] bool cancelRepeated() const override { return m_host.cancelRepeated(); }
    void yieldToUi() override { m_host.yieldToUi(); }
    Answer ask(const Question &question) override { return m_host.ask(question); }

private:
    SearchHost &m_host;
};

// The dates of the records at rows, read on the pool. Returns how many rows
// from the first on have theirs (all unless a cancel was repeated).
std::size_t ReadDates(const Passes &passes, const std::vector<std::int32_t> &rows,
                      std::vector<std::int64_t> &dates)
{
    dates.assign(rows.size(), kNoModifiedTime);
    const std::size_t items = (rows.size() + kDatesPerItem - 1) / kDatesPerItem;
    std::size_t dated = 0;
    ListingHost listing(passes.host);
    ExamineInParallel(
        passes.workers->pool, passes.workers->pool.size(), items,
        [&](std::size_t item, SearchHost &) {
            const std::size_t end = std::min(rows.size(), (item + 1) * kDatesPerItem);
            for (std::size_t r = item * kDatesPerItem; r < end; ++r)
                dates[r] = DateOf(at(passes.table, rows[r]));
        },
        listing,
        [&](std::size_t finished) { dated = std::min(rows.size(), finished * kDatesPerItem); });
    return dated;
}

// Once the comparison is done, and again before the rows arrive, what the
// comparisons kept for their next runs (a worker's buffers go with its
// thread, the calling thread's are freed) goes back to the system, so that
// the rows never add to it.
void RestWorkers(const Passes &passes)
{
    if (passes.workers != nullptr)
        passes.workers->pool.rest();
    else
        ReleaseComparisonBuffers();
    ReturnFreeMemory();
}

// Findings in the order they are handed up, with their dates: read on
// the pool beforehand, or one by one as each finding is handed up.
class DatedRows
{
public:
    DatedRows(const Passes &passes, std::vector<std::int32_t> rows)
        : m_passes(passes)
        , m_rows(std::move(rows))
    {
        m_dated = passes.workers != nullptr ? ReadDates(passes, m_rows, m_dates) : m_rows.size();
    }
    // Rows that may be added: all, or those dated before a repeated cancel.
    [[nodiscard]] std::size_t count() const { return m_dated; }
    [[nodiscard]] std::size_t size() const { return m_rows.size(); }
    [[nodiscard]] std::int32_t index(std::size_t n) const { return m_rows[n]; }
    void add(Finding finding, std::size_t n) const
    {
        const FileRecord &record = at(m_passes.table, m_rows[n]);
        m_passes.sink.addResultItem(finding, record, m_dates.empty() ? DateOf(record) : m_dates[n],
                                    m_passes.stamps.of(m_rows[n]));
    }

private:
    const Passes &m_passes;
    std::vector<std::int32_t> m_rows;
    std::vector<std::int64_t> m_dates;
    std::size_t m_dated = 0;
};

void SearchSameName(const Passes &passes)
{
    FileTable &table = passes.table;
    SearchHost &host = passes.host;
    ProgressState &progress = host.progress();
    const auto N = static_cast<std::int64_t>(table.size());
    progress.statusText
        = Message("Progress", QT_TRANSLATE_NOOP("Progress", "Searching same file name  ..."));
    progress.progressText = {Message(
        "Progress",
        QT_TRANSLATE_NOOP("Progress", "Search files with same name in [value] of %1 files..."),
        {countText(N)})};
    progress.percent = 0;
    QuickSort(table, 0, lastIndex(table), ByName, &host);
    passes.sink.setListVisible(Finding::SameName, false);
    const auto sameName = [&table](std::int32_t i, std::int32_t j) {
        return CompareFileRecords(at(table, i), at(table, j), ByName) == 0;
    };
    const auto worthListing = [&](std::int32_t first, std::int32_t last) {
        return RunHoldsSearchTarget(table, first, last, passes.allAreTargets);
    };
    ListingHost listing(host);
    if (passes.workers == nullptr) {
        ScanRuns(
            0, lastIndex(table), sameName,
            [&](std::int32_t first, std::int32_t last) {
                if (!worthListing(first, last))
                    return;
                for (std::int32_t k = first; k <= last; ++k)
                    passes.sink.addResultItem(Finding::SameName, at(table, k), DateOf(at(table, k)),
                                              PackedStamp{});
            },
            listing);
    } else {
        std::vector<std::int32_t> rows;
        for (const Run &run : CollectRuns(0, lastIndex(table), sameName))
            if (worthListing(run.first, run.last))
                for (std::int32_t k = run.first; k <= run.last; ++k)
                    rows.push_back(k);
        const DatedRows dated(passes, std::move(rows));
        // A repeated cancel ends the listing once the name it is at is done
        // (before the first name when it came while the dates were read).
        const bool allDated = dated.count() == dated.size();
        for (std::size_t n = 0; allDated && n < dated.size(); ++n) {
            dated.add(Finding::SameName, n);
            progress.position = dated.index(n);
            host.yieldToUi();
            const bool groupEnds
                = n + 1 == dated.size() || !sameName(dated.index(n + 1), dated.index(n));
            if (groupEnds && host.cancelRepeated())
                break;
        }
    }
    passes.sink.setListVisible(Finding::SameName, true);
}

// Lists the target files of size 0 (or gone since the walk) and returns the
// index of the first record with a positive size.
std::int32_t ListZeroSize(const Passes &passes)
{
    const FileTable &table = passes.table;
    std::int32_t s = 0;
    std::vector<std::int32_t> rows;
    const auto count = static_cast<std::int32_t>(table.size());
    for (; s < count && at(table, s).size <= 0; ++s)
        if (passes.options.zeroSize && at(table, s).searchTarget)
            rows.push_back(s);
    const DatedRows dated(passes, std::move(rows));
    for (std::size_t n = 0; n < dated.count(); ++n)
        dated.add(Finding::ZeroSize, n);
    return s;
}

// Examines one run of equal size, as the duplicate pass does on one thread.
void CompareSizeRun(const Passes &passes, const Run &run, SearchHost &host,
                    const SearchWorkers *workers)
{
    const std::int64_t N = static_cast<std::int64_t>(passes.table.size());
    const bool fuzzy = passes.options.fuzzy;
    const auto compareAsToday = [&] {
        if (run.last - run.first >= kLargeRun)
            SearchPortionsWith(passes.table, run.first, run.last, N, passes.allAreTargets, true,
                               fuzzy, host, passes.limits, workers);
        else
            CompareRunWithLimits(passes.table, run.first, run.last, fuzzy, true, host,
                                 passes.limits);
    };
    // Similar files are no proven equality, so a fuzzy search neither asks
    // the memory nor adds to it.
    if (passes.options.memory != nullptr && !fuzzy)
        CompareRemembered(passes.table, run.first, run.last, host, passes.limits,
                          *passes.options.memory, passes.tally, run.last - run.first >= kLargeRun,
                          compareAsToday);
    else
        compareAsToday();
    if (!passes.allAreTargets)
        DissolveGroupsWithoutTarget(passes.table, run.first, run.last);
}

// A run of very many files, or of many files and much to read, has its
// heads read and its parts compared by the whole pool.
bool SharesThePool(const FileTable &table, const Run &run)
{
    const std::int64_t bytes = std::int64_t{run.last - run.first + 1} * at(table, run.first).size;
    return run.last - run.first >= kSharedRunFrom
           || (run.last - run.first >= kLargeRun && bytes >= kSharedRunBytes);
}

// The runs of equal size on the pool: each run by one worker, except the
// very large ones, whose heads and parts the whole pool shares afterwards.
void SearchDuplicatesInParallel(const Passes &passes, std::int32_t first)
{
    FileTable &table = passes.table;
    SearchHost &host = passes.host;
    const SearchWorkers &workers = *passes.workers;
    const auto sameSize = [&table](std::int32_t i, std::int32_t j) {
        return at(table, i).size == at(table, j).size;
    };
    std::vector<Run> runs;
    std::vector<Run> shared;
    for (const Run &run : CollectRuns(first, lastIndex(table), sameSize)) {
        if (!RunHoldsSearchTarget(table, run.first, run.last, passes.allAreTargets))
            continue;
        (SharesThePool(table, run) ? shared : runs).push_back(run);
    }
    ReadInParallel(
        workers, runs.size(),
        [&](std::size_t item, SearchHost &workerHost) {
            CompareSizeRun(passes, runs[item], workerHost, nullptr);
        },
        host,
        [&](std::size_t finished) {
            if (finished > 0)
                host.progress().position = runs[finished - 1].last + 1;
        });
    for (const Run &run : shared) {
        if (host.cancelRequested())
            return;
        CompareSizeRun(passes, run, host, &workers);
    }
}

void SearchDuplicates(const Passes &passes, std::int32_t s)
{
    const std::int32_t d = s == 0 ? 1 : s;
    if (passes.workers != nullptr) {
        SearchDuplicatesInParallel(passes, d - 1);
        return;
    }
    const FileTable &table = passes.table;
    const auto sameSize = [&table](std::int32_t i, std::int32_t j) {
        return at(table, i).size == at(table, j).size;
    };
    ScanRuns(
        d - 1, lastIndex(table), sameSize,
        [&](std::int32_t first, std::int32_t last) {
            if (RunHoldsSearchTarget(table, first, last, passes.allAreTargets))
                CompareSizeRun(passes, {first, last}, passes.host, nullptr);
        },
        passes.host);
}

// The files already handed up as read errors. A file that stays unreadable is
// still -3 when the portion display runs, and is not listed a second time.
using ListedFiles = std::unordered_set<FileIdentity, FileIdentityHash>;

// The numbers of the groups with a record at or before last.
std::unordered_set<std::int32_t> GroupsUpTo(const FileTable &table, std::size_t last)
{
    std::unordered_set<std::int32_t> groups;
    for (std::size_t i = 0; i <= last; ++i)
        if (table[i].groupNumber >= 0)
            groups.insert(table[i].groupNumber);
    return groups;
}

// Hands every grouped record as a groupFinding and every unreadable one
// not listed yet as a read error; with clearGroups the group numbers
// are reset afterwards (the portion pass starts afresh).
void ShowStage(const Passes &passes, Finding groupFinding, bool clearGroups, ListedFiles &listed)
{
    FileTable &table = passes.table;
    SearchHost &host = passes.host;
    ResultSink &sink = passes.sink;
    const auto toList = [&listed](const FileRecord &r) {
        return r.groupNumber == kReadError && listed.count(r.id) == 0;
    };
    std::vector<std::int32_t> rows;
    std::size_t grouped = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (toList(table[i]) || table[i].groupNumber >= 0)
            rows.push_back(static_cast<std::int32_t>(i));
        grouped += table[i].groupNumber >= 0 ? 1 : 0;
    }
    sink.reserveRows(groupFinding, grouped);
    sink.reserveRows(Finding::ReadError, rows.size() - grouped);
    sink.setListVisible(groupFinding, false);
    const DatedRows dated(passes, std::move(rows));
    RestWorkers(passes);
    // Every row is listed, also after a cancel: the groups in the table are
    // those whose comparison finished. A repeated cancel lists only the rest
    // of the groups already begun.
    std::optional<std::unordered_set<std::int32_t>> begun;
    if (dated.count() < dated.size())
        begun.emplace();
    std::size_t next = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const FileRecord &record = table[i];
        const bool row = next < dated.size() && dated.index(next) == static_cast<std::int32_t>(i);
        if (row && record.groupNumber == kReadError) {
            if (!begun) {
                dated.add(Finding::ReadError, next);
                listed.insert(record.id);
            }
            ++next;
        } else if (row) {
            if (!begun || begun->count(record.groupNumber) != 0)
                dated.add(groupFinding, next);
            ++next;
        }
        host.progress().position = static_cast<std::int64_t>(i);
        host.yieldToUi();
        if (!begun && host.cancelRepeated())
            begun = GroupsUpTo(table, i);
    }
    if (clearGroups)
        for (FileRecord &record : table)
            if (record.groupNumber >= 0)
                record.groupNumber = kNoGroup;
    sink.setListVisible(groupFinding, true);
}

void searchPortionsPass(const Passes &passes, std::int32_t s, ListedFiles &listed)
{
    FileTable &table = passes.table;
    const std::int64_t N = static_cast<std::int64_t>(table.size());
    ProgressState &progress = passes.host.progress();
    progress.statusText
        = Message("Progress", QT_TRANSLATE_NOOP("Progress", "Searching file portions ..."));
    progress.progressText = {Message(
        "Progress", QT_TRANSLATE_NOOP("Progress", "Reading file heads... [value] of %1 files..."),
        {countText(N)})};
    progress.percent = 0;
    const std::int32_t last = lastIndex(table);
    if (s <= last) {
        while (at(table, s).size < kMinPortionSize && s < last)
            ++s;
        SearchPortionsWith(table, s, last, N, passes.allAreTargets, false, passes.options.fuzzy,
                           passes.host, passes.limits, passes.workers);
        RestWorkers(passes);
    }
    progress.progressText = {
        Message("Progress",
                QT_TRANSLATE_NOOP(
                    "Progress", "Showing search result - file portions... [value] of %1 files..."),
                {countText(N)})};
    passes.stamps.sort();
    ShowStage(passes, Finding::Portion, false, listed);
    passes.stamps.clear();
}

unsigned ThreadsOf(const SearchOptions &options)
{
    return options.threads == 0 ? DefaultThreadCount() : options.threads;
}

// Every reader needs one descriptor for a file it opens, reads and closes;
// the cap of the search keeps room for a few of those per reader. The
// rest are the slots of files kept open.
constexpr std::size_t kDescriptorsPerReader = 4;

unsigned ReadersFor(std::size_t cap, const WorkerPool &pool)
{
    return static_cast<unsigned>(
        std::clamp<std::size_t>(cap / kDescriptorsPerReader, 1, pool.size()));
}

// The runs the duplicate comparison will compare, starting at s as
// SearchDuplicates does, for a progress that counts their bytes.
CompareProgress ComparisonAhead(const Passes &passes, std::int32_t s)
{
    const FileTable &table = passes.table;
    const auto sameSize = [&table](std::int32_t i, std::int32_t j) {
        return at(table, i).size == at(table, j).size;
    };
    CompareProgress ahead;
    for (const Run &run : CollectRuns((s == 0 ? 1 : s) - 1, lastIndex(table), sameSize)) {
        if (!RunHoldsSearchTarget(table, run.first, run.last, passes.allAreTargets))
            continue;
        const std::int64_t files = run.last - run.first + 1;
        ahead.addRun(run.last + 1, files * at(table, run.first).size, files);
    }
    ahead.countReadsIn(passes.limits.bytesInFlight);
    ahead.start(std::chrono::steady_clock::now());
    return ahead;
}

// Stage "size runs": the table sorted by size, the zero-size files listed.
// Returns the index of the first record with a positive size.
std::int32_t SortBySize(const Passes &passes)
{
    QuickSort(passes.table, 0, lastIndex(passes.table), kBySize, &passes.host);
    ProgressState &progress = passes.host.progress();
    progress.statusText
        = Message("Progress", QT_TRANSLATE_NOOP("Progress", "Searching duplicated files ..."));
    progress.percent = 0;
    return ListZeroSize(passes);
}

// Stage "contents": the runs of one size compared byte by byte.
void CompareContents(const Passes &passes, std::int32_t s)
{
    ProgressState &progress = passes.host.progress();
    progress.progressText = {
        Message("Progress",
                QT_TRANSLATE_NOOP("Progress", "Search duplicate files in [value] of %1 files..."),
                {countText(static_cast<std::int64_t>(passes.table.size()))})};
    if (!passes.options.duplicates)
        return;
    progress.compare = ComparisonAhead(passes, s);
    progress.position = s; // nothing compared yet, whatever the stage before left
    SearchDuplicates(passes, s);
    if (passes.options.memory != nullptr)
        passes.options.memory->commit();
    progress.compare = {};
    RestWorkers(passes);
}

// Stage "display": the groups and the read errors handed to the sink.
void ShowDuplicates(const Passes &passes, ListedFiles &listed)
{
    passes.host.progress().progressText
        = {Message("Progress",
                   QT_TRANSLATE_NOOP("Progress", "Showing search result - duplicate files... "
                                                 "processing [value] of %1 files..."),
                   {countText(static_cast<std::int64_t>(passes.table.size()))})};
    passes.stamps.sort();
    ShowStage(passes, Finding::Duplicate, true, listed);
    passes.stamps.clear();
}

// The stages after the table, in order. False when a cancel before the
// comparison ends the search.
bool RunPasses(const Passes &passes, ListedFiles &listed)
{
    if (passes.options.sameName && passes.table.size() >= 2)
        SearchSameName(passes);
    const std::int32_t s = SortBySize(passes);
    if (passes.options.duplicates && passes.host.cancelRequested())
        return false;
    CompareContents(passes, s);
    ShowDuplicates(passes, listed);
    if (passes.options.portions)
        searchPortionsPass(passes, s, listed);
    return true;
}

// Stage "walk": the folders of the path list, targets first, into files.
void WalkFolders(const std::vector<PathEntry> &pathList, const SearchOptions &options,
                 WalkContext &ctx, FileCollection &files)
{
    const ProtectDirSet protectedFolders = BuildExcludedFolders(pathList);
    std::optional<SystemFolderRule> systemFolders;
    if (options.protectSystemDirs)
        ctx.systemFolders = &systemFolders.emplace();
    LoadPathList(files, pathList, protectedFolders, true, options.hidden, ctx);
    LoadPathList(files, pathList, protectedFolders, false, options.hidden, ctx);
    ctx.systemFolders = nullptr;
    if (ctx.workers != nullptr) {
        ctx.workers->rest();
        ReturnFreeMemory();
    }
}

} // namespace

bool AllAreSearchTargets(const std::vector<PathEntry> &pathList)
{
    return std::all_of(pathList.begin(), pathList.end(),
                       [](const PathEntry &entry) { return entry.isSearchTarget(); });
}

std::int32_t RunSearch(const std::vector<PathEntry> &pathList, const SearchOptions &options,
                       bool allAreTargets, SearchHost &host, ResultSink &sink,
                       SearchOutcome *outcome)
{
    ProgressState &progress = host.progress();
    progress.position = -1;
    progress.ticking = true;

    // The stages: walk, table, same names, size runs, contents, display,
    // portions (with their display). Any number of threads runs the same
    // stages; without a pool the calling thread does all the work.
    std::optional<WorkerPool> pool;
    if (ThreadsOf(options) > 1) {
        pool.emplace(ThreadsOf(options));
        ReserveDescriptors(kMaxOpenComparisonFiles + kDescriptorsPerReader * pool->size());
    }
    FileCollection files;
    WalkContext ctx{host};
    ctx.workers = pool ? &*pool : nullptr;
    WalkFolders(pathList, options, ctx, files);
    if (outcome != nullptr)
        *outcome = SearchOutcome{0, ctx.filesSkipped, ctx.foldersSkipped, options.fuzzy};

    const std::int64_t N = files.Count();
    progress.itemCount = N;
    progress.statusText = Message("Progress", QT_TRANSLATE_NOOP("Progress", "Loading files ..."));
    progress.percent = 0;
    if (N == 0) {
        progress.statusText = Message("Progress", QT_TRANSLATE_NOOP("Progress", "No Files found."));
        return 0;
    }

    progress.progressText
        = {Message("Progress", QT_TRANSLATE_NOOP("Progress", "Loading [value] of %1 files..."),
                   {countText(N)})};
    FileTable table;
    PathArena paths;
    if (!BuildFileTable(files, table, paths, host))
        return 0;

    // What the limit of open files leaves the comparisons, counted once and
    // shared by all of them.
    const std::size_t cap = ComparisonOpenFileCap();
    const unsigned readers = pool ? ReadersFor(cap, *pool) : 1;
    OpenFileSlots openSlots(pool ? cap - std::min<std::size_t>(cap, readers) : cap);
    BufferBudget budget(kComparisonBufferBytes);
    const ReaderGates gates = pool ? ReaderGates(table, options.rotationalReaders) : ReaderGates();
    ReadingNow reading(readers);
    std::atomic<std::int64_t> bytesInFlight{0};
    ComparedStamps stamps;
    std::optional<SearchWorkers> workers;
    if (pool)
        workers.emplace(SearchWorkers{*pool, openSlots, budget, gates, readers, reading,
                                      openSlots.count(), &bytesInFlight, &stamps});
    CompareLimits limits;
    limits.openSlots = &openSlots;
    limits.budget = &budget;
    limits.gates = &gates;
    limits.onePassMembers = openSlots.count();
    limits.bytesInFlight = &bytesInFlight;
    limits.stamps = &stamps;
    if (workers)
        limits = workers->limits();
    ListedFiles listed;
    MemoryTally tally;
    const bool searched = RunPasses(Passes{table, options, allAreTargets, host, sink, limits,
                                           workers ? &*workers : nullptr, stamps, tally},
                                    listed);
    if (outcome != nullptr && options.memory != nullptr) {
        outcome->memoryUsed = true;
        outcome->filesRead = tally.filesRead.load();
        outcome->bytesRead = tally.bytesRead.load();
        outcome->filesKnown = tally.filesKnown.load();
    }
    if (!searched)
        return 0;

    progress.ticking = false;
    progress.position = -1;
    if (outcome != nullptr)
        outcome->fileCount = static_cast<std::int32_t>(N);
    return static_cast<std::int32_t>(N);
}

} // namespace tessary::engine
