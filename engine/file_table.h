// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_stamp.h"
#include "engine/search_host.h"

#include <cerrno>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tessary::engine {

struct PathEntry;
class SystemFolderRule;
class WorkerPool;

// groupNumber values other than group numbers (group numbers are table indexes, >= 0).
constexpr std::int32_t kNoGroup = -1;
constexpr std::int32_t kLeftGroup = -2; // transient inside the content comparison
constexpr std::int32_t kReadError = -3;

// The bytes of the paths of a collection and of its table, one after
// another, each followed by a NUL, in blocks that never move: a record views
// its path here instead of holding a string of its own.
class PathArena
{
public:
    PathArena() = default;
    PathArena(PathArena &&other) noexcept { *this = std::move(other); }
    PathArena &operator=(PathArena &&other) noexcept
    {
        m_blocks = std::move(other.m_blocks);
        m_next = std::exchange(other.m_next, nullptr);
        m_free = std::exchange(other.m_free, 0);
        return *this;
    }
    PathArena(const PathArena &) = delete;
    PathArena &operator=(const PathArena &) = delete;

    // A lasting copy of path; its data() ends with a NUL.
    std::string_view add(std::string_view path);
    void clear();

private:
    static constexpr std::size_t kBlockSize = std::size_t{4} << 20;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char *m_next = nullptr;
    std::size_t m_free = 0;
};

// One candidate file. The 400-byte head is not kept here: the portion search
// holds heads only for the range it works on; nor is the stamp of its
// comparison (ComparedStamps), which only the display of a pass reads.
struct FileRecord
{
    // Full path (entry folder, sub-folders walked, file name), followed by a
    // NUL; its bytes belong to the PathArena of the collection or the search.
    std::string_view path;
    std::int64_t size = 0; // bytes; -1 when the file was gone when the table was built
    std::int32_t groupNumber = kNoGroup;
    bool searchTarget = false;
    // The errno of the failure that made groupNumber kReadError (ESTALE for a file
    // replaced or changed while it was read); it fits in the padding.
    std::int16_t readErrno = 0;
    FileIdentity id; // from the walk; later opens must find the same file
};
// A million files cost 48 MB of records, besides their paths.
static_assert(sizeof(FileRecord) == 48);

using FileTable = std::vector<FileRecord>;

// The stamps the content comparison took for the files it grouped or found
// unreadable, kept beside the table from the comparison of a pass to its
// display (which hands them to the rows), by table index.
class ComparedStamps
{
public:
    // Keeps a known stamp; safe from any thread.
    void add(std::int32_t index, const PackedStamp &stamp);
    // Orders what was added, for of(); once the comparison is done.
    void sort();
    // The stamp of the record at index; none when the comparison took none.
    [[nodiscard]] PackedStamp of(std::int32_t index) const;
    // Empties the store, before the table is reordered.
    void clear();

private:
    struct Entry
    {
        std::int32_t index = 0;
        PackedStamp stamp;
    };
    std::mutex m_mutex;
    // In chunks: the store grows while the comparison holds its buffers,
    // and never copies itself into twice its room.
    std::deque<Entry> m_entries;
};

// The errno to keep for a failed read: EIO when the failure set none (a read
// that ended early).
inline std::int16_t ReadErrnoOf(int error)
{
    return static_cast<std::int16_t>(error > 0 && error < 0x7FFF ? error : EIO);
}

// The folders the walk does not enter: system folders and exclusions. Keys
// end with "/" and compare exactly (Linux names are case-sensitive).
class ProtectDirSet
{
public:
    void add(const std::string &key); // a key already present is ignored
    [[nodiscard]] bool contains(const std::string &key) const { return m_lookup.count(key) != 0; }
    // True when some key is a prefix of text (an entry inside a protected folder).
    [[nodiscard]] bool protectsPrefixOf(const std::string &text) const;
    [[nodiscard]] const std::vector<std::string> &keys() const { return m_keys; }

private:
    std::vector<std::string> m_keys;
    std::unordered_set<std::string> m_lookup;
};

