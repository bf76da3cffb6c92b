// SPDX-License-Identifier: MIT
#include "engine/content_compare.h"

#include "engine/content_compare_p.h"
#include "engine/numbers.h"
#include "engine/run_files_p.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/uio.h>
#include <tuple>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessary::engine {

namespace {

constexpr std::int64_t kWholeFileBelow = 1000000;
constexpr std::int64_t kBlockOfLargeFile = 50000;
constexpr std::int64_t kPortionBlock = 50000;
constexpr double kFuzzyThreshold = 0.7;
constexpr double kToleranceShare = 0.3;
constexpr std::size_t kMaxSlices = 100;

// Exact comparison reads a small first chunk of every file, then growing
// chunks: 4 KiB, 64 KiB, then 1 MiB.
constexpr int kChunkGrowthShift = 4;
constexpr int kLastGrowthRound = 2;
// From this many records a class is split by hashes of its chunks alone, and
// a byte comparison finds a record's representative through the hash of the
// chunk; fewer are compared directly with the representatives.
constexpr std::size_t kHashFromMembers = 9;
constexpr int kReadsPerYield = 64;

using Members = std::vector<std::int32_t>; // positions in the run, ascending

// Bytes read from a file. Its capacity is kept and grows by doubling, and
// nothing is filled in before a read overwrites it: a fresh, zero-filled
// buffer for every chunk costs a page fault for every page. A range known
// to be zeros (a hole) is marked so, and written only if its bytes are
// asked for.
class Buffer
{
public:
    [[nodiscard]] const char *data() const
    {
        if (m_zeros) {
            std::memset(m_bytes.get(), 0, m_size);
            m_zeros = false;
        }
        return m_bytes.get();
    }
    [[nodiscard]] char *data() { return const_cast<char *>(std::as_const(*this).data()); }
    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] std::size_t capacity() const { return m_capacity; }
    [[nodiscard]] bool zeros() const { return m_zeros; }
    // The content is undefined after a resize.
    void resize(std::size_t size)
    {
        if (size > m_capacity) {
            m_capacity = std::max(size, 2 * m_capacity);
            m_bytes.reset(new char[m_capacity]); // default-initialised: not zeroed
        }
        m_size = size;
        m_zeros = false;
    }
    void markZeros() { m_zeros = true; }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    mutable bool m_zeros = false;
};

bool AllZero(const char *data, std::size_t length)
{
    return length == 0 || (data[0] == 0 && std::memcmp(data, data + 1, length - 1) == 0);
}

// The hash of length zero bytes, made once per hash and length by each thread.
std::uint64_t ZeroHash(std::uint64_t (*hash)(const char *, std::size_t), std::size_t length)
{
    thread_local std::vector<std::tuple<decltype(hash), std::size_t, std::uint64_t>> made;
    for (const auto &[madeBy, madeLength, value] : made)
        if (madeBy == hash && madeLength == length)
            return value;
    constexpr std::size_t kKept = 8;
    if (made.size() == kKept)
        made.erase(made.begin());
    const std::vector<char> zeros(length, 0);
    made.emplace_back(hash, length, hash(zeros.data(), length));
    return std::get<2>(made.back());
}

std::uint64_t HashOf(const CompareLimits &limits, const Buffer &bytes)
{
    return bytes.zeros() ? ZeroHash(limits.hash, bytes.size())
                         : limits.hash(bytes.data(), bytes.size());
}

// The buffers one thread has used, kept for its next chunks and runs. A
// comparison takes one for each read it keeps and gives them back when it
// is done with them; between runs only a few MiB stay, and while reads
// wait for the device (every worker reads then) only the buffers of first
// chunks: the larger ones of many readers would add up, and a new one
// costs little next to a read from the device.
class ThreadBuffers
{
public:
    Buffer take()
    {
        if (m_free.empty())
            return {};
        Buffer buffer = std::move(m_free.back());
        m_free.pop_back();
        m_kept -= buffer.capacity();
        return buffer;
    }
    void giveBack(Buffer buffer)
    {
        m_kept += buffer.capacity();
        m_free.push_back(std::move(buffer));
    }
    void trim(bool keepLarge)
    {
        if (!keepLarge)
            std::erase_if(m_free, [this](const Buffer &buffer) {
                if (buffer.capacity() <= kSmallBuffer)
                    return false;
                m_kept -= buffer.capacity();
                return true;
            });
        while (m_kept > kKeptBetweenRuns) {
            m_kept -= m_free.back().capacity();
            m_free.pop_back();
        }
    }
    void clear()
    {
        std::vector<Buffer>().swap(m_free);
        m_kept = 0;
    }

private:
    static constexpr std::size_t kKeptBetweenRuns = std::size_t{4} << 20;
    static constexpr auto kSmallBuffer = static_cast<std::size_t>(kFirstChunk);
    std::vector<Buffer> m_free;
    std::size_t m_kept = 0;
};

