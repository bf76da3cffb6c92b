// SPDX-License-Identifier: MIT
#include "engine/wildcard.h"
#include "tests/engine/param_names.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tessary::engine {
namespace {

struct MatchRow
{
    std::string name;
    std::string pattern;
    bool matches;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of MatchRow. Escaping keeps rows with bytes that are not UTF-8 readable in the test output.
void PrintTo(const MatchRow &row, std::ostream *out)
{
    *out << '"' << testing::Escaped(row.name) << "\" with \"" << testing::Escaped(row.pattern)
         << '"';
}

class WildcardTable : public ::testing::TestWithParam<MatchRow>
{
};

TEST_P(WildcardTable, MatchesLikeAFileListing)
{
    const auto &row = GetParam();
    EXPECT_EQ(MatchesPattern(row.name, row.pattern), row.matches)
        << '"' << row.name << "\" with \"" << row.pattern << '"';
}

// A trailing ".*" may match nothing, so "report.*" takes "report" but not "reports". "a*bcd" on
// "abcbcd" needs a second try: with an empty star, "bc" fits and then d meets b, so the star has
// to grow to "bc" before the rest fits. A byte that is not valid UTF-8 counts as one character for
// "?" and equals only the same byte, so \xFE does not match \xFF.
INSTANTIATE_TEST_SUITE_P(
    Table, WildcardTable,
    ::testing::Values(MatchRow{"a.jpg", "*.*", true}, MatchRow{"README", "*.*", true},
                      MatchRow{".profile", "*.*", true}, MatchRow{"README", "*", true},
                      MatchRow{"a.jpg", "*.JPG", true}, MatchRow{"A.JPG", "*.jpg", true},
                      MatchRow{"a.jpeg", "*.jpg", false}, MatchRow{"a.jpg.bak", "*.jpg", false},
                      MatchRow{"ajpg", "*.jpg", false}, MatchRow{"a.jpg", "?.jpg", true},
                      MatchRow{"ab.jpg", "?.jpg", false}, MatchRow{".jpg", "?.jpg", false},
                      MatchRow{"\xC3\xA4.jpg", "?.jpg", true}, // one code point, two bytes
                      MatchRow{"\xC3\x84PFEL.TXT", "\xC3\xA4pfel.*", true}, // Ä folds to ä
                      MatchRow{"report", "report.*", true},
                      MatchRow{"report.txt", "report.*", true},
                      MatchRow{"reports", "report.*", false}, MatchRow{"x.y", "x.y.*", true},
                      MatchRow{"abcbcd", "a*bcd", true}, MatchRow{"abcbce", "a*bcd", false},
                      MatchRow{"a", "a**", true}, MatchRow{"", "*", true}, MatchRow{"", "?", false},
                      MatchRow{"bad\xFF.jpg", "*.jpg", true},
                      MatchRow{"bad\xFF.jpg", "bad?.jpg", true},
                      MatchRow{"bad\xFE.jpg", "bad\xFF.jpg", false}, MatchRow{"a.gif", "", false}),
    [](const ::testing::TestParamInfo<MatchRow> &tested) {
        // GoogleTest wants unique test names made of letters, digits and underscores. The rows
        // contain dots, stars and raw bytes, so the name is built from the row's index and text.
        return testing::ParamName(tested.index,
                                  tested.param.name + " with " + tested.param.pattern);
    });

} // namespace
} // namespace tessary::engine