// Shared state of the walks of one search: the host, the progress text, the
// files skipped because their length could not be read unexpectedly, and
// the folders that could not be opened or listed. With workers, folders are
// listed in parallel; the host is still called from the calling thread only.
struct WalkContext
{
    SearchHost &host;
    WorkerPool *workers = nullptr;   // nullptr: the walk runs on the calling thread
    bool fileReported = false;       // the first unexpected failure was reported
    std::int64_t filesSkipped = 0;   // unexpected failures, shown or not
    bool dateInvalid = false;        // set when modifiedSince did not convert
    std::int64_t foldersSkipped = 0; // each folder counted once per search
    std::unordered_set<std::string> unreadableFolders{};
    // With "Protect System Folder", an entry's folder that really is (through a
    // link) or lies in a system folder is not walked, nor a system folder
    // below it. nullptr: not protected.
    const SystemFolderRule *systemFolders = nullptr;
};

// The file collection: insertion-ordered, keyed by path (exact) and by file
// identity. A path or a file already collected is not added again; the first
// one keeps its search-target flag.
class FileCollection
{
public:
    // The items are the records of the table-to-be, so that building the
    // table moves one vector instead of copying every file.
    using Item = FileRecord;

    // Walks one folder for one pattern (fileSpec = folder + "/" + pattern),
    // optionally with its sub-folders, and adds every regular file that passes
    // the size (KB, exclusive, -1 = none) and date criteria. Returns the number
    // of files collected, or 0 when the walk was cancelled.
    std::int32_t loadFiles(const std::string &fileSpec, std::int64_t minSize, std::int64_t maxSize,
                           const ProtectDirSet &protectedFolders, bool recursive,
                           const std::string &modifiedSince, bool hidden, bool searchTarget,
                           WalkContext &ctx);

    void clear();
    // Adds a file; false when its path or its identity is already collected.
    bool add(std::string_view path, const FileIdentity &id, std::int64_t size, bool searchTarget);
    // The search-target flag of the file collected under key (false when none).
    // A linear look-up: the search itself never needs it.
    [[nodiscard]] bool item(const std::string &key) const;
    // A copy of the items in collection order; their paths stay the
    // collection's.
    [[nodiscard]] FileTable items() const;
    [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(m_count); }
    // Hands the items over as the file table, in collection order, every
    // groupNumber -1, and their paths with them (the collection is empty afterwards).
    FileTable takeItems(PathArena &paths);

private:
    // Two paths of one file have one identity, so the identity set also keeps
    // out a path met twice. The set is a flat open-addressing table of item
    // numbers (0 = empty slot, else index + 1), at most half full.
    [[nodiscard]] std::size_t findSlot(const FileIdentity &id) const;
    void growIndex();

    // The items live in blocks of fixed size, so that the collection never
    // holds two copies of itself while it grows. A block is reserved whole
    // (48 MB, of which only the pages of added items are touched), so that
    // the first block, which becomes the table, holds a million files: a
    // search of up to that many builds its table without a copy.
    static constexpr std::size_t kBlockShift = 20;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockShift;
    [[nodiscard]] const Item &at(std::size_t index) const
    {
        return m_blocks[index >> kBlockShift][index & (kBlockSize - 1)];
    }

    std::vector<std::vector<Item>> m_blocks;
    std::size_t m_count = 0;
    std::vector<std::uint32_t> m_slots;
    PathArena m_paths;
};

// Walks the included rows of pathList whose role matches loadTargets, pattern
// by pattern, into files. Rows inside a protected folder gather nothing.
// Returns false when the loading of this role was abandoned (a size or date
// text that does not convert).
bool LoadPathList(FileCollection &files, const std::vector<PathEntry> &pathList,
                  const ProtectDirSet &protectedFolders, bool loadTargets, bool hidden,
                  WalkContext &ctx);

} // namespace tessary::engine
