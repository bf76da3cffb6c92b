// SPDX-License-Identifier: MIT
#include "scan/quoted_name.h"

#include "engine/case_fold.h"

#include <algorithm>

namespace tessary::scan {

namespace {

// One character of a text: a valid UTF-8 sequence, or a single byte outside one.
struct Unit
{
    std::size_t length = 1;
    bool escaped = false;
};

Unit unitAt(std::string_view text, std::size_t pos)
{
    char32_t codePoint = 0;
    const std::size_t length = engine::DecodeUtf8(text, pos, codePoint);
    if (length == 0)
        return {1, true};
    return {length, codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f)};
}

// The bytes inside $'...': the C escape where there is one, else \ooo.
void appendEscapes(std::string &out, std::string_view bytes)
{
    static constexpr std::string_view kLetters = "abtnvfr"; // \a is 7, ..., \r is 13
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += '\\';
        if (byte >= 7 && byte <= 13) {
            out += kLetters[byte - 7];
        } else {
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        }
    }
}

void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The run of escaped characters that starts at pos; returns where it ends.
std::size_t escapedRunEnd(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && text.compare(pos, 2, "\r\n") != 0) {
        const Unit unit = unitAt(text, pos);
        if (!unit.escaped)
            break;
        pos += unit.length;
    }
    return pos;
}

} // namespace

bool NeedsEscape(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        const Unit unit = unitAt(text, pos);
        if (unit.escaped)
            return true;
        pos += unit.length;
    }
    return false;
}

std::string ShellEscaped(std::string_view name)
{
    if (!NeedsEscape(name))
        return std::string(name);
    std::string out = "'";
    bool inEscapes = false; // inside $'...'
    for (std::size_t pos = 0; pos < name.size();) {
        const Unit unit = unitAt(name, pos);
        const std::string_view bytes = name.substr(pos, unit.length);
        pos += unit.length;
        if (unit.escaped) {
            if (!inEscapes)
                out += "'$'";
            inEscapes = true;
            appendEscapes(out, bytes);
        } else if (bytes == "'") {
            out += "'\\''"; // its first quote ends either kind of quoting
            inEscapes = false;
        } else {
            if (inEscapes)
                out += "''";
            inEscapes = false;
            out += bytes;
        }
    }
    return out + "'";
}

std::string QuotedName(std::string_view name)
{
    return NeedsEscape(name) ? ShellEscaped(name) : "'" + std::string(name) + "'";
}

std::string EscapedMessage(std::string_view text, const std::vector<std::string> &names)
{
    std::string message(text);
    std::vector<std::string> longestFirst;
    for (const std::string &name : names)
        if (NeedsEscape(name))
            longestFirst.push_back(name);
    // A name that begins another is replaced after it, not inside it.
    std::sort(longestFirst.begin(), longestFirst.end(),
              [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    for (const std::string &name : longestFirst) {
        replaceAll(message, "'" + name + "'", ShellEscaped(name));
        replaceAll(message, name, ShellEscaped(name));
    }
    std::string out;
    bool quoted = false; // after an odd number of quotes on this line
    for (std::size_t pos = 0; pos < message.size();) {
        if (message.compare(pos, 2, "\r\n") == 0) {
            out += "\r\n";
            quoted = false;
            pos += 2;
            continue;
        }
        if (const Unit unit = unitAt(message, pos); !unit.escaped) {
            quoted = quoted != (message[pos] == '\'');
            out.append(message, pos, unit.length);
            pos += unit.length;
            continue;
        }
        const std::size_t end = escapedRunEnd(message, pos);
        std::string escapes;
        appendEscapes(escapes, std::string_view(message).substr(pos, end - pos));
        pos = end;
        if (!quoted) {
            out += "$'" + escapes + "'";
        } else if (pos < message.size() && message[pos] == '\'') {
            out += "'$'" + escapes + "'"; // the text's closing quote ends the escapes
            quoted = false;
            ++pos;
        } else {
            out += "'$'" + escapes + "''";
        }
    }
    return out;
}

} // namespace tessary::scan
