// SPDX-License-Identifier: MIT
#include "scan/scan_json.h"
#include "tests/scan/scan_output.h"
#include "tests/scan/scan_process.h"
#include "tests/support/temp_tree.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace tessary::testing {
namespace {

using Args = std::vector<std::string>;

// Checks the JSON output at two levels: JsonString on single byte strings, then the whole program
// run as a child process. The fixture's scan starts the binary in a chosen time zone, and parsed
// sends its output through Python's json module and returns the fields of each line, the summary
// last. The main test runs the same search as CSV too and reduces both outputs to RowKey tuples.
// Paths are compared as hex, so names that are not valid UTF-8 still match byte for byte. The
// tests need python3 on the PATH.
TEST(ScanJsonString, KeepsValidUtf8AndEscapesEveryOtherByteAsASurrogate)
{
    struct Case
    {
        std::string bytes;
        std::string json;
    };
    const Case cases[] = {
        {"plain/a b.txt", R"("plain/a b.txt")"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\""},
        {"q\"b\\s", R"("q\"b\\s")"},
        {"t\tn\nr\r\x01\x1f\x7f", "\"t\\tn\\nr\\r\\u0001\\u001f\x7f\""},
        {"\xff", R"("\udcff")"},
        {"a\x80z", R"("a\udc80z")"},
        {"\xc0\x80", R"("\udcc0\udc80")"},                     // overlong NUL
        {"\xe0\x80\xaf", R"("\udce0\udc80\udcaf")"},           // overlong "/"
        {"\xed\xa0\x80", R"("\udced\udca0\udc80")"},           // an encoded surrogate
        {"\xf4\x90\x80\x80", R"("\udcf4\udc90\udc80\udc80")"}, // above U+10FFFF
        {"\xe2\x82", R"("\udce2\udc82")"},                     // cut short at the end
        {"\xe2\x82x", R"("\udce2\udc82x")"},                   // cut short by ASCII
        {"\xc3\xa9\xa9", "\"\xc3\xa9\\udca9\""},               // a stray continuation
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(scan::JsonString(c.bytes), c.json);
    }
}

// Runs tessary-scan, and python3's json module on its output: the parser
// prints one tab-separated line per object, with the path as the hex of
// its bytes (the surrogates turned back into bytes) and the date as seconds.
class ScanJson : public ::testing::Test
{
protected:
    TempTree tree;
    // Holds out.json and is the working folder of the child processes. It is separate from tree,
    // so the parser's input never appears in a search of tree.
    TempTree work;

    ProcessResult scan(const Args &args, const std::string &timeZone = "UTC0")
    {
        ProcessOptions options = inFolder(work.root());
        // The zone is set for the child process, so the expected offsets do not depend on the
        // machine.
        options.env = {{"TZ", timeZone}};
        return runProcess(TESSARY_SCAN_BINARY, args, options);
    }

    std::vector<std::vector<std::string>> parsed(const std::string &json)
    {
        {
            // The inner block closes the stream, which writes the file out before Python opens it.
            std::ofstream out(work.path("out.json"), std::ios::binary);
            out << json;
        }
        // A row becomes seven fields: list, group, path in hex, size, seconds, offset and version.
        // The offset is what follows the 19 characters of date and time, such as +05:30. A JSON
        // null is printed as None. The file is opened with newline="" so that a line ending in
        // \r\n is not translated and fails the assertion.
        static const char *const kParser = R"(
import datetime, json, sys
with open(sys.argv[1], encoding="utf-8", newline="") as lines:
    for line in lines:
        assert line.endswith("\n") and not line.endswith("\r\n")
        o = json.loads(line)
        if "summary" in o:
            s = o["summary"]
            counts = ["%s=%d/%s" % (l["list"], l["rows"], l["groups"]) for l in s["lists"]]
            print("summary", s["files_searched"], s["files_skipped"], s["interrupted"],
                  *counts, sep="\t")
            continue
        date = datetime.datetime.fromisoformat(o["date"])
        print(o["list"], o["group"], o["path"].encode("utf-8", "surrogateescape").hex(),
              o["size"], int(date.timestamp()), o["date"][19:], o["version"], sep="\t")
)";
        const ProcessResult run
            = runProcess("/usr/bin/env", {"python3", "-c", kParser, work.path("out.json")},
                         inFolder(work.root()));
        // An ASSERT cannot be used here, because it returns without a value. The caller has to
        // check the number of objects itself.
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<std::vector<std::string>> objects;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);)
            objects.push_back(splitAtTabs(line));
        return objects;
    }

    static std::vector<std::string> splitAtTabs(const std::string &line)
    {
        // Starting with one empty field makes back() valid for the first character. Empty fields
        // are kept, so a line that ends in a tab still has its last column, as the version test
        // needs.
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back().push_back(c);
        }
        return fields;
    }
};

