// SPDX-License-Identifier: MIT
#include "pictures/picture_search.h"

#include "engine/protected_folders.h"
#include "engine/safe_open.h"
#include "engine/worker_pool.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace tessary::pictures {

namespace {

// Finds pictures that look alike. A search walks the path list into a table, hashes its files on
// worker threads or on the calling thread, drops what is no picture, and groups the decoded rest.
// Each result goes into the slot numbered as its table entry, so neither the thread count nor the
// order of finishing changes the outcome. Format and error together decide whether a file stays:
// format None with error 0 means no picture, and the file is dropped. Cancelling skips the
// grouping but keeps the pictures already hashed.
struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// An errno of 0 becomes EIO: with error 0 and format None the file would be dropped as no picture
// instead of being reported.
void failRead(PictureFile &file, int error)
{
    file.status = DecodeStatus::Failed;
    file.error = error != 0 ? error : EIO;
    file.reason = std::strerror(file.error);
}

// The walk of a search, without its passes.
engine::FileTable walk(const std::vector<engine::PathEntry> &pathList,
                       const engine::SearchOptions &options, engine::WorkerPool *pool,
                       engine::SearchHost &host, engine::PathArena &paths, SimilarPictures &found)
{
    engine::ProtectDirSet excluded;
    // Every exclusion is collected before either load, so one that stands last in the list still
    // applies to the loading of entries before it.
    for (const engine::PathEntry &entry : pathList)
        if (entry.isExclusion())
            excluded.add(entry.text);
    engine::WalkContext context{host};
    context.workers = pool;
    // Declared outside the condition because the context points to it during both loads.
    std::optional<engine::SystemFolderRule> systemFolders;
    if (options.protectSystemDirs)
        context.systemFolders = &systemFolders.emplace();
    engine::FileCollection files;
    engine::LoadPathList(files, pathList, excluded, true, options.hidden, context);
    engine::LoadPathList(files, pathList, excluded, false, options.hidden, context);
    found.filesSkipped = context.filesSkipped;
    found.foldersSkipped = context.foldersSkipped;
    return files.takeItems(paths);
}

// Runs hash(i) for every file, on the pool or the calling thread, while the
// host is kept informed; false when cancelled.
template <typename Hash>
bool hashAll(std::size_t count, engine::WorkerPool *pool, engine::SearchHost &host, Hash &&hash)
{
    engine::ProgressState &progress = host.progress();
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    host.yieldToUi();
    if (host.cancelRequested())
        return false;
    if (pool == nullptr) {
        for (std::size_t i = 0; i < count; ++i) {
            if (host.cancelRequested())
                return false;
            hash(i);
            progress.position = static_cast<std::int64_t>(i) + 1;
            host.yieldToUi();
        }
        return true;
    }
    // The workers borrow locals of this function, so it must not return before they have finished.
    // The shared counter hands each index to one worker; a worker leaves when it draws an index of
    // count or more, or after a stop request.
    pool->start(pool->size(), [&](unsigned) {
        for (std::size_t i = next++; i < count && !pool->stopRequested(); i = next++) {
            hash(i);
            done.fetch_add(1, std::memory_order_relaxed);
        }
    });
    while (!pool->wait(std::chrono::milliseconds(50))) {
        progress.position = static_cast<std::int64_t>(done.load(std::memory_order_relaxed));
        host.yieldToUi();
        // The loop goes on waiting after the request, as a worker still finishes the file it has
        // begun.
        if (host.cancelRequested())
            pool->requestStop();
    }
    pool->rest();
    return !host.cancelRequested();
}

std::vector<std::vector<SimilarMember>> groupsOf(const std::vector<PictureFile> &files,
                                                 SimilarityLevel level, bool allAreTargets)
{
    std::vector<HashedPicture> hashed;
    std::vector<std::size_t> fileOf;
    // Only decoded files are grouped, so positions in hashed and files drift apart. With files
    // that are decoded, failed and decoded, fileOf is {0, 2}, and member 1 of a group stands for
    // files[2].
    for (std::size_t i = 0; i < files.size(); ++i) {
        const PictureFile &file = files[i];
        if (file.status != DecodeStatus::Decoded)
            continue;
        // Widened before multiplying: 50000 x 50000 is 2500000000, more than a 32-bit int holds.
        // The path is only a view, so files must outlive hashed.
        hashed.push_back({file.hash, std::int64_t{file.width} * file.height, file.size, file.path});
        fileOf.push_back(i);
    }
    std::vector<std::vector<SimilarMember>> groups;
    for (const PictureGroup &group : GroupPictures(hashed, ClosenessOf(level))) {
        std::vector<SimilarMember> members;
        bool holdsTarget = allAreTargets;
        for (std::size_t m = 0; m < group.members.size(); ++m) {
            const std::size_t file = fileOf[group.members[m]];
            holdsTarget = holdsTarget || files[file].searchTarget;
            members.push_back({file, SimilarityPercent(group.distances[m])});
        }
        // Files that are no targets take part in the grouping and may even be the reference; only
        // a group made of them alone is dropped.
        if (holdsTarget)
            groups.push_back(std::move(members));
    }
    return groups;
}

} // namespace

