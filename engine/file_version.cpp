// SPDX-License-Identifier: MIT
#include "engine/file_version.h"

#include "engine/fd.h"
#include "engine/file_version_p.h"
#include "engine/safe_open.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tessary::engine::pe {

namespace {

// Finds the file version in a PE image and formats it as text. ReadFileVersion opens the path and
// calls ParseFileVersion, which reads headers and section table into an ImageLayout, builds an
// Image from it, walks the resource tree to the version block and passes that to VersionOfBlock.
// File access goes through BoundedFile, which checks a range against the file size before the
// ReadAt callback runs. Helpers report bad data as nullopt or false, which ends as an empty
// version. BoundedFile refers to the callback and Image to the BoundedFile, so each must outlive
// its user.
constexpr std::uint16_t kDosMagic = 0x5A4D;        // "MZ"
constexpr std::uint32_t kPeSignature = 0x00004550; // "PE\0\0"
constexpr std::uint16_t kPe32Magic = 0x10B;
constexpr std::uint16_t kPe32PlusMagic = 0x20B;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::uint32_t kRtVersion = 16;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kHighBit = 0x80000000U;
// An RVA has 32 bits, but sums with one are formed in 64, so that a sum past this limit is refused
// instead of wrapping to a low address.
constexpr std::uint64_t kMaxRva = 0xFFFFFFFFU;

// Bounds that no sound image reaches; anything beyond them is refused.
constexpr std::uint32_t kMaxSections = 96;
// Holds the entry buffer of ReadDirectory to 1024 * 8 = 8192 bytes, whatever counts the file
// claims.
constexpr std::uint32_t kMaxDirectoryEntries = 1024;

constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kLfanewOffset = 0x3C;
constexpr std::size_t kNtHeadersSize = 24; // signature and file header
constexpr std::size_t kPe32DirectoriesOffset = 96;
constexpr std::size_t kPe32PlusDirectoriesOffset = 112;
constexpr std::size_t kDataDirectorySize = 8;
// 112 + 16 * 8 = 240 bytes, enough for the longer PE32+ layout; PE32 needs 96 + 128 = 224.
constexpr std::size_t kMaxOptionalHeaderRead = kPe32PlusDirectoriesOffset + 16 * kDataDirectorySize;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr std::size_t kFixedInfoSize = 52;

// VS_VERSIONINFO: wLength, wValueLength, wType, then the UTF-16 key with its
// terminator, padded to a 32-bit boundary, then the fixed information.
constexpr std::size_t kVersionHeaderSize = 6;
// NOLINTNEXTLINE(bugprone-string-constructor): 16 counts the terminator
constexpr std::u16string_view kVersionKey{u"VS_VERSION_INFO", 16};
// Header and key take 6 + 16 * 2 = 38 bytes; adding 3 and clearing the two low bits rounds this up
// to 40.
constexpr std::size_t kFixedInfoOffset = (kVersionHeaderSize + kVersionKey.size() * 2 + 3) & ~3U;

std::uint16_t Le16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Le32(const unsigned char *p)
{
    // Each byte is widened before its shift: as a plain int, a p[3] of 0x80 or more would be
    // shifted into the sign bit.
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16)
           | (std::uint32_t{p[3]} << 24);
}

// Reads only ranges that lie wholly inside the file.
class BoundedFile
{
public:
    BoundedFile(std::uint64_t size, const ReadAt &readAt)
        : m_size(size)
        , m_readAt(readAt)
    {
    }

    bool read(std::uint64_t offset, unsigned char *buffer, std::size_t length) const
    {
        // The offset is checked first so that the subtraction cannot wrap; a test of offset +
        // length could overflow. With a size of 100, offset 90 allows up to 10 bytes.
        if (offset > m_size || length > m_size - offset)
            return false;
        return m_readAt(offset, buffer, length);
    }

private:
    std::uint64_t m_size;
    const ReadAt &m_readAt;
};

struct Section
{
    std::uint32_t virtualAddress = 0;
    std::uint32_t mappedSize = 0; // bytes of raw data that the loader maps
    std::uint32_t rawOffset = 0;
};

struct ImageLayout
{
    std::vector<Section> sections;
    std::uint32_t resourceRva = 0;
};

