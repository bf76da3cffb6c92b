// SPDX-License-Identifier: MIT
#include "tests/pictures/hashed_set.h"

#include "pictures/picture_decode.h"

#include <future>
#include <stdexcept>

namespace tessary::testing {

namespace {

// Decodes the test set's pictures and hashes them both ways, once per process. The first
// HashedTestSet() call runs hashAll(), whose eight tasks pass the files to hashFile(); later calls
// return the same vector.
HashedFile hashFile(const std::string &path)
{
    const std::string bytes = contentOf(path).value();
    const std::span<const unsigned char> data(reinterpret_cast<const unsigned char *>(bytes.data()),
                                              bytes.size());
    const pictures::DecodedPicture decoded
        = pictures::DecodePicture(pictures::SniffPicture(data), data);
    if (decoded.status != pictures::DecodeStatus::Decoded)
        throw std::runtime_error(path + ": " + decoded.reason);
    // The dimensions are the full ones, even where the image was decoded smaller: 2400 by 1600
    // gives 3840000 pixels, multiplied in 64 bits.
    return {pictures::HashPicture(decoded.image, pictures::HashKind::Dct64),
            pictures::HashPicture(decoded.image, pictures::HashKind::Dct256),
            std::int64_t{decoded.width} * decoded.height, static_cast<std::int64_t>(bytes.size())};
}

std::vector<HashedFile> hashAll()
{
    const std::vector<SetFile> &files = TestPictureSet().files;
    constexpr std::size_t kParts = 8;
    std::vector<std::future<void>> parts;
    std::vector<HashedFile> hashed(files.size());
    for (std::size_t part = 0; part < kParts; ++part)
        parts.push_back(std::async(std::launch::async, [&, part] {
            // Part 3 takes files 3, 11, 19 and so on, so no two tasks write the same element of
            // the presized vector.
            for (std::size_t i = part; i < files.size(); i += kParts)
                hashed[i] = hashFile(files[i].path);
        }));
    for (std::future<void> &part : parts)
        part.get();
    return hashed;
}

} // namespace

const std::vector<HashedFile> &HashedTestSet()
{
    // If hashAll() throws, this stays uninitialised and the next call tries again.
    static const std::vector<HashedFile> hashed = hashAll();
    return hashed;
}

} // namespace tessary::testing
