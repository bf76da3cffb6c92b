// SPDX-License-Identifier: MIT
// The walk of one folder for one pattern, depth first: a folder's sub-folders,
// in listing order, before its own files.
//
// Listing a folder (opening it, reading its names, reading the status of its
// files, closing it) is one task. With a pool of workers, the workers take the
// tasks in the order of the walk, so that the folder the calling thread waits
// for comes first; without one, the calling thread lists each folder when the
// walk reaches it. The calling thread lists the entry's folder itself, and a
// folder with a single sub-folder leaves that one to the thread that listed
// it, so that a chain of folders stays on one thread. Either way the calling thread alone adds the
// files to the collection and talks to the host, in the order of the walk, so that every thread
// count gives the same files and reports.
//
// A sub-folder is opened in its parent's descriptor, which the parent's task
// hands over to the tasks of its sub-folders, so that no open resolves more
// than one name. Where those descriptors would take too many, the sub-folder
// is opened by its path.
#include "engine/fd.h"
#include "engine/file_table.h"
#include "engine/open_file_limit.h"
#include "engine/path_entry.h"
#include "engine/path_text.h"
#include "engine/protected_folders.h"
#include "engine/walk_common_p.h"
#include "engine/worker_pool.h"

#include <queue>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace tessary::engine {

namespace {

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

// A listed folder, kept for the tasks of its sub-folders until each has
// opened its own: its path, and its descriptor while the walk's share of
// descriptors allows (-1 otherwise).
class ListedFolder
{
public:
    ListedFolder(std::string path, UniqueFd fd, std::atomic<std::size_t> &held)
        : m_path(std::move(path))
        , m_fd(std::move(fd))
        , m_held(held)
    {
    }
    ~ListedFolder()
    {
        if (m_fd.valid())
            m_held.fetch_sub(1, std::memory_order_relaxed);
    }
    ListedFolder(const ListedFolder &) = delete;
    ListedFolder &operator=(const ListedFolder &) = delete;
    [[nodiscard]] const std::string &path() const { return m_path; }
    [[nodiscard]] bool hasFd() const { return m_fd.valid(); }
    [[nodiscard]] int fd() const { return m_fd.get(); }

private:
    std::string m_path; // ends with "/"
    UniqueFd m_fd;
    std::atomic<std::size_t> &m_held;
};

// One folder of the walk. The task that lists it writes everything below
// `ready`; the calling thread reads it once `ready` is set.
struct Node
{
    std::string name; // in its parent; the entry's folder: its path, ending with "/"
    Node *parent = nullptr;
    std::uint32_t depth = 0;
    std::uint32_t ordinal = 0; // its place among its parent's sub-folders
    FileIdentity id;           // what was opened
    // The parent, until this folder is opened (none for the entry's folder).
    std::shared_ptr<const ListedFolder> parentFolder;

