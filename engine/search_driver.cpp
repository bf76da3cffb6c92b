#include "engine/search_driver.h"

#include "engine/content_compare.h"
#include "engine/lib.h"
#include "engine/open_file_limit.h"
#include "engine/portion_search.h"
#include "engine/table_sort.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace tessary::engine {

namespace {

constexpr std::int32_t kLargeRun = 254; // dupEnd - dupStart: runs of 255 files or more

std::string countText(std::int64_t n)
{
    return std::to_string(n);
}

ProtectDirSet BuildProtectDir(const std::vector<PathEntry> &lstPath, bool protectSystemDirs)
{
    ProtectDirSet ProtectDir;
    if (protectSystemDirs) {
        for (const std::string &folder : GetSystemFolders())
            ProtectDir.add(AppendIfMissing(folder, "/"));
    }
    for (const PathEntry &entry : lstPath) {
        if (entry.isExclusion())
            ProtectDir.add(entry.text);
    }
    return ProtectDir;
}

// Moves the collection into the table. False when a cancel stopped the build.
bool BuildFileTable(colFiles &files, FileTable &table, SearchHost &host)
{
    table = files.takeItems();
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

void SearchSameName(FileTable &table, std::int64_t N, SearchHost &host, ResultSink &sink,
                    bool isAllSrchTarget)
{
    ProgressState &progress = host.progress();
    progress.msgBar = "Searching same file name  ...";
    progress.ProgressMsg
        = "Search files with same name in [value] of " + countText(N) + " files...";
    progress.pbMain = 0;
    QuickSort(table, 0, lastIndex(table), ByName);
    sink.setListVisible(ResultListId::SameName, false);
    const auto sameName = [&table](std::int32_t i, std::int32_t j) {
        return CompareFileRecords(table[static_cast<std::size_t>(i)],
                                  table[static_cast<std::size_t>(j)], ByName)
               == 0;
    };
    ScanRuns(
        0, lastIndex(table), sameName,
        [&](std::int32_t dupStart, std::int32_t dupEnd) {
            if (!ChkSrchTarget(table, dupStart, dupEnd, isAllSrchTarget))
                return;
            for (std::int32_t k = dupStart; k <= dupEnd; ++k)
                sink.AddResultItem(ResultListId::SameName, table[static_cast<std::size_t>(k)]);
        },
        host);
    sink.setListVisible(ResultListId::SameName, true);
}

// Lists the target files of size 0 (or gone since the walk) and returns the
// index of the first record with a positive size.
std::int32_t ListZeroSize(const FileTable &table, bool listThem, ResultSink &sink)
{
    std::int32_t s = 0;
    const auto count = static_cast<std::int32_t>(table.size());
    for (; s < count && table[static_cast<std::size_t>(s)].Size <= 0; ++s) {
        const FileRecord &record = table[static_cast<std::size_t>(s)];
        if (listThem && record.SrchTarget)
            sink.AddResultItem(ResultListId::ZeroSize, record);
    }
    return s;
}

void SearchDuplicates(FileTable &table, std::int32_t s, const SearchOptions &options,
                      bool isAllSrchTarget, SearchHost &host, std::size_t maxOpenFiles)
{
    const std::int64_t N = static_cast<std::int64_t>(table.size());
    const std::int32_t d = s == 0 ? 1 : s;
    const auto sameSize = [&table](std::int32_t i, std::int32_t j) {
        return table[static_cast<std::size_t>(i)].Size == table[static_cast<std::size_t>(j)].Size;
    };
    ScanRuns(
        d - 1, lastIndex(table), sameSize,
        [&](std::int32_t dupStart, std::int32_t dupEnd) {
            if (!ChkSrchTarget(table, dupStart, dupEnd, isAllSrchTarget))
                return;
            if (dupEnd - dupStart >= kLargeRun) {
                SrchPortion(table, dupStart, dupEnd, N, isAllSrchTarget, true, options.isTolerant,
                            host, maxOpenFiles);
                return;
            }
            CompFileCnt(table, dupStart, dupEnd, options.isTolerant, true, host, maxOpenFiles);
            if (!isAllSrchTarget)
                ReChkSrchTarget(table, dupStart, dupEnd);
        },
        host);
}

// What a display stage does to the records it has shown.
struct ShowMode
{
    bool clearGroups = false; // reset the group numbers (the portion pass starts afresh)
    bool lastUse = false;     // no later pass reads the table: free each path once shown,
                              // so that the rows' texts reuse that memory
};

// The files already in the read-error list. A file that stays unreadable is
// still -3 when the portion display runs, and is not listed a second time.
using ListedFiles = std::unordered_set<FileIdentity, FileIdentityHash>;

// Hands every grouped record to groupList and every unreadable one that is
// not listed yet to the read-error list.
void ShowStage(FileTable &table, ResultListId groupList, ShowMode mode, SearchHost &host,
               ResultSink &sink, ListedFiles &listed)
{
    const auto toList = [&listed](const FileRecord &r) {
        return r.DupNo == kReadError && listed.count(r.id) == 0;
    };
    const auto grouped = std::count_if(table.begin(), table.end(),
                                       [](const FileRecord &r) { return r.DupNo >= 0; });
    const auto unreadable = std::count_if(table.begin(), table.end(), toList);
    sink.reserveRows(groupList, static_cast<std::size_t>(grouped));
    sink.reserveRows(ResultListId::ReadErrors, static_cast<std::size_t>(unreadable));
    sink.setListVisible(groupList, false);
    for (std::size_t i = 0; i < table.size(); ++i) {
        FileRecord &record = table[i];
        if (toList(record)) {
            sink.AddResultItem(ResultListId::ReadErrors, record);
            listed.insert(record.id);
        } else if (record.DupNo >= 0) {
            sink.AddResultItem(groupList, record);
            if (mode.clearGroups)
                record.DupNo = kNoGroup;
        }
        if (mode.lastUse)
            std::string().swap(record.Path);
        host.progress().position = static_cast<std::int64_t>(i);
        host.yieldToUi();
        if (host.cancelRequested())
            break;
    }
    sink.setListVisible(groupList, true);
}

void SearchPortions(FileTable &table, std::int32_t s, const SearchOptions &options,
                    bool isAllSrchTarget, SearchHost &host, ResultSink &sink, ListedFiles &listed,
                    std::size_t maxOpenFiles)
{
    const std::int64_t N = static_cast<std::int64_t>(table.size());
    ProgressState &progress = host.progress();
    progress.msgBar = "Searching file portions ...";
    progress.ProgressMsg = "Reading file heads... [value] of " + countText(N) + " files...";
    progress.pbMain = 0;
    const std::int32_t last = lastIndex(table);
    if (s <= last) {
        while (table[static_cast<std::size_t>(s)].Size < kMinPortionSize && s < last)
            ++s;
        SrchPortion(table, s, last, N, isAllSrchTarget, false, options.isTolerant, host,
                    maxOpenFiles);
    }
    progress.ProgressMsg
        = "Showing search result - file portions... [value] of " + countText(N) + " files...";
    ShowStage(table, ResultListId::Portions, ShowMode{false, true}, host, sink, listed);
}

} // namespace

bool IsAllSrchTarget(const std::vector<PathEntry> &lstPath)
{
    return std::all_of(lstPath.begin(), lstPath.end(),
                       [](const PathEntry &entry) { return entry.isSearchTarget(); });
}

std::int32_t ExecSrch(const std::vector<PathEntry> &lstPath, const SearchOptions &options,
                      bool isAllSrchTarget, SearchHost &host, ResultSink &sink,
                      SearchOutcome *outcome)
{
    ProgressState &progress = host.progress();
    progress.position = -1;
    progress.tmrProgress = true;

    const ProtectDirSet ProtectDir = BuildProtectDir(lstPath, options.protectSystemDirs);
    colFiles files;
    WalkContext ctx{host};
    LoadPathList(files, lstPath, ProtectDir, true, options.hidden, ctx);
    LoadPathList(files, lstPath, ProtectDir, false, options.hidden, ctx);
    if (outcome != nullptr)
        *outcome = SearchOutcome{0, ctx.filesSkipped, ctx.foldersSkipped, options.isTolerant};

    const std::int64_t N = files.Count();
    progress.pbItemsCnt = N;
    progress.msgBar = "Loading files ...";
    progress.pbMain = 0;
    if (N == 0) {
        progress.msgBar = "No Files found.";
        return 0;
    }

    progress.ProgressMsg = "Loading [value] of " + countText(N) + " files...";
    FileTable table;
    if (!BuildFileTable(files, table, host))
        return 0;

    if (options.sameName && N >= 2)
        SearchSameName(table, N, host, sink, isAllSrchTarget);

    QuickSort(table, 0, lastIndex(table), kBySize);
    progress.msgBar = "Searching duplicated files ...";
    progress.pbMain = 0;
    const std::int32_t s = ListZeroSize(table, options.zeroSize, sink);
    progress.ProgressMsg = "Search duplicate files in [value] of " + countText(N) + " files...";

    // What the limit of open files leaves the comparisons, counted once.
    const std::size_t maxOpenFiles = ComparisonOpenFileCap();
    if (options.duplicates) {
        if (host.cancelRequested())
            return 0;
        SearchDuplicates(table, s, options, isAllSrchTarget, host, maxOpenFiles);
    }
    progress.ProgressMsg = "Showing search result - duplicate files... processing [value] of "
                           + countText(N) + " files...";
    ListedFiles listed;
    ShowStage(table, ResultListId::Duplicates, ShowMode{true, !options.portions}, host, sink,
              listed);

    if (options.portions)
        SearchPortions(table, s, options, isAllSrchTarget, host, sink, listed, maxOpenFiles);

    progress.tmrProgress = false;
    progress.position = -1;
    if (outcome != nullptr)
        outcome->fileCount = static_cast<std::int32_t>(N);
    return static_cast<std::int32_t>(N);
}

} // namespace tessary::engine