struct NtHeaders
{
    // Where the PE signature starts. The file gives 32 bits; holding them in 64 keeps later
    // additions of header sizes from wrapping.
    std::uint64_t offset = 0;
    std::uint16_t sectionCount = 0;
    std::uint16_t optionalHeaderSize = 0;
};

std::optional<NtHeaders> ReadNtHeaders(const BoundedFile &file)
{
    std::array<unsigned char, kDosHeaderSize> dos{};
    if (!file.read(0, dos.data(), dos.size()) || Le16(dos.data()) != kDosMagic)
        return std::nullopt;
    NtHeaders nt;
    nt.offset = Le32(dos.data() + kLfanewOffset);
    std::array<unsigned char, kNtHeadersSize> header{};
    if (!file.read(nt.offset, header.data(), header.size()) || Le32(header.data()) != kPeSignature)
        return std::nullopt;
    // Offsets 6 and 20 count from the PE signature, whose 4 bytes precede the file header.
    nt.sectionCount = Le16(header.data() + 6);
    nt.optionalHeaderSize = Le16(header.data() + 20);
    return nt;
}

// The RVA of the resource directory from the optional header, 0 when none.
std::optional<std::uint32_t> ReadResourceRva(const BoundedFile &file, const NtHeaders &nt)
{
    std::array<unsigned char, kMaxOptionalHeaderRead> optional{};
    // The file states this size and may claim up to 65535, so the read is cut to the buffer. Two
    // bytes are the least that hold the magic tested below.
    const std::size_t length = std::min<std::size_t>(nt.optionalHeaderSize, optional.size());
    if (length < 2 || !file.read(nt.offset + kNtHeadersSize, optional.data(), length))
        return std::nullopt;
    std::size_t directories = 0;
    switch (Le16(optional.data())) {
    case kPe32Magic:
        directories = kPe32DirectoriesOffset;
        break;
    case kPe32PlusMagic:
        directories = kPe32PlusDirectoriesOffset;
        break;
    default:
        return std::nullopt;
    }
    const std::size_t resourceEntry = directories + kResourceDirectoryIndex * kDataDirectorySize;
    // Reaching the end of the resource slot takes 96 + 2 * 8 + 8 = 120 bytes for PE32 and 136 for
    // PE32+. A shorter header counts as damaged, not as an image without resources.
    if (resourceEntry + kDataDirectorySize > length)
        return std::nullopt;
    // The number of directories is stored in the 4 bytes before the first one. Slot 2 exists from
    // a count of 3 on; with a lower count the bytes at that place are no directory.
    if (Le32(optional.data() + directories - 4) <= kResourceDirectoryIndex)
        return std::uint32_t{0};
    return Le32(optional.data() + resourceEntry);
}

std::optional<std::vector<Section>> ReadSections(const BoundedFile &file, const NtHeaders &nt)
{
    // Checked before the allocation, which is thereby at most 96 * 40 = 3840 bytes.
    if (nt.sectionCount == 0 || nt.sectionCount > kMaxSections)
        return std::nullopt;
    std::vector<unsigned char> table(nt.sectionCount * kSectionHeaderSize);
    // The table follows the optional header at its stated size, not at the shortened length that
    // ReadResourceRva reads.
    const std::uint64_t tableOffset = nt.offset + kNtHeadersSize + nt.optionalHeaderSize;
    if (!file.read(tableOffset, table.data(), table.size()))
        return std::nullopt;
    std::vector<Section> sections(nt.sectionCount);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const unsigned char *header = table.data() + i * kSectionHeaderSize;
        const std::uint32_t virtualSize = Le32(header + 8);
        const std::uint32_t rawSize = Le32(header + 16);
        sections[i].virtualAddress = Le32(header + 12);
        // Memory past the raw data has no bytes in the file, and raw data past the virtual size is
        // padding, so the smaller one counts: 0x1234 and 0x1400 give 0x1234.
        sections[i].mappedSize = virtualSize == 0 ? rawSize : std::min(virtualSize, rawSize);
        sections[i].rawOffset = Le32(header + 20);
    }
    return sections;
}

std::optional<ImageLayout> ReadLayout(const BoundedFile &file)
{
    const auto nt = ReadNtHeaders(file);
    if (!nt)
        return std::nullopt;
    const auto resourceRva = ReadResourceRva(file, *nt);
    if (!resourceRva || *resourceRva == 0)
        return std::nullopt;
    auto sections = ReadSections(file, *nt);
    if (!sections)
        return std::nullopt;
    return ImageLayout{std::move(*sections), *resourceRva};
}