ThreadBuffers &BuffersOfThisThread()
{
    thread_local ThreadBuffers buffers;
    return buffers;
}

// A buffer taken from the thread's buffers for as long as it lives (a
// comparison runs on one thread from its start to its end).
class LentBuffer
{
public:
    LentBuffer()
        : m_buffer(BuffersOfThisThread().take())
    {
    }
    ~LentBuffer() { giveBack(); }
    LentBuffer(LentBuffer &&other) noexcept
        : m_buffer(std::exchange(other.m_buffer, Buffer{}))
    {
    }
    LentBuffer &operator=(LentBuffer &&other) noexcept
    {
        giveBack();
        m_buffer = std::exchange(other.m_buffer, Buffer{});
        return *this;
    }
    LentBuffer(const LentBuffer &) = delete;
    LentBuffer &operator=(const LentBuffer &) = delete;
    Buffer &operator*() { return m_buffer; }
    const Buffer &operator*() const { return m_buffer; }
    Buffer *operator->() { return &m_buffer; }
    const Buffer *operator->() const { return &m_buffer; }

private:
    void giveBack()
    {
        if (m_buffer.capacity() > 0)
            BuffersOfThisThread().giveBack(std::exchange(m_buffer, Buffer{}));
    }

    Buffer m_buffer;
};

// The working state of one run: the verdict of every record (a group's pivot
// position, kNoGroup or kReadError), its files and its yields. The table is
// written only at the end, so a yield never shows a half-compared group.
class RunContext
{
public:
    RunContext(FileTable &table, std::int32_t first, std::int32_t last, SearchHost &host,
               const CompareLimits &limits, const FirstChunkHashes *known);

    [[nodiscard]] std::int32_t count() const { return static_cast<std::int32_t>(m_verdict.size()); }
    [[nodiscard]] std::int64_t size(std::int32_t k) const { return record(k).size; }
    [[nodiscard]] const CompareLimits &limits() const { return m_limits; }
    // The hashes of the first bytes read before the comparison, if any.
    [[nodiscard]] const FirstChunkHashes *known() const { return m_known; }
    [[nodiscard]] std::uint64_t knownHash(std::int32_t k) const { return m_known->of(m_first + k); }
    // Records marked unreadable before the call and empty files take no part.
    [[nodiscard]] bool takesPart(std::int32_t k) const { return !m_keep[at(k)] && size(k) > 0; }

    // Reads length bytes of k at offset into bytes; a failure marks k
    // unreadable. With holes, a range of k that is a hole is only marked
    // as zeros.
    bool read(std::int32_t k, std::int64_t offset, std::size_t length, Buffer &bytes,
              bool holes = false);
    void setGroup(std::int32_t k, std::int32_t pivot) { m_verdict[at(k)] = pivot; }
    void setUngrouped(std::int32_t k);
    void release(std::int32_t k) { m_files.release(k); }
    // Lets the window run; false once a cancel is requested.
    bool checkpoint();
    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    // Files that changed while they were compared become read errors, and
    // their groups are mended (membersMatchedAlike: see dropChangedFiles).
    // Then writes the verdicts; after a cancel every record the call decides
    // is ungrouped.
    void commit(bool membersMatchedAlike);

private:
    static std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k); }
    void countRead(std::int64_t bytes);
    [[nodiscard]] const FileRecord &record(std::int32_t k) const
    {
        return m_table[static_cast<std::size_t>(m_first + k)];
    }
    void dropChangedFiles(bool membersMatchedAlike);

    FileTable &m_table;
    std::int32_t m_first;
    SearchHost &m_host;
    CompareLimits m_limits;
    const FirstChunkHashes *m_known;
    RunFiles m_files;
    std::vector<std::int32_t> m_verdict;
    std::vector<bool> m_keep;          // unreadable on entry: left as it is
    std::vector<std::int16_t> m_errno; // of each failed read, for the record's readErrno
    int m_readsSinceYield = 0;
    bool m_cancelled = false;
    std::int64_t m_bytesRead = 0; // added to CompareLimits::bytesInFlight
};

RunContext::RunContext(FileTable &table, std::int32_t first, std::int32_t last, SearchHost &host,
                       const CompareLimits &limits, const FirstChunkHashes *known)
    : m_table(table)
    , m_first(first)
    , m_host(host)
    , m_limits(limits)
    , m_known(known)
    , m_files(table, first, last - first + 1, *limits.openSlots, limits.gates, limits.holeOver,
              limits.reading)
    , m_verdict(static_cast<std::size_t>(last - first + 1), kNoGroup)
    , m_errno(m_verdict.size(), 0)
{
    m_keep.reserve(m_verdict.size());
    for (std::int32_t k = 0; k < count(); ++k)
        m_keep.push_back(record(k).groupNumber == kReadError);
}

