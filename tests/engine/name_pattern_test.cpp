// SPDX-License-Identifier: MIT
#include "engine/name_pattern.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tessary::engine {
namespace {

// Matches file names against wildcard patterns, with one table of name, pattern and expected
// result for each topic. expectTable() builds a fresh pattern for every row and names the row when
// it fails, so rows do not affect each other. The last test goes one step further: it splits a
// text at semicolons and asks whether any part matches.
struct PatternCase
{
    std::string name;
    std::string pattern;
    bool matches;
};

void expectTable(const std::vector<PatternCase> &cases)
{
    for (const PatternCase &c : cases) {
        SCOPED_TRACE("name \"" + c.name + "\", pattern \"" + c.pattern + "\"");
        EXPECT_EQ(NamePattern(c.pattern).matches(c.name), c.matches);
    }
}

TEST(NamePattern, WildcardsAndLettersIgnoreCase)
{
    // "a*bcd" on "abcbcd" needs a second try: the star first stops before "bc", fails at the next
    // "b" and has to take "bc" as well. "*.*" takes a name without a dot only as the whole
    // pattern; "?*.*" still asks for one.
    expectTable({
        {"photo.JPG", "*.jpg", true},
        {"PHOTO.jpg", "photo.JPG", true},
        {"photo.jpeg", "*.jpg", false},
        {"photo.jpg.bak", "*.jpg", false},
        {"Anim.GIF", "a*.gif", true},
        {"b.gif", "a*.gif", false},
        {"a.gif", "a*.gif", true},
        {"ab.txt", "?b.txt", true},
        {"b.txt", "?b.txt", false},
        {"\xC3\xA4"
         "b.txt",
         "?b.txt", true},                               // one character of two bytes
        {"\xC3\x84PFEL.TXT", "\xC3\xA4pfel.txt", true}, // Ä folds to ä
        {"abcbcd", "a*bcd", true},
        {"abcbce", "a*bcd", false},
        {"report", "report*", true},
        {"README", "*.*", true}, // the "All Files" preset takes names without a dot
        {"README", "?*.*", false},
        {"a.b", "*.*", true},
    });
}

TEST(NamePattern, DigitsListsRangesAndExclusions)
{
    // A "-" at either edge of a list stands for itself, and so do "*" and "#" inside brackets.
    // "[!]" excludes nothing and takes any one character, while "[]" holds nothing and takes none.
    // A pattern has to cover the whole name, so "[#]" fails on "#.txt".
    expectTable({
        {"img7.png", "img#.png", true},
        {"imgx.png", "img#.png", false},
        {"img77.png", "img#.png", false},
        {"img\xD9\xA3.png", "img#.png", false}, // an Arabic-Indic digit is not 0-9
        {"c.txt", "[a-f].txt", true},
        {"C.txt", "[a-f].txt", true},
        {"g.txt", "[a-f].txt", false},
        {"E.txt", "[A-F].txt", true},
        {"x.txt", "[xyz].txt", true},
        {"w.txt", "[xyz].txt", false},
        {"b.txt", "[!a].txt", true},
        {"a.txt", "[!a].txt", false},
        {"A.txt", "[!a].txt", false},
        {"-.txt", "[a-].txt", true},
        {"-.txt", "[-a].txt", true},
        {"b.txt", "[a-].txt", false},
        {"*.txt", "[*].txt", true},
        {"x.txt", "[*].txt", false},
        {"#.txt", "[#]", false},
        {"#", "[#]", true},
        {"q.txt", "[!].txt", true},
        {"q.txt", "[].txt", false},
        {"[a.txt", "[a.txt", true}, // no closing bracket: a plain "["
        {"a]", "a]", true},
        {"m.txt", "[z-a].txt", false}, // a reversed range holds nothing
    });
}

TEST(NamePattern, BytesThatAreNotUtf8NeitherCrashNorMatchByAccident)
{
    // A byte outside valid UTF-8 counts as one character equal only to itself. It lies in no
    // range, not even one whose ends are such bytes, but a list can name it and an exclusion lets
    // it through.
    expectTable({
        {"caf\xE9.jpg", "*.jpg", true},
        {"caf\xE9.jpg", "caf?.jpg", true},
        {"caf\xE9.jpg", "caf\xC3\xA9.jpg", false}, // é is not the byte E9
        {"caf\xC3\xA9.jpg", "caf\xE9.jpg", false},
        {"caf\xE9.jpg", "caf\xE9.JPG", true},
        {"caf\xE9.jpg", "caf\xC9.jpg", false}, // no folding of single bytes
        {"caf\xE9.jpg", "caf[a-\xC3\xBF].jpg", false},
        {"caf\xE9.jpg", "caf[\xE0-\xF0].jpg", false},
        {"caf\xE9.jpg", "caf[!e].jpg", true},
        {"\xFF\xFE", "[\xFF][\xFE]", true},
        {"x", "[\xFF", false},
        {"\xC3", "\xC3", true},
        {"\xE2\x82", "?", false}, // a cut sequence is two bytes, so two characters
        {"\xE2\x82", "??", true},
    });
}

TEST(NamePattern, TextSplitsAtSemicolonsIntoTrimmedParts)
{
    struct SplitCase
    {
        std::string text;
        std::string name;
        bool matches;
    };
    const SplitCase cases[] = {
        {"*.jpg; a*.gif", "photo.JPG", true},
        {"*.jpg; a*.gif", "Anim.GIF", true},
        {"*.jpg; a*.gif", "b.gif", false},
        {"  *.jpg  ", "x.jpg", true},
        {"*.png;", "x.png", true},
        {"", "x.png", false},
        {";", "x.png", false},
        {" ; ", " ", false}, // empty parts match nothing, not even a blank name
        {"a.txt;;b.txt", "b.txt", true},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\", name \"" + c.name + "\"");
        EXPECT_EQ(MatchesAnyNamePattern(c.name, ParseNamePatterns(c.text)), c.matches);
    }
    EXPECT_TRUE(ParseNamePatterns("").empty());
    // The empty part after the semicolon is kept and counted, while an empty text gives no parts
    // at all.
    EXPECT_EQ(ParseNamePatterns("a;").size(), 2U);
}

} // namespace
} // namespace tessary::engine
