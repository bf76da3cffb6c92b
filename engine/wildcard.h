// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace tessary::engine {

// File-name wildcard match: letter case ignored (case folding), "*" any run,
// "?" one character (one code point), "*.*" every name, with or without a dot.
bool MatchesPattern(std::string_view name, std::string_view pattern);

} // namespace tessary::engine
