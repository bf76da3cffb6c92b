// SPDX-License-Identifier: MIT
#pragma once

#include <climits>
#include <cstddef>
#include <string>

namespace tessary::fileops {

// How many names an arriving file tries before its move or copy fails.
constexpr int kMaxNameTries = 10000;

// The n-th name an arriving file tries when its own is taken: n = 1 is the
// name itself, n >= 2 puts " (n)" before the last extension ("photo (2).jpg",
// "archive.tar (2).gz"); a name whose only dot leads it has no extension
// (".bashrc (2)"). The stem is shortened (never inside a UTF-8 sequence) so
// that the result fits in maxBytes.
std::string CandidateName(const std::string &name, int n, std::size_t maxBytes = NAME_MAX);

} // namespace tessary::fileops
