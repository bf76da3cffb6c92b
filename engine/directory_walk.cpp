// The walk of one folder for one pattern, depth first: a folder's sub-folders,
// in listing order, before its own files.
//
// Listing a folder (opening it, reading its names, reading the status of its
// files, closing it) is one task. With a pool of workers, the workers take the
// tasks in the order of the walk, so that the folder the calling thread waits
// for comes first; without one, the calling thread lists each folder when the
// walk reaches it. Either way the calling thread alone adds the files to the
// collection and talks to the host, in the order of the walk, so that every
// thread count gives the same files, notes and messages.
//
// A sub-folder is opened in its parent's descriptor, which the parent's task
// hands over to the tasks of its sub-folders, so that no open resolves more
// than one name. Where those descriptors would take too many, the sub-folder
// is opened by its path. A worker that lists a folder with a single sub-folder
// lists that one next itself, so that a chain of folders stays on one worker.
#include "engine/file_table.h"
#include "engine/lib.h"
#include "engine/open_file_limit.h"
#include "engine/path_entry.h"
#include "engine/walk_common_p.h"
#include "engine/worker_pool.h"

#include <queue>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace tessary::engine {

namespace {

using detail::IdentityOf;
using detail::kFolderFlags;
using detail::Level;
using detail::WalkCriteria;

// A taken file, or a file whose status could not be read unexpectedly.
struct FileFound
{
    std::uint32_t nameOffset = 0;
    int error = 0; // 0: taken
    std::int64_t size = 0;
    FileIdentity id;
};

// A listed folder's descriptor, kept for the tasks of its sub-folders until
// each has opened its own; counted against the walk's share of descriptors.
class HeldFolder
{
public:
    HeldFolder(int fd, std::atomic<std::size_t> &held)
        : m_fd(fd)
        , m_held(held)
    {
    }
    ~HeldFolder()
    {
        ::close(m_fd);
        m_held.fetch_sub(1, std::memory_order_relaxed);
    }
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;
    [[nodiscard]] int get() const { return m_fd; }

private:
    int m_fd;
    std::atomic<std::size_t> &m_held;
};

// One folder of the walk. The task that lists it writes everything below
// `ready`; the calling thread reads it once `ready` is set.
struct Node
{
    std::string path; // ends with "/"
    Node *parent = nullptr;
    std::uint32_t depth = 0;
    std::uint32_t ordinal = 0; // its place among its parent's sub-folders
    FileIdentity id;           // what was opened
    // The parent, open, until this folder is opened (none: open by the path).
    std::shared_ptr<const HeldFolder> parentFolder;

    int error = 0;        // the folder could not be opened or read: told, then skipped
    bool skipped = false; // gone, changed or met on its own way down: skipped without a word
    int listError = 0;    // the listing stopped early; what it found is walked
    std::vector<std::unique_ptr<Node>> children;
    std::string names; // the bytes of the files' names, each ending with NUL
    std::vector<FileFound> files;
    std::atomic<bool> ready{false};

