// SPDX-License-Identifier: MIT
#include "engine/file_version.h"
#include "engine/file_version_p.h"
#include "tests/support/temp_tree.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tessary::engine {
namespace {

using testing::TempTree;

// Small executables made by mingw-w64 and windres (see data/pe/RECIPE.md).
std::string FixturePath(const std::string &name)
{
    // The folder is derived from the source path known at compile time, so the source tree must
    // still be there when the tests run.
    return (std::filesystem::path(__FILE__).parent_path() / "data" / "pe" / name).string();
}

std::string FixtureBytes(const std::string &name)
{
    std::ifstream in(FixturePath(name), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // An ASSERT cannot be used in a function that returns a value, so an absent fixture is
    // reported here by name and the caller goes on with an empty string.
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

std::string ParseBytes(const std::string &bytes)
{
    return pe::ParseFileVersion(reinterpret_cast<const unsigned char *>(bytes.data()),
                                bytes.size());
}

// Reads a little-endian number of at most four bytes, starting from its highest byte: 0B 02 with
// width 2 gives 0x02, then 0x020B. An offset past the end makes at() throw instead of reading
// outside the string.
std::uint32_t Get(const std::string &bytes, std::size_t offset, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    return value;
}

// The inverse of Get: the lowest byte goes first, and the bits of value above width bytes are
// dropped. The string never grows, so the whole field must already lie inside it.
void Put(std::string &bytes, std::size_t offset, int width, std::uint32_t value)
{
    for (int i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// File offsets of the structures that lead to the version block of a sound
// fixture, found the plain way (the fixture is trusted).
struct FixtureLayout
{
    std::size_t ntHeaders = 0;
    std::size_t optionalHeader = 0;
    // Offset of the field that holds the count, not the count itself.
    std::size_t directoryCount = 0;
    // Offset of the entry in the optional header that points to the resources; rootDirectory is
    // where the resource tree itself starts.
    std::size_t resourceDirectory = 0;
    std::size_t resourceSectionHeader = 0;
    std::size_t rootDirectory = 0;
    std::size_t versionTypeEntry = 0;
    std::size_t nameDirectory = 0;
    std::size_t languageDirectory = 0;
    std::size_t dataEntry = 0;
    std::size_t versionBlock = 0;
    // One past the last byte, so a copy of exactly this length still holds the whole block.
    std::size_t versionBlockEnd = 0;
};

// Walks from the DOS header through the PE headers to the section that holds the resources, then
// down the tree by type, name and language to the data entry. Later steps use offsets found by
// earlier ones, so the order matters. Tests must call it on the intact image and damage a copy
// afterwards.
FixtureLayout LayoutOf(const std::string &image)
{
    FixtureLayout l;
    l.ntHeaders = Get(image, 0x3C, 4);
    // The optional header follows the 4-byte signature and the 20-byte file header, hence 24.
    l.optionalHeader = l.ntHeaders + 24;
    const bool pe32Plus = Get(image, l.optionalHeader, 2) == 0x20B;
    // The PE32+ optional header has wider fields, so its directories start 16 bytes later. The
    // directory count is the four bytes just before them, and resources are entry 2 of 8 bytes
    // each.
    const std::size_t directories = l.optionalHeader + (pe32Plus ? 112 : 96);
    l.directoryCount = directories - 4;
    l.resourceDirectory = directories + 2 * 8;
    const std::uint32_t resourceRva = Get(image, l.resourceDirectory, 4);
    // The section table has no pointer of its own: it starts where the optional header ends, by
    // the size stored in the file header.
    const std::size_t sectionTable = l.optionalHeader + Get(image, l.ntHeaders + 20, 2);
    std::uint32_t sectionRva = 0;
    std::size_t sectionFile = 0;
    for (std::size_t i = 0; i < Get(image, l.ntHeaders + 6, 2); ++i) {
        const std::size_t header = sectionTable + i * 40;
        const std::uint32_t rva = Get(image, header + 12, 4);
        // The range is half open and uses the virtual size, since the directory holds a memory
        // address and not a file offset.
        if (resourceRva >= rva && resourceRva < rva + Get(image, header + 8, 4)) {
            l.resourceSectionHeader = header;
            sectionRva = rva;
            sectionFile = Get(image, header + 20, 4);
        }
    }
    // Holds only for addresses in the resource section. With the section at address 0x4000 and
    // file offset 0x1800, address 0x4060 becomes 0x1860.
    const auto fileOf = [&](std::uint32_t rva) { return sectionFile + (rva - sectionRva); };
    l.rootDirectory = fileOf(resourceRva);
    // Named entries come before those with numeric ids in one array, so both counts are added to
    // search all of it.
    const std::size_t types
        = Get(image, l.rootDirectory + 12, 2) + Get(image, l.rootDirectory + 14, 2);
    // Type 16 is RT_VERSION. A named entry has its top bit set and so can't match.
    for (std::size_t i = 0; i < types; ++i)
        if (Get(image, l.rootDirectory + 16 + 8 * i, 4) == 16)
            l.versionTypeEntry = l.rootDirectory + 16 + 8 * i;
    // Entry targets count from the root directory, not from the directory that holds the entry.
    // The top bit only marks a subdirectory and is masked off: 0x80000030 means root + 0x30.
    const auto below = [&](std::size_t entry) {
        return l.rootDirectory + (Get(image, entry + 4, 4) & 0x7FFFFFFF);
    };
    // Below the type, the first entry is taken at both levels; it follows the 16-byte directory
    // header.
    l.nameDirectory = below(l.versionTypeEntry);
    l.languageDirectory = below(l.nameDirectory + 16);
    l.dataEntry = below(l.languageDirectory + 16);
    // Unlike the tree's entries, the data entry holds a memory address, so it goes through fileOf.
    l.versionBlock = fileOf(Get(image, l.dataEntry, 4));
    l.versionBlockEnd = l.versionBlock + Get(image, l.dataEntry + 4, 4);
    return l;
}

// Accepts both shapes of the text: 1.00.0000, where the last two numbers are merged, and
// 5.01.2600.2180. The whole text must match, so stray characters before or after it fail.
bool LooksLikeAVersion(const std::string &text)
{
    static const std::regex form(R"(\d+\.\d{2,}\.(0000|\d{2,}\.\d{2,}))");
    return std::regex_match(text, form);
}

// One PE32+ and one PE32 image, so the damage tests cover both header layouts. They carry the same
// version and can share one expected text.
const char *const kSoundImages[] = {"v5_1_2600_2180_x64.exe", "v5_1_2600_2180_x86.exe"};
const char *const kSoundText = "5.01.2600.2180";

TEST(FileVersionText, FormatsTheFourWordsOfTheFileVersion)
{
    struct Case
    {
        std::uint16_t major, minor, build, revision;
        const char *text;
    };
    // Build and revision shrink to 0000 only when both are zero; if either is set, both are
    // written with at least two digits. The major number is never padded, and longer numbers are
    // not cut.
    const Case cases[] = {
        {5, 1, 2600, 2180, "5.01.2600.2180"},
        {6, 0, 0, 1, "6.00.00.01"},
        {1, 0, 0, 0, "1.00.0000"},
        {3, 10, 0, 7, "3.10.00.07"},
        {1, 2, 0, 0, "1.02.0000"},
        {0, 0, 0, 0, "0.00.0000"},
        {1, 2, 3, 0, "1.02.03.00"},
        {10, 100, 1, 10, "10.100.01.10"},
        {65535, 65535, 65535, 65535, "65535.65535.65535.65535"},
    };
    for (const Case &c : cases) {
        // Each pair is packed with the first number in the high half: 5 and 1 give 0x00050001,
        // 2600 and 2180 give 0x0A280884.
        const std::uint32_t ms = (std::uint32_t{c.major} << 16) | c.minor;
        const std::uint32_t ls = (std::uint32_t{c.build} << 16) | c.revision;
        EXPECT_EQ(pe::FormatFileVersion(ms, ls), c.text);
    }
}

TEST(FileVersionText, FilesWithoutAVersionResourceGiveNothing)
{
    TempTree tree;
    const std::string cases[] = {
        tree.file("notes.txt", "just text\n"),
        tree.file("empty.exe", ""),
        tree.file("fake.exe", "MZ but nothing more"),
        tree.path("missing.dll"),
        tree.folder("folder.exe"),
    };
    for (const std::string &path : cases)
        EXPECT_EQ(ReadFileVersion(path), "") << path;
}

TEST(FileVersionOfExecutables, ReadsTheFileVersionOfRealImages)
{
    struct Case
    {
        const char *file;
        const char *text;
    };
    const Case cases[] = {
        {"v5_1_2600_2180_x64.exe", "5.01.2600.2180"}, // PE32+, product version 9.8.7.6
        {"v5_1_2600_2180_x86.exe", "5.01.2600.2180"}, // PE32
        {"v6_0_0_1_x64.exe", "6.00.00.01"},
        {"v1_0_0_0_x86.dll", "1.00.0000"},
        {"v3_10_0_7_x64.dll", "3.10.00.07"},
        {"v1_2_0_0_x86.exe", "1.02.0000"},
        {"two_languages_x64.exe", "2.00.00.07"}, // language 0x407 comes before 0x409
        {"no_version_x64.exe", ""},              // other resources only
        {"no_resources_x86.exe", ""},
    };
    for (const Case &c : cases) {
        // Each fixture is read from disk and from memory, so a difference between the two ways in
        // shows up as one failing line.
        EXPECT_EQ(ReadFileVersion(FixturePath(c.file)), c.text) << c.file;
        EXPECT_EQ(ParseBytes(FixtureBytes(c.file)), c.text) << c.file << " from memory";
    }
}

TEST(FileVersionOfExecutables, GivesNothingForFilesThatAreNoImages)
{
    TempTree tree;
    const std::string image = FixtureBytes(kSoundImages[0]);
    tree.file("text.txt", "MZ is not enough to be a program\n");
    tree.file("empty.exe", "");
    // 64 bytes keep the whole DOS header, including its pointer to the PE headers, but nothing it
    // points to.
    tree.file("dos_header_only.exe", image.substr(0, 64));
    // Opening a pipe for reading normally waits for a writer, so a reader that did so would hang
    // here rather than fail.
    tree.fifo("pipe.exe");
    tree.symlink(tree.file("real.exe", image), "link.exe");
    tree.folder("folder.exe");
    // Shows that the link's target is readable, so the empty result for link.exe below comes from
    // the link itself.
    ASSERT_EQ(ReadFileVersion(tree.path("real.exe")), kSoundText);

    for (const char *name : {"text.txt", "empty.exe", "dos_header_only.exe", "missing.exe",
                             "pipe.exe", "link.exe", "folder.exe"})
        EXPECT_EQ(ReadFileVersion(tree.path(name)), "") << name;
}

TEST(FileVersionOfDamagedImages, TruncatedCopiesGiveTheVersionOnlyWhenTheBlockIsWhole)
{
    for (const char *name : kSoundImages) {
        SCOPED_TRACE(name);
        const std::string image = FixtureBytes(name);
        const FixtureLayout l = LayoutOf(image);
        // A coarse sweep of lengths is joined by the lengths around each structure's start; the
        // set removes those that occur twice.
        std::set<std::size_t> lengths;
        for (std::size_t length = 0; length <= image.size(); length += 97)
            lengths.insert(length);
        // Each mark is tried from 3 bytes before to 3 after. Subtracting at most the mark itself
        // keeps the unsigned length from wrapping below zero. The mark at versionBlock + 92 is the
        // end of the fixed part: it starts at 40 and is 52 bytes long.
        for (std::size_t mark :
             {std::size_t{64}, l.ntHeaders, l.optionalHeader, l.resourceDirectory,
              l.resourceSectionHeader, l.rootDirectory, l.versionTypeEntry, l.nameDirectory,
              l.languageDirectory, l.dataEntry, l.versionBlock, l.versionBlock + 92,
              l.versionBlockEnd, image.size()})
            for (std::size_t length = mark - std::min<std::size_t>(mark, 3);
                 length <= std::min(mark + 3, image.size()); ++length)
                lengths.insert(length);

        TempTree tree;
        for (std::size_t length : lengths) {
            const std::string cut = image.substr(0, length);
            // The version numbers lie in the fixed part, yet a cut behind it still gives nothing
            // until the whole block is there.
            const std::string expected = length >= l.versionBlockEnd ? kSoundText : "";
            EXPECT_EQ(ParseBytes(cut), expected) << "length " << length;
            const std::string path = tree.file("cut" + std::to_string(length) + ".exe", cut);
            EXPECT_EQ(ReadFileVersion(path), expected) << "file of length " << length;
        }
    }
}

TEST(FileVersionOfDamagedImages, AFileThatShrinksWhileReadGivesNothing)
{
    const std::string image = FixtureBytes(kSoundImages[0]);
    const FixtureLayout l = LayoutOf(image);
    // The parser is told the full size while only the first left bytes can be read, so its size
    // checks pass and the failed read must stop it. Every length tried ends before the version
    // block does.
    for (std::size_t left = 0; left < l.versionBlockEnd; left += 61) {
        const auto shrunk = [&](std::uint64_t offset, unsigned char *buffer, std::size_t length) {
            if (offset + length > left)
                return false;
            std::copy_n(image.data() + offset, length, buffer);
            return true;
        };
        EXPECT_EQ(pe::ParseFileVersion(image.size(), shrunk), "") << left << " bytes left";
    }
}

// One overwritten field: value is stored at offset in width bytes, lowest byte first. what names
// the edit in failure messages.
struct Corruption
{
    const char *what;
    std::size_t offset;
    int width;
    std::uint32_t value;
};

// Lists edits that must each, on their own, make a sound image yield no version. The offsets come
// from the intact image, and each value must differ from the one in the fixture, which the test
// asserts.
std::vector<Corruption> HostileEdits(const FixtureLayout &l)
{
    const std::size_t nt = l.ntHeaders;
    const std::size_t section = l.resourceSectionHeader;
    // Builds an entry target with the subdirectory bit set: a directory 0x18 bytes past the root
    // gives 0x80000018.
    const auto self = [&](std::size_t directory) {
        return 0x80000000U | static_cast<std::uint32_t>(directory - l.rootDirectory);
    };
    // Several values sit just past a limit, such as 51 for a fixed part of 52 bytes. In the
    // directories, offset 20 is the target of the first entry: 16 bytes of header and 4 of id. A
    // target of 0x80000000 is a subdirectory at offset 0, which is the root again.
    return {
        {"DOS signature", 0, 2, 0x5A4E},
        {"e_lfanew huge", 0x3C, 4, 0xFFFFFFF0},
        {"e_lfanew beyond 2 GiB", 0x3C, 4, 0x80000000},
        {"e_lfanew into the DOS header", 0x3C, 4, 0},
        {"PE signature", nt, 4, 0x00004551},
        {"section count 0xFFFF", nt + 6, 2, 0xFFFF},
        {"section count 97", nt + 6, 2, 97},
        {"section count 0", nt + 6, 2, 0},
        {"optional header size 0", nt + 20, 2, 0},
        {"optional header size 0xFFFF", nt + 20, 2, 0xFFFF},
        {"optional header magic", l.optionalHeader, 2, 0x107},
        {"two data directories", l.directoryCount, 4, 2},
        {"resource RVA 0", l.resourceDirectory, 4, 0},
        {"resource RVA beyond the file", l.resourceDirectory, 4, 0x7FFFFFF0},
        {"resource RVA at the top", l.resourceDirectory, 4, 0xFFFFFFFC},
        {"resource RVA in the headers", l.resourceDirectory, 4, 0x10},
        {"resource raw data beyond the file", section + 20, 4, 0xFFFFFF00},
        {"resource raw size 0", section + 16, 4, 0},
        {"resource section moved away", section + 12, 4, 0xFFFFF000},
        {"root with 0xFFFF named entries", l.rootDirectory + 12, 2, 0xFFFF},
        {"root with 0xFFFF id entries", l.rootDirectory + 14, 2, 0xFFFF},
        {"root without entries", l.rootDirectory + 14, 2, 0},
        {"type entry loops to the root", l.versionTypeEntry + 4, 4, 0x80000000},
        {"type entry is a leaf", l.versionTypeEntry + 4, 4, 0},
        {"type entry beyond everything", l.versionTypeEntry + 4, 4, 0xFFFFFFFF},
        {"name directory loops to itself", l.nameDirectory + 20, 4, self(l.nameDirectory)},
        {"name directory with 0xFFFF entries", l.nameDirectory + 14, 2, 0xFFFF},
        {"language entry loops to the root", l.languageDirectory + 20, 4, 0x80000000},
        {"language entry beyond the file", l.languageDirectory + 20, 4, 0x7FFFFFF0},
        {"language entry marks its data as a directory", l.languageDirectory + 20, 4,
         self(l.dataEntry)},
        {"data RVA beyond the file", l.dataEntry, 4, 0x7FFFFFF0},
        {"data RVA at the top", l.dataEntry, 4, 0xFFFFFFF0},
        {"data size huge", l.dataEntry + 4, 4, 0xFFFFFFFF},
        {"data size 0", l.dataEntry + 4, 4, 0},
        {"data size too small for the block", l.dataEntry + 4, 4, 10},
        {"wLength 0", l.versionBlock, 2, 0},
        {"wLength below the fixed part", l.versionBlock, 2, 20},
        {"wLength beyond the resource", l.versionBlock, 2, 0xFFFF},
        {"no fixed part", l.versionBlock + 2, 2, 0},
        {"fixed part too short", l.versionBlock + 2, 2, 51},
        {"fixed part beyond the block", l.versionBlock + 2, 2, 0xFFFF},
        {"key", l.versionBlock + 6, 2, 'W'},
        {"fixed part signature", l.versionBlock + 40, 4, 0xFEEF04BE},
    };
}

TEST(FileVersionOfDamagedImages, HostileHeaderFieldsGiveNothing)
{
    TempTree tree;
    for (const char *name : kSoundImages) {
        const std::string image = FixtureBytes(name);
        // Without this check, an image that never parsed would make all the edits below seem to be
        // rejected.
        ASSERT_EQ(ParseBytes(image), kSoundText) << name;
        for (const Corruption &edit : HostileEdits(LayoutOf(image))) {
            SCOPED_TRACE(std::string(name) + ": " + edit.what);
            std::string bad = image;
            // An edit that writes the value already there would leave the image sound and test
            // nothing.
            ASSERT_NE(Get(bad, edit.offset, edit.width), edit.value) << "the edit changes nothing";
            Put(bad, edit.offset, edit.width, edit.value);
            EXPECT_EQ(ParseBytes(bad), "");
            EXPECT_EQ(ReadFileVersion(tree.file("bad.exe", bad)), "");
        }
    }
}

TEST(FileVersionOfDamagedImages, RandomByteFlipsNeverGiveAMalformedText)
{
    std::mt19937 random(20240611); // fixed: the same copies on every run
    int versions = 0;
    for (const char *name : kSoundImages) {
        const std::string image = FixtureBytes(name);
        const FixtureLayout l = LayoutOf(image);
        std::uniform_int_distribution<std::size_t> anywhere(0, image.size() - 1);
        // Limits the change to the bytes up to the end of the fixed part, where damage is more
        // likely to reach the parser than in the rest of the file.
        std::uniform_int_distribution<std::size_t> structures(0, l.versionBlock + 92);
        std::uniform_int_distribution<int> byte(0, 255);
        for (int round = 0; round < 3000; ++round) {
            std::string bad = image;
            // One to four bytes are replaced. Since the region depends on the same counter, even
            // rounds change one or three bytes among the structures, and odd rounds two or four
            // anywhere. A random byte may equal the old one, so some copies stay intact.
            for (int flip = 0; flip < 1 + round % 4; ++flip) {
                const std::size_t at = round % 2 == 0 ? structures(random) : anywhere(random);
                bad[std::min(at, bad.size() - 1)] = static_cast<char>(byte(random));
            }
            const std::string text = ParseBytes(bad);
            EXPECT_TRUE(text.empty() || LooksLikeAVersion(text)) << name << " round " << round;
            versions += text.empty() ? 0 : 1;
        }
    }
    // If every copy were rejected, the check of the text's form would never have seen a version.
    EXPECT_GT(versions, 0) << "some copies keep a readable version";
}

TEST(FileVersionOfDamagedImages, TheVersionBlockMustLieInTheMappedPartOfItsSection)
{
    for (const char *name : kSoundImages) {
        SCOPED_TRACE(name);
        std::string image = FixtureBytes(name);
        const FixtureLayout l = LayoutOf(image);
        const std::size_t section = l.resourceSectionHeader;
        // Both ends are file offsets, from the virtual size and the raw size. A section at 0x1800
        // with sizes 0x3A0 and 0x400 ends at 0x1BA0 when mapped and at 0x1C00 on disk.
        const std::size_t mappedEnd = Get(image, section + 20, 4) + Get(image, section + 8, 4);
        const std::size_t rawEnd = Get(image, section + 20, 4) + Get(image, section + 16, 4);
        // The first claimed end has to fall past the mapped part, and this gap of padding is what
        // sets the two limits apart.
        ASSERT_LT(mappedEnd, rawEnd) << "the raw data is padded beyond the virtual size";
        // With these bytes, a block reaching past the raw data still ends inside the file, so only
        // the section's limits can reject it.
        image.append(std::string(4096, '\0')); // data appended after the last section
        ASSERT_EQ(ParseBytes(image), kSoundText);

        for (const std::size_t end : {mappedEnd + 4, rawEnd + 4}) {
            std::string bad = image;
            // The size counts from the start of the block, so this moves its end 4 bytes past the
            // limit and leaves its start alone.
            Put(bad, l.dataEntry + 4, 4, static_cast<std::uint32_t>(end - l.versionBlock));
            EXPECT_EQ(ParseBytes(bad), "") << "block claimed up to " << end;
        }
    }
}

// A source that claims to be 1 TiB (the fixture, then zeros) and records what
// the parser asks of it.
struct HugeSource
{
    std::string image;
    // Far beyond what the image's 32-bit fields can address, so a comparison with the file size
    // does not catch the inflated claims.
    std::uint64_t size = std::uint64_t{1} << 40;
    std::uint64_t bytesRead = 0;
    std::size_t largestRead = 0;
    bool outside = false;

    pe::ReadAt reader()
    {
        // The callback keeps a pointer to this object, which must outlive it and not be moved or
        // copied while the parser runs.
        return [this](std::uint64_t offset, unsigned char *buffer, std::size_t length) {
            // The subtraction is reached only when offset is at most size, so it cannot wrap, and
            // offset + length is never formed. The flag stays set once a read has strayed.
            outside = outside || offset > size || length > size - offset;
            bytesRead += length;
            largestRead = std::max(largestRead, length);
            for (std::size_t i = 0; i < length; ++i)
                buffer[i] = offset + i < image.size() ? image[offset + i] : 0;
            // No read fails, so the parser has to stop by its own limits.
            return true;
        };
    }
};

TEST(FileVersionOfDamagedImages, ReadsABoundedAmountWhateverTheImageClaims)
{
    const std::string image = FixtureBytes(kSoundImages[0]);
    const FixtureLayout l = LayoutOf(image);

    HugeSource sound{image};
    EXPECT_EQ(pe::ParseFileVersion(sound.size, sound.reader()), kSoundText);
    EXPECT_LT(sound.bytesRead, 4096U) << "headers, directories and the version block only";

    const std::size_t section = l.resourceSectionHeader;
    // Each group inflates one count or size. Where that lies in the resource section, the
    // section's virtual and raw sizes are raised too, so that the claim fits inside it and is not
    // rejected early for crossing its end.
    const std::vector<std::vector<Corruption>> claims = {
        {{"section count", l.ntHeaders + 6, 2, 0xFFFF}},
        {{"named types", l.rootDirectory + 12, 2, 0xFFFF},
         {"id types", l.rootDirectory + 14, 2, 0xFFFF},
         {"virtual size", section + 8, 4, 0xFFFFFFFF},
         {"raw size", section + 16, 4, 0xFFFFFFFF}},
        {{"names", l.nameDirectory + 14, 2, 0xFFFF},
         {"virtual size", section + 8, 4, 0xFFFFFFFF},
         {"raw size", section + 16, 4, 0xFFFFFFFF}},
        {{"version size", l.dataEntry + 4, 4, 0x10000000},
         {"virtual size", section + 8, 4, 0xFFFFFFFF},
         {"raw size", section + 16, 4, 0xFFFFFFFF}},
    };
    for (const auto &edits : claims) {
        SCOPED_TRACE(edits.front().what);
        // A fresh source for each group starts the counters at zero and keeps the edits of one
        // group out of the next.
        HugeSource hostile{image};
        for (const Corruption &edit : edits)
            Put(hostile.image, edit.offset, edit.width, edit.value);
        const std::string text = pe::ParseFileVersion(hostile.size, hostile.reader());
        // Either result is fine here, since a parser may find the real entry before an inflated
        // count matters. What counts is how much it reads.
        EXPECT_TRUE(text.empty() || text == kSoundText) << text;
        EXPECT_FALSE(hostile.outside);
        EXPECT_LE(hostile.largestRead, pe::kMaxVersionResource);
        // Twice the limit leaves room for the headers and directories beside one version block of
        // the largest size allowed.
        EXPECT_LT(hostile.bytesRead, 2 * pe::kMaxVersionResource);
    }
}

} // namespace
} // namespace tessary::engine
