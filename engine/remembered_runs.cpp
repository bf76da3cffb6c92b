// SPDX-License-Identifier: MIT
#include "engine/remembered_runs.h"

#include "engine/content_compare.h"
#include "engine/portion_search.h"
#include "engine/safe_open.h"
#include "engine/table_sort.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <optional>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace tessary::engine {

namespace {

// One record of the run that takes part in the comparison.
struct Member
{
    FileIdentity id;
    std::int32_t index = 0;         // in the table
    std::optional<FileStamp> stamp; // before the comparison; none when it could not be read
    std::optional<RememberedContent> known;
    std::optional<ContentDigest> digest; // of its first bytes, read by this search
    HeadPrefix head{};                   // with digest or known
    std::optional<ContentDigest> whole;  // of all its bytes, when known or read
    std::size_t unit = 0;                // its class, or itself when not remembered
    PackedStamp shownStamp;              // the stamp its comparison now took, if any
    bool read = false;                   // some of its bytes were read although known
    std::int64_t bytesRead = 0;          // by this run
};

using Head = std::array<char, static_cast<std::size_t>(kHeadLength)>;

// A class of remembered files, or one file that is not remembered.
struct Unit
{
    std::vector<std::size_t> members; // positions in the members
    std::optional<ContentDigest> digest;
    std::int64_t classId = 0;
    std::size_t parent = 0; // units found equal share a root
    HeadPrefix head{};
    std::optional<Head> wholeHead; // read when another unit has the same prefix
    std::optional<ContentDigest> whole;
};

std::uint64_t KeyOf(const ContentDigest &digest)
{
    return digest.high ^ digest.low;
}

// The digest of all the bytes of a file that keeps its stamp throughout.
std::optional<ContentDigest> WholeDigest(const FileRecord &record, const FileStamp &stamp,
                                         const ContentMemory &memory)
{
    struct stat st
    {
    };
    const int fd = OpenVerified(record.path, record.id, record.size, &st);
    if (fd < 0)
        return std::nullopt;
    constexpr std::int64_t kPiece = std::int64_t{1} << 20;
    thread_local std::vector<char> bytes;
    bytes.resize(static_cast<std::size_t>(std::min(record.size, kPiece)));
    const std::unique_ptr<DigestStream> stream = memory.startDigest();
    bool read = StampOf(st) == stamp;
    for (std::int64_t offset = 0; read && offset < record.size; offset += kPiece) {
        const auto length = static_cast<std::size_t>(std::min(kPiece, record.size - offset));
        read = ReadFully(fd, offset, bytes.data(), length);
        if (read)
            stream->add(bytes.data(), length);
    }
    read = read && HasStamp(fd, stamp);
    ::close(fd);
    return read ? std::optional<ContentDigest>(stream->value()) : std::nullopt;
}

// Reads the first length bytes of a file that still has its stamp.
bool ReadFirstBytes(const FileRecord &record, const FileStamp &stamp, char *bytes,
                    std::size_t length)
{
    struct stat st
    {
    };
    const int fd = OpenVerified(record.path, record.id, record.size, &st);
    if (fd < 0)
        return false;
    const bool read
        = StampOf(st) == stamp && ReadFully(fd, 0, bytes, length) && HasStamp(fd, stamp);
    ::close(fd);
    return read;
}

// The digest and the head prefix of the file's first bytes; false when it
// changed or cannot be read.
bool ReadDigest(const FileRecord &record, const FileStamp &stamp, const ContentMemory &memory,
                ContentDigest &digest, HeadPrefix &head)
{
    thread_local std::vector<char> bytes;
    const auto length = static_cast<std::size_t>(DigestedLength(record.size));
    bytes.resize(length);
    if (!ReadFirstBytes(record, stamp, bytes.data(), length))
        return false;
    digest = memory.digest(bytes.data(), length);
    head.fill(0);
    std::memcpy(head.data(), bytes.data(), std::min(length, head.size()));
    return true;
}

// True when the file still has the stamp taken before it was compared.
bool KeptStamp(const FileRecord &record, const FileStamp &stamp)
{
    struct stat st
    {
    };
    return StatVerified(record.path, record.id, record.size, st) && StampOf(st) == stamp;
}

class RememberedRun
{
public:
    RememberedRun(FileTable &table, std::int32_t first, std::int32_t last, SearchHost &host,
                  const CompareLimits &limits, ContentMemory &memory, MemoryTally &tally,
                  bool sortedByHead)
        : m_table(table)
        , m_first(first)
        , m_last(last)
        , m_host(host)
        , m_limits(limits)
        , m_memory(memory)
        , m_tally(tally)
        , m_sortedByHead(sortedByHead)
    {
    }

