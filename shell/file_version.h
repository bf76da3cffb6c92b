// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tessary::shell {

// The version text of a Windows executable ("5.01.2600.2180"), or "" for a
// file without a version resource, a damaged one and one that cannot be read.
std::string FileVersionText(const std::string &path);

} // namespace tessary::shell
