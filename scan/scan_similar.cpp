// SPDX-License-Identifier: MIT
#include "scan/scan_similar.h"

#include "engine/path_text.h"
#include "results/result_lists.h"
#include "scan/quoted_name.h"
#include "scan/scan_json.h"
#include "scan/scan_run.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace tessary::scan {

namespace {

using Clock = std::chrono::steady_clock;
using pictures::PictureFile;
using pictures::SimilarPictures;

// Runs the similar-picture search for the command line and writes what it found as CSV, JSON lines
// or bare paths. SearchSimilarAndWrite drives it: it searches, picks one writer by format,
// flushes, tells the summary on err and derives the exit status. The writers gather text in a
// buffer and hand it to emit, leaving write failures to the stream's error flag, which the driver
// tests once at the end. Group members name their pictures by index into found.files, so that
// vector must keep its order.
constexpr const char *kErrorsCaption = "Report - read errors";

// Wraps the field in quotes and doubles each quote inside, so that commas and line breaks in a
// file name stay within the field: a"b becomes "a""b".
std::string quotedField(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::string dimensionsOf(const PictureFile &file)
{
    return std::to_string(file.width) + " x " + std::to_string(file.height);
}

bool unreadable(const PictureFile &file)
{
    return file.status == pictures::DecodeStatus::Failed;
}

// The buffer is emptied even after a short write; the stream keeps its error flag, so the failure
// still shows in SearchSimilarAndWrite.
void emit(std::string &buffer, std::FILE *out)
{
    std::fwrite(buffer.data(), 1, buffer.size(), out);
    buffer.clear();
}

// The size is tested after text is added, so a buffer can pass this 1 MiB by a row, or by a whole
// group in WriteSimilarPaths.
constexpr std::size_t kChunk = 1 << 20;

// Returns an object that is still open: the caller adds its own fields and the closing brace. id
// is put in without escaping, so it must be plain text such as "errors".
std::string jsonRow(const char *list, const char *id, const PictureFile &file)
{
    // A picture without a date gets null as mtime, so that readers do not take the kNoDate value
    // for a time.
    const bool dated = file.modified != results::kNoDate;
    return std::string("{\"list\":") + JsonString(list) + ",\"id\":\"" + id + "\""
           + ",\"path\":" + JsonString(file.path) + ",\"size\":" + std::to_string(file.size)
           + ",\"date\":" + JsonDate(file.modified)
           + ",\"mtime\":" + (dated ? std::to_string(file.modified) : std::string("null"));
}

std::string summaryObject(const SimilarPictures &found, Clock::duration elapsed, bool interrupted)
{
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", std::chrono::duration<double>(elapsed).count());
    // Counts the rows of the groups, not the pictures found: groups of 3 and 2 pictures give 5
    // rows and 2 groups.
    std::int64_t rows = 0;
    for (const auto &group : found.groups)
        rows += static_cast<std::int64_t>(group.size());
    return "{\"summary\":{\"files_searched\":" + std::to_string(found.filesSearched)
           + ",\"files_skipped\":" + std::to_string(found.filesSkipped)
           + ",\"folders_skipped\":" + std::to_string(found.foldersSkipped)
           + ",\"read_errors\":" + std::to_string(found.unreadable())
           + ",\"pictures\":" + std::to_string(found.files.size()) + ",\"without_library\":{"
           + "\"heif\":" + std::to_string(found.withoutLibrary(pictures::PictureFormat::Heif))
           + ",\"raw\":" + std::to_string(found.withoutLibrary(pictures::PictureFormat::Raw))
           + "},\"interrupted\":" + (interrupted ? "true" : "false") + ",\"elapsed_seconds\":"
           + seconds + ",\"lists\":[{\"list\":" + JsonString(kSimilarCaption)
           + ",\"id\":\"similar\",\"rows\":" + std::to_string(rows)
           + ",\"groups\":" + std::to_string(found.groups.size()) + "}]}}";
}

// The library each optional format needs, for the summary.
struct OptionalFormat
{
    pictures::PictureFormat format;
    const char *pictures;
    const char *library;
};
// SimilarSummaryText walks this table, but summaryObject and complete name the formats themselves,
// so a new format has to be added in all three places.
constexpr OptionalFormat kOptionalFormats[] = {
    {pictures::PictureFormat::Heif, "HEIF pictures", "libheif"},
    {pictures::PictureFormat::Raw, "camera raw pictures", "libraw"},
};

// A line of standard error, its names escaped for the terminal.
void tell(std::FILE *err, const std::string &line)
{
    // The newline is added after the escaping, so that it still ends the line.
    std::fputs((EscapedMessage(line) + "\n").c_str(), err);
}

void tellUnreadable(const SimilarPictures &found, std::FILE *err)
{
    for (const PictureFile &file : found.files)
        if (unreadable(file))
            tell(err, "tessary-scan: cannot read the picture " + QuotedName(file.path) + ": "
                          + file.reason);
}

std::string counted(std::size_t count, const char *thing)
{
    // 1 gives "1 group", 0 gives "0 groups"; this suits only words that take a plain s.
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

std::string counted(std::int64_t count, const char *thing)
{
    // The count must not be negative, since the cast would make it huge; the caller passes only
    // counts above zero.
    return counted(static_cast<std::size_t>(count), thing);
}

// Decides between kExitOk and kExitIncomplete: a single skipped folder, or one picture whose
// library is absent, is enough for false.
bool complete(const SimilarPictures &found)
{
    return found.filesSkipped == 0 && found.foldersSkipped == 0 && found.unreadable() == 0
           && found.withoutLibrary(pictures::PictureFormat::Heif) == 0
           && found.withoutLibrary(pictures::PictureFormat::Raw) == 0;
}

} // namespace

void WriteSimilarCsv(const SimilarPictures &found, std::FILE *out)
{
    std::string buffer;
    // Without groups the section is dropped along with its heading, so a search with neither
    // groups nor unreadable pictures writes nothing at all.
    if (!found.groups.empty()) {
        buffer += std::string("[") + kSimilarCaption + "]\r\n";
        buffer += "Name,In Folder,Group,Similarity,Dimensions,Size (Bytes),Date Modified\r\n";
        for (std::size_t g = 0; g < found.groups.size(); ++g)
            for (const pictures::SimilarMember &member : found.groups[g]) {
                const PictureFile &file = found.files[member.file];
                buffer += quotedField(engine::FileNameOf(file.path)) + ","
                          + quotedField(engine::FolderOf(file.path)) + "," + std::to_string(g + 1)
                          + "," + std::to_string(member.similarity) + "%," + dimensionsOf(file)
                          + "," + std::to_string(file.size) + ","
                          + results::FormatListDate(file.modified) + "\r\n";
                if (buffer.size() >= kChunk)
                    emit(buffer, out);
            }
        buffer += "\r\n";
    }
    // Holds the heading back until the first unreadable picture turns up, and afterwards tells
    // whether the section needs its closing empty line.
    bool headed = false;
    for (const PictureFile &file : found.files) {
        if (!unreadable(file))
            continue;
        if (!headed)
            buffer += std::string("[") + kErrorsCaption
                      + "]\r\nName,In Folder,Size (Bytes),Reason\r\n";
        headed = true;
        buffer += quotedField(engine::FileNameOf(file.path)) + ","
                  + quotedField(engine::FolderOf(file.path)) + "," + std::to_string(file.size) + ","
                  + quotedField(file.reason) + "\r\n";
    }
    if (headed)
        buffer += "\r\n";
    emit(buffer, out);
}

void WriteSimilarJson(const SimilarPictures &found, Clock::duration elapsed, bool interrupted,
                      std::FILE *out)
{
    std::string buffer;
    for (std::size_t g = 0; g < found.groups.size(); ++g)
        for (std::size_t m = 0; m < found.groups[g].size(); ++m) {
            const pictures::SimilarMember &member = found.groups[g][m];
            const PictureFile &file = found.files[member.file];
            // Group numbers start at 1, as in the CSV. The first member is the reference, so a
            // group of three gets true, false, false.
            buffer += jsonRow(kSimilarCaption, "similar", file) + ",\"group\":"
                      + std::to_string(g + 1) + ",\"reference\":" + (m == 0 ? "true" : "false")
                      + ",\"similarity\":" + std::to_string(member.similarity) + ",\"width\":"
                      + std::to_string(file.width) + ",\"height\":" + std::to_string(file.height)
                      + ",\"dimensions\":" + JsonString(dimensionsOf(file)) + "}\n";
            if (buffer.size() >= kChunk)
                emit(buffer, out);
        }
    for (const PictureFile &file : found.files)
        if (unreadable(file))
            buffer += jsonRow(kErrorsCaption, "errors", file)
                      + ",\"group\":null,\"reason\":" + JsonString(file.reason) + "}\n";
    // The summary is written even when there are no rows or the search was interrupted, so a
    // reader can rely on it as the last line.
    buffer += summaryObject(found, elapsed, interrupted) + "\n";
    emit(buffer, out);
}

void WriteSimilarPaths(const SimilarPictures &found, bool nulSeparated, std::FILE *out)
{
    const char end = nulSeparated ? '\0' : '\n';
    std::string buffer;
    for (const auto &group : found.groups) {
        for (const pictures::SimilarMember &member : group)
            buffer += found.files[member.file].path + end;
        // A second end closes the group: with NUL separation, two NULs in a row mark the place
        // where one group stops.
        buffer += end;
        if (buffer.size() >= kChunk)
            emit(buffer, out);
    }
    emit(buffer, out);
}

std::string SimilarSummaryText(const SimilarPictures &found)
{
    std::size_t grouped = 0;
    for (const auto &group : found.groups)
        grouped += group.size();
    // Groups of 3 and 2 out of 40 pictures give "Similar Pictures: 5 pictures in 2 groups, of 40
    // pictures found."
    std::string text = std::string(kSimilarCaption) + ": " + counted(grouped, "picture") + " in "
                       + counted(found.groups.size(), "group") + ", of "
                       + counted(found.files.size(), "picture") + " found.\n";
    if (const std::int64_t unread = found.unreadable(); unread > 0)
        text += counted(unread, "file") + " could not be read.\n";
    for (const OptionalFormat &optional : kOptionalFormats)
        if (const std::int64_t left = found.withoutLibrary(optional.format); left > 0)
            text += std::to_string(left) + " " + optional.pictures + " were skipped: they need "
                    + optional.library + ", which is not installed.\n";
    return text;
}

int SearchSimilarAndWrite(const ScanRequest &request, const std::vector<engine::PathEntry> &entries,
                          std::FILE *out, std::FILE *err)
{
    ScanHost host(err, !request.quiet && ::isatty(::fileno(err)) != 0);
    host.progress().statusText = engine::Verbatim("Start ...");
    const Clock::time_point start = Clock::now();
    // The progress and the elapsed time count from the same clock reading.
    host.progress().startTime = start;
    SimilarPictures found;
    try {
        found = pictures::SearchSimilarPictures(entries, request.options, request.similarity, host);
    } catch (const std::exception &failure) {
        // The progress line goes first, here as after a finished search, so that messages do not
        // run into it.
        host.clearProgressLine();
        tell(err, std::string("tessary-scan: the search failed: ") + failure.what());
        return kExitFailure;
    }
    host.clearProgressLine();
    // Taken before the output is written, so a slow reader of out does not lengthen the reported
    // search time.
    const Clock::duration elapsed = Clock::now() - start;
    // Fixed once for the output, the messages and the exit status, so that a signal arriving
    // during the writing cannot make them disagree.
    const bool interrupted = interruptRequested != 0;
    // The stream's error flag may stem from an earlier write and carries no number. Starting from
    // 0 lets the message below fall back to EIO when no call has set errno.
    errno = 0;
    switch (request.format) {
    case OutputFormat::Json:
        WriteSimilarJson(found, elapsed, interrupted, out);
        break;
    case OutputFormat::Paths:
        WriteSimilarPaths(found, request.nulSeparated, out);
        break;
    case OutputFormat::Csv:
        WriteSimilarCsv(found, out);
        break;
    }
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
        std::fprintf(err, "tessary-scan: cannot write the results: %s\n",
                     std::strerror(errno != 0 ? errno : EIO));
        return kExitFailure;
    }
    // Quiet drops the notices and the summary only; a failed search or write has been told by now.
    if (!request.quiet) {
        tellUnreadable(found, err);
        if (interrupted)
            std::fputs("tessary-scan: interrupted; no groups were made.\n", err);
        std::fputs(("Completed in " + FormatElapsed(elapsed) + ", searched "
                    + std::to_string(found.filesSearched) + " files.\n")
                       .c_str(),
                   err);
        std::fputs(SimilarSummaryText(found).c_str(), err);
    }
    // An interruption outranks an incomplete search: with files skipped as well, the status is
    // still that of the signal.
    if (interrupted)
        return interruptRequested == SIGTERM ? kExitTerminated : kExitInterrupted;
    return complete(found) ? kExitOk : kExitIncomplete;
}

} // namespace tessary::scan