    // Its own name in its parent, without the "/".
    [[nodiscard]] std::string name() const
    {
        const std::size_t start = parent->path.size();
        return path.substr(start, path.size() - start - 1);
    }
};

// True when a comes before b in the walk (an ancestor before its
// descendants, then listing order).
bool Before(const Node *a, const Node *b)
{
    const Node *x = a;
    const Node *y = b;
    while (x->depth > y->depth)
        x = x->parent;
    while (y->depth > x->depth)
        y = y->parent;
    if (x == y)
        return a->depth < b->depth;
    while (x->parent != y->parent) {
        x = x->parent;
        y = y->parent;
    }
    return x->ordinal < y->ordinal;
}

struct LaterFirst
{
    bool operator()(const Node *a, const Node *b) const { return Before(b, a); }
};

// Files listed but not yet added, beyond which only one worker lists on
// (the one that brings the folder the calling thread waits for), so that the
// listing does not run far ahead of the collection.
constexpr std::size_t kMaxFilesAhead = std::size_t{1} << 14;

// The descriptors one task may hold at once: its folder, the listing's own,
// and the pieces of a path longer than PATH_MAX.
constexpr std::size_t kDescriptorsPerWalker = 4;
// At most this many listed folders stay open for their sub-folders.
constexpr std::size_t kMaxHeldFolders = 1024;
constexpr int kOpenRetries = 200;

// Runs open again while the limit of open files stops it, at most retries
// times: other workers close their folders soon.
template <typename Open> int OpenRetrying(int retries, Open open)
{
    int fd = open();
    for (int attempt = 0; fd < 0 && (errno == EMFILE || errno == ENFILE) && attempt < retries;
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fd = open();
    }
    return fd;
}

// Opens a folder below the entry's folder by its path, without following a
// link at its last name. A path longer than PATH_MAX is opened piece by
// piece. The caller checks that it lies in the folder that was listed.
int OpenFolderBelow(const std::string &path, int retries)
{
    std::string_view rest(path);
    rest.remove_suffix(1); // a trailing "/" would follow a link
    int fd = AT_FDCWD;
    while (true) {
        std::size_t cut = rest.size();
        if (cut >= PATH_MAX) {
            cut = rest.rfind('/', PATH_MAX - 1);
            if (cut == std::string_view::npos || cut == 0)
                cut = rest.find('/', 1);
        }
        const bool last = cut >= rest.size();
        const std::string piece(rest.substr(0, cut == 0 ? 1 : cut));
        const int flags = kFolderFlags | (last ? O_NOFOLLOW : 0);
        const int next = OpenRetrying(retries, [&] { return ::openat(fd, piece.c_str(), flags); });
        const int error = errno;
        if (fd != AT_FDCWD)
            ::close(fd);
        errno = error;
        if (next < 0 || last)
            return next;
        fd = next;
        rest.remove_prefix(std::min(cut + 1, rest.size()));
    }
}

class Walk
{
public:
    Walk(colFiles &files, const ProtectDirSet &protect, const WalkCriteria &criteria,
         WalkContext &ctx)
        : m_files(files)
        , m_protect(protect)
        , m_criteria(criteria)
        , m_ctx(ctx)
        , m_pool(ctx.workers)
    {
    }
    ~Walk()
    {
        try {
            finishWorkers(false);
        } catch (...) {
            // A worker's failure is only thrown once, to a walk still going on.
        }
    }
    Walk(const Walk &) = delete;
    Walk &operator=(const Walk &) = delete;

    // Walks folder (ending with "/"); false when cancelled.
    bool walk(std::string_view folder);

private:
    void startWorkers();
    void work();
    [[nodiscard]] Node *take();
    void list(Node &node);
    [[nodiscard]] int open(Node &node) const;
    void listChildren(Node &node, const Level &level);
    void handOver(Node &node, int fd);
    static bool inItsParent(const Node &node, int fd);
    void statFiles(Node &node, int fd, const Level &level);
    [[nodiscard]] Node *finished(Node &node);
    [[nodiscard]] int retries() const { return m_pool != nullptr ? kOpenRetries : 0; }

    bool waitUntilReady(Node &node);
    void enter(const Node &node);
    bool addFiles(const Node &node);
    void filesAdded(std::size_t count);
    void finishWorkers(bool yielding);

    colFiles &m_files;
    const ProtectDirSet &m_protect;
    const WalkCriteria &m_criteria;
    WalkContext &m_ctx;
    WorkerPool *m_pool; // nullptr: the calling thread lists each folder itself
    std::size_t m_heldShare = 0;
    std::atomic<std::size_t> m_held{0}; // outlives the nodes, whose folders it counts
    std::unique_ptr<Node> m_root;
    bool m_started = false;

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::priority_queue<Node *, std::vector<Node *>, LaterFirst> m_queue;
    std::size_t m_busy = 0;       // folders being listed
    std::size_t m_filesAhead = 0; // listed and not yet added
    bool m_stop = false;
};

// ---- Listing one folder (on a worker, or on the calling thread)

void Walk::work()
{
    try {
        while (Node *node = take()) {
            while (node != nullptr) {
                list(*node);
                node = finished(*node);
            }
        }
    } catch (...) {
        // The folder being listed never becomes ready: the others stop too.
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_queued.notify_all();
        throw;
    }
}

// The next folder in walk order; nullptr once everything is listed or the
// walk stops.
Node *Walk::take()
{
    std::unique_lock lock(m_mutex);
    m_queued.wait(lock, [this] {
        return m_stop || m_busy == 0 || (!m_queue.empty() && m_filesAhead < kMaxFilesAhead);
    });
    if (m_stop || m_queue.empty())
        return nullptr;
    Node *node = m_queue.top();
    m_queue.pop();
    ++m_busy;
    return node;
}

// Publishes a listed folder. Its single sub-folder is returned for the same
// worker to list next; more sub-folders go to the queue.
Node *Walk::finished(Node &node)
{
    Node *next = nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_filesAhead += node.files.size();
        if (node.children.size() == 1 && m_filesAhead < kMaxFilesAhead && !m_stop) {
            next = node.children.front().get();
        } else {
            for (const std::unique_ptr<Node> &child : node.children)
                m_queue.push(child.get());
            --m_busy;
        }
        node.ready.store(true, std::memory_order_release);
    }
    if (next == nullptr)
        m_queued.notify_all();
    m_pool->notify();
    return next;
}