    void run(const std::function<void()> &compareAsToday)
    {
        takeStamps();
        const bool anyKnown = std::any_of(m_members.begin(), m_members.end(),
                                          [](const Member &m) { return m.known.has_value(); });
        if (!anyKnown || !compareWhatIsUnknown()) {
            compareAll(compareAsToday);
            return;
        }
        if (!m_host.cancelRequested())
            rememberUnits();
    }

private:
    FileRecord &record(const Member &member)
    {
        return m_table[static_cast<std::size_t>(member.index)];
    }

    void takeStamps()
    {
        m_comparedAt = m_memory.nowNs();
        for (std::int32_t i = m_first; i <= m_last; ++i) {
            const FileRecord &r = m_table[static_cast<std::size_t>(i)];
            if (r.groupNumber == kReadError || r.size <= 0)
                continue;
            Member member;
            member.id = r.id;
            member.index = i;
            struct stat st
            {
            };
            if (StatVerified(r.path, r.id, r.size, st)) {
                member.stamp = StampOf(st);
                member.known = m_memory.recall(r.path, st);
            }
            m_members.push_back(member);
        }
    }

    // The whole run compared as without a memory, then remembered.
    void compareAll(const std::function<void()> &compareAsToday)
    {
        for (const Member &member : m_members)
            record(member).groupNumber = kNoGroup;
        compareAsToday();
        countRead(m_members.size(), static_cast<std::int64_t>(m_members.size()) * runSize());
        if (m_host.cancelRequested())
            return;
        findMovedRecords();
        for (Member &member : m_members)
            if (record(member).groupNumber != kReadError)
                readDigest(member);
        std::unordered_map<std::uint64_t, int> sharing;
        for (const Member &member : m_members)
            if (member.digest)
                ++sharing[KeyOf(*member.digest)];
        std::vector<ProvenFile> proven;
        for (Member &member : m_members) {
            const FileRecord &r = record(member);
            if (r.groupNumber == kReadError || !member.digest)
                continue;
            if (sharing[KeyOf(*member.digest)] > 1)
                readWholeDigest(member);
            if (!KeptStamp(r, *member.stamp))
                continue;
            // A group is named by its lowest index, a file alone by its own.
            const std::int64_t group = r.groupNumber >= 0 ? r.groupNumber : member.index;
            proven.push_back(provenFile(member, group, 0));
        }
        m_memory.remember(std::move(proven));
    }

    // A large run is compared sorted by its heads: each member's record is
    // found again by its identity.
    void findMovedRecords()
    {
        std::unordered_map<FileIdentity, std::int32_t, FileIdentityHash> indexOf;
        for (std::int32_t i = m_first; i <= m_last; ++i)
            indexOf.emplace(m_table[static_cast<std::size_t>(i)].id, i);
        for (Member &member : m_members)
            member.index = indexOf.at(member.id);
    }

    // Files whose first bytes are alike are told apart by all their bytes.
    void readWholeDigest(Member &member)
    {
        const FileRecord &r = record(member);
        if (r.size > kDigestedBytes && member.stamp) {
            member.whole = WholeDigest(r, *member.stamp, m_memory);
            member.bytesRead = r.size;
        }
    }

