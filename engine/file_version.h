// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace tessary::engine {

// The version text of a Windows executable (PE file) from its version
// resource, for example "5.01.2600.2180"; "" for any other file and for a
// damaged one. Opens the file without following links or blocking, reads
// only what it needs and allocates a small bounded amount.
std::string ReadFileVersion(const std::string &path);

} // namespace tessary::engine
