// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tessary::testing {

// One section of the scanner's output: "[caption]", the header, the rows.
struct OutputSection
{
    std::string caption; // without the brackets
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// Splits one CSV line (without its line end): quoted fields may hold commas
// and doubled quotes.
inline std::vector<std::string> splitCsvLine(const std::string &line)
{
    std::vector<std::string> fields(1);
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// Lines of text split at CR LF; false when a line feed comes without its
// carriage return or the text does not end with CR LF.
inline bool splitCrLfLines(const std::string &text, std::vector<std::string> &lines)
{
    lines.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            return false;
        lines.push_back(text.substr(start, end - start));
        if (lines.back().find('\n') != std::string::npos)
            return false;
        start = end + 2;
    }
    return true;
}

// The sections of the output, in order; empty when the form is broken.
inline std::vector<OutputSection> parseScanOutput(const std::string &text)
{
    std::vector<std::string> lines;
    std::vector<OutputSection> sections;
    if (!splitCrLfLines(text, lines))
        return {};
    for (std::size_t i = 0; i < lines.size();) {
        const std::string &title = lines[i];
        if (title.size() < 2 || title.front() != '[' || title.back() != ']'
            || i + 1 >= lines.size())
            return {};
        OutputSection &section = sections.emplace_back();
        section.caption = title.substr(1, title.size() - 2);
        section.header = splitCsvLine(lines[i + 1]);
        for (i += 2; i < lines.size() && !lines[i].empty(); ++i)
            section.rows.push_back(splitCsvLine(lines[i]));
        if (i >= lines.size())
            return {}; // the empty line that ends a section is missing
        ++i;
    }
    return sections;
}

inline const OutputSection *findSection(const std::vector<OutputSection> &sections,
                                        const std::string &captionStart)
{
    for (const OutputSection &section : sections)
        if (section.caption.rfind(captionStart, 0) == 0)
            return &section;
    return nullptr;
}

using PathGroups = std::set<std::set<std::string>>;

// The groups of a section: rows with equal "Duplicate #", each as the set of
// full paths (folder + name).
inline PathGroups groupsOf(const OutputSection *section)
{
    std::map<std::string, std::set<std::string>> byNumber;
    if (section != nullptr)
        for (const std::vector<std::string> &row : section->rows)
            if (row.size() >= 3)
                byNumber[row[2]].insert(row[1] + row[0]);
    PathGroups groups;
    for (const auto &[number, paths] : byNumber)
        groups.insert(paths);
    return groups;
}

} // namespace tessary::testing