bool RunContext::read(std::int32_t k, std::int64_t offset, std::size_t length, Buffer &bytes,
                      bool holes)
{
    bytes.resize(length);
    errno = 0;
    bool zeros = false;
    const bool ok = m_files.read(k, offset, bytes.data(), length, holes ? &zeros : nullptr);
    if (ok && zeros)
        bytes.markZeros();
    if (ok)
        countRead(static_cast<std::int64_t>(length));
    if (!ok) {
        m_verdict[at(k)] = kReadError;
        m_errno[at(k)] = ReadErrnoOf(errno);
    }
    if (++m_readsSinceYield >= kReadsPerYield)
        checkpoint();
    return ok;
}

void RunContext::setUngrouped(std::int32_t k)
{
    m_verdict[at(k)] = kNoGroup;
    m_files.release(k);
}

bool RunContext::checkpoint()
{
    m_readsSinceYield = 0;
    if (!m_cancelled) {
        m_host.yieldToUi();
        m_cancelled = m_host.cancelRequested();
    }
    return !m_cancelled;
}

// A changed file is a read error. The other members of its group stay
// grouped when they all matched the same bytes in every chunk (the exact
// comparison: each chunk of a class is compared with one representative),
// renumbered by the lowest of them. The block comparison compares members
// with the pivot only, so there a group whose pivot changed is dissolved.
void RunContext::dropChangedFiles(bool membersMatchedAlike)
{
    m_files.releaseAll();
    std::vector<bool> pivotChanged(m_verdict.size(), false);
    bool anyChanged = false;
    for (std::int32_t k = 0; k < count(); ++k) {
        if (m_keep[at(k)] || !m_files.changed(k))
            continue;
        if (m_verdict[at(k)] == k)
            pivotChanged[at(k)] = true;
        m_verdict[at(k)] = kReadError;
        m_errno[at(k)] = ESTALE;
        anyChanged = true;
    }
    if (!anyChanged)
        return;
    std::vector<Members> groups(m_verdict.size());
    for (std::int32_t k = 0; k < count(); ++k)
        if (m_verdict[at(k)] >= 0)
            groups[at(m_verdict[at(k)])].push_back(k);
    for (std::size_t pivot = 0; pivot < groups.size(); ++pivot) {
        const Members &members = groups[pivot];
        if (members.empty())
            continue;
        const bool holds = members.size() >= 2 && (membersMatchedAlike || !pivotChanged[pivot]);
        for (const std::int32_t k : members)
            m_verdict[at(k)] = holds ? members.front() : kNoGroup;
    }
}

void RunContext::countRead(std::int64_t bytes)
{
    if (m_limits.bytesInFlight == nullptr)
        return;
    m_bytesRead += bytes;
    m_limits.bytesInFlight->fetch_add(bytes, std::memory_order_relaxed);
}

void RunContext::commit(bool membersMatchedAlike)
{
    if (m_limits.bytesInFlight != nullptr)
        m_limits.bytesInFlight->fetch_sub(m_bytesRead, std::memory_order_relaxed);
    dropChangedFiles(membersMatchedAlike);
    for (std::int32_t k = 0; k < count(); ++k) {
        if (m_keep[at(k)])
            continue;
        const std::int32_t verdict = m_cancelled ? kNoGroup : m_verdict[at(k)];
        FileRecord &compared = m_table[static_cast<std::size_t>(m_first + k)];
        compared.groupNumber = verdict >= 0 ? m_first + verdict : verdict;
        if (m_limits.stamps != nullptr && (verdict >= 0 || verdict == kReadError))
            m_limits.stamps->add(m_first + k, m_files.stamp(k));
        compared.readErrno = verdict == kReadError ? m_errno[at(k)] : std::int16_t{0};
    }
}

Members Candidates(const RunContext &ctx)
{
    Members members;
    for (std::int32_t k = 0; k < ctx.count(); ++k)
        if (ctx.takesPart(k))
            members.push_back(k);
    return members;
}

// How two records of a class are compared over one range.
struct CompareRule
{
    bool sameSizeOnly = true;
    bool tolerant = false;
    bool hashed = false; // exact equality of ranges of one length only
    bool holes = false;  // exact equality: holes are zeros without a read
    const std::int64_t *tolerance = nullptr;
};

bool Comparable(const RunContext &ctx, const CompareRule &rule, std::int32_t pivot,
                std::int32_t member)
{
    // A portion group's members are larger files that begin with the pivot.
    return rule.sameSizeOnly ? ctx.size(member) == ctx.size(pivot)
                             : ctx.size(member) > ctx.size(pivot);
}