std::string hexOf(const std::string &bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        // The cast matters where char is signed: 0xff would be negative and index before the
        // table. The result has the lower case form of Python's bytes.hex().
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return hex;
}

// A row as both forms can tell it: list, group, path bytes, size.
using RowKey = std::tuple<std::string, std::string, std::string, std::string>;

// The rows of the CSV output, with the list name taken from the caption.
std::multiset<RowKey> csvRows(const std::string &csv, bool numberedGroupsOnly)
{
    // A multiset, so a row written twice in one of the outputs makes the comparison fail.
    std::multiset<RowKey> rows;
    for (const OutputSection &section : parseScanOutput(csv)) {
        const std::string list = section.caption.substr(0, section.caption.find('('));
        const bool numbered = list == "Duplicates" || list == "Portions";
        for (const std::vector<std::string> &row : section.rows) {
            // Duplicates and Portions have their group number in the third column. Rows of other
            // lists get a dash, and the JSON side does the same before comparing. The path is put
            // together from the folder in row[1] and the name in row[0].
            const std::string group = numbered ? row[2] : std::string("-");
            if (numbered || !numberedGroupsOnly)
                rows.insert({list, group, hexOf(row[1] + row[0]), row[3]});
        }
    }
    return rows;
}

TEST_F(ScanJson, EveryRowOnceWithItsExactPathSizeGroupAndLocalDate)
{
    const long long july2003 = 1057156200;    // 2003-07-02 14:30:00 UTC
    const long long january2024 = 1705311000; // 2024-01-15 09:30:00 UTC
    const std::vector<std::pair<std::string, long long>> files = {
        {"p/one.bin", july2003},
        {"p/\xff-two.bin", january2024},
        {"q/caf\xc3\xa9 \"q\"\\b.bin", july2003},
        {"q/\xed\xa0\x80\xc3.bin", january2024},
        {"r/one.bin", july2003},
        {"r/long.dat", january2024},
    };
    for (const auto &[name, mtime] : files) {
        // The five .bin files share their content and form one duplicate group, while r/long.dat
        // matches nothing.
        tree.file(name, name.find(".bin") != std::string::npos ? "same content" : "other");
        tree.touch(name, mtime);
    }
    // Has the name of p/one.bin and r/one.bin when case is ignored, but other content. It adds a
    // third row to Same Name and none to Duplicates.
    tree.file("q/one.BIN", "a different content");
    tree.file("z/empty", "");
    // The two big files agree in their first 30000 bytes and differ in length, which makes them a
    // Portions pair and not duplicates.
    tree.file("big/a.dat", std::string(30000, 'x'));
    tree.file("big/b.dat", std::string(30000, 'x') + "tail");

    struct Zone
    {
        std::string tz;
        std::string july;
        std::string january;
    };
    // In a POSIX TZ string a positive number lies west of Greenwich, so IST-5:30 means +05:30. The
    // last zone has daylight time from March to November: the July file must show -02:30 and the
    // January file -03:30 in the same run.
    const Zone zones[] = {
        {"UTC0", "+00:00", "+00:00"},
        {"IST-5:30", "+05:30", "+05:30"},
        {"NST3:30NDT,M3.2.0,M11.1.0", "-02:30", "-03:30"},
    };
    for (const Zone &zone : zones) {
        SCOPED_TRACE(zone.tz);
        const Args args = {tree.root(), "--search", "zero,dup,name,portions"};
        Args jsonArgs = args;
        jsonArgs.insert(jsonArgs.end(), {"--format", "json"});
        const ProcessResult json = scan(jsonArgs, zone.tz);
        const ProcessResult csv = scan(args, zone.tz);
        ASSERT_EQ(json.status, 0) << json.err;
        ASSERT_EQ(csv.status, 0) << csv.err;
        EXPECT_EQ(json.err, csv.err);

        const std::vector<std::vector<std::string>> objects = parsed(json.out);
        ASSERT_FALSE(objects.empty());
        const std::vector<std::string> &summary = objects.back();
        // Ten files were searched: six from the table, one.BIN, the empty one and the two big
        // ones. Each list gives rows/groups, with None where a list has no groups.
        EXPECT_EQ(summary, (std::vector<std::string>{
                               "summary", "10", "0", "False", "Zero Size=1/None", "Duplicates=5/1",
                               "Same Name=3/1", "Portions=2/1", "Report - read errors=0/None"}));

        std::multiset<RowKey> jsonRows;
        std::multiset<RowKey> jsonNumbered;
        std::map<std::string, long long> mtimes(files.begin(), files.end());
        std::size_t dated = 0;
        // Stops before the last object, which is the summary. Adding to i avoids a subtraction
        // that would wrap on an empty list.
        for (std::size_t i = 0; i + 1 < objects.size(); ++i) {
            const std::vector<std::string> &o = objects[i];
            ASSERT_EQ(o.size(), 7u);
            const bool numbered = o[0] == "Duplicates" || o[0] == "Portions";
            // Same Name rows are numbered in JSON, but csvRows gives them a dash, so the number is
            // dropped for this comparison.
            const std::string csvGroup = numbered ? o[1] : std::string("-");
            jsonRows.insert({o[0], csvGroup, o[2], o[3]});
            if (numbered)
                jsonNumbered.insert({o[0], o[1], o[2], o[3]});
            EXPECT_EQ(o[6], "None");
            // A file can stand in several lists, so it is looked up again for each row. Rows of
            // files without a set time match nothing and are not counted.
            for (const auto &[name, mtime] : mtimes) {
                if (o[2] != hexOf(tree.path(name)))
                    continue;
                ++dated;
                EXPECT_EQ(o[4], std::to_string(mtime)) << name;
                EXPECT_EQ(o[5], mtime == july2003 ? zone.july : zone.january) << name;
            }
        }
        EXPECT_EQ(dated, 7u); // the five duplicates, two of them again by name
        EXPECT_EQ(jsonRows, csvRows(csv.out, false));
        EXPECT_EQ(jsonNumbered, csvRows(csv.out, true));

        std::set<std::string> duplicates;
        for (const RowKey &row : jsonRows)
            if (std::get<0>(row) == "Duplicates")
                duplicates.insert(std::get<2>(row));
        std::set<std::string> expected;
        for (const auto &[name, mtime] : files)
            if (name.find(".bin") != std::string::npos)
                expected.insert(hexOf(tree.path(name)));
        EXPECT_EQ(duplicates, expected);
    }
}

