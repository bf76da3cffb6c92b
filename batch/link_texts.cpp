// SPDX-License-Identifier: MIT
#include "batch/link_texts.h"

#include "results/mark_totals.h"

namespace tessary::batch {

std::string LinkedLine(std::size_t linked, std::size_t files, std::int64_t freed)
{
    return "Linked: " + std::to_string(linked) + " of " + std::to_string(files)
           + (files == 1 ? " file" : " files") + ", up to " + results::SizeText(freed) + " freed";
}

std::string LinkedLine(const BulkReport &report)
{
    std::size_t linked = 0;
    std::int64_t freed = 0;
    for (const ActedFile &file : report.files) {
        linked += file.result.outcome == fileops::FileOutcome::Done ? 1 : 0;
        freed += file.result.freed;
    }
    return LinkedLine(linked, report.files.size(), freed);
}

} // namespace tessary::batch
