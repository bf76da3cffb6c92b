// The walk of one folder with a pool of workers. Workers take folders in
// the order of the walk on one thread (depth first, in listing order), open
// each by its path, list it, read the status of its files and close it again,
// so that a worker holds at most one folder open. The calling thread puts
// the results together in exactly the order of the walk on one thread (a
// folder's sub-folders before its own files) and alone adds files to the
// collection and talks to the host.
#include "engine/open_file_limit.h"
#include "engine/walk_common_p.h"
#include "engine/worker_pool.h"

#include <queue>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace tessary::engine::detail {
namespace {

// A taken file, or a file whose status could not be read unexpectedly.
struct FileFound
{
    std::uint32_t nameOffset = 0;
    int error = 0; // 0: taken
    std::int64_t size = 0;
    FileIdentity id;
};

// One folder of the walk. The worker that lists it writes everything below
// `ready`; the calling thread reads it once `ready` is set.
struct Node
{
    std::string path; // ends with "/"
    Node *parent = nullptr;
    std::uint32_t depth = 0;
    std::uint32_t ordinal = 0; // its place among its parent's sub-folders
    FileIdentity id;           // what was opened

    int error = 0;        // the folder could not be opened or read: told, then skipped
    bool skipped = false; // gone, changed or met on its own way down: skipped without a word
    int listError = 0;    // the listing stopped early; what it found is walked
    std::vector<std::unique_ptr<Node>> children;
    std::string names; // the bytes of the files' names, each ending with NUL
    std::vector<FileFound> files;
    std::atomic<bool> ready{false};
};

// True when a comes before b in the walk on one thread (an ancestor before
// its descendants, then listing order).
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

// The descriptors one worker may hold at once: its folder, the listing's
// own, and the pieces of a path longer than PATH_MAX.
constexpr std::size_t kDescriptorsPerWalker = 4;
constexpr int kOpenRetries = 200;

// Runs open again while the limit of open files stops it: the other workers
// close their folders soon.
template <typename Open> int OpenRetrying(Open open)
{
    int fd = open();
    for (int attempt = 0; fd < 0 && (errno == EMFILE || errno == ENFILE) && attempt < kOpenRetries;
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        fd = open();
    }
    return fd;
}

// Opens a folder below the entry's folder by its path, without following a
// link at its last name, as the walk on one thread opens it in its parent.
// A path longer than PATH_MAX is opened piece by piece. The caller checks
// that it lies in the folder that was listed.
int OpenFolderBelow(const std::string &path)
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
        const int next = OpenRetrying([&] { return ::openat(fd, piece.c_str(), flags); });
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

class ParallelWalk
{
public:
    ParallelWalk(colFiles &files, const ProtectDirSet &protect, const WalkCriteria &criteria,
                 WalkContext &ctx)
        : m_files(files)
        , m_protect(protect)
        , m_criteria(criteria)
        , m_ctx(ctx)
        , m_pool(*ctx.workers)
    {
    }
    ~ParallelWalk()
    {
        try {
            finishWorkers(false);
        } catch (...) {
            // A worker's failure is only thrown once, to a walk still going on.
        }
    }
    ParallelWalk(const ParallelWalk &) = delete;
    ParallelWalk &operator=(const ParallelWalk &) = delete;

    bool walk(std::string_view folder);

private:
    void work();
    [[nodiscard]] Node *take();
    void list(Node &node);
    void listChildren(Node &node, const Level &level);
    static bool inItsParent(const Node &node, int fd);
    void statFiles(Node &node, int fd, const Level &level);
    void finished(Node &node);

    bool waitUntilReady(const Node &node);
    void enter(const Node &node);
    bool addFiles(const Node &node);
    void filesAdded(std::size_t count);
    void finishWorkers(bool yielding);

    colFiles &m_files;
    const ProtectDirSet &m_protect;
    const WalkCriteria &m_criteria;
    WalkContext &m_ctx;
    WorkerPool &m_pool;
    std::unique_ptr<Node> m_root;
    bool m_started = false;

