// SPDX-License-Identifier: MIT
#include "batch/link_texts.h"

#include "results/mark_totals.h"

namespace tessary::batch {

// Builds the one-line summary of a link command, as a message to translate or as English text,
// with the report overloads first counting the linked files and adding up their freed bytes, then
// handing both to the overload that formats them.
engine::MessageText LinkedMessage(std::size_t linked, std::size_t files, std::int64_t freed)
{
    return engine::CountedText(
        "BulkCommand", QT_TRANSLATE_N_NOOP("BulkCommand", "Linked: %1 of %n file, up to %2 freed"),
        QT_TRANSLATE_N_NOOP("BulkCommand", "Linked: %1 of %n files, up to %2 freed"),
        static_cast<long long>(files), {std::to_string(linked), results::SizeText(freed)});
}

std::string LinkedLine(std::size_t linked, std::size_t files, std::int64_t freed)
{
    return English(LinkedMessage(linked, files, freed));
}

std::string LinkedLine(const BulkReport &report)
{
    return English(LinkedMessage(report));
}

engine::MessageText LinkedMessage(const BulkReport &report)
{
    std::size_t linked = 0;
    std::int64_t freed = 0;
    for (const ActedFile &file : report.files) {
        linked += file.result.outcome == fileops::FileOutcome::Done ? 1 : 0;
        // Freed bytes are added whatever the outcome of the file, while the count takes only those
        // that are Done.
        freed += file.result.freed;
    }
    return LinkedMessage(linked, report.files.size(), freed);
}

} // namespace tessary::batch