    void readDigest(Member &member)
    {
        ContentDigest digest;
        if (member.stamp
            && ReadDigest(record(member), *member.stamp, m_memory, digest, member.head))
            member.digest = digest;
        member.bytesRead = std::max(member.bytesRead, DigestedLength(record(member).size));
    }

    ProvenFile provenFile(const Member &member, std::int64_t group, std::int64_t classId)
    {
        const FileRecord &r = m_table[static_cast<std::size_t>(member.index)];
        ProvenFile file;
        file.id = r.id;
        file.size = r.size;
        file.stamp = Pack(*member.stamp);
        file.comparedAtNs = m_comparedAt;
        file.group = group;
        file.classId = classId;
        file.digest = *member.digest;
        file.covered = DigestedLength(r.size);
        file.head = member.head;
        file.whole = r.size <= kDigestedBytes ? member.digest : member.whole;
        return file;
    }

    // Counts files read and the bytes read of them: all of those compared,
    // the first or all bytes of those only digested or ordered.
    void countRead(std::size_t files, std::int64_t bytes)
    {
        m_tally.filesRead.fetch_add(static_cast<std::int64_t>(files), std::memory_order_relaxed);
        m_tally.bytesRead.fetch_add(bytes, std::memory_order_relaxed);
    }
    [[nodiscard]] std::int64_t runSize() const
    {
        return m_table[static_cast<std::size_t>(m_first)].size;
    }

    // Remembered files of one class form one unit, every other file a unit
    // of its own.
    void formUnits()
    {
        std::unordered_map<std::int64_t, std::size_t> unitOfClass;
        for (std::size_t m = 0; m < m_members.size(); ++m) {
            Member &member = m_members[m];
            const RememberedContent *known = member.known ? &*member.known : nullptr;
            const bool usable
                = known != nullptr && known->covered == DigestedLength(record(member).size);
            if (usable) {
                const auto [place, added] = unitOfClass.try_emplace(known->classId, m_units.size());
                if (added)
                    m_units.push_back({{},
                                       known->digest,
                                       known->classId,
                                       m_units.size(),
                                       known->head,
                                       {},
                                       known->whole});
                member.unit = place->second;
                member.head = known->head;
                member.whole = known->whole;
            } else {
                member.known.reset();
                readDigest(member);
                member.unit = m_units.size();
                m_units.push_back({{}, member.digest, 0, m_units.size(), member.head, {}, {}});
            }
            m_units[member.unit].members.push_back(m);
        }
        // A new file that begins like another unit is read whole now, so
        // that only the classes with all its bytes need a comparison.
        std::unordered_map<std::uint64_t, int> sharing;
        for (const Unit &unit : m_units)
            if (unit.digest)
                ++sharing[KeyOf(*unit.digest)];
        for (Member &member : m_members) {
            if (member.known || !member.digest || sharing[KeyOf(*member.digest)] < 2)
                continue;
            readWholeDigest(member);
            m_units[member.unit].whole
                = record(member).size <= kDigestedBytes ? member.digest : member.whole;
        }
    }

    // A unit needs a read unless its digests prove it different from every
    // other unit: its first bytes differ from theirs, or all its bytes differ
    // from those of every unit that begins alike.
    [[nodiscard]] std::vector<bool> unitsToRead() const
    {
        std::unordered_map<std::uint64_t, std::vector<std::size_t>> alike;
        bool anyWithout = false;
        for (std::size_t u = 0; u < m_units.size(); ++u) {
            if (m_units[u].digest)
                alike[KeyOf(*m_units[u].digest)].push_back(u);
            else
                anyWithout = true;
        }
        std::vector<bool> read(m_units.size(), anyWithout);
        if (anyWithout)
            return read;
        for (const auto &[key, units] : alike) {
            if (units.size() < 2)
                continue;
            std::unordered_map<std::uint64_t, int> wholes;
            bool allWhole = true;
            for (const std::size_t u : units) {
                if (m_units[u].whole)
                    ++wholes[KeyOf(*m_units[u].whole)];
                else
                    allWhole = false;
            }
            // Without all its bytes' digest a unit may equal any unit that
            // begins alike; with them, only those with the same digest.
            for (const std::size_t u : units)
                read[u] = !allWhole || wholes[KeyOf(*m_units[u].whole)] > 1;
        }
        return read;
    }

