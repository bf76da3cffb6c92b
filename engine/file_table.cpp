// SPDX-License-Identifier: MIT
#include "engine/file_table.h"

#include "engine/path_entry.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace tessary::engine {
namespace {

// A size column: -1 when empty, else its 32-bit conversion; false when the
// text does not convert.
bool ReadSizeLimit(const std::string &text, std::int64_t &limit)
{
    // An empty column is valid and means no limit, which the walk takes as -1.
    if (text.empty()) {
        limit = -1;
        return true;
    }
    std::int32_t value = 0;
    if (!ConvertSizeText(text, value))
        return false;
    limit = value;
    return true;
}

// The columns of one row, converted once and then used for each of its patterns.
struct RowCriteria
{
    std::int64_t minSize = -1;
    std::int64_t maxSize = -1;
    bool recursive = false;
    bool target = false;
};

// Walks every pattern of one included row; false when the role is abandoned.
bool LoadRow(FileCollection &files, const PathEntry &row, const ProtectDirSet &protectedFolders,
             bool hidden, WalkContext &ctx)
{
    RowCriteria criteria;
    // Both sizes are converted before the first walk, so a row with a bad size adds no file. Files
    // of earlier rows stay in the collection.
    if (!ReadSizeLimit(row.subItem(2), criteria.minSize)
        || !ReadSizeLimit(row.subItem(3), criteria.maxSize))
        return false;
    criteria.recursive = row.subItem(1) == "Yes";
    criteria.target = row.isSearchTarget();
    const std::size_t slash = row.text.rfind('/');
    const std::size_t typeStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string folder = row.text.substr(0, typeStart);
    for (const std::string &pattern :
         FileTypePatterns(std::string_view(row.text).substr(typeStart))) {
        files.loadFiles(folder + pattern, criteria.minSize, criteria.maxSize, protectedFolders,
                        criteria.recursive, row.subItem(4), hidden, criteria.target, ctx);
        // The flag in ctx is the only sign of a bad date, as the result of loadFiles is not used
        // here. Returning false also makes LoadPathList drop the remaining rows.
        if (ctx.dateInvalid)
            return false;
    }
    return true;
}

} // namespace

std::string_view PathArena::add(std::string_view path)
{
    const std::size_t need = path.size() + 1;
    if (need > m_free) {
        // The rest of the previous block stays unused. A path that needs more than kBlockSize gets
        // a block of exactly its own size. Growing m_blocks moves only the pointers, so views
        // handed out earlier stay valid.
        const std::size_t size = std::max(kBlockSize, need);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
        m_next = m_blocks.back().get();
        m_free = size;
    }
    char *stored = m_next;
    std::copy(path.begin(), path.end(), stored);
    stored[path.size()] = '\0';
    m_next += need;
    m_free -= need;
    return {stored, path.size()};
}

void PathArena::clear()
{
    // Ends the life of every view that add returned from these blocks, so no record may use its
    // path afterwards.
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_next = nullptr;
    m_free = 0;
}

void ComparedStamps::add(std::int32_t index, const PackedStamp &stamp)
{
    if (!stamp.known())
        return;
    // Only add takes the lock. sort, of and clear do not, so they must not overlap with threads
    // that still add.
    const std::lock_guard lock(m_mutex);
    m_entries.push_back({index, stamp});
}

void ComparedStamps::sort()
{
    // Stable: a record compared twice keeps its later stamp.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry &a, const Entry &b) { return a.index < b.index; });
}

PackedStamp ComparedStamps::of(std::int32_t index) const
{
    // Needs the order made by sort. The search finds the first entry beyond index, so the one
    // before it is the latest for index: with indexes 2, 5, 5, asking for 5 gives the third entry.
    const auto after = std::upper_bound(
        m_entries.begin(), m_entries.end(), index,
        [](std::int32_t wanted, const Entry &entry) { return wanted < entry.index; });
    if (after == m_entries.begin() || std::prev(after)->index != index)
        return {};
    return std::prev(after)->stamp;
}

void ComparedStamps::clear()
{
    std::deque<Entry>().swap(m_entries);
}

void ProtectDirSet::add(const std::string &key)
{
    if (m_lookup.insert(key).second)
        m_keys.push_back(key);
}

bool ProtectDirSet::protectsPrefixOf(const std::string &text) const
{
    // The closing "/" of a key keeps the match to whole names: "/proc/" covers "/proc/x" but not
    // "/process/x".
    for (const std::string &key : m_keys)
        if (key.size() <= text.size() && text.compare(0, key.size(), key) == 0)
            return true;
    return false;
}

