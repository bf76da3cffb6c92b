// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tessary::testing {

// Whether part occurs in text, for the checks of messages and summaries.
inline bool contains(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

} // namespace tessary::testing
