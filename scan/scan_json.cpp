// SPDX-License-Identifier: MIT
#include "scan/scan_json.h"

#include "engine/case_fold.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <utility>

namespace tessary::scan {

namespace {

using results::ResultList;
using results::ResultListId;

// Size at which the collected output is written, 1 MiB.
constexpr std::size_t kChunk = 1 << 20;

void appendHex4(std::string &out, unsigned value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

// Takes a one-byte character only; JsonString handles longer sequences and stray bytes itself.
void appendAscii(std::string &out, char c)
{
    switch (c) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        out += "\\u";
        appendHex4(out, static_cast<unsigned char>(c));
    } else {
        out += c;
    }
}

std::string jsonNumber(std::int64_t value)
{
    return std::to_string(value);
}

std::string jsonBool(bool value)
{
    return value ? "true" : "false";
}

bool hasGroups(ResultListId id)
{
    return id == ResultListId::Duplicates || id == ResultListId::SameName
           || id == ResultListId::Portions;
}

// Same-name rows carry no number; their groups are counted 1, 2, ... in list
// order, so that every grouped row has one.
class GroupNumbers
{
public:
    explicit GroupNumbers(const ResultList &list)
        : m_list(list)
    {
    }
    // Must be called once for each row, in ascending order, because it advances a counter at each
    // group start. Same-name rows in groups A, A, B get 1, 1, 2; a repeated call for the first row
    // of a group would count that group twice.
    std::int32_t of(std::size_t r)
    {
        const ResultListId id = m_list.id();
        if (id == ResultListId::SameName) {
            // Row 0 has no row before it to compare with, so it opens the first group without
            // calling sameGroup.
            if (r == 0 || !m_list.sameGroup(r - 1, r))
                ++m_ordinal;
            return m_ordinal;
        }
        return hasGroups(id) ? m_list.rows[r].groupNumber : -1;
    }

private:
    const ResultList &m_list;
    std::int32_t m_ordinal = 0;
};

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

// Builds the closing object from the lists themselves and the counters in summary. The counters
// are inserted as bare numbers and the ids need no escaping; the captions go through JsonString.
std::string summaryObject(const results::ResultLists &lists, const JsonSummary &summary)
{
    const double seconds = std::chrono::duration<double>(summary.elapsed).count();
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.3f", seconds);
    std::string text
        = "{\"summary\":{\"files_searched\":" + jsonNumber(summary.filesSearched)
          + ",\"files_skipped\":" + jsonNumber(summary.filesSkipped)
          + ",\"folders_skipped\":" + jsonNumber(summary.foldersSkipped) + ",\"read_errors\":"
          + jsonNumber(static_cast<std::int64_t>(lists.list(ResultListId::ReadErrors).rows.size()))
          + ",\"extra_copies_bytes\":"
          + jsonNumber(results::ExtraCopyBytes(lists.list(ResultListId::Duplicates)))
          + ",\"interrupted\":" + jsonBool(summary.interrupted) + ",\"elapsed_seconds\":" + elapsed;
    if (summary.memoryUsed)
        text += ",\"files_read\":" + jsonNumber(summary.filesRead)
                + ",\"files_known\":" + jsonNumber(summary.filesKnown);
    text += ",\"lists\":[";
    // groupCounts and kTabCaptions are read with the position of the list, so all three must keep
    // the same order. Lists without groups get null, which differs from a grouped list that has 0
    // groups.
    for (std::size_t i = 0; i < lists.lists.size(); ++i) {
        const ResultList &list = lists.lists[i];
        const std::string groups
            = hasGroups(list.id()) ? jsonNumber(lists.groupCounts[i]) : std::string("null");
        text += std::string(i == 0 ? "" : ",") + "{\"list\":" + JsonString(results::kTabCaptions[i])
                + ",\"id\":\"" + JsonListId(list.id()) + "\""
                + ",\"rows\":" + jsonNumber(static_cast<std::int64_t>(list.rows.size()))
                + ",\"groups\":" + groups + "}";
    }
    return text + "]}}";
}

} // namespace

std::pair<std::int64_t, std::int64_t> ModificationTime(const results::ResultRow &row)
{
    if (!row.stamp.known())
        return {row.modified, 0};
    const std::int64_t ns = row.stamp.modifiedNs;
    // Division rounds toward zero, so a time before 1970 with a fraction needs one second less to
    // keep the nanoseconds in 0 to 999,999,999. For -1 ns the quotient is 0, seconds becomes -1
    // and the rest is 999,999,999.
    const std::int64_t seconds = ns / kNsPerSecond - (ns % kNsPerSecond < 0 ? 1 : 0);
    return {seconds, ns - seconds * kNsPerSecond};
}

std::string JsonString(std::string_view bytes)
{
    std::string out = "\"";
    out.reserve(bytes.size() + 2);
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const std::size_t length = engine::DecodeUtf8(bytes, at, codePoint);
        if (length == 0) {
            out += "\\u";
            appendHex4(out, 0xDC00u + static_cast<unsigned char>(bytes[at]));
            ++at;
        } else if (length == 1) {
            appendAscii(out, bytes[at++]);
        } else {
            out.append(bytes.substr(at, length));
            at += length;
        }
    }
    return out + '"';
}

