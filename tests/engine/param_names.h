// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace tessary::testing {

// A test name for one row of a table: its number, then the words of the row.
// Letters and digits stay; the signs of paths and patterns become words
// ("Star", "Dot", ...), other bytes "xHH", and everything else one "_", so
// that ctest shows the same readable name on every run.
inline std::string ParamName(std::size_t index, std::string_view words)
{
    std::string name = std::to_string(index);
    const auto separate = [&name] {
        if (name.back() != '_')
            name.push_back('_');
    };
    for (const char c : words) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
                           || (byte >= 'a' && byte <= 'z');
        if (plain) {
            if (name.size() == std::to_string(index).size())
                name.push_back('_');
            name.push_back(c);
            continue;
        }
        separate();
        switch (c) {
        case '*':
            name += "Star_";
            break;
        case '?':
            name += "Qmark_";
            break;
        case '.':
            name += "Dot_";
            break;
        case '/':
            name += "Slash_";
            break;
        case '-':
            name += "Minus_";
            break;
        case ' ':
            break;
        default:
            if (byte >= 0x80) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "x%02X_", byte);
                name += hex;
            }
        }
    }
    if (name.back() == '_')
        name.pop_back();
    return name;
}

// The text with every byte outside printable ASCII written as "\xHH", for
// messages that name a row.
inline std::string Escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out.push_back(c);
            continue;
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        out += hex;
    }
    return out;
}

} // namespace tessary::testing