// Does member begin with the bytes of pivot (all of them, or enough of them
// for a fuzzy match)? Identical bytes always match.
bool BlocksMatch(const CompareRule &rule, const Buffer &pivot, const Buffer &member)
{
    const std::size_t length = pivot.size();
    if (member.size() < length)
        return false;
    if (pivot.zeros() || member.zeros()) {
        const Buffer &other = pivot.zeros() ? member : pivot;
        if (other.zeros() || AllZero(other.data(), length))
            return true;
    }
    if (std::memcmp(pivot.data(), member.data(), length) == 0)
        return true;
    if (!rule.tolerant || *rule.tolerance < 0)
        return false;
    return FuzzyMatch({pivot.data(), length}, {member.data(), length}) > kFuzzyThreshold;
}

// Splits records by the bytes of one range: each record, in ascending order,
// joins the class of the first earlier representative it matches, or becomes
// a representative itself. Only the representatives' bytes are held. When
// the shared budget has no room for a new representative, that record and
// every later one that matches none wait for another pass; no representative
// is made after the first record put off, even when other comparisons free
// budget meanwhile. Each pass thus continues the same sequence of
// representatives, and the classes are those of an unbounded budget,
// whatever the budget and whenever it comes free.
class Partition
{
public:
    Partition(RunContext &ctx, const CompareRule &rule, std::int64_t offset, std::int64_t maxLength)
        : m_ctx(ctx)
        , m_rule(rule)
        , m_offset(offset)
        , m_maxLength(maxLength)
    {
    }
    ~Partition() { dropRepresentatives(); }
    Partition(const Partition &) = delete;
    Partition &operator=(const Partition &) = delete;

    // The classes, each ascending; unreadable records are left out.
    std::vector<Members> split(const Members &members);

private:
    struct Representative
    {
        std::int32_t k;
        LentBuffer bytes;
        std::size_t cls;
    };

    Members pass(const Members &pending, std::vector<Members> &classes);
    void dropRepresentatives();
    [[nodiscard]] const Representative *find(std::int32_t k, std::uint64_t hash) const;
    [[nodiscard]] bool matches(const Representative &rep, std::int32_t k) const
    {
        return Comparable(m_ctx, m_rule, rep.k, k) && BlocksMatch(m_rule, *rep.bytes, *m_bytes);
    }
    [[nodiscard]] std::size_t lengthOf(std::int32_t k) const
    {
        return static_cast<std::size_t>(std::min(m_maxLength, m_ctx.size(k) - m_offset));
    }

    RunContext &m_ctx;
    const CompareRule &m_rule;
    std::int64_t m_offset;
    std::int64_t m_maxLength;
    std::vector<Representative> m_reps;
    std::unordered_multimap<std::uint64_t, std::size_t> m_byHash;
    std::size_t m_held = 0; // bytes of the representatives, taken from the budget
    LentBuffer m_bytes;     // the record read last
};

std::vector<Members> Partition::split(const Members &members)
{
    std::vector<Members> classes;
    Members pending = members;
    while (!pending.empty() && !m_ctx.cancelled()) {
        pending = pass(pending, classes);
        dropRepresentatives();
    }
    return classes;
}

void Partition::dropRepresentatives()
{
    m_reps.clear();
    m_byHash.clear();
    m_ctx.limits().budget->release(m_held);
    m_held = 0;
}

Members Partition::pass(const Members &pending, std::vector<Members> &classes)
{
    BufferBudget &budget = *m_ctx.limits().budget;
    Members deferred;
    for (const std::int32_t k : pending) {
        if (m_ctx.cancelled())
            break;
        if (!m_ctx.read(k, m_offset, lengthOf(k), *m_bytes, m_rule.holes))
            continue;
        const std::uint64_t hash = m_rule.hashed ? HashOf(m_ctx.limits(), *m_bytes) : 0;
        if (const Representative *rep = find(k, hash)) {
            classes[rep->cls].push_back(k);
            continue;
        }
        if (m_reps.empty())
            budget.hold(m_bytes->size());
        else if (!deferred.empty() || !budget.tryHold(m_bytes->size())) {
            deferred.push_back(k);
            continue;
        }
        m_held += m_bytes->size();
        if (m_rule.hashed)
            m_byHash.emplace(hash, m_reps.size());
        m_reps.push_back({k, std::move(m_bytes), classes.size()});
        m_bytes = LentBuffer{};
        classes.push_back({k});
    }
    return deferred;
}

const Partition::Representative *Partition::find(std::int32_t k, std::uint64_t hash) const
{
    if (m_rule.hashed) {
        auto [first, last] = m_byHash.equal_range(hash);
        for (; first != last; ++first)
            if (matches(m_reps[first->second], k))
                return &m_reps[first->second];
        return nullptr;
    }
    for (const Representative &rep : m_reps)
        if (matches(rep, k))
            return &rep;
    return nullptr;
}

void SortByPivot(std::vector<Members> &groups)
{
    std::sort(groups.begin(), groups.end(),
              [](const Members &a, const Members &b) { return a.front() < b.front(); });
}

