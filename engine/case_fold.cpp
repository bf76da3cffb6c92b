// SPDX-License-Identifier: MIT
#include "engine/case_fold.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace tessary::engine {
namespace {

// Folds the case of UTF-8 text and compares texts by their folded form. A sequence is decoded
// strictly, its code point is looked up in a sorted table, and the result is encoded again.
// FoldedBytes does this lazily for both FoldCase and CompareFolded, so the two agree.
// NextFoldedUnit follows the same decoding and lookup but yields code points. Bytes that do not
// decode pass through one at a time, so malformed text needs no error path.
struct FoldPair
{
    char32_t from;
    char32_t to;
};

// The rows must ascend by from, because FoldCodePoint finds them by binary search.
constexpr FoldPair kFoldTable[] = {
#include "engine/case_fold_table.inc"
};

constexpr bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Returns how many bytes of out are used. U+00E9 takes the second branch: 0xC0 | 3 gives 0xC3 and
// 0x80 | 0x29 gives 0xA9.
std::size_t EncodeUtf8(char32_t cp, std::array<char, 4> &out)
{
    if (cp < 0x80) {
        out[0] = static_cast<char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<char>(0xC0 | (cp >> 6));
        out[1] = static_cast<char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (cp >> 12));
        out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (cp >> 18));
    out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    return 4;
}

constexpr char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The bytes of the folded text, produced one at a time without building it.
class FoldedBytes
{
public:
    explicit FoldedBytes(std::string_view text)
        : m_text(text)
    {
    }

    // The next byte (0..255), or -1 at the end.
    int next()
    {
        // Bytes left from the last folded sequence go out before more text is read.
        if (m_bufPos < m_bufLen)
            return static_cast<unsigned char>(m_buf[m_bufPos++]);
        if (m_pos >= m_text.size())
            return -1;
        const char c = m_text[m_pos];
        if (static_cast<unsigned char>(c) < 0x80) {
            ++m_pos;
            return static_cast<unsigned char>(FoldAscii(c));
        }
        refill();
        return static_cast<unsigned char>(m_buf[m_bufPos++]);
    }

private:
    // Needs m_pos inside the text and leaves at least one byte in m_buf, which next() reads
    // unchecked. The folded form can differ in length from its source, so m_pos and m_bufLen
    // advance by separate lengths.
    void refill()
    {
        char32_t cp = 0;
        const std::size_t length = DecodeUtf8(m_text, m_pos, cp);
        m_bufPos = 0;
        // Only one byte is skipped, so a valid sequence right after a bad byte is still
        // recognised.
        if (length == 0) {
            m_buf[0] = m_text[m_pos++];
            m_bufLen = 1;
            return;
        }
        m_pos += length;
        m_bufLen = EncodeUtf8(FoldCodePoint(cp), m_buf);
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
    std::array<char, 4> m_buf{};
    std::size_t m_bufPos = 0;
    std::size_t m_bufLen = 0;
};

} // namespace

std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t &cp)
{
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    const std::size_t left = text.size() - pos;
    const unsigned char lead = at(0);
    std::size_t length = 0;
    // The range of the second byte. The narrower limits after 0xE0 and 0xF0 exclude overlong
    // forms, after 0xED surrogates, and after 0xF4 values above U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test comes first, so that at(1) is not read past the end.
    if (left < length || at(1) < low || at(1) > high)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (!IsContinuation(at(i)))
            return 0;
        cp = (cp << 6) | (at(i) & 0x3F);
    }
    return length;
}

char32_t FoldCodePoint(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    const auto *end = std::end(kFoldTable);
    // The search stops at the first row not below c, which is a match only if its from equals c;
    // otherwise c folds to itself.
    const auto *found = std::lower_bound(std::begin(kFoldTable), end, c,
                                         [](const FoldPair &p, char32_t v) { return p.from < v; });
    return (found != end && found->from == c) ? found->to : c;
}

std::string FoldCase(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    FoldedBytes bytes(text);
    for (int b = bytes.next(); b >= 0; b = bytes.next())
        out.push_back(static_cast<char>(b));
    return out;
}

// The end marker -1 is lower than any byte, so a prefix sorts first: "AB" against "abc" gives -1
// at the third step.
int CompareFolded(std::string_view a, std::string_view b)
{
    FoldedBytes left(a);
    FoldedBytes right(b);
    for (;;) {
        const int x = left.next();
        const int y = right.next();
        if (x != y)
            return x < y ? -1 : 1;
        if (x < 0)
            return 0;
    }
}

bool EqualFolded(std::string_view a, std::string_view b)
{
    return CompareFolded(a, b) == 0;
}

std::size_t NextFoldedUnit(std::string_view text, std::size_t pos, char32_t &unit)
{
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(text, pos, cp);
    if (length == 0) {
        // The offset lies above the last code point, so the stray byte 0xE9 becomes 0x1100E9 and
        // cannot equal a real U+00E9.
        unit = kInvalidByteUnit + static_cast<unsigned char>(text[pos]);
        return 1;
    }
    unit = FoldCodePoint(cp);
    return length;
}

void FoldedUnits(std::string_view text, std::u32string &units)
{
    units.clear();
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t unit = 0;
        pos += NextFoldedUnit(text, pos, unit);
        units.push_back(unit);
    }
}

} // namespace tessary::engine
