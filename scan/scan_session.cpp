// SPDX-License-Identifier: MIT
#include "scan/scan_session.h"

#include "scan/quoted_name.h"

namespace tessary::scan {

namespace {

// Ties a command-line search to the session file it can leave behind. CheckSessionEntries goes
// before the search, so that an entry that cannot be stored is told before any time is spent;
// WriteScanSession follows with the finished lists and tells its outcome on err. Both must be
// given the same entries, because a refusal comes back as an index into them.
constexpr const char *kPrefix = "tessary-scan: ";

// Message texts are built with CR LF for the window's boxes; a terminal wants LF.
std::string OneLine(std::string text)
{
    // Each search resumes at the space just put in, so the text is walked once: "a\r\nb" becomes
    // "a b". A lone CR or LF stays.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, " ");
    return text;
}

} // namespace

session::SessionContent ScanSessionContent(const ScanRequest &request,
                                           const std::vector<engine::PathEntry> &entries)
{
    session::SessionContent content;
    content.options = request.options;
    content.pathList = entries;
    content.includeResults = true;
    return content;
}

std::string CheckSessionEntries(const ScanRequest &request,
                                const std::vector<engine::PathEntry> &entries)
{
    // Without --session nothing is stored, so no entry can be an obstacle.
    if (request.sessionFile.empty())
        return {};
    for (const engine::PathEntry &entry : entries)
        if (!session::IsStorableEntry(entry))
            return "--session: " + EscapedMessage(session::RefusedEntryText(entry), {entry.text});
    return {};
}

bool WriteScanSession(const ScanRequest &request, const std::vector<engine::PathEntry> &entries,
                      const results::ResultLists &lists, std::FILE *err)
{
    const session::SaveOutcome outcome
        = session::SaveSession(request.sessionFile, ScanSessionContent(request, entries), lists);
    switch (outcome.status) {
    case session::SaveStatus::Saved:
        // Rows left out do not fail the save: their number is told and the result is still true.
        if (outcome.leftOutRows > 0)
            std::fprintf(err, "%s%s\n", kPrefix,
                         session::LeftOutRowsText(outcome.leftOutRows).c_str());
        return true;
    case session::SaveStatus::RefusedEntry:
        // The content holds a copy of entries in the same order, so the index fits this vector
        // too.
        std::fprintf(err, "%s%s\n", kPrefix,
                     EscapedMessage(session::RefusedEntryText(entries[outcome.refusedEntry]),
                                    {entries[outcome.refusedEntry].text})
                         .c_str());
        return false;
    case session::SaveStatus::Failed:
        std::fprintf(err, "%s%s: %s\n", kPrefix, ShellEscaped(request.sessionFile).c_str(),
                     OneLine(session::SaveFailureText(outcome.error)).c_str());
        return false;
    }
    return false;
}

} // namespace tessary::scan