// ---- Exact duplicates: classes of identical content, refined chunk by chunk.

std::vector<Members> CandidatesBySize(const RunContext &ctx)
{
    Members all = Candidates(ctx);
    std::stable_sort(all.begin(), all.end(),
                     [&ctx](std::int32_t a, std::int32_t b) { return ctx.size(a) < ctx.size(b); });
    std::vector<Members> classes;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i + 1;
        while (j < all.size() && ctx.size(all[j]) == ctx.size(all[i]))
            ++j;
        if (j - i >= 2)
            classes.emplace_back(all.begin() + static_cast<std::ptrdiff_t>(i),
                                 all.begin() + static_cast<std::ptrdiff_t>(j));
        i = j;
    }
    for (Members &cls : classes)
        std::sort(cls.begin(), cls.end());
    return classes;
}

// The chunk of one round: growing, at most maxChunk, and small enough that
// the chunks of every member of the class fit the budget together.
std::int64_t ChunkLength(int round, std::size_t members, std::int64_t remaining, std::size_t budget,
                         std::int64_t maxChunk)
{
    const std::int64_t growth = kFirstChunk
                                << (kChunkGrowthShift * std::min(round, kLastGrowthRound));
    const auto share = static_cast<std::int64_t>(budget / std::max<std::size_t>(members, 1));
    return std::min({growth, std::max(kFirstChunk, std::min(share, maxChunk)), remaining});
}

// A class of records still alike, and how far they are alike: from offset on
// nothing is compared yet. A class split by hashes only (hashedFrom >= 0)
// has not been compared byte by byte from hashedFrom on.
struct ExactWork
{
    Members members;
    std::int64_t offset = 0;
    int round = 0;
    std::int64_t hashedFrom = -1;
};

void MarkGroup(RunContext &ctx, const Members &members)
{
    for (const std::int32_t k : members) {
        ctx.setGroup(k, members.front());
        ctx.release(k);
    }
}

// The parts of members of equal hashes, ordered by their first member. A
// record whose hash no other has is ungrouped at once, so that a class of
// many different files costs a hash each, not a part each.
std::vector<Members> PartsOfEqualHashes(RunContext &ctx,
                                        std::vector<std::pair<std::uint64_t, std::int32_t>> &hashed)
{
    std::sort(hashed.begin(), hashed.end());
    std::vector<Members> parts;
    for (std::size_t from = 0, to = 0; from < hashed.size(); from = to) {
        while (to < hashed.size() && hashed[to].first == hashed[from].first)
            ++to;
        if (to - from == 1) {
            ctx.setUngrouped(hashed[from].second);
            continue;
        }
        Members &part = parts.emplace_back();
        for (std::size_t i = from; i < to; ++i)
            part.push_back(hashed[i].second);
    }
    SortByPivot(parts);
    return parts;
}

// Splits members by the hash of one range, holding only one range at a time:
// records of different hashes differ, those of one hash are likely alike.
// Unreadable records are left out.
std::vector<Members> SplitByHash(RunContext &ctx, const Members &members, std::int64_t offset,
                                 std::int64_t length)
{
    LentBuffer bytes;
    std::vector<std::pair<std::uint64_t, std::int32_t>> hashed; // ascending members
    hashed.reserve(members.size());
    for (const std::int32_t k : members) {
        if (ctx.cancelled())
            break;
        if (!ctx.read(k, offset, static_cast<std::size_t>(length), *bytes, true))
            continue;
        hashed.emplace_back(HashOf(ctx.limits(), *bytes), k);
    }
    return PartsOfEqualHashes(ctx, hashed);
}

// The same with the hashes known before the comparison, without a read.
std::vector<Members> SplitByKnownHash(RunContext &ctx, const Members &members)
{
    std::vector<std::pair<std::uint64_t, std::int32_t>> hashed;
    hashed.reserve(members.size());
    for (const std::int32_t k : members)
        hashed.emplace_back(ctx.knownHash(k), k);
    return PartsOfEqualHashes(ctx, hashed);
}

// The parts of one class in the length bytes at its offset.
std::vector<Members> SplitChunk(RunContext &ctx, const ExactWork &item, std::int64_t length)
{
    if (item.hashedFrom >= 0)
        return SplitByHash(ctx, item.members, item.offset, length);
    const CompareRule rule{true, false, item.members.size() >= kHashFromMembers, true, nullptr};
    return Partition(ctx, rule, item.offset, length).split(item.members);
}

// A class fits one pass when each of its members may keep its file open and
// hold a chunk of its own: it is then compared byte by byte from its start,
// without being hashed first.
bool FitsOnePass(const RunContext &ctx, std::size_t members)
{
    const CompareLimits &limits = ctx.limits();
    return members < kHashFromMembers
           || (members <= limits.onePassMembers
               && members * static_cast<std::size_t>(kSmallestLargeChunk)
                      <= limits.budget->total());
}

