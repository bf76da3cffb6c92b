// SPDX-License-Identifier: MIT
#pragma once

// The parser behind ReadFileVersion, declared apart from the file so that
// tests and the fuzzer can feed it bytes from memory. Private to the engine.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tessary::engine::pe {

// Fills buffer with the length bytes at offset; false when it cannot. The
// parser asks only for ranges that lie inside the size it was given.
using ReadAt = std::function<bool(std::uint64_t offset, unsigned char *buffer, std::size_t length)>;

// The largest version resource that is read; the fixed part sits at its start.
inline constexpr std::size_t kMaxVersionResource = 64 * 1024;

// The file version of a PE32 or PE32+ image of fileSize bytes, taken from the
// fixed part of its first RT_VERSION resource (first name, first language),
// formatted by FormatFileVersion; "" for anything else or anything damaged.
std::string ParseFileVersion(std::uint64_t fileSize, const ReadAt &readAt);
std::string ParseFileVersion(const unsigned char *data, std::size_t size);

// The version words of a fixed file information as text: 5.1.2600.2180
// gives "5.01.2600.2180", 1.0.0.0 gives "1.00.0000".
std::string FormatFileVersion(std::uint32_t fileVersionMS, std::uint32_t fileVersionLS);

} // namespace tessary::engine::pe