TEST_F(ScanJson, SameNameGroupsAreNumberedAndVersionsShownWhenAsked)
{
    for (const char *folder : {"a/", "b/", "c/"}) {
        tree.file(std::string(folder) + "x.txt", folder);
        tree.file(std::string(folder) + "Y.txt", std::string(folder) + "y");
    }
    // Starts like y.txt but is a different full name, so it must not join a group.
    tree.file("c/y.TXT.not", "lonely");
    const ProcessResult run
        = scan({tree.root(), "--search", "name", "--format=json", "--versions"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::map<std::string, std::set<std::string>> groups;
    const std::vector<std::vector<std::string>> objects = parsed(run.out);
    for (std::size_t i = 0; i + 1 < objects.size(); ++i) {
        EXPECT_EQ(objects[i][0], "Same Name");
        EXPECT_EQ(objects[i][6], ""); // the version column is there, and a text file has none
        groups[objects[i][1]].insert(objects[i][2]);
    }
    const auto three = [&](const std::string &name) {
        std::set<std::string> paths;
        for (const char *folder : {"a/", "b/", "c/"})
            paths.insert(hexOf(tree.path(folder + name)));
        return paths;
    };
    // The x group comes before the Y group, which is the order without regard to case. By byte
    // value, Y (0x59) would come before x (0x78).
    EXPECT_EQ(groups, (std::map<std::string, std::set<std::string>>{{"1", three("x.txt")},
                                                                    {"2", three("Y.txt")}}));
}

TEST_F(ScanJson, CsvStaysTheDefaultAndOtherFormatsAreRefused)
{
    tree.file("a/1", "same");
    tree.file("a/2", "same");
    EXPECT_EQ(scan({tree.root(), "--format", "csv"}).out, scan({tree.root()}).out);

    const ProcessResult bad = scan({tree.root(), "--format", "xml"});
    EXPECT_EQ(bad.status, 2);
    // A refused command line leaves standard output empty, so a reader of the JSON gets no partial
    // data.
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "tessary-scan: --format 'xml': unknown format (use csv, json or paths)\n"
                       "Try 'tessary-scan --help'.\n");
}

TEST_F(ScanJson, NothingFoundStillEndsWithTheSummary)
{
    tree.folder("empty");
    const ProcessResult run = scan({tree.path("empty"), "--format", "json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::vector<std::string>> objects = parsed(run.out);
    // The summary line is written even when there are no rows.
    ASSERT_EQ(objects.size(), 1u) << run.out;
    EXPECT_EQ(objects[0][0], "summary");
    EXPECT_EQ(objects[0][1], "0");
}

} // namespace
} // namespace tessary::testing
