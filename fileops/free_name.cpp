// SPDX-License-Identifier: MIT
#include "fileops/free_name.h"

namespace tessary::fileops {

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// The first length bytes of text, shorter still when that would cut a UTF-8
// sequence in two.
std::string cutAt(const std::string &text, std::size_t length)
{
    if (length >= text.size())
        return text;
    std::size_t end = length;
    while (end > 0 && isContinuationByte(text[end]))
        --end;
    return text.substr(0, end > 0 ? end : length);
}

} // namespace

std::string CandidateName(const std::string &name, int n, std::size_t maxBytes)
{
    const std::size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    std::string stem = hasExtension ? name.substr(0, dot) : name;
    std::string extension = hasExtension ? name.substr(dot) : std::string();
    const std::string suffix = n <= 1 ? std::string() : " (" + std::to_string(n) + ")";
    // An extension too long to keep beside the number is treated as part of the stem.
    if (extension.size() + suffix.size() >= maxBytes) {
        stem = name;
        extension.clear();
    }
    const std::size_t room = maxBytes - suffix.size() - extension.size();
    return cutAt(stem, room) + suffix + extension;
}

} // namespace tessary::fileops