    std::size_t root(std::size_t u)
    {
        while (m_units[u].parent != u)
            u = m_units[u].parent = m_units[m_units[u].parent].parent;
        return u;
    }

    // Compares one file of every unit that needs a read. False when a
    // remembered file could not be read: the run is then compared whole.
    bool compareWhatIsUnknown()
    {
        formUnits();
        const std::vector<bool> toRead = unitsToRead();
        std::vector<std::size_t> chosen; // positions in the members, one per unit read
        for (std::size_t u = 0; u < m_units.size(); ++u)
            if (toRead[u])
                chosen.push_back(m_units[u].members.front());
        std::sort(chosen.begin(), chosen.end());
        for (const std::size_t m : chosen) {
            m_members[m].read = true;
            m_members[m].bytesRead = runSize();
        }
        if (chosen.size() >= 2 && !compareChosen(chosen))
            return false;
        if (chosen.size() == 1 && !m_members[chosen.front()].known
            && !m_members[chosen.front()].digest)
            return false; // a file alone whose first bytes could not be read
        if (m_sortedByHead && !m_host.cancelRequested() && !sortByHeads())
            return false;
        std::int64_t known = 0;
        std::size_t readNow = 0;
        std::int64_t bytes = 0;
        for (const Member &member : m_members) {
            const bool read = member.read || !member.known;
            readNow += read ? 1 : 0;
            known += read ? 0 : 1;
            bytes += member.bytesRead;
        }
        countRead(readNow, bytes);
        m_tally.filesKnown.fetch_add(known, std::memory_order_relaxed);
        writeGroups();
        return true;
    }

    bool compareChosen(const std::vector<std::size_t> &chosen)
    {
        FileTable sub;
        sub.reserve(chosen.size());
        for (const std::size_t m : chosen) {
            FileRecord copy = record(m_members[m]);
            copy.groupNumber = kNoGroup;
            copy.readErrno = 0;
            sub.push_back(copy);
        }
        ComparedStamps stamps;
        CompareLimits limits = m_limits;
        limits.stamps = &stamps;
        CompareRunWithLimits(sub, 0, static_cast<std::int32_t>(sub.size()) - 1, false, true, m_host,
                             limits);
        if (m_host.cancelRequested()) {
            for (const Member &member : m_members)
                record(member).groupNumber = kNoGroup;
            return true;
        }
        for (std::size_t s = 0; s < sub.size(); ++s)
            if (sub[s].groupNumber == kReadError && m_members[chosen[s]].known)
                return false;
        stamps.sort();
        for (std::size_t s = 0; s < sub.size(); ++s) {
            Member &member = m_members[chosen[s]];
            const FileRecord &compared = sub[s];
            if (compared.groupNumber == kReadError) {
                m_failed.push_back(chosen[s]);
                record(member).readErrno = compared.readErrno;
            } else if (compared.groupNumber >= 0) {
                const std::size_t pivot = chosen[static_cast<std::size_t>(compared.groupNumber)];
                const std::size_t a = root(member.unit);
                const std::size_t b = root(m_members[pivot].unit);
                m_units[std::max(a, b)].parent = std::min(a, b);
            }
            member.shownStamp = stamps.of(static_cast<std::int32_t>(s));
        }
        return true;
    }