// Reads the image by RVA through its section table.
class Image
{
public:
    Image(const BoundedFile &file, ImageLayout layout)
        : m_file(file)
        , m_layout(std::move(layout))
    {
    }

    bool readRva(std::uint64_t rva, unsigned char *buffer, std::size_t length) const
    {
        if (rva > kMaxRva)
            return false;
        // The first section that holds the whole range serves it; a range running over a section's
        // end is not pieced together. With a section at 0x1000 that maps 0x200 bytes from raw
        // offset 0x400, RVA 0x1010 is read at 0x410.
        for (const Section &section : m_layout.sections) {
            if (rva < section.virtualAddress)
                continue;
            const std::uint64_t into = rva - section.virtualAddress;
            if (into < section.mappedSize && length <= section.mappedSize - into)
                return m_file.read(section.rawOffset + into, buffer, length);
        }
        return false;
    }

    // Reads at an offset from the start of the resources.
    bool readResource(std::uint64_t offset, unsigned char *buffer, std::size_t length) const
    {
        return readRva(std::uint64_t{m_layout.resourceRva} + offset, buffer, length);
    }

private:
    const BoundedFile &m_file;
    ImageLayout m_layout;
};

struct DirectoryEntry
{
    std::uint32_t name = 0;   // an ID, or a name offset with the high bit
    std::uint32_t target = 0; // a data entry offset, or a subdirectory with the high bit
};

// The entries of the resource directory at offset; none for an empty or an
// implausibly large one.
std::optional<std::vector<DirectoryEntry>> ReadDirectory(const Image &image, std::uint32_t offset)
{
    std::array<unsigned char, kDirectoryHeaderSize> header{};
    if (!image.readResource(offset, header.data(), header.size()))
        return std::nullopt;
    // Named and numbered entries are counted apart but stored in one run. The sum of two 16-bit
    // counts fits 32 bits.
    const std::uint32_t count = std::uint32_t{Le16(header.data() + 12)} + Le16(header.data() + 14);
    // Refusing an empty directory means that a returned list has a first entry, on which
    // FindVersionDataEntry relies when it calls front().
    if (count == 0 || count > kMaxDirectoryEntries)
        return std::nullopt;
    std::vector<unsigned char> raw(count * kDirectoryEntrySize);
    if (!image.readResource(offset + kDirectoryHeaderSize, raw.data(), raw.size()))
        return std::nullopt;
    std::vector<DirectoryEntry> entries(count);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].name = Le32(raw.data() + i * kDirectoryEntrySize);
        entries[i].target = Le32(raw.data() + i * kDirectoryEntrySize + 4);
    }
    return entries;
}

// Type, name, language: the offset of the data entry of the first name and
// first language of the version type. The fixed depth ends any loop.
std::optional<std::uint32_t> FindVersionDataEntry(const Image &image)
{
    const auto types = ReadDirectory(image, 0);
    if (!types)
        return std::nullopt;
    // An entry with a text name has the high bit set, so it cannot equal the ID 16.
    const auto version = std::find_if(types->begin(), types->end(),
                                      [](const DirectoryEntry &e) { return e.name == kRtVersion; });
    if (version == types->end())
        return std::nullopt;
    DirectoryEntry entry = *version;
    // The first pass goes from the type to its names, the second from the first name to its
    // languages.
    for (int level = 0; level < 2; ++level) {
        if ((entry.target & kHighBit) == 0)
            return std::nullopt;
        const auto below = ReadDirectory(image, entry.target & ~kHighBit);
        if (!below)
            return std::nullopt;
        entry = below->front();
    }
    // Below the language level the target must be a data entry; a further subdirectory means a
    // malformed tree.
    if ((entry.target & kHighBit) != 0)
        return std::nullopt;
    return entry.target;
}