std::string JsonDate(std::int64_t modified)
{
    // Returns the quotes as part of the text, so that null can stand unquoted in the same place. A
    // time that cannot be converted or formatted gives null too.
    if (modified == results::kNoDate)
        return "null";
    const auto seconds = static_cast<std::time_t>(modified);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr)
        return "null";
    char text[64];
    if (std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local) == 0)
        return "null";
    const long offset = local.tm_gmtoff;
    // The sign is written apart from the digits, because an offset of -1800 divided by 3600 is 0
    // and would lose it. For 19800 the parts are 5 and 330 % 60 = 30, giving +05:30.
    const long magnitude = offset < 0 ? -offset : offset;
    char zone[40];
    std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', magnitude / 3600,
                  magnitude / 60 % 60);
    return std::string("\"") + text + zone + "\"";
}

const char *JsonListId(ResultListId id)
{
    // Indexed by the value of the enum, so the order here must follow that of ResultListId.
    static constexpr std::array<const char *, results::kListCount> kIds
        = {"zero", "dup", "name", "portions", "errors"};
    return kIds[static_cast<std::size_t>(id)];
}

std::string JsonRowObject(ResultListId list, std::int32_t group, const results::ResultRow &row,
                          const int *reason)
{
    // The row's own date decides, not its stamp: a row with kNoDate gets null for date, mtime and
    // mtime_nsec even if its stamp is known.
    const bool dated = row.modified != results::kNoDate;
    const auto [seconds, nanoseconds] = ModificationTime(row);
    std::string text
        = "{\"list\":" + JsonString(results::kTabCaptions[static_cast<std::size_t>(list)])
          + ",\"id\":\"" + JsonListId(list) + "\""
          + ",\"group\":" + (group >= 0 ? jsonNumber(group) : std::string("null"))
          + ",\"path\":" + JsonString(row.path()) + ",\"size\":" + jsonNumber(row.size)
          + ",\"date\":" + JsonDate(row.modified)
          + ",\"mtime\":" + (dated ? jsonNumber(seconds) : std::string("null"))
          + ",\"mtime_nsec\":" + (dated ? jsonNumber(nanoseconds) : std::string("null"))
          + ",\"version\":" + (row.hasVersion ? JsonString(row.version) : std::string("null"));
    // The key is present only when a reason was given. JsonString copies the message at once,
    // which matters because a later strerror call may overwrite it.
    if (reason != nullptr)
        text += ",\"reason\":" + JsonString(std::strerror(*reason));
    return text + "}";
}

void WriteJsonLines(const results::ResultLists &lists, const JsonSummary &summary, std::FILE *out,
                    const ReadErrorReasons &reasons)
{
    std::string buffer;
    // The room above kChunk lets the row that crosses the limit usually fit without the buffer
    // growing.
    buffer.reserve(kChunk + 4096);
    const auto flush = [&] {
        std::fwrite(buffer.data(), 1, buffer.size(), out);
        buffer.clear();
    };
    for (const ResultList &list : lists.lists) {
        GroupNumbers groups(list);
        // Paths are looked up only for the read-error list, and only if there are reasons; for
        // other rows known is the end iterator and reason stays null.
        const bool errors = list.id() == ResultListId::ReadErrors && !reasons.empty();
        for (std::size_t r = 0; r < list.rows.size(); ++r) {
            const results::ResultRow &row = list.rows[r];
            const auto known = errors ? reasons.find(row.path()) : reasons.end();
            const int *reason = known != reasons.end() ? &known->second : nullptr;
            buffer += JsonRowObject(list.id(), groups.of(r), row, reason);
            buffer += '\n';
            // Tested after the line end was added, so each write hands over whole lines.
            if (buffer.size() >= kChunk)
                flush();
        }
    }
    buffer += summaryObject(lists, summary);
    buffer += '\n';
    // Writes the rows still in the buffer together with the summary, which is therefore the last
    // line even when all lists are empty.
    flush();
}

} // namespace tessary::scan