    // A unit's head differs from another's in its prefix, else in its whole
    // head, read now from one of its files.
    [[nodiscard]] int compareHeads(const Unit &a, const Unit &b) const
    {
        int order = std::memcmp(a.head.data(), b.head.data(), a.head.size());
        if (order == 0 && a.wholeHead && b.wholeHead)
            order = std::memcmp(a.wholeHead->data(), b.wholeHead->data(), a.wholeHead->size());
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }

    // Units whose prefixes are alike, in files longer than a prefix, need
    // their whole heads to be told apart.
    bool readWholeHeads(std::vector<std::size_t> &byPrefix)
    {
        std::sort(byPrefix.begin(), byPrefix.end(),
                  [&](std::size_t a, std::size_t b) { return m_units[a].head < m_units[b].head; });
        const std::int64_t size = m_table[static_cast<std::size_t>(m_first)].size;
        if (size <= static_cast<std::int64_t>(kHeadPrefixBytes))
            return true;
        const auto length = static_cast<std::size_t>(std::min(size, kHeadLength));
        for (std::size_t n = 0; n < byPrefix.size(); ++n) {
            Unit &unit = m_units[byPrefix[n]];
            const bool alike
                = (n > 0 && m_units[byPrefix[n - 1]].head == unit.head)
                  || (n + 1 < byPrefix.size() && m_units[byPrefix[n + 1]].head == unit.head);
            if (!alike)
                continue;
            Member &member = m_members[unit.members.front()];
            Head &head = unit.wholeHead.emplace();
            head.fill(0);
            if (!member.stamp
                || !ReadFirstBytes(record(member), *member.stamp, head.data(), length))
                return false;
            member.read = true;
            member.bytesRead = std::max(member.bytesRead, static_cast<std::int64_t>(length));
        }
        return true;
    }

    // Puts the run in the order in which a large run is compared without a
    // memory: sorted by head, equal heads left as the sort leaves them, so
    // that its groups are numbered and listed alike. False when a head is
    // not known.
    bool sortByHeads()
    {
        const auto count = static_cast<std::size_t>(m_last - m_first + 1);
        if (m_members.size() != count)
            return false;
        for (const Member &member : m_members)
            if (!member.known && !member.digest)
                return false;
        std::vector<std::size_t> byPrefix(m_units.size());
        std::iota(byPrefix.begin(), byPrefix.end(), 0);
        if (!readWholeHeads(byPrefix))
            return false;
        std::stable_sort(byPrefix.begin(), byPrefix.end(), [&](std::size_t a, std::size_t b) {
            return compareHeads(m_units[a], m_units[b]) < 0;
        });
        std::vector<std::uint32_t> rankOfUnit(m_units.size(), 0);
        std::uint32_t rank = 0;
        for (std::size_t n = 0; n < byPrefix.size(); ++n) {
            if (n > 0 && compareHeads(m_units[byPrefix[n - 1]], m_units[byPrefix[n]]) != 0)
                ++rank;
            rankOfUnit[byPrefix[n]] = rank;
        }
        std::vector<std::uint32_t> rankAt(count);
        std::vector<std::size_t> memberAt(count);
        for (std::size_t m = 0; m < m_members.size(); ++m) {
            const auto at = static_cast<std::size_t>(m_members[m].index - m_first);
            rankAt[at] = rankOfUnit[m_members[m].unit];
            memberAt[at] = m;
        }
        std::vector<std::int32_t> order(count);
        std::iota(order.begin(), order.end(), 0);
        const auto recordAt = [&](std::int32_t i) -> const FileRecord & {
            return m_table[static_cast<std::size_t>(m_first + i)];
        };
        QuickSortBy(order, 0, static_cast<std::int32_t>(count) - 1,
                    [&](std::int32_t a, std::int32_t b) {
                        const std::uint32_t rankA = rankAt[static_cast<std::size_t>(a)];
                        const std::uint32_t rankB = rankAt[static_cast<std::size_t>(b)];
                        if (rankA != rankB)
                            return rankA < rankB ? -1 : 1;
                        return CompareFileRecords(recordAt(a), recordAt(b), kBySize);
                    });
        const FileTable sorted = [&] {
            FileTable records;
            records.reserve(count);
            for (const std::int32_t i : order)
                records.push_back(recordAt(i));
            return records;
        }();
        for (std::size_t n = 0; n < count; ++n) {
            m_table[static_cast<std::size_t>(m_first) + n] = sorted[n];
            m_members[memberAt[static_cast<std::size_t>(order[n])]].index
                = m_first + static_cast<std::int32_t>(n);
        }
        return true;
    }