    int error = 0;         // the folder could not be opened or read: told, then skipped
    bool skipped = false;  // gone, changed or met on its own way down: skipped without a word
    int listError = 0;     // the listing stopped early; what it found is walked
    bool byCaller = false; // listed by the calling thread when the walk reaches it
    std::vector<std::unique_ptr<Node>> children;
    std::string names; // the bytes of the files' names, each ending with NUL
    std::vector<FileFound> files;
    bool ready = false; // with workers, under the walk's mutex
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

class Walk
{
public:
    Walk(FileCollection &files, const ProtectDirSet &protect, const WalkCriteria &criteria,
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
    void shareDescriptors();
    void startWorkers();
    void work();
    [[nodiscard]] Node *take();
    void list(Node &node);
    [[nodiscard]] int open(Node &node, const std::string &path) const;
    void listChildren(Node &node, std::string &path, const Level &level);
    void handOver(Node &node, std::string path, UniqueFd fd);
    [[nodiscard]] bool protectsRoot(const std::string &path, int fd);
    [[nodiscard]] bool isProtectedBelowRoot(std::string_view path) const;
    static int placeOf(const Node &node, int fd);
    void dropIfItContainsItself(Node &node);
    void statFiles(Node &node, int fd, const Level &level);
    [[nodiscard]] Node *finished(Node &node, bool byCaller);
    [[nodiscard]] int retries() const { return m_pool != nullptr ? kOpenRetries : 0; }

    bool waitUntilReady(Node &node);
    void enter(const Node &node);
    bool addFiles(const Node &node);
    void filesAdded(std::size_t count);
    void finishWorkers(bool yielding);

    FileCollection &m_files;
    const ProtectDirSet &m_protect;
    const WalkCriteria &m_criteria;
    WalkContext &m_ctx;
    WorkerPool *m_pool; // nullptr: the calling thread lists each folder itself
    std::size_t m_walkers = 1;
    std::size_t m_heldShare = 0;
    std::atomic<std::size_t> m_held{0}; // outlives the nodes, whose folders it counts
    std::unique_ptr<Node> m_root;
    std::string m_path; // the calling thread's folder, ending with "/"
    bool m_started = false;
    // The system folders below the entry's real folder, relative to it: set
    // by the calling thread when it lists the entry's folder, before any
    // worker starts.
    std::vector<std::string> m_protectedBelow;
    std::size_t m_rootLength = 0; // of the entry's folder as typed

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::condition_variable m_listed; // the folder the calling thread waits for
    const Node *m_waitingFor = nullptr;
    std::unordered_set<FileIdentity, FileIdentityHash> m_metFolders;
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
                node = finished(*node, false);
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

// Publishes a listed folder. A single sub-folder stays with the thread that
// listed it: it is returned for a worker to list next, or left to the calling
// thread. More sub-folders go to the queue.
Node *Walk::finished(Node &node, bool byCaller)
{
    Node *next = nullptr;
    bool waitedFor = false;
    {
        std::lock_guard lock(m_mutex);
        dropIfItContainsItself(node);
        m_filesAhead += node.files.size();
        const bool keep
            = node.children.size() == 1 && !m_stop && (byCaller || m_filesAhead < kMaxFilesAhead);
        if (keep) {
            next = node.children.front().get();
            next->byCaller = byCaller;
        } else {
            for (const std::unique_ptr<Node> &child : node.children)
                m_queue.push(child.get());
            --m_busy;
        }
        node.ready = true;
        waitedFor = m_waitingFor == &node;
    }
    if (next == nullptr)
        m_queued.notify_all();
    if (waitedFor)
        m_listed.notify_one();
    return next;
}

void Walk::list(Node &node)
{
    std::string path
        = node.parent == nullptr ? node.name : node.parentFolder->path() + node.name + "/";
    UniqueFd fd(open(node, path));
    struct stat info
    {
    };
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0) {
        const int error = errno;
        node.skipped = !fd.valid() && detail::IsGoneFolder(error);
        node.error = node.skipped ? 0 : error;
        return;
    }
    node.id = IdentityOf(info);
    if (node.parent == nullptr && protectsRoot(path, fd.get())) {
        node.skipped = true;
        return;
    }
    if (const int placement = placeOf(node, fd.get()); placement != 0) {
        node.skipped = placement < 0;
        node.error = placement > 0 ? placement : 0;
        return;
    }
    Level level;
    const int listFd
        = OpenRetrying(retries(), [&fd] { return ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0); });
    node.listError = listFd < 0 ? errno : detail::ListFolder(fd.get(), listFd, m_criteria, level);
    listChildren(node, path, level);
    statFiles(node, fd.get(), level);
    handOver(node, std::move(path), std::move(fd));
}

// The entry's own folder may be a link: the user named it. A sub-folder is
// opened without following a link, in its parent's descriptor where the
// parent's task left it one.
int Walk::open(Node &node, const std::string &path) const
{
    if (node.parent == nullptr)
        return OpenRetrying(retries(), [&] { return ::open(path.c_str(), kFolderToList); });
    const std::shared_ptr<const ListedFolder> parent = std::move(node.parentFolder);
    if (!parent->hasFd()) {
        // A trailing "/" would follow a link.
        const std::string_view folder = std::string_view(path).substr(0, path.size() - 1);
        return OpenRetrying(retries(), [&] { return OpenLongPath(folder, kFolderBelowToList); });
    }
    return OpenRetrying(
        retries(), [&] { return ::openat(parent->fd(), node.name.c_str(), kFolderBelowToList); });
}

// A folder that contains itself (a bind mount) would never end: it is
// skipped with its sub-folders. Only a folder met before in this walk can be
// one, so the way down is searched for those alone. With workers, called
// under the walk's mutex.
void Walk::dropIfItContainsItself(Node &node)
{
    if (node.error != 0 || node.skipped || m_metFolders.insert(node.id).second)
        return;
    for (const Node *above = node.parent; above != nullptr; above = above->parent) {
        if (above->id == node.id) {
            node.skipped = true;
            node.children.clear();
            node.files.clear();
            return;
        }
    }
}

// With "Protect System Folder", an entry's folder is judged by what it
// really is: a link into a system folder does not open it to the walk.
// Below it no link is followed, so the real path of a sub-folder is the
// entry's real folder followed by the names walked.
bool Walk::protectsRoot(const std::string &path, int fd)
{
    m_rootLength = path.size();
    const SystemFolderRule *rule = m_ctx.systemFolders;
    if (rule == nullptr)
        return false;
    const std::string real = RealFolderOf(fd, path);
    if (!rule->folderHolding(real).empty())
        return true;
    m_protectedBelow = rule->foldersBelow(real);
    return false;
}

bool Walk::isProtectedBelowRoot(std::string_view path) const
{
    const std::string_view relative = path.substr(m_rootLength);
    return std::find(m_protectedBelow.begin(), m_protectedBelow.end(), relative)
           != m_protectedBelow.end();
}

// 0 when the folder's ".." is its parent: also through a mount point, whose
// root has the folder above the mount as "..". -1 when it is not: a folder
// on its way was swapped for a link since it was listed. EACCES when the
// folder can be opened but not entered (no search permission): none of its
// files or sub-folders can be reached, so it is told as a folder that
// cannot be read, not taken for a swapped one.
int Walk::placeOf(const Node &node, int fd)
{
    struct stat above
    {
    };
    if (::fstatat(fd, "..", &above, 0) != 0) {
        if (errno == EACCES)
            return EACCES;
        return node.parent == nullptr ? 0 : -1;
    }
    return node.parent == nullptr || IdentityOf(above) == node.parent->id ? 0 : -1;
}

// path is the folder's; it ends as it began.
void Walk::listChildren(Node &node, std::string &path, const Level &level)
{
    const std::size_t length = path.size();
    for (const Level::Name &sub : level.folders) {
        path.resize(length);
        path.append(level.name(sub));
        path.push_back('/');
        if (m_protect.contains(path) || (!m_protectedBelow.empty() && isProtectedBelowRoot(path)))
            continue;
        auto child = std::make_unique<Node>();
        child->name = level.name(sub);
        child->parent = &node;
        child->depth = node.depth + 1;
        child->ordinal = static_cast<std::uint32_t>(node.children.size());
        node.children.push_back(std::move(child));
    }
    path.resize(length);
}

// Leaves the listed folder to its sub-folders: its path, and its descriptor
// while the walk's share of descriptors allows.
void Walk::handOver(Node &node, std::string path, UniqueFd fd)
{
    if (node.children.empty())
        return;
    if (m_held.fetch_add(1, std::memory_order_relaxed) >= m_heldShare) {
        m_held.fetch_sub(1, std::memory_order_relaxed);
        fd.reset();
    }
    const auto folder
        = std::make_shared<const ListedFolder>(std::move(path), std::move(fd), m_held);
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
        if (detail::StatAt(fd, level.entryName(entry), &info) != 0) {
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
// may keep listed folders open for their sub-folders. The calling thread
// lists the entry's folder (and the chain of single sub-folders below it).
void Walk::shareDescriptors()
{
    const std::size_t free = FreeDescriptorCount();
    m_walkers = m_pool == nullptr
                    ? 1
                    : std::clamp<std::size_t>(free / kDescriptorsPerWalker, 1, m_pool->size());
    const std::size_t spare = free - std::min(free, m_walkers * kDescriptorsPerWalker);
    m_heldShare = std::min(spare / 2, kMaxHeldFolders);
    m_root->byCaller = true;
    m_busy = 1;
}

// The workers start once the calling thread has queued folders for them: a
// chain of folders never starts them.
void Walk::startWorkers()
{
    if (m_started || m_pool == nullptr)
        return;
    m_pool->start(static_cast<unsigned>(m_walkers), [this](unsigned) { work(); });
    m_started = true;
}

bool Walk::walk(std::string_view folder)
{
    m_root = std::make_unique<Node>();
    m_root->name.assign(folder);
    shareDescriptors();

    struct Step
    {
        Node *node;
        std::size_t next;
        std::size_t pathLength; // of its path in m_path
    };
    std::vector<Step> way;
    const auto visit = [&](Node &node) {
        if (!waitUntilReady(node))
            return false;
        if (way.empty()) {
            m_path = node.name;
        } else {
            m_path.resize(way.back().pathLength);
            m_path.append(node.name);
            m_path.push_back('/');
        }
        if (node.error != 0)
            detail::NoteUnreadableFolder(m_ctx, m_path, node.error);
        else if (!node.skipped) {
            enter(node);
            way.push_back({&node, 0, m_path.size()});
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
        m_path.resize(step.pathLength);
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

// Lists the folder now when it is the calling thread's (every folder before
// it in the walk has been listed), or else waits for the worker that lists it.
bool Walk::waitUntilReady(Node &node)
{
    if (m_pool == nullptr || node.byCaller) {
        list(node);
        if (m_pool == nullptr) {
            dropIfItContainsItself(node);
            for (const std::unique_ptr<Node> &child : node.children)
                child->byCaller = true;
            node.ready = true;
        } else {
            if (finished(node, true) == nullptr && !node.children.empty())
                startWorkers();
        }
        return true;
    }
    std::unique_lock lock(m_mutex);
    while (!node.ready) {
        m_waitingFor = &node;
        const bool listed = m_listed.wait_for(lock, std::chrono::milliseconds(20),
                                              [&node] { return node.ready; });
        m_waitingFor = nullptr;
        if (listed)
            break;
        lock.unlock();
        m_pool->wait(std::chrono::milliseconds(0)); // passes a worker's failure on
        m_ctx.host.yieldToUi();
        if (m_ctx.host.cancelRequested())
            return false;
        lock.lock();
    }
    return true;
}

void Walk::enter(const Node &node)
{
    m_ctx.host.progress().progressText
        = {Message("Progress", QT_TRANSLATE_NOOP("Progress", "Searching %1"),
                   {m_path + std::string(m_criteria.pattern)})};
    // What was listed before the failure is still walked.
    if (node.listError != 0)
        detail::NoteUnreadableFolder(m_ctx, m_path, node.listError);
}

bool Walk::addFiles(const Node &node)
{
    const std::size_t length = m_path.size();
    for (const FileFound &found : node.files) {
        m_path.append(node.names.c_str() + found.nameOffset);
        if (found.error != 0)
            detail::ReportStatFailure(m_ctx, m_path, found.error);
        else
            m_files.add(m_path, found.id, found.size, m_criteria.target);
        m_path.resize(length);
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

std::int32_t FileCollection::loadFiles(const std::string &fileSpec, std::int64_t minSize,
                                       std::int64_t maxSize, const ProtectDirSet &protectedFolders,
                                       bool recursive, const std::string &modifiedSince,
                                       bool hidden, bool searchTarget, WalkContext &ctx)
{
    ctx.host.progress().progressText
        = {Message("Progress", QT_TRANSLATE_NOOP("Progress", "Searching %1"), {fileSpec})};
    WalkCriteria criteria;
    if (!modifiedSince.empty()) {
        criteria.since = ParseStoredDate(modifiedSince);
        if (!criteria.since) {
            ctx.dateInvalid = true;
            return 0;
        }
    }
    criteria.pattern = FileNameOf(fileSpec);
    criteria.minSize = minSize;
    criteria.maxSize = maxSize;
    criteria.recursive = recursive;
    criteria.hidden = hidden;
    criteria.target = searchTarget;
    Walk walk(*this, protectedFolders, criteria, ctx);
    if (!walk.walk(FolderOf(fileSpec)))
        return 0;
    return Count();
}

} // namespace tessary::engine