PictureFile HashPictureFile(const engine::FileRecord &record)
{
    PictureFile file;
    file.path = std::string(record.path);
    file.size = record.size;
    file.searchTarget = record.searchTarget;
    if (record.size < 4)
        return file;
    struct stat st
    {
    };
    const Descriptor opened{engine::OpenVerified(record.path, record.id, record.size, &st)};
    if (opened.fd < 0) {
        failRead(file, errno); // whether it is a picture is not known: it is reported
        return file;
    }
    file.modified = st.st_mtim.tv_sec;
    std::array<unsigned char, kSignatureBytes> head{};
    const std::size_t headLength = std::min(head.size(), static_cast<std::size_t>(record.size));
    if (!engine::ReadFully(opened.fd, 0, reinterpret_cast<char *>(head.data()), headLength)) {
        failRead(file, errno);
        return file;
    }
    file.format = SniffPicture({head.data(), headLength});
    if (file.format == PictureFormat::None)
        return file;
    // Tested after the signature, so a huge file of another kind is dropped while a huge picture
    // is reported. Error stays 0 here: the format keeps the file in the result, and its default
    // status Failed makes unreadable() count it.
    if (record.size > kMaxPictureBytes) {
        file.reason = std::string(FormatName(file.format)) + ": the file is too large to be read "
                      + "as a picture";
        return file;
    }
    // Only a picture is read whole: its decoder wants all of its bytes.
    std::vector<unsigned char> bytes(static_cast<std::size_t>(record.size));
    std::copy_n(head.begin(), headLength, bytes.begin());
    // Reading resumes behind the head already copied; a file no longer than the head has 0 bytes
    // left.
    if (!engine::ReadFully(opened.fd, static_cast<std::int64_t>(headLength),
                           reinterpret_cast<char *>(bytes.data()) + headLength,
                           bytes.size() - headLength)) {
        failRead(file, errno);
        return file;
    }
    file.format = FormatOfWhole(file.format, bytes);
    DecodedPicture decoded = DecodePicture(file.format, bytes);
    file.status = decoded.status;
    file.reason = std::move(decoded.reason);
    if (decoded.status != DecodeStatus::Decoded)
        return file;
    file.width = decoded.width;
    file.height = decoded.height;
    file.hash = HashPicture(decoded.image);
    return file;
}

// A file that is no picture also carries the default status Failed, so the count relies on those
// having been removed from files.
std::int64_t SimilarPictures::unreadable() const
{
    return std::count_if(files.begin(), files.end(), [](const PictureFile &file) {
        return file.status == DecodeStatus::Failed;
    });
}

std::int64_t SimilarPictures::withoutLibrary(PictureFormat format) const
{
    return std::count_if(files.begin(), files.end(), [format](const PictureFile &file) {
        return file.status == DecodeStatus::NoLibrary && file.format == format;
    });
}

SimilarPictures SearchSimilarPictures(const std::vector<engine::PathEntry> &pathList,
                                      const engine::SearchOptions &options, SimilarityLevel level,
                                      engine::SearchHost &host)
{
    const unsigned threads = options.threads != 0 ? options.threads : engine::DefaultThreadCount();
    // With one thread there is no pool, and the null pointer passed on makes hashAll work through
    // the files itself.
    std::optional<engine::WorkerPool> pool;
    if (threads > 1)
        pool.emplace(threads);
    engine::ProgressState &progress = host.progress();
    progress.position = -1;
    progress.ticking = true;
    SimilarPictures found;
    engine::PathArena paths;
    const engine::FileTable table
        = walk(pathList, options, pool ? &*pool : nullptr, host, paths, found);
    found.filesSearched = static_cast<std::int64_t>(table.size());
    progress.itemCount = found.filesSearched;
    progress.statusText
        = engine::Message("Progress", QT_TRANSLATE_NOOP("Progress", "Reading pictures ..."));
    progress.progressText = {engine::Message(
        "Progress", QT_TRANSLATE_NOOP("Progress", "Reading pictures: [value] of %1 files..."),
        {std::to_string(table.size())})};
    std::vector<PictureFile> files(table.size());
    found.cancelled = host.cancelRequested()
                      || !hashAll(table.size(), pool ? &*pool : nullptr, host,
                                  [&](std::size_t i) { files[i] = HashPictureFile(table[i]); });
    // Must come before the grouping, whose members are indexes into the final vector. After a
    // cancel it also removes the files never reached, which still have their default values.
    std::erase_if(files, [](const PictureFile &file) {
        return file.format == PictureFormat::None && file.error == 0;
    });
    found.files = std::move(files);
    if (!found.cancelled) {
        progress.statusText = engine::Message(
            "Progress", QT_TRANSLATE_NOOP("Progress", "Grouping similar pictures ..."));
        progress.progressText.clear();
        host.yieldToUi();
        found.groups = groupsOf(found.files, level, engine::AllAreSearchTargets(pathList));
    }
    progress.ticking = false;
    progress.position = -1;
    return found;
}

} // namespace tessary::pictures
