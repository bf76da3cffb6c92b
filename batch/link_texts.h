// SPDX-License-Identifier: MIT
#pragma once

#include "batch/bulk_file_ops.h"
#include "engine/message_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessary::batch {

// The line that sums up a link command for its summary and the status line:
// "Linked: 12 of 12 files, up to 1.25 GB freed". The bytes are those of the
// files whose last link went or whose blocks are now shared; a shared range
// may have been shared before, hence "up to".
std::string LinkedLine(std::size_t linked, std::size_t files, std::int64_t freed);
// The same for the files of a command's report.
std::string LinkedLine(const BulkReport &report);
// The same as a message text, for the window to translate.
engine::MessageText LinkedMessage(std::size_t linked, std::size_t files, std::int64_t freed);
engine::MessageText LinkedMessage(const BulkReport &report);

} // namespace tessary::batch
