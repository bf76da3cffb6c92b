// SPDX-License-Identifier: MIT
#include "engine/remembered_runs.h"

#include "engine/content_compare.h"
#include "engine/safe_open.h"

#include <algorithm>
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
    std::int32_t index = 0;         // in the table
    std::optional<FileStamp> stamp; // before the comparison; none when it could not be read
    std::optional<RememberedContent> known;
    std::optional<ContentDigest> digest; // of its first bytes, read by this search
    std::size_t unit = 0;                // its class, or itself when not remembered
};

// A class of remembered files, or one file that is not remembered.
struct Unit
{
    std::vector<std::size_t> members; // positions in the members
    std::optional<ContentDigest> digest;
    std::int64_t classId = 0;
    std::size_t parent = 0; // units found equal share a root
};

std::optional<ContentDigest> FirstBytesDigest(const FileRecord &record, const FileStamp &stamp,
                                              const ContentMemory &memory)
{
    struct stat st
    {
    };
    const int fd = OpenVerified(record.path, record.id, record.size, &st);
    if (fd < 0)
        return std::nullopt;
    thread_local std::vector<char> bytes;
    const auto length = static_cast<std::size_t>(DigestedLength(record.size));
    bytes.resize(length);
    std::optional<ContentDigest> digest;
    if (StampOf(st) == stamp && ReadFully(fd, 0, bytes.data(), length) && HasStamp(fd, stamp))
        digest = memory.digest(bytes.data(), length);
    ::close(fd);
    return digest;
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
                  const CompareLimits &limits, ContentMemory &memory, MemoryTally &tally)
        : m_table(table)
        , m_first(first)
        , m_last(last)
        , m_host(host)
        , m_limits(limits)
        , m_memory(memory)
        , m_tally(tally)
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
            Member member{i, std::nullopt, std::nullopt, std::nullopt, 0};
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
        countRead(m_members.size());
        if (m_host.cancelRequested())
            return;
        std::vector<ProvenFile> proven;
        for (Member &member : m_members) {
            const FileRecord &r = record(member);
            if (r.groupNumber == kReadError || !member.stamp)
                continue;
            member.digest = FirstBytesDigest(r, *member.stamp, m_memory);
            if (!member.digest || !KeptStamp(r, *member.stamp))
                continue;
            // A group is named by its lowest index, a file alone by its own.
            const std::int64_t group = r.groupNumber >= 0 ? r.groupNumber : member.index;
            proven.push_back(provenFile(member, group, 0));
        }
        m_memory.remember(std::move(proven));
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
        return file;
    }

    void countRead(std::size_t files)
    {
        const std::int64_t size = m_table[static_cast<std::size_t>(m_first)].size;
        m_tally.filesRead.fetch_add(static_cast<std::int64_t>(files), std::memory_order_relaxed);
        m_tally.bytesRead.fetch_add(static_cast<std::int64_t>(files) * size,
                                    std::memory_order_relaxed);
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
                    m_units.push_back({{}, known->digest, known->classId, m_units.size()});
                member.unit = place->second;
            } else {
                member.known.reset();
                if (member.stamp)
                    member.digest = FirstBytesDigest(record(member), *member.stamp, m_memory);
                member.unit = m_units.size();
                m_units.push_back({{}, member.digest, 0, m_units.size()});
            }
            m_units[member.unit].members.push_back(m);
        }
    }

    // A unit needs a read unless its digest differs from that of every
    // other unit that may hold the same bytes: a file not remembered, or a
    // class whose digest matches another's.
    [[nodiscard]] std::vector<bool> unitsToRead() const
    {
        std::unordered_map<std::uint64_t, int> withDigest;
        bool anyWithout = false;
        for (const Unit &unit : m_units) {
            if (unit.digest)
                ++withDigest[unit.digest->high ^ unit.digest->low];
            else
                anyWithout = true;
        }
        std::vector<bool> read(m_units.size(), false);
        for (std::size_t u = 0; u < m_units.size(); ++u) {
            const Unit &unit = m_units[u];
            read[u] = !unit.digest || anyWithout
                      || withDigest.at(unit.digest->high ^ unit.digest->low) > 1;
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
        std::int64_t known = 0;
        std::int64_t readNow = 0;
        for (const Member &member : m_members)
            (member.known ? known : readNow) += 1;
        if (chosen.size() >= 2 && !compareChosen(chosen))
            return false;
        if (chosen.size() == 1 && !m_members[chosen.front()].known
            && !m_members[chosen.front()].digest)
            return false; // a file alone whose first bytes could not be read
        for (const std::size_t m : chosen) {
            if (m_members[m].known) {
                --known;
                ++readNow;
            }
        }
        countRead(static_cast<std::size_t>(readNow));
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
            const PackedStamp stamp = stamps.of(static_cast<std::int32_t>(s));
            if (m_limits.stamps != nullptr && stamp.known())
                m_limits.stamps->add(member.index, stamp);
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
        std::vector<ProvenFile> proven;
        for (const Member &member : m_members) {
            const FileRecord &r = m_table[static_cast<std::size_t>(member.index)];
            const std::size_t unitRoot = root(member.unit);
            const std::int64_t classId = classOf[unitRoot];
            const bool joined = member.known && member.known->classId != classId;
            if (r.groupNumber == kReadError || !member.stamp)
                continue;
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
};

} // namespace

void CompareRemembered(FileTable &table, std::int32_t first, std::int32_t last, SearchHost &host,
                       const CompareLimits &limits, ContentMemory &memory, MemoryTally &tally,
                       const std::function<void()> &compareAsToday)
{
    RememberedRun(table, first, last, host, limits, memory, tally).run(compareAsToday);
}

} // namespace tessary::engine