// The first work of a class of one size whose first covered bytes are
// known to be alike: hashed, or compared byte by byte from its start.
ExactWork WorkAfter(const RunContext &ctx, Members members, std::int64_t covered)
{
    if (FitsOnePass(ctx, members.size()))
        return {std::move(members), 0, 0, -1};
    const int round = covered > kFirstChunk ? kLastGrowthRound : (covered > 0 ? 1 : 0);
    return {std::move(members), covered, round, 0};
}

// Resolves one class of equal size; false when cancelled. A class too large
// to be compared in one pass is split by hashes first, so that no bytes of
// its records are held; the parts that stay together, once they fit or are
// compared to their end, are compared byte by byte from the start. No two
// files are ever grouped on a hash.
bool ResolveSameSize(RunContext &ctx, Members members)
{
    const std::int64_t size = ctx.size(members.front());
    std::vector<ExactWork> work;
    if (ctx.known() != nullptr) {
        const std::int64_t covered = std::min(size, ctx.known()->covered);
        std::vector<Members> parts = SplitByKnownHash(ctx, members);
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            work.push_back(WorkAfter(ctx, std::move(*part), covered));
    } else {
        work.push_back(WorkAfter(ctx, std::move(members), 0));
    }
    while (!work.empty()) {
        ExactWork item = std::move(work.back());
        work.pop_back();
        if (item.members.size() < 2) {
            for (const std::int32_t k : item.members)
                ctx.setUngrouped(k);
            continue;
        }
        if (item.hashedFrom >= 0
            && (FitsOnePass(ctx, item.members.size()) || item.offset >= size)) {
            work.push_back({std::move(item.members), item.hashedFrom, 0, -1});
            continue;
        }
        if (item.offset >= size) {
            MarkGroup(ctx, item.members);
            continue;
        }
        const std::int64_t length = ChunkLength(
            item.round, item.hashedFrom >= 0 ? 1 : item.members.size(), size - item.offset,
            ctx.limits().budget->total(), ctx.limits().chunkCap());
        std::vector<Members> parts = SplitChunk(ctx, item, length);
        if (!ctx.checkpoint())
            return false;
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            work.push_back(
                {std::move(*part), item.offset + length, item.round + 1, item.hashedFrom});
    }
    return true;
}

void CompareExact(RunContext &ctx)
{
    for (Members &cls : CandidatesBySize(ctx))
        if (!ResolveSameSize(ctx, std::move(cls)))
            return;
}

// ---- Portions and fuzzy matching: blocks compared with each group's pivot.

class BlockComparison
{
public:
    BlockComparison(RunContext &ctx, bool fuzzy, bool sameSizeOnly);
    void run();

private:
    std::vector<Members> formGroups(std::vector<Members> classes);
    std::vector<Members> nextBlock(const std::vector<Members> &groups, std::int64_t offset);
    void compareGroup(const Members &group, std::int64_t offset, std::vector<Members> &next);
    bool staysWithPivot();
    [[nodiscard]] std::size_t lengthAt(std::int32_t k, std::int64_t offset) const
    {
        return static_cast<std::size_t>(std::min(m_blockLength, m_ctx.size(k) - offset));
    }

    RunContext &m_ctx;
    std::int64_t m_blockLength;
    std::int64_t m_tolerance;
    CompareRule m_rule;
    LentBuffer m_pivot;
    LentBuffer m_member;
};

BlockComparison::BlockComparison(RunContext &ctx, bool fuzzy, bool sameSizeOnly)
    : m_ctx(ctx)
    , m_blockLength(sameSizeOnly ? std::max<std::int64_t>(1, BlockLengthFor(ctx.size(0)))
                                 : kPortionBlock)
    , m_tolerance(RoundHalfEven(static_cast<double>(ctx.size(0))
                                / static_cast<double>(m_blockLength) * kToleranceShare))
    , m_rule{sameSizeOnly, fuzzy, false, false, &m_tolerance}
{
}

void BlockComparison::run()
{
    Partition first(m_ctx, m_rule, 0, m_blockLength);
    std::vector<Members> groups = formGroups(first.split(Candidates(m_ctx)));
    for (std::int64_t offset = m_blockLength; !groups.empty(); offset += m_blockLength) {
        if (!m_ctx.checkpoint())
            return;
        groups = nextBlock(groups, offset);
    }
}

// Classes of two or more become groups numbered by their pivot; a record
// left alone is in no group.
std::vector<Members> BlockComparison::formGroups(std::vector<Members> classes)
{
    std::vector<Members> groups;
    for (Members &cls : classes) {
        if (cls.size() < 2) {
            m_ctx.setUngrouped(cls.front());
            continue;
        }
        for (const std::int32_t k : cls)
            m_ctx.setGroup(k, cls.front());
        groups.push_back(std::move(cls));
    }
    SortByPivot(groups);
    return groups;
}

