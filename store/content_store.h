// SPDX-License-Identifier: MIT
#pragma once

#include "engine/content_memory.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tessary::store {

// The store of remembered contents both programs share:
// $XDG_CACHE_HOME/tessary/contents.sqlite, or ~/.cache/tessary/ without it.
std::string DefaultStorePath();

// "Remembered contents are not used: <reason>."
std::string NotUsedNote(const std::string &reason);

// The most the store takes on disk before it drops its oldest entries.
inline constexpr std::int64_t kStoreLimitBytes = std::int64_t{512} << 20;

struct StoreUsage
{
    std::int64_t entries = 0;
    std::int64_t bytes = 0; // of the file and its journal
};

// What a store at path holds now; nothing when there is none.
StoreUsage UsageOf(const std::string &path);

// Removes the store at path and its journal; false when some part stayed.
bool ForgetStore(const std::string &path);

class ContentStore;

// Opens (or creates) the store at path. Without a store, reason says why.
// clock, when given, replaces the wall clock in nanoseconds.
std::unique_ptr<ContentStore> OpenStore(const std::string &path, std::string &reason,
                                        std::int64_t limitBytes = kStoreLimitBytes,
                                        const std::function<std::int64_t()> &clock = {});

// The memory of the search in an SQLite file. It is read once per search,
// when the first file is recalled, and written once, when the search
// commits. Only files on local file systems whose identity survives a
// mount (ext2/3/4, XFS, btrfs, f2fs, with a UUID) are remembered.
class ContentStore final : public engine::ContentMemory
{
public:
    ~ContentStore() override;

    std::optional<engine::RememberedContent> recall(std::string_view path,
                                                    const struct stat &st) override;
    [[nodiscard]] engine::ContentDigest digest(const char *data, std::size_t length) const override;
    [[nodiscard]] std::unique_ptr<engine::DigestStream> startDigest() const override;
    [[nodiscard]] std::int64_t nowNs() const override;
    void remember(std::vector<engine::ProvenFile> files) override;
    void commit() override;

    // Why the store failed during the last search ("" when it did not); said once.
    std::string takeProblem();

    struct State;

private:
    friend std::unique_ptr<ContentStore> OpenStore(const std::string &, std::string &, std::int64_t,
                                                   const std::function<std::int64_t()> &);
    explicit ContentStore(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace tessary::store