    // The table's group numbers: the lowest index of each group of two or more.
    void writeGroups()
    {
        if (m_host.cancelRequested())
            return;
        std::vector<std::int32_t> lowest(m_units.size(), -1);
        std::vector<std::int32_t> count(m_units.size(), 0);
        for (const Member &member : m_members) {
            const std::size_t r = root(member.unit);
            if (lowest[r] < 0 || member.index < lowest[r])
                lowest[r] = member.index;
            ++count[r];
        }
        for (const Member &member : m_members) {
            const std::size_t r = root(member.unit);
            record(member).groupNumber = count[r] >= 2 ? lowest[r] : kNoGroup;
        }
        for (const std::size_t m : m_failed)
            record(m_members[m]).groupNumber = kReadError;
        for (const Member &member : m_members)
            if (m_limits.stamps != nullptr && member.shownStamp.known())
                m_limits.stamps->add(member.index, member.shownStamp);
    }

    // Hands memory the files read now and the classes that were joined.
    void rememberUnits()
    {
        std::vector<std::int64_t> classOf(m_units.size(), 0);
        for (std::size_t u = 0; u < m_units.size(); ++u) {
            const std::int64_t id = m_units[u].classId;
            std::int64_t &kept = classOf[root(u)];
            if (id != 0 && (kept == 0 || id < kept))
                kept = id;
        }
        std::unordered_map<std::uint64_t, int> sharing; // units by their first bytes
        for (const Unit &unit : m_units)
            if (unit.digest)
                ++sharing[KeyOf(*unit.digest)];
        std::vector<ProvenFile> proven;
        for (Member &member : m_members) {
            const FileRecord &r = m_table[static_cast<std::size_t>(member.index)];
            const std::size_t unitRoot = root(member.unit);
            const std::int64_t classId = classOf[unitRoot];
            const bool joined = member.known && member.known->classId != classId;
            if (r.groupNumber == kReadError || !member.stamp)
                continue;
            if (!member.known && member.digest && !member.whole
                && sharing[KeyOf(*member.digest)] > 1)
                readWholeDigest(member);
            const bool readNow = !member.known && member.digest && KeptStamp(r, *member.stamp);
            if (!joined && !readNow)
                continue;
            Member copy = member;
            if (copy.known)
                copy.digest = copy.known->digest;
            proven.push_back(provenFile(copy, static_cast<std::int64_t>(unitRoot), classId));
        }
        m_memory.remember(std::move(proven));
    }

    FileTable &m_table;
    std::int32_t m_first;
    std::int32_t m_last;
    SearchHost &m_host;
    const CompareLimits &m_limits;
    ContentMemory &m_memory;
    MemoryTally &m_tally;
    std::int64_t m_comparedAt = 0;
    std::vector<Member> m_members;
    std::vector<Unit> m_units;
    std::vector<std::size_t> m_failed;
    bool m_sortedByHead;
};

} // namespace

void CompareRemembered(FileTable &table, std::int32_t first, std::int32_t last, SearchHost &host,
                       const CompareLimits &limits, ContentMemory &memory, MemoryTally &tally,
                       bool sortedByHead, const std::function<void()> &compareAsToday)
{
    RememberedRun(table, first, last, host, limits, memory, tally, sortedByHead)
        .run(compareAsToday);
}

} // namespace tessary::engine