void FileCollection::clear()
{
    // Swapping with an empty vector gives the memory back, which clear() on the vector would not
    // do.
    std::vector<std::vector<Item>>().swap(m_blocks);
    m_count = 0;
    std::vector<std::uint32_t>().swap(m_slots);
    m_paths.clear();
}

std::size_t FileCollection::findSlot(const FileIdentity &id) const
{
    // The mask works because the size is a power of two, 1024 doubled as needed. The table must
    // not be empty here; add grows it before the first look-up.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = FileIdentityHash{}(id)&mask;
    // Stops at the slot of id or at the first empty slot, where id would go. The table always
    // keeps empty slots, so the loop ends.
    while (m_slots[slot] != 0 && at(m_slots[slot] - 1).id != id)
        slot = (slot + 1) & mask;
    return slot;
}

void FileCollection::growIndex()
{
    const std::size_t size = m_slots.empty() ? 1024 : m_slots.size() * 2;
    // A slot depends on the table size, so old positions are worthless: the table is zeroed and
    // every item is placed again from its identity.
    m_slots.assign(size, 0);
    for (std::size_t i = 0; i < m_count; ++i)
        m_slots[findSlot(at(i).id)] = static_cast<std::uint32_t>(i + 1);
}

bool FileCollection::add(std::string_view path, const FileIdentity &id, std::int64_t size,
                         bool searchTarget)
{
    // Item numbers must fit the 32-bit indexes used for Count and for groups.
    if (m_count >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return false;
    // Kept at most half full, so that probe runs stay short.
    if ((m_count + 1) * 2 > m_slots.size())
        growIndex();
    // Looked up only after a possible growth, which would make the slot wrong. The 513th file, for
    // instance, doubles the table from 1024 to 2048 slots.
    const std::size_t slot = findSlot(id);
    if (m_slots[slot] != 0)
        return false;
    if (m_count % kBlockSize == 0) {
        // Reserved whole: it never moves while it fills, and the pages of the
        // records not added yet are not touched, so a small search stays small.
        m_blocks.emplace_back();
        m_blocks.back().reserve(kBlockSize);
    }
    // The path is copied into the arena only here, past the duplicate check, so a file met twice
    // costs no path bytes.
    m_blocks.back().push_back(FileRecord{m_paths.add(path), size, kNoGroup, searchTarget, 0, id});
    ++m_count;
    // The count is already raised, so it is the index of the new item plus 1, and 0 stays free to
    // mean an empty slot.
    m_slots[slot] = static_cast<std::uint32_t>(m_count);
    return true;
}

bool FileCollection::item(const std::string &key) const
{
    for (const std::vector<Item> &block : m_blocks)
        for (const Item &entry : block)
            if (entry.path == key)
                return entry.searchTarget;
    return false;
}

FileTable FileCollection::items() const
{
    FileTable items;
    items.reserve(m_count);
    for (const std::vector<Item> &block : m_blocks)
        items.insert(items.end(), block.begin(), block.end());
    return items;
}

FileTable FileCollection::takeItems(PathArena &paths)
{
    // Must come before clear(), which would otherwise free the bytes the records view. The blocks
    // themselves do not move, so the views stay valid under their new owner.
    paths = std::move(m_paths);
    std::vector<std::uint32_t>().swap(m_slots);
    // The first block becomes the table, so that a collection of one block
    // is not copied; the others are moved in and freed one by one.
    FileTable items;
    if (!m_blocks.empty())
        items = std::move(m_blocks.front());
    items.reserve(m_count);
    for (std::size_t b = 1; b < m_blocks.size(); ++b) {
        std::move(m_blocks[b].begin(), m_blocks[b].end(), std::back_inserter(items));
        std::vector<Item>().swap(m_blocks[b]);
    }
    clear();
    return items;
}

bool LoadPathList(FileCollection &files, const std::vector<PathEntry> &pathList,
                  const ProtectDirSet &protectedFolders, bool loadTargets, bool hidden,
                  WalkContext &ctx)
{
    const std::size_t rowCount = pathList.size();
    for (std::size_t i = 1; i <= rowCount; ++i) {
        const PathEntry &row = pathList[i - 1];
        // Each call handles one role, so targets and other rows are loaded by separate calls.
        if (row.isExclusion() || row.isSearchTarget() != loadTargets)
            continue;
        if (!protectedFolders.protectsPrefixOf(row.text)) {
            ctx.host.pathRowSelected(static_cast<int>(i));
            if (!LoadRow(files, row, protectedFolders, hidden, ctx))
                return false;
        }
        // Counts positions in the whole list, not walked rows: with three rows of which the second
        // is passed over, it goes from 33 to 100.
        ctx.host.progress().percent = static_cast<int>(i * 100 / rowCount);
    }
    return true;
}

} // namespace tessary::engine
