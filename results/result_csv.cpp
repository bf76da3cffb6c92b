// SPDX-License-Identifier: MIT
#include "results/result_lists.h"

namespace tessary::results {

namespace {

constexpr const char *kLineEnd = "\r\n";

std::string trimBlanks(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A double quote inside a quoted field is written twice, so the field reads
// back as one.
std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

// Numbers and dates never need quotes; a version text read from a file might.
std::string plainField(const std::string &text)
{
    const bool needsQuotes = text.find_first_of(",\"\r\n") != std::string::npos;
    return needsQuotes ? quoted(text) : text;
}

bool shown(const VisibleColumns &visible, int column)
{
    return visible[static_cast<std::size_t>(column - 1)];
}

} // namespace

std::string CsvHeaderLine(const ResultList &list, const VisibleColumns &visible, CsvMarks marks)
{
    std::string line = StripOrderMarker(list.headers[0]);
    for (int column = ColFolder; column <= kColumnCount; ++column)
        if (shown(visible, column))
            line += "," + StripOrderMarker(list.headers[static_cast<std::size_t>(column - 1)]);
    if (marks == CsvMarks::Included)
        line += ",Marked";
    return line + kLineEnd;
}

std::string CsvRowLine(const ResultRow &row, const VisibleColumns &visible, CsvMarks marks)
{
    std::string line = quoted(row.name);
    if (shown(visible, ColFolder))
        line += "," + quoted(trimBlanks(row.folder));
    // Cell 5, the version, is empty for a row without one.
    for (int k = 2; k <= 5; ++k)
        if (shown(visible, k + 1))
            line += "," + plainField(trimBlanks(row.cell(k)));
    if (marks == CsvMarks::Included)
        line += row.marked ? ",True" : ",False";
    return line + kLineEnd;
}

} // namespace tessary::results