void Walk::list(Node &node)
{
    const int fd = open(node);
    if (fd < 0) {
        const int error = errno;
        node.skipped = detail::IsGoneFolder(error);
        node.error = node.skipped ? 0 : error;
        return;
    }
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        node.error = errno;
        ::close(fd);
        return;
    }
    node.id = IdentityOf(info);
    bool onOwnWay = false;
    for (const Node *above = node.parent; above != nullptr && !onOwnWay; above = above->parent)
        onOwnWay = above->id == node.id;
    // Not in the folder that was listed (a folder on its path was swapped for
    // a link since), or a folder that contains itself (a bind mount), which
    // would never end.
    if (!inItsParent(node, fd) || onOwnWay) {
        node.skipped = true;
        ::close(fd);
        return;
    }
    Level level;
    const int listFd = OpenRetrying(retries(), [fd] { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); });
    node.listError = listFd < 0 ? errno : detail::ListFolder(fd, listFd, m_criteria, level);
    listChildren(node, level);
    statFiles(node, fd, level);
    handOver(node, fd);
}

// The entry's own folder may be a link: the user named it. A sub-folder is
// opened without following a link, in its parent's descriptor where the
// parent's task left it one.
int Walk::open(Node &node) const
{
    if (node.parent == nullptr)
        return OpenRetrying(retries(), [&] { return ::open(node.path.c_str(), kFolderFlags); });
    if (node.parentFolder == nullptr)
        return OpenFolderBelow(node.path, retries());
    const std::string name = node.name();
    const int parentFd = node.parentFolder->get();
    const int fd = OpenRetrying(
        retries(), [&] { return ::openat(parentFd, name.c_str(), kFolderFlags | O_NOFOLLOW); });
    const int error = errno;
    node.parentFolder.reset();
    errno = error;
    return fd;
}

// The folder's ".." is its parent: also through a mount point, whose root
// has the folder above the mount as "..".
bool Walk::inItsParent(const Node &node, int fd)
{
    if (node.parent == nullptr)
        return true;
    struct stat above
    {
    };
    return ::fstatat(fd, "..", &above, 0) == 0 && IdentityOf(above) == node.parent->id;
}

void Walk::listChildren(Node &node, const Level &level)
{
    for (const Level::Name &sub : level.folders) {
        std::string path = node.path;
        path.append(level.name(sub));
        path.push_back('/');
        if (m_protect.contains(path))
            continue;
        auto child = std::make_unique<Node>();
        child->path = std::move(path);
        child->parent = &node;
        child->depth = node.depth + 1;
        child->ordinal = static_cast<std::uint32_t>(node.children.size());
        node.children.push_back(std::move(child));
    }
}

// Leaves the listed folder open for its sub-folders while the walk's share
// of descriptors allows; closes it otherwise.
void Walk::handOver(Node &node, int fd)
{
    if (node.children.empty() || m_held.fetch_add(1, std::memory_order_relaxed) >= m_heldShare) {
        if (!node.children.empty())
            m_held.fetch_sub(1, std::memory_order_relaxed);
        ::close(fd);
        return;
    }
    const auto folder = std::make_shared<const HeldFolder>(fd, m_held);
    for (const std::unique_ptr<Node> &child : node.children)
        child->parentFolder = folder;
}

void Walk::statFiles(Node &node, int fd, const Level &level)
{
    for (const Level::Name &entry : level.entries) {
        const bool candidate = entry.type == DT_REG || entry.type == DT_UNKNOWN;
        if (!candidate || m_criteria.leavesOut(level.name(entry)))
            continue;
        struct stat info
        {
        };
        FileFound found;
        if (detail::StatAt(fd, level.cName(entry), &info) != 0) {
            found.error = errno;
            if (detail::IsExpectedStatFailure(found.error))
                continue;
        } else if (!S_ISREG(info.st_mode) || !m_criteria.passes(info)) {
            continue;
        } else {
            found.id = IdentityOf(info);
            found.size = static_cast<std::int64_t>(info.st_size);
        }
        found.nameOffset = static_cast<std::uint32_t>(node.names.size());
        node.names.append(level.name(entry));
        node.names.push_back('\0');
        node.files.push_back(found);
    }
}

// ---- The calling thread