std::optional<std::vector<unsigned char>> ReadVersionResource(const Image &image)
{
    const auto dataEntry = FindVersionDataEntry(image);
    if (!dataEntry)
        return std::nullopt;
    std::array<unsigned char, kDataEntrySize> entry{};
    if (!image.readResource(*dataEntry, entry.data(), entry.size()))
        return std::nullopt;
    const std::uint32_t size = Le32(entry.data() + 4);
    if (size == 0)
        return std::nullopt;
    // The cut at 65536 bytes loses nothing that VersionOfBlock needs, as the block's own length is
    // a 16-bit field and so at most 65535.
    std::vector<unsigned char> resource(std::min<std::size_t>(size, kMaxVersionResource));
    // The data entry holds an RVA, not an offset from the start of the resources, hence readRva
    // here.
    if (!image.readRva(Le32(entry.data()), resource.data(), resource.size()))
        return std::nullopt;
    return resource;
}

// Reads 38 bytes without a length check, so the caller must first make sure that the block has
// them.
bool HasVersionKey(const unsigned char *block)
{
    for (std::size_t i = 0; i < kVersionKey.size(); ++i)
        if (Le16(block + kVersionHeaderSize + 2 * i) != kVersionKey[i])
            return false;
    return true;
}

std::string VersionOfBlock(const std::vector<unsigned char> &block)
{
    if (block.size() < kVersionHeaderSize)
        return {};
    const std::size_t length = Le16(block.data());
    const std::size_t valueLength = Le16(block.data() + 2);
    // The key is compared last: the tests before it establish that the block has at least 40
    // bytes.
    if (length > block.size() || length < kFixedInfoOffset || !HasVersionKey(block.data()))
        return {};
    // The length is at least 40 by now, so the subtraction cannot wrap. The shortest block
    // accepted has 40 + 52 = 92 bytes.
    if (valueLength < kFixedInfoSize || valueLength > length - kFixedInfoOffset)
        return {};
    const unsigned char *fixed = block.data() + kFixedInfoOffset;
    if (Le32(fixed) != kFixedInfoSignature)
        return {};
    return FormatFileVersion(Le32(fixed + 8), Le32(fixed + 12));
}

std::string AtLeastTwoDigits(std::uint32_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

} // namespace

std::string FormatFileVersion(std::uint32_t fileVersionMS, std::uint32_t fileVersionLS)
{
    // Each 32-bit word packs two numbers, the higher one first: 0x00050001 starts the text with
    // "5.01.". The first number is not padded.
    std::string text = std::to_string(fileVersionMS >> 16) + "."
                       + AtLeastTwoDigits(fileVersionMS & 0xFFFF) + ".";
    if (fileVersionLS == 0)
        return text + "0000";
    return text + AtLeastTwoDigits(fileVersionLS >> 16) + "."
           + AtLeastTwoDigits(fileVersionLS & 0xFFFF);
}

std::string ParseFileVersion(std::uint64_t fileSize, const ReadAt &readAt)
{
    const BoundedFile file(fileSize, readAt);
    auto layout = ReadLayout(file);
    if (!layout)
        return {};
    const Image image(file, std::move(*layout));
    const auto resource = ReadVersionResource(image);
    return resource ? VersionOfBlock(*resource) : std::string{};
}

std::string ParseFileVersion(const unsigned char *data, std::size_t size)
{
    // The lambda is converted to a temporary ReadAt that lives until this call returns, so the
    // reference in BoundedFile stays valid. It copies without a check because BoundedFile has
    // already compared the range with size.
    return ParseFileVersion(
        size, [data](std::uint64_t offset, unsigned char *buffer, std::size_t length) {
            std::memcpy(buffer, data + offset, length);
            return true;
        });
}

} // namespace tessary::engine::pe

namespace tessary::engine {

std::string ReadFileVersion(const std::string &path)
{
    struct stat st
    {
    };
    const UniqueFd file(OpenRegularFile(path, st));
    // Refusing sizes of 0 and below also keeps the cast to unsigned further down from turning a
    // negative size into a huge one.
    if (file.get() < 0 || st.st_size <= 0)
        return {};
    const int fd = file.get();
    const auto readAt = [fd](std::uint64_t offset, unsigned char *buffer, std::size_t length) {
        return ReadFully(fd, static_cast<std::int64_t>(offset), reinterpret_cast<char *>(buffer),
                         length);
    };
    try {
        return pe::ParseFileVersion(static_cast<std::uint64_t>(st.st_size), readAt);
    } catch (const std::exception &) {
        return {}; // out of memory for a buffer of a few KiB: no version
    }
}

} // namespace tessary::engine