    std::mutex m_mutex;
    std::condition_variable m_queued;
    std::priority_queue<Node *, std::vector<Node *>, LaterFirst> m_queue;
    std::size_t m_busy = 0;       // folders being listed
    std::size_t m_filesAhead = 0; // listed and not yet added
    bool m_stop = false;
};

// ---- The workers

void ParallelWalk::work()
{
    try {
        while (Node *node = take()) {
            list(*node);
            finished(*node);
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
Node *ParallelWalk::take()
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

void ParallelWalk::finished(Node &node)
{
    {
        std::lock_guard lock(m_mutex);
        for (const std::unique_ptr<Node> &child : node.children)
            if (child->error == 0 && !child->skipped)
                m_queue.push(child.get());
        m_filesAhead += node.files.size();
        --m_busy;
        node.ready.store(true, std::memory_order_release);
    }
    m_queued.notify_all();
    m_pool.notify();
}

void ParallelWalk::list(Node &node)
{
    // The entry's own folder may be a link: the user named it.
    const int fd = node.parent == nullptr
                       ? OpenRetrying([&] { return ::open(node.path.c_str(), kFolderFlags); })
                       : OpenFolderBelow(node.path);
    if (fd < 0) {
        const int error = errno;
        node.skipped = IsGoneFolder(error);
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
    const int listFd = OpenRetrying([fd] { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); });
    node.listError = listFd < 0 ? errno : ListFolder(fd, listFd, m_criteria, level);
    listChildren(node, level);
    statFiles(node, fd, level);
    ::close(fd);
}

// The folder's ".." is its parent: also through a mount point, whose root
// has the folder above the mount as "..".
bool ParallelWalk::inItsParent(const Node &node, int fd)
{
    if (node.parent == nullptr)
        return true;
    struct stat above
    {
    };
    return ::fstatat(fd, "..", &above, 0) == 0 && IdentityOf(above) == node.parent->id;
}

void ParallelWalk::listChildren(Node &node, const Level &level)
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

void ParallelWalk::statFiles(Node &node, int fd, const Level &level)
{
    for (const Level::Name &entry : level.entries) {
        const bool candidate = entry.type == DT_REG || entry.type == DT_UNKNOWN;
        if (!candidate || m_criteria.leavesOut(level.name(entry)))
            continue;
        struct stat info
        {
        };
        FileFound found;
        if (StatAt(fd, level.cName(entry), &info) != 0) {
            found.error = errno;
            if (IsExpectedStatFailure(found.error))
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

bool ParallelWalk::walk(std::string_view folder)
{
    m_root = std::make_unique<Node>();
    m_root->path.assign(folder);
    m_queue.push(m_root.get());
    const std::size_t free = FreeDescriptorCount();
    const auto walkers = static_cast<unsigned>(
        std::clamp<std::size_t>(free / kDescriptorsPerWalker, 1, m_pool.size()));
    m_pool.start(walkers, [this](unsigned) { work(); });
    m_started = true;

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
            NoteUnreadableFolder(m_ctx, node.path, node.error);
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

bool ParallelWalk::waitUntilReady(const Node &node)
{
    while (!node.ready.load(std::memory_order_acquire)) {
        m_pool.wait(std::chrono::milliseconds(20));
        m_ctx.host.yieldToUi();
        if (m_ctx.host.cancelRequested())
            return false;
    }
    return true;
}

void ParallelWalk::enter(const Node &node)
{
    m_ctx.host.progress().ProgressMsg = "Searching " + node.path + std::string(m_criteria.pattern);
    // What was listed before the failure is still walked.
    if (node.listError != 0)
        NoteUnreadableFolder(m_ctx, node.path, node.listError);
}

bool ParallelWalk::addFiles(const Node &node)
{
    std::string path = node.path;
    for (const FileFound &found : node.files) {
        path.resize(node.path.size());
        path.append(node.names.c_str() + found.nameOffset);
        if (found.error != 0)
            ReportStatFailure(m_ctx, path, found.error);
        else
            m_files.Add(path, found.id, found.size, m_criteria.target);
        m_ctx.host.yieldToUi();
        if (m_ctx.host.cancelRequested())
            return false;
    }
    return true;
}

void ParallelWalk::filesAdded(std::size_t count)
{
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
void ParallelWalk::finishWorkers(bool yielding)
{
    if (!m_started)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_queued.notify_all();
    m_started = false; // a wait that throws has seen every worker finish
    while (!m_pool.wait(std::chrono::milliseconds(20)))
        if (yielding)
            m_ctx.host.yieldToUi();
}

} // namespace

bool WalkInParallel(colFiles &files, const ProtectDirSet &protect, const WalkCriteria &criteria,
                    WalkContext &ctx, std::string_view folder)
{
    ParallelWalk walk(files, protect, criteria, ctx);
    return walk.walk(folder);
}

} // namespace tessary::engine::detail
