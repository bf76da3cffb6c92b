// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace tessary::engine {

// True for a non-empty text of the digits 0-9 alone.
bool IsAllDigits(std::string_view text);

// Size in KB as the walk compares it: bytes / 1024 rounded to the nearest
// integer, halves to the even neighbour.
std::int64_t RoundedKb(std::int64_t bytes);

// Divides and rounds to the nearest integer, halves to the even neighbour.
std::int64_t RoundHalfEven(double value);

} // namespace tessary::engine
