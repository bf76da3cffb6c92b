// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"
#include "engine/path_entry.h"
#include "engine/safe_open.h"
#include "engine/search_driver.h"
#include "engine/search_host.h"
#include "pictures/picture_decode.h"
#include "pictures/picture_groups.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessary::pictures {

// One file of the walk, with what became of it.
struct PictureFile
{
    std::string path;
    std::int64_t size = 0;
    std::int64_t modified = engine::kNoModifiedTime; // seconds since the epoch
    bool searchTarget = false;
    PictureFormat format = PictureFormat::None;
    DecodeStatus status = DecodeStatus::Failed;
    std::string reason; // why it could not be read or decoded
    int error = 0;      // the errno of a failed open or read, else 0
    int width = 0;      // upright
    int height = 0;
    PictureHash hash;
};

// A file with a picture's signature larger than this is a read error
// rather than read whole.
inline constexpr std::int64_t kMaxPictureBytes = std::int64_t{1} << 30;

// What hashing one file found: not a picture (format None), or a picture
// decoded or not.
PictureFile HashPictureFile(const engine::FileRecord &record);

struct SimilarMember
{
    std::size_t file = 0; // index into SimilarPictures::files
    int similarity = 100; // to the reference, in percent
};

struct SimilarPictures
{
    // The pictures, decoded or not, and the files that could not be read,
    // in walk order.
    std::vector<PictureFile> files;
    // The groups in the order they were made, each with its reference first.
    std::vector<std::vector<SimilarMember>> groups;
    std::int64_t filesSearched = 0; // every file of the walk
    std::int64_t filesSkipped = 0;  // whose length could not be read during the walk
    std::int64_t foldersSkipped = 0;
    bool cancelled = false;

    // The pictures that could not be decoded, and those left for want of
    // their library, of one format.
    [[nodiscard]] std::int64_t unreadable() const;
    [[nodiscard]] std::int64_t withoutLibrary(PictureFormat format) const;
};

// Walks the path list as a search does (its criteria, exclusions, system
// folders, hidden files), decodes and hashes every picture on the engine's
// workers, then groups them on the calling thread. A group is kept only
// when it holds a search target. The result is the same with any number
// of threads. The host is called from the calling thread only.
SimilarPictures SearchSimilarPictures(const std::vector<engine::PathEntry> &pathList,
                                      const engine::SearchOptions &options, SimilarityLevel level,
                                      engine::SearchHost &host);

} // namespace tessary::pictures