std::vector<Members> BlockComparison::nextBlock(const std::vector<Members> &groups,
                                                std::int64_t offset)
{
    std::vector<Members> next;
    for (const Members &group : groups) {
        if (m_ctx.cancelled())
            break;
        if (offset < m_ctx.size(group.front())) {
            compareGroup(group, offset, next);
            continue;
        }
        // The pivot is compared to its end: the group holds.
        for (const std::int32_t k : group)
            m_ctx.release(k);
    }
    SortByPivot(next);
    return next;
}

// Compares the members of one group with its pivot in the block at offset.
// Members that leave may regroup only among themselves; when the pivot
// cannot be read, all its members are such leavers.
void BlockComparison::compareGroup(const Members &group, std::int64_t offset,
                                   std::vector<Members> &next)
{
    const std::int32_t pivot = group.front();
    const bool pivotRead = m_ctx.read(pivot, offset, lengthAt(pivot, offset), *m_pivot);
    Members kept{pivot};
    Members leavers;
    for (auto member = group.begin() + 1; member != group.end(); ++member) {
        if (!pivotRead) {
            leavers.push_back(*member);
            continue;
        }
        const std::size_t length = std::min(lengthAt(*member, offset), m_pivot->size());
        if (!m_ctx.read(*member, offset, length, *m_member))
            continue;
        (staysWithPivot() ? kept : leavers).push_back(*member);
    }
    if (pivotRead && kept.size() >= 2)
        next.push_back(std::move(kept));
    else if (pivotRead)
        m_ctx.setUngrouped(pivot);
    Partition regroup(m_ctx, m_rule, offset, m_blockLength);
    for (Members &regrouped : formGroups(regroup.split(leavers)))
        next.push_back(std::move(regrouped));
}

// A mismatch uses up tolerance; while some is left, a fuzzy member is forgiven.
bool BlockComparison::staysWithPivot()
{
    if (BlocksMatch(m_rule, *m_pivot, *m_member))
        return true;
    --m_tolerance;
    return m_rule.tolerant && m_tolerance >= 0;
}

std::string_view SliceAt(std::string_view text, std::size_t start, std::size_t length)
{
    return start >= text.size() ? std::string_view{} : text.substr(start, length);
}

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ull;

std::uint64_t RotateLeft(std::uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

std::uint64_t Load64(const char *data)
{
    std::uint64_t value = 0;
    std::memcpy(&value, data, sizeof value);
    return value;
}

std::uint64_t MixWord(std::uint64_t accumulator, std::uint64_t word)
{
    return RotateLeft(accumulator + word * kPrime2, 31) * kPrime1;
}

} // namespace

namespace {

// While the page cache serves the reads, this many readers read.
constexpr unsigned kReadersFromCache = 4;
// Reads are judged once this many are counted; from kReadsRemembered on,
// the counts are halved, so that they follow what reading does now.
constexpr std::uint32_t kReadsToJudge = 64;
constexpr std::uint32_t kReadsRemembered = 4096;
// Reading waits for the device when at least one read in this many did.
constexpr std::uint32_t kWaitingShare = 16;
constexpr std::chrono::milliseconds kTurnCheck(20);

} // namespace

void ReadingNow::enter(unsigned worker, const std::function<bool()> &giveUp)
{
    if (worker >= allowed()) {
        std::unique_lock lock(m_mutex);
        while (worker >= allowed() && !giveUp())
            m_turn.wait_for(lock, kTurnCheck);
    }
    m_reading.fetch_add(1, std::memory_order_relaxed);
}

void ReadingNow::wakeAll()
{
    {
        const std::lock_guard lock(m_mutex); // a worker between its check and its wait hears this
    }
    m_turn.notify_all();
}

unsigned ReadingNow::allowed() const
{
    const std::uint32_t reads = m_reads.load(std::memory_order_relaxed);
    if (reads < kReadsToJudge || waitsForDevice())
        return m_workers;
    return std::min(m_workers, kReadersFromCache);
}

bool ReadingNow::waitsForDevice() const
{
    const std::uint32_t reads = m_reads.load(std::memory_order_relaxed);
    const std::uint32_t waits = m_waits.load(std::memory_order_relaxed);
    return reads >= kReadsToJudge && waits * kWaitingShare >= reads;
}

void ReadingNow::noteRead(bool cached)
{
    if (!cached)
        m_waits.fetch_add(1, std::memory_order_relaxed);
    if (m_reads.fetch_add(1, std::memory_order_relaxed) + 1 >= kReadsRemembered) {
        m_reads.store(kReadsRemembered / 2, std::memory_order_relaxed);
        m_waits.store(m_waits.load(std::memory_order_relaxed) / 2, std::memory_order_relaxed);
    }
}