// With workers, each may hold kDescriptorsPerWalker; half of what they leave
// may keep listed folders open for their sub-folders.
void Walk::startWorkers()
{
    const std::size_t free = FreeDescriptorCount();
    const std::size_t walkers
        = m_pool == nullptr
              ? 1
              : std::clamp<std::size_t>(free / kDescriptorsPerWalker, 1, m_pool->size());
    const std::size_t spare = free - std::min(free, walkers * kDescriptorsPerWalker);
    m_heldShare = std::min(spare / 2, kMaxHeldFolders);
    if (m_pool == nullptr)
        return;
    m_queue.push(m_root.get());
    m_pool->start(static_cast<unsigned>(walkers), [this](unsigned) { work(); });
    m_started = true;
}

bool Walk::walk(std::string_view folder)
{
    m_root = std::make_unique<Node>();
    m_root->path.assign(folder);
    startWorkers();

    struct Step
    {
        Node *node;
        std::size_t next;
    };
    std::vector<Step> way;
    const auto visit = [&](Node &node) {
        if (!waitUntilReady(node))
            return false;
        if (node.error != 0)
            detail::NoteUnreadableFolder(m_ctx, node.path, node.error);
        else if (!node.skipped) {
            enter(node);
            way.push_back({&node, 0});
        }
        return true;
    };
    if (!visit(*m_root))
        return false;
    while (!way.empty()) {
        Step &step = way.back();
        Node &node = *step.node;
        if (step.next < node.children.size()) {
            Node &child = *node.children[step.next++];
            if (!visit(child) || m_ctx.host.cancelRequested())
                return false;
            continue;
        }
        if (!addFiles(node))
            return false;
        filesAdded(node.files.size());
        way.pop_back();
        if (!way.empty())
            way.back().node->children[way.back().next - 1].reset();
    }
    finishWorkers(true);
    return true;
}

// Without workers, lists the folder now: every folder before it in the walk
// has been listed.
bool Walk::waitUntilReady(Node &node)
{
    if (m_pool == nullptr) {
        list(node);
        node.ready.store(true, std::memory_order_relaxed);
        return true;
    }
    while (!node.ready.load(std::memory_order_acquire)) {
        m_pool->wait(std::chrono::milliseconds(20));
        m_ctx.host.yieldToUi();
        if (m_ctx.host.cancelRequested())
            return false;
    }
    return true;
}

void Walk::enter(const Node &node)
{
    m_ctx.host.progress().ProgressMsg = "Searching " + node.path + std::string(m_criteria.pattern);
    // What was listed before the failure is still walked.
    if (node.listError != 0)
        detail::NoteUnreadableFolder(m_ctx, node.path, node.listError);
}

bool Walk::addFiles(const Node &node)
{
    std::string path = node.path;
    for (const FileFound &found : node.files) {
        path.resize(node.path.size());
        path.append(node.names.c_str() + found.nameOffset);
        if (found.error != 0)
            detail::ReportStatFailure(m_ctx, path, found.error);
        else
            m_files.Add(path, found.id, found.size, m_criteria.target);
        m_ctx.host.yieldToUi();
        if (m_ctx.host.cancelRequested())
            return false;
    }
    return true;
}

void Walk::filesAdded(std::size_t count)
{
    if (m_pool == nullptr)
        return;
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        wake = m_filesAhead >= kMaxFilesAhead && m_filesAhead - count < kMaxFilesAhead;
        m_filesAhead -= count;
    }
    if (wake)
        m_queued.notify_all();
}

// Stops the workers (they are done anyway after a whole walk) and waits for
// them, so that no worker still reads a folder that is freed.
void Walk::finishWorkers(bool yielding)
{
    if (!m_started)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_queued.notify_all();
    m_started = false; // a wait that throws has seen every worker finish
    while (!m_pool->wait(std::chrono::milliseconds(20)))
        if (yielding)
            m_ctx.host.yieldToUi();
}

} // namespace

std::int32_t colFiles::LoadFiles(const std::string &sFileSpec, std::int64_t minSz,
                                 std::int64_t maxSz, const ProtectDirSet &ProtectDir,
                                 bool bRecursive, const std::string &ModDate, bool bHidden,
                                 bool bSrchTarget, WalkContext &ctx)
{
    ctx.host.progress().ProgressMsg = "Searching " + sFileSpec;
    WalkCriteria criteria;
    if (!ModDate.empty()) {
        criteria.since = ParseStoredDate(ModDate);
        if (!criteria.since) {
            ctx.dateInvalid = true;
            return 0;
        }
    }
    criteria.pattern = FileNameOf(sFileSpec);
    criteria.minSz = minSz;
    criteria.maxSz = maxSz;
    criteria.recursive = bRecursive;
    criteria.hidden = bHidden;
    criteria.target = bSrchTarget;
    Walk walk(*this, ProtectDir, criteria, ctx);
    if (!walk.walk(FolderOf(sFileSpec)))
        return 0;
    return Count();
}

} // namespace tessary::engine
