// SPDX-License-Identifier: MIT
#include "store/content_store.h"

#include "store/file_system_id.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>
#include <xxhash.h>

namespace tessary::store {

namespace {

// The schema below writes this number as a literal 1, so the two have to change together; open()
// refuses a higher one.
constexpr int kFormat = 1;
constexpr int kLockWaitMs = 3000;
constexpr std::int64_t kNsPerSecond = 1000000000;
constexpr std::int64_t kSecondsPerDay = 86400;
// A change within this long of the comparison's start may not have moved
// the change time yet.
constexpr std::int64_t kChangeSlackNs = 2 * kNsPerSecond;
constexpr std::int64_t kKeptDays = 90;
// What one entry takes on disk, measured on a store of a million entries.
constexpr std::int64_t kEntryBytes = 150;

// Runs at each open, so it creates only what is absent and keeps existing rows. The column order
// of entries is the order in which write() binds its fourteen values. Classes start at 1 because
// write() takes a class of 0 as none given yet.
const char *const kSchema = "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER);"
                            "CREATE TABLE IF NOT EXISTS filesystems(id INTEGER PRIMARY KEY,"
                            " key TEXT UNIQUE NOT NULL, seen INTEGER NOT NULL);"
                            "CREATE TABLE IF NOT EXISTS entries(fs INTEGER NOT NULL,"
                            " inode INTEGER NOT NULL, size INTEGER NOT NULL,"
                            " mtime INTEGER NOT NULL, ctime INTEGER NOT NULL,"
                            " compared INTEGER NOT NULL, seen INTEGER NOT NULL,"
                            " class INTEGER NOT NULL, digest_high INTEGER NOT NULL,"
                            " digest_low INTEGER NOT NULL, covered INTEGER NOT NULL,"
                            " head BLOB NOT NULL, whole_high INTEGER, whole_low INTEGER,"
                            " PRIMARY KEY(fs, inode)) WITHOUT ROWID;"
                            "INSERT OR IGNORE INTO meta VALUES('format', 1);"
                            "INSERT OR IGNORE INTO meta VALUES('next_class', 1);";

std::int64_t Ns(const timespec &time)
{
    return static_cast<std::int64_t>(time.tv_sec) * kNsPerSecond + time.tv_nsec;
}

std::int64_t WallClockNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Only these two codes let a store file be set aside; a lock or missing rights must leave it in
// place.
bool Damaged(int code)
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

struct Entry
{
    std::uint64_t inode = 0;
    std::int64_t fs = 0;
    std::int64_t size = 0;
    std::int64_t mtime = 0;
    std::int64_t ctime = 0;
    std::int64_t compared = 0;
    std::int64_t classId = 0;
    engine::ContentDigest digest;
    std::int32_t covered = 0;
    std::int32_t seen = 0; // days since the epoch
    engine::HeadPrefix head{};
    std::optional<engine::ContentDigest> whole;
};

// Compares inodes as unsigned numbers. load() sorts by this order and recall() searches by it, so
// the two must go on using the same function.
bool EntryBefore(const Entry &a, const Entry &b)
{
    return a.fs != b.fs ? a.fs < b.fs : a.inode < b.inode;
}

// A prepared statement, finalized when it goes.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
        : m_code(sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr))
        , m_prepared(m_code == SQLITE_OK)
    {
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    [[nodiscard]] bool ok() const { return m_prepared; }
    [[nodiscard]] int code() const { return m_code; }
    // Parameters count from 1, while the column readers below count from 0. SQLite refuses new
    // values on a statement that was stepped but not reset, so bind after run(), not straight
    // after step().
    Statement &bind(int column, std::int64_t value)
    {
        sqlite3_bind_int64(m_stmt, column, value);
        return *this;
    }
    Statement &bind(int column, const engine::HeadPrefix &bytes)
    {
        sqlite3_bind_blob(m_stmt, column, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(int column, const std::string &text)
    {
        sqlite3_bind_text(m_stmt, column, text.c_str(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error.
    int step()
    {
        m_code = sqlite3_step(m_stmt);
        return m_code;
    }
    // Runs the statement to its end and makes it ready for new values.
    int run()
    {
        int code = step();
        while (code == SQLITE_ROW)
            code = step();
        sqlite3_reset(m_stmt);
        return code;
    }
    [[nodiscard]] std::int64_t column(int n) const { return sqlite3_column_int64(m_stmt, n); }
    [[nodiscard]] bool isNull(int n) const { return sqlite3_column_type(m_stmt, n) == SQLITE_NULL; }
    Statement &bindNull(int column)
    {
        sqlite3_bind_null(m_stmt, column);
        return *this;
    }
    [[nodiscard]] engine::HeadPrefix head(int n) const
    {
        engine::HeadPrefix bytes{};
        const void *blob = sqlite3_column_blob(m_stmt, n);
        const auto length = static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, n));
        if (blob != nullptr)
            std::memcpy(bytes.data(), blob, std::min(length, bytes.size()));
        return bytes;
    }
    [[nodiscard]] std::string text(int n) const
    {
        const unsigned char *value = sqlite3_column_text(m_stmt, n);
        return value != nullptr ? reinterpret_cast<const char *>(value) : "";
    }

private:
    // Has to stand before m_code: members are initialized in this order, and m_code's initializer
    // fills this handle. Placed later, the nullptr here would wipe it.
    sqlite3_stmt *m_stmt = nullptr;
    int m_code = SQLITE_OK;
    bool m_prepared = false;
};

int Exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Reads the first column of the first row. code becomes SQLITE_OK with a row, SQLITE_DONE without
// one, or the error; only code tells a stored 0 from a missing value.
std::int64_t ValueOf(sqlite3 *db, const char *sql, int &code)
{
    Statement statement(db, sql);
    code = statement.code();
    if (!statement.ok())
        return 0;
    code = statement.step();
    const std::int64_t value = code == SQLITE_ROW ? statement.column(0) : 0;
    if (code == SQLITE_ROW)
        code = SQLITE_OK;
    return value;
}

void RemoveJournal(const std::string &path)
{
    ::unlink((path + "-wal").c_str());
    ::unlink((path + "-shm").c_str());
    ::unlink((path + "-journal").c_str());
}

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Creates missing parents first; the recursion ends at an existing path or at one that is its own
// parent, such as "/".
bool MakeFolders(const std::string &folder)
{
    struct stat st
    {
    };
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::string parent = FolderOf(folder);
    if (parent != folder && !MakeFolders(parent))
        return false;
    // Another process may create the folder after the stat, so EEXIST counts as success. Mode 0700
    // keeps others out.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Moves the damaged file to the first free name of path.damaged,
// path.damaged.2, ..., never over another file, so that a file set aside
// earlier (or one given as the store by mistake) is kept. Its journal goes
// after it, as the new store would read it back.
bool SetAside(const std::string &path)
{
    for (int number = 1; number <= 9; ++number) {
        const std::string aside
            = path + ".damaged" + (number == 1 ? std::string() : "." + std::to_string(number));
        // RENAME_NOREPLACE makes the test for a free name and the move one step, so a file that
        // appears in between is kept. Only a taken name leads to the next number.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            RemoveJournal(path);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

enum class OpenResult { Open, Damaged, Failed };

} // namespace

// What the search's threads and the loader share. One search loads the rows into entries, answers
// recalls from them and gathers proven and seenNow; commit() then writes those two and clears the
// lot for the next search.
struct ContentStore::State
{
    std::string path;
    std::int64_t limitBytes = kStoreLimitBytes;
    std::function<std::int64_t()> clock;
    // Opened with NOMUTEX, so SQLite does not lock it: use it with mutex held, or while no other
    // thread can.
    sqlite3 *db = nullptr;

    // Guards the connection, fsIds, devices, proven, seenNow, batches and problem. entries is
    // filled under it but read without it once loaded is set.
    std::mutex mutex;
    std::atomic<bool> loaded{false};
    std::atomic<bool> failed{false}; // nothing more is read or written in this search
    // The store's id of each device's file system, -1 for none; read by
    // every recall, so under a lock of its own that readers share.
    std::shared_mutex deviceMutex;
    std::unordered_map<dev_t, std::int64_t> deviceFs;
    std::thread loader; // reads the entries while the walk runs
    std::string problem;
    std::vector<Entry> entries;
    std::map<std::string, std::int64_t> fsIds; // of the keys in the store
    // File system keys by device, empty for a device without one. remember() depends on what
    // recall() has put here.
    std::unordered_map<dev_t, std::optional<std::string>> devices;
    std::vector<std::pair<std::string, engine::ProvenFile>> proven;
    std::vector<std::pair<std::int64_t, std::uint64_t>> seenNow; // entries to refresh
    std::int64_t batches = 0;

    [[nodiscard]] std::int64_t now() const { return clock ? clock() : WallClockNs(); }
    // Whole days by integer division: 1700000000 s / 86400 gives day 19675.
    [[nodiscard]] std::int32_t today() const
    {
        return static_cast<std::int32_t>(now() / kNsPerSecond / kSecondsPerDay);
    }
    void fail(const std::string &reason)
    {
        if (problem.empty())
            problem = reason;
        failed = true;
    }
    bool load();
    bool loadFailed(int code);
    void loadOnce();
    std::optional<std::string> keyOf(std::string_view file, dev_t dev);
    std::int64_t fileSystemOf(std::string_view file, dev_t dev);
    bool write();
    OpenResult open(std::string &reason);
};

// Each step runs only if the one before succeeded, so code keeps the first error, which is sorted
// out at the end. db may hold a handle even after a failure, and the caller has to close it.
OpenResult ContentStore::State::open(std::string &reason)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    if (code == SQLITE_OK)
        sqlite3_busy_timeout(db, kLockWaitMs);
    if (code == SQLITE_OK)
        code = Exec(db, "PRAGMA journal_mode=WAL");
    if (code == SQLITE_OK)
        code = Exec(db, "PRAGMA synchronous=NORMAL");
    if (code == SQLITE_OK)
        code = Exec(db, kSchema);
    std::int64_t format = 0;
    if (code == SQLITE_OK)
        format = ValueOf(db, "SELECT value FROM meta WHERE key='format'", code);
    if (code == SQLITE_OK && format > kFormat) {
        reason = "the store was written by a newer version of Tessary";
        return OpenResult::Failed;
    }
    if (code == SQLITE_OK)
        return OpenResult::Open;
    if (Damaged(code))
        return OpenResult::Damaged;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        reason = "the store is locked by another program";
    else if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_PERM)
        reason = "the store cannot be written";
    else
        reason = sqlite3_errstr(code);
    return OpenResult::Failed;
}

// A damaged file is set aside (kept beside the new one for a look) and
// the store starts anew; any other failure leaves the store alone.
bool ContentStore::State::loadFailed(int code)
{
    entries.clear();
    fsIds.clear();
    if (!Damaged(code)) {
        fail(code == SQLITE_BUSY ? "the store is locked by another program" : sqlite3_errstr(code));
        return false;
    }
    sqlite3_close(db);
    db = nullptr;
    std::string reason;
    const bool renewed = SetAside(path) && open(reason) == OpenResult::Open;
    fail(renewed ? "the store was damaged; it was set aside and started anew"
                 : "the store is damaged");
    // fail() has just set this while recording the reason. A renewed store is empty but usable, so
    // the search goes on and only the problem text remains.
    failed = !renewed;
    return false;
}

namespace {

// Reads a file from its start to its end, so that the page cache holds it
// before SQLite reads its pages in the order of its keys.
void ReadAhead(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::vector<char> piece(std::size_t{1} << 20);
    while (::read(fd, piece.data(), piece.size()) > 0) {
    }
    ::close(fd);
}

} // namespace

// The caller holds mutex. Errors from preparing and from stepping both end up in code, and only
// SQLITE_DONE counts as a complete read.
bool ContentStore::State::load()
{
    ReadAhead(path);
    ReadAhead(path + "-wal");
    entries.clear();
    fsIds.clear();
    {
        Statement systems(db, "SELECT id, key FROM filesystems");
        int code = systems.code();
        while (systems.ok() && (code = systems.step()) == SQLITE_ROW)
            fsIds.emplace(systems.text(1), systems.column(0));
        if (code != SQLITE_DONE)
            return loadFailed(code);
    }
    Statement rows(db, "SELECT fs, inode, size, mtime, ctime, compared, class, digest_high,"
                       " digest_low, covered, seen, head, whole_high, whole_low FROM entries");
    int code = rows.code();
    while (rows.ok() && (code = rows.step()) == SQLITE_ROW) {
        Entry e;
        e.fs = rows.column(0);
        // SQLite integers are signed, so write() stores the same 64 bits and this cast brings them
        // back: 2^64 - 1 is held as -1.
        e.inode = static_cast<std::uint64_t>(rows.column(1));
        e.size = rows.column(2);
        e.mtime = rows.column(3);
        e.ctime = rows.column(4);
        e.compared = rows.column(5);
        e.classId = rows.column(6);
        e.digest = {static_cast<std::uint64_t>(rows.column(7)),
                    static_cast<std::uint64_t>(rows.column(8))};
        e.covered = static_cast<std::int32_t>(rows.column(9));
        e.seen = static_cast<std::int32_t>(rows.column(10));
        e.head = rows.head(11);
        if (!rows.isNull(12))
            e.whole = engine::ContentDigest{static_cast<std::uint64_t>(rows.column(12)),
                                            static_cast<std::uint64_t>(rows.column(13))};
        entries.push_back(e);
    }
    if (code != SQLITE_DONE)
        return loadFailed(code);
    // The query asks for no order, and the table's own would not do: an inode of 2^63 is stored as
    // a negative number, before 1 there but after it in EntryBefore.
    std::sort(entries.begin(), entries.end(), EntryBefore);
    return true;
}

// Gives -1 for a file system without a key or unknown to the store, and caches that too, so later
// files on the device skip the lookup. The shared lock is released before mutex is taken, because
// commit() takes deviceMutex while it holds mutex, and the opposite order could deadlock.
std::int64_t ContentStore::State::fileSystemOf(std::string_view file, dev_t dev)
{
    {
        const std::shared_lock lock(deviceMutex);
        const auto known = deviceFs.find(dev);
        if (known != deviceFs.end())
            return known->second;
    }
    std::int64_t fs = -1;
    {
        const std::lock_guard lock(mutex);
        const std::optional<std::string> key = keyOf(file, dev);
        const auto id = key ? fsIds.find(*key) : fsIds.end();
        if (id != fsIds.end())
            fs = id->second;
    }
    const std::unique_lock lock(deviceMutex);
    deviceFs.emplace(dev, fs);
    return fs;
}

// The caller must hold mutex. A missing key is cached as well.
std::optional<std::string> ContentStore::State::keyOf(std::string_view file, dev_t dev)
{
    const auto known = devices.find(dev);
    if (known != devices.end())
        return known->second;
    std::optional<std::string> key = FileSystemKey(file, dev);
    devices.emplace(dev, key);
    return key;
}

ContentStore::ContentStore(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

// The loader uses the state and its connection, so it must end before either goes. Files
// remembered since the last commit() are dropped.
ContentStore::~ContentStore()
{
    if (m_state->loader.joinable())
        m_state->loader.join();
    sqlite3_close(m_state->db);
}

// Called by the loader thread and by recall(); the first one in loads while the others wait on
// mutex. The release store pairs with the acquire load, so a thread that sees loaded set also sees
// the finished entries.
void ContentStore::State::loadOnce()
{
    if (loaded.load(std::memory_order_acquire))
        return;
    const std::lock_guard lock(mutex);
    if (!loaded.load(std::memory_order_relaxed) && !failed)
        load();
    // Set after a failed load too, so the load is not tried again for the next file.
    loaded.store(true, std::memory_order_release);
}

// The row is found by file system and inode; path serves only to find the file system's key.
std::optional<engine::RememberedContent> ContentStore::recall(std::string_view path,
                                                              const struct stat &st)
{
    State &s = *m_state;
    s.loadOnce();
    if (s.failed)
        return std::nullopt;
    const std::int64_t fs = s.fileSystemOf(path, st.st_dev);
    if (fs < 0)
        return std::nullopt;
    Entry wanted;
    wanted.fs = fs;
    wanted.inode = st.st_ino;
    const auto e = std::lower_bound(s.entries.begin(), s.entries.end(), wanted, EntryBefore);
    if (e == s.entries.end() || e->fs != wanted.fs || e->inode != wanted.inode)
        return std::nullopt;
    // The change time must be more than two seconds older than the comparison: for one made at 100
    // s, a ctime of 97 s passes and 98 s does not.
    const bool unchanged = e->size == st.st_size && e->mtime == Ns(st.st_mtim)
                           && e->ctime == Ns(st.st_ctim) && e->ctime < e->compared - kChangeSlackNs;
    if (!unchanged)
        return std::nullopt;
    // Expiry counts in days, so an entry already marked today needs no write. Its seen is not
    // updated here, as other threads read entries without a lock.
    if (e->seen < s.today()) {
        const std::lock_guard lock(s.mutex);
        s.seenNow.emplace_back(e->fs, e->inode);
    }
    return engine::RememberedContent{e->classId, e->digest, e->covered, e->head, e->whole};
}

engine::ContentDigest ContentStore::digest(const char *data, std::size_t length) const
{
    // Has to stay the same hash as in Xxh3Stream: XXH3 gives equal bytes one value, whether hashed
    // at once or in pieces.
    const XXH128_hash_t hash = XXH3_128bits(data, length);
    return {hash.high64, hash.low64};
}

namespace {

class Xxh3Stream final : public engine::DigestStream
{
public:
    Xxh3Stream()
        : m_state(XXH3_createState(), XXH3_freeState)
    {
        XXH3_128bits_reset(m_state.get());
    }
    void add(const char *data, std::size_t length) override
    {
        XXH3_128bits_update(m_state.get(), data, length);
    }
    [[nodiscard]] engine::ContentDigest value() const override
    {
        const XXH128_hash_t hash = XXH3_128bits_digest(m_state.get());
        return {hash.high64, hash.low64};
    }

private:
    std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t *)> m_state;
};

} // namespace

std::unique_ptr<engine::DigestStream> ContentStore::startDigest() const
{
    return std::make_unique<Xxh3Stream>();
}

std::int64_t ContentStore::nowNs() const
{
    return m_state->now();
}

// Only queues the files; commit() writes them. A file is dropped when the store has failed, when
// it changed too close to its comparison, or when its device has no key in devices, as when
// recall() has not looked that device up in this search.
void ContentStore::remember(std::vector<engine::ProvenFile> files)
{
    State &s = *m_state;
    const std::lock_guard lock(s.mutex);
    if (s.failed)
        return;
    // Group 5 becomes 5000016 in batch 1 and 5000017 in batch 2, so write() does not join them in
    // one class.
    const std::int64_t batch = ++s.batches;
    for (engine::ProvenFile &file : files) {
        if (file.stamp.changedNs >= file.comparedAtNs - kChangeSlackNs)
            continue; // it may change again without moving its change time
        const auto device = s.devices.find(static_cast<dev_t>(file.id.device));
        if (device == s.devices.end() || !device->second)
            continue;
        // Groups are named within one call; the batch keeps them apart.
        file.group = file.group * 1000003 + batch;
        s.proven.emplace_back(*device->second, file);
    }
}

// Writes one search as a single transaction, with mutex held by the caller. After an error the
// rest is rolled back, so the store keeps its earlier contents.
bool ContentStore::State::write()
{
    const std::int32_t day = today();
    // Takes the write lock before next_class is read, so two programs cannot hand out the same
    // class numbers. Waiting for another writer also happens here.
    int code = Exec(db, "BEGIN IMMEDIATE");
    if (code != SQLITE_OK) {
        fail(code == SQLITE_BUSY ? "the store is locked by another program" : sqlite3_errstr(code));
        return false;
    }
    bool ok = true;
    const auto check = [&](int result) {
        if (result != SQLITE_OK && result != SQLITE_DONE && result != SQLITE_ROW && ok) {
            ok = false;
            code = result;
        }
    };
    std::map<std::string, std::int64_t> ids;
    {
        // For a known file system the conflict branch renews only seen and keeps the id, which the
        // rows in entries refer to. Hence the separate query for the id.
        Statement add(db, "INSERT INTO filesystems(key, seen) VALUES(?, ?)"
                          " ON CONFLICT(key) DO UPDATE SET seen=excluded.seen");
        Statement id(db, "SELECT id FROM filesystems WHERE key=?");
        check(add.code());
        check(id.code());
        for (const auto &[key, file] : proven) {
            if (!ok || ids.count(key) != 0)
                continue;
            check(add.bind(1, key).bind(2, day).run());
            if (id.bind(1, key).step() == SQLITE_ROW)
                ids[key] = id.column(0);
            // Steps past the row and resets the statement, which the next bind needs.
            check(id.run());
        }
    }
    std::int64_t nextClass
        = ok ? ValueOf(db, "SELECT value FROM meta WHERE key='next_class'", code) : 0;
    ok = ok && code == SQLITE_OK;
    std::map<std::int64_t, std::int64_t> newClass; // of each group without one
    {
        Statement put(db, "INSERT OR REPLACE INTO entries VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        check(put.code());
        for (const auto &[key, file] : proven) {
            if (!ok)
                break;
            std::int64_t classId = file.classId;
            if (classId == 0) {
                // Files of one group without a class share the number given to the first of them.
                // With nextClass at 40, two such groups get 40 and 41, and 42 is stored for the
                // next search.
                const auto [place, added] = newClass.try_emplace(file.group, nextClass);
                nextClass += added ? 1 : 0;
                classId = place->second;
            }
            put.bind(1, ids[key]).bind(2, static_cast<std::int64_t>(file.id.inode));
            put.bind(3, file.size).bind(4, file.stamp.modifiedNs).bind(5, file.stamp.changedNs);
            put.bind(6, file.comparedAtNs).bind(7, day).bind(8, classId);
            put.bind(9, static_cast<std::int64_t>(file.digest.high));
            put.bind(10, static_cast<std::int64_t>(file.digest.low)).bind(11, file.covered);
            put.bind(12, file.head);
            if (file.whole)
                put.bind(13, static_cast<std::int64_t>(file.whole->high))
                    .bind(14, static_cast<std::int64_t>(file.whole->low));
            else
                put.bindNull(13).bindNull(14);
            check(put.run());
        }
    }
    {
        Statement seen(db, "UPDATE entries SET seen=? WHERE fs=? AND inode=?");
        check(seen.code());
        for (const auto &[fs, inode] : seenNow)
            if (ok)
                check(
                    seen.bind(1, day).bind(2, fs).bind(3, static_cast<std::int64_t>(inode)).run());
        Statement setNext(db, "UPDATE meta SET value=? WHERE key='next_class'");
        check(setNext.bind(1, nextClass).run());
        // Entries go before their file system, as the subquery needs its row and SQLite may give a
        // freed id to another one. The bound is strict: on day 20000, an entry last seen on day
        // 19910 is not too old, but one from 19909 is.
        Statement expire(db, "DELETE FROM entries WHERE seen < ?1 OR fs IN"
                             " (SELECT id FROM filesystems WHERE seen < ?1)");
        check(expire.bind(1, day - kKeptDays).run());
        Statement gone(db, "DELETE FROM filesystems WHERE seen < ?");
        check(gone.bind(1, day - kKeptDays).run());
        // The limit is kept by counting rows, not by file size: 512 MiB / 150 bytes allows 3579139
        // entries. A tiny limit still allows one.
        const std::int64_t most = std::max<std::int64_t>(1, limitBytes / kEntryBytes);
        int counted = SQLITE_OK;
        const std::int64_t count = ValueOf(db, "SELECT count(*) FROM entries", counted);
        check(counted);
        if (count > most) {
            Statement oldest(db, "DELETE FROM entries WHERE (fs, inode) IN"
                                 " (SELECT fs, inode FROM entries ORDER BY seen LIMIT ?)");
            check(oldest.bind(1, count - most).run());
        }
    }
    if (ok)
        check(Exec(db, "COMMIT"));
    if (!ok) {
        Exec(db, "ROLLBACK");
        fail(code == SQLITE_BUSY ? "the store is locked by another program"
             : Damaged(code)     ? "the store is damaged"
                                 : sqlite3_errstr(code));
    }
    return ok;
}

// Ends the search and clears its memory whether or not the write worked. No recall() may run
// meanwhile, as it reads entries without the lock. The next search loads the file afresh.
void ContentStore::commit()
{
    State &s = *m_state;
    // Joined before mutex is taken, because the loader needs that lock to finish. Left running, it
    // could load again after the clearing below.
    if (s.loader.joinable())
        s.loader.join();
    const std::lock_guard lock(s.mutex);
    if (!s.failed && (!s.proven.empty() || !s.seenNow.empty()))
        s.write();
    s.proven.clear();
    s.seenNow.clear();
    s.entries.clear();
    s.entries.shrink_to_fit();
    // A device number can name another file system after a remount, so neither cache outlives the
    // search.
    s.devices.clear();
    {
        const std::unique_lock devicesLock(s.deviceMutex);
        s.deviceFs.clear();
    }
    s.failed = false;
    s.loaded.store(false, std::memory_order_release);
}

std::string ContentStore::takeProblem()
{
    State &s = *m_state;
    const std::lock_guard lock(s.mutex);
    return std::exchange(s.problem, std::string());
}

// A relative XDG_CACHE_HOME is passed over for HOME. Without either the path is empty, which
// OpenStore() reports as no cache folder.
std::string DefaultStorePath()
{
    const char *cache = std::getenv("XDG_CACHE_HOME");
    std::string folder;
    if (cache != nullptr && cache[0] == '/')
        folder = cache;
    else if (const char *home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
        folder = std::string(home) + "/.cache";
    else
        return {};
    return folder + "/tessary/contents.sqlite";
}

std::string NotUsedNote(const std::string &reason)
{
    return "Remembered contents are not used: " + reason + ".";
}

StoreUsage UsageOf(const std::string &path)
{
    StoreUsage usage;
    for (const char *suffix : {"", "-wal"}) {
        struct stat st
        {
        };
        if (::stat((path + suffix).c_str(), &st) == 0)
            usage.bytes += st.st_size;
    }
    if (usage.bytes == 0)
        return usage;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, kLockWaitMs);
        int code = SQLITE_OK;
        usage.entries = ValueOf(db, "SELECT count(*) FROM entries", code);
    }
    // SQLite can hand back a handle even when opening fails, so it is closed in both cases.
    sqlite3_close(db);
    return usage;
}

bool ForgetStore(const std::string &path)
{
    RemoveJournal(path);
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

std::unique_ptr<ContentStore> OpenStore(const std::string &path, std::string &reason,
                                        std::int64_t limitBytes,
                                        const std::function<std::int64_t()> &clock)
{
    reason.clear();
    if (path.empty()) {
        reason = "there is no cache folder";
        return nullptr;
    }
    const std::string folder = FolderOf(path);
    if (!MakeFolders(folder) || ::access(folder.c_str(), W_OK) != 0) {
        reason = "the cache folder cannot be written";
        return nullptr;
    }
    // WAL mode needs memory shared between the processes, which does not work over a network file
    // system.
    if (!IsLocalFolder(folder)) {
        reason = "the cache folder is not on a local file system";
        return nullptr;
    }
    // The second round opens a new file after a damaged one was set aside; a store damaged again
    // gets no third.
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto state = std::make_unique<ContentStore::State>();
        state->path = path;
        state->limitBytes = limitBytes;
        state->clock = clock;
        const OpenResult result = state->open(reason);
        if (result == OpenResult::Open) {
            // Moving the pointer leaves the State at its address, so the loader's reference stays
            // valid. The store's destructor joins that thread before the State goes.
            ContentStore::State &opened = *state;
            auto store = std::unique_ptr<ContentStore>(new ContentStore(std::move(state)));
            opened.loader = std::thread([&opened] { opened.loadOnce(); });
            return store;
        }
        sqlite3_close(state->db);
        if (result == OpenResult::Failed)
            return nullptr;
        if (!SetAside(path)) {
            reason = "the store is damaged and cannot be set aside";
            return nullptr;
        }
    }
    reason = "the store is damaged";
    return nullptr;
}

} // namespace tessary::store