bool ReadNoted(int fd, std::int64_t offset, char *buffer, std::size_t length,
               const ReaderGates *gates, std::uint64_t dev, ReadingNow *reading)
{
    if (reading == nullptr)
        return ReadInTurn(fd, offset, buffer, length, gates, dev);
    // One try only: a loop would chase the read-ahead that fills the cache meanwhile.
    iovec whole{buffer, length};
    const ssize_t got = ::preadv2(fd, &whole, 1, offset, RWF_NOWAIT);
    const std::size_t cached = got > 0 ? static_cast<std::size_t>(got) : 0;
    reading->noteRead(cached == length);
    return cached == length
           || ReadInTurn(fd, offset + static_cast<std::int64_t>(cached), buffer + cached,
                         length - cached, gates, dev);
}

bool HoleOver(int fd, std::int64_t offset, std::size_t length)
{
    const off_t data = ::lseek(fd, static_cast<off_t>(offset), SEEK_DATA);
    if (data < 0)
        return errno == ENXIO; // no data from offset to the end
    return data >= offset + static_cast<std::int64_t>(length);
}

std::int64_t BlockLengthFor(std::int64_t size)
{
    return size < kWholeFileBelow ? size : kBlockOfLargeFile;
}

float FuzzyMatch(std::string_view first, std::string_view second)
{
    const std::size_t length = first.size();
    if (length == 0)
        return second.empty() ? 1.0F : 0.0F;
    const std::size_t slices = std::min(length, kMaxSlices);
    const auto slice = static_cast<std::size_t>(
        RoundHalfEven(static_cast<double>(length) / static_cast<double>(slices)));
    std::size_t equal = 0;
    for (std::size_t i = 1; i <= slices; ++i) {
        const std::size_t start = i * slice - 1; // the 1-based position i * slice
        if (SliceAt(first, start, slice) == SliceAt(second, start, slice))
            ++equal;
    }
    return static_cast<float>(equal) / static_cast<float>(slices);
}

std::uint64_t ContentHash(const char *data, std::size_t length)
{
    std::uint64_t lanes[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
    std::size_t i = 0;
    for (; i + 32 <= length; i += 32)
        for (std::size_t lane = 0; lane < 4; ++lane)
            lanes[lane] = MixWord(lanes[lane], Load64(data + i + 8 * lane));
    std::uint64_t hash = kPrime3 + length;
    for (const std::uint64_t lane : lanes)
        hash = RotateLeft(hash ^ MixWord(0, lane), 27) * kPrime1 + kPrime3;
    for (; i + 8 <= length; i += 8)
        hash = RotateLeft(hash ^ MixWord(0, Load64(data + i)), 27) * kPrime1 + kPrime3;
    for (; i < length; ++i)
        hash = RotateLeft(hash ^ (static_cast<unsigned char>(data[i]) * kPrime3), 11) * kPrime1;
    hash ^= hash >> 33;
    hash *= kPrime2;
    hash ^= hash >> 29;
    return hash;
}

void CompareRunWithLimits(FileTable &table, std::int32_t first, std::int32_t last, bool fuzzy,
                          bool sameSizeOnly, SearchHost &host, const CompareLimits &limits,
                          const FirstChunkHashes *known)
{
    if (first < 0 || last < first || static_cast<std::size_t>(last) >= table.size())
        return;
    CompareLimits shared = limits;
    std::optional<OpenFileSlots> ownSlots;
    std::optional<BufferBudget> ownBudget;
    if (shared.openSlots == nullptr)
        shared.openSlots = &ownSlots.emplace(limits.maxOpenFiles);
    if (shared.budget == nullptr)
        shared.budget = &ownBudget.emplace(limits.bufferBudget);
    if (ownSlots)
        shared.onePassMembers = std::min(shared.onePassMembers, limits.maxOpenFiles);
    const bool exact = sameSizeOnly && !fuzzy;
    RunContext ctx(table, first, last, host, shared, exact ? known : nullptr);
    if (exact)
        CompareExact(ctx);
    else
        BlockComparison(ctx, fuzzy, sameSizeOnly).run();
    ctx.commit(exact);
    BuffersOfThisThread().trim(shared.reading == nullptr || !shared.reading->waitsForDevice());
}

void CompareRun(FileTable &table, std::int32_t first, std::int32_t last, bool fuzzy,
                bool sameSizeOnly, SearchHost &host, std::size_t maxOpenFiles)
{
    CompareLimits limits;
    limits.maxOpenFiles = maxOpenFiles;
    CompareRunWithLimits(table, first, last, fuzzy, sameSizeOnly, host, limits);
}

void ReleaseComparisonBuffers()
{
    BuffersOfThisThread().clear();
}

} // namespace tessary::engine
