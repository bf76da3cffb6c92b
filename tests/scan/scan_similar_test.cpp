// SPDX-License-Identifier: MIT
#include "scan/scan_options.h"
#include "tests/pictures/synthetic_pictures.h"
#include "tests/scan/scan_in_process.h"
#include "tests/scan/scan_output.h"
#include "tests/support/temp_tree.h"
#include "tests/support/text_contains.h"

#include <gtest/gtest.h>

namespace tessary::testing {
namespace {

using pictures::SimilarityLevel;

// The field runs decides which of the last two is checked: level for accepted arguments,
// errorHolds, a part of the message, for refused ones. The name becomes part of the test's name,
// so it must be unique and without spaces or dashes.
struct SimilarParseCase
{
    const char *name;
    std::vector<std::string> args;
    bool runs;
    SimilarityLevel level;
    const char *errorHolds;
};

class SimilarOptions : public ::testing::TestWithParam<SimilarParseCase>
{
};

TEST_P(SimilarOptions, AreReadOrRefused)
{
    const SimilarParseCase &c = GetParam();
    const scan::ParseOutcome outcome = scan::ParseScanArgs(c.args);
    // A mismatch has to stop the test, because the branches below read the request or the error
    // according to c.runs.
    ASSERT_EQ(outcome.action == scan::ParseAction::Run, c.runs) << outcome.error;
    if (c.runs) {
        EXPECT_TRUE(outcome.request.similar);
        EXPECT_EQ(outcome.request.similarity, c.level);
    } else {
        EXPECT_NE(outcome.error.find(c.errorHolds), std::string::npos) << outcome.error;
    }
}

// The first three rows are accepted, the first of them without --similarity, which fixes High as
// the default. The others combine similar with something it excludes, give an unknown level, or
// use --similarity without that search.
INSTANTIATE_TEST_SUITE_P(
    All, SimilarOptions,
    ::testing::Values(
        SimilarParseCase{
            "HighByDefault", {"--search", "similar", "d"}, true, SimilarityLevel::High, ""},
        SimilarParseCase{"VeryHigh",
                         {"--search=similar", "--similarity", "very-high", "d"},
                         true,
                         SimilarityLevel::VeryHigh,
                         ""},
        SimilarParseCase{"Low",
                         {"--search", "similar", "--similarity=low", "d"},
                         true,
                         SimilarityLevel::Low,
                         ""},
        SimilarParseCase{"NotWithOtherSearches",
                         {"--search", "dup,similar", "d"},
                         false,
                         {},
                         "cannot be combined"},
        SimilarParseCase{"UnknownLevel",
                         {"--search", "similar", "--similarity", "max", "d"},
                         false,
                         {},
                         "very-high, high, medium or low"},
        SimilarParseCase{"LevelOnlyWithSimilar",
                         {"--similarity", "low", "d"},
                         false,
                         {},
                         "--similarity goes with --search similar"},
        SimilarParseCase{"NoSession",
                         {"--search", "similar", "--session", "s.tessary", "d"},
                         false,
                         {},
                         "--session cannot be used"},
        SimilarParseCase{"NoLink",
                         {"--search", "similar", "--link", "hard", "d"},
                         false,
                         {},
                         "--link needs dup"}),
    [](const ::testing::TestParamInfo<SimilarParseCase> &param) { return param.param.name; });

// A large photo, a smaller copy of it as PNG under another name, another
// photo and a cut one.
class ScanSimilar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const RgbImage picture = Render(MakeScene(31), 320, 240);
        // The picture is doubled from 320 x 240 to 640 x 480, so this file and the next show the
        // same scene but differ in format, dimensions and bytes.
        large = tree.file("large.jpg", JpegBytes(Resized(picture, 640, 480), 90));
        // The extension .data names no picture format, so finding this file shows that the content
        // is looked at.
        small = tree.file("small.data", PngBytes(picture));
        tree.file("other.jpg", JpegBytes(Render(MakeScene(32), 320, 240), 90));
        // The first 300 bytes keep the start of a JPEG without the rest of its data, so the file
        // counts as a picture but cannot be decoded.
        tree.file("cut.jpg", JpegBytes(picture, 90).substr(0, 300));
    }

    InProcessRun scan(std::vector<std::string> args)
    {
        // The common options go in front and the folder at the end, so a test passes just the
        // options that are its own.
        args.insert(args.begin(), {"--search", "similar", "--threads", "2"});
        args.push_back(tree.root());
        return scanWithInput(args);
    }

    TempTree tree;
    std::string large;
    std::string small;
};

TEST_F(ScanSimilar, CsvGivesEachGroupReferenceFirstWithDimensionsAndSimilarity)
{
    const InProcessRun run = scan({});
    // The undecodable cut.jpg makes the run incomplete, although the group is found and printed.
    EXPECT_EQ(run.status, scan::kExitIncomplete) << run.err;
    const std::vector<OutputSection> sections = parseScanOutput(run.out);
    const OutputSection *list = findSection(sections, "Similar Pictures");
    ASSERT_NE(list, nullptr) << run.out;
    EXPECT_EQ(list->header,
              (std::vector<std::string>{"Name", "In Folder", "Group", "Similarity", "Dimensions",
                                        "Size (Bytes)", "Date Modified"}));
    ASSERT_EQ(list->rows.size(), 2u);
    // The larger picture is the reference, listed first and with 100%. For small.data the group
    // and dimensions are checked but not the percentage.
    EXPECT_EQ(list->rows[0][0], "large.jpg");
    EXPECT_EQ(list->rows[0][3], "100%");
    EXPECT_EQ(list->rows[0][4], "640 x 480");
    EXPECT_EQ(list->rows[1][0], "small.data");
    EXPECT_EQ(list->rows[1][2], "1");
    EXPECT_EQ(list->rows[1][4], "320 x 240");
    const OutputSection *errors = findSection(sections, "Report - read errors");
    ASSERT_NE(errors, nullptr) << run.out;
    ASSERT_EQ(errors->rows.size(), 1u);
    EXPECT_EQ(errors->rows[0][0], "cut.jpg");
    EXPECT_EQ(errors->rows[0][3].rfind("JPEG: ", 0), 0u) << errors->rows[0][3];
    // The 4 pictures found include other.jpg, which matches nothing, and cut.jpg, which is a read
    // error.
    EXPECT_TRUE(contains(run.err, "Similar Pictures: 2 pictures in 1 group, of 4 pictures found."))
        << run.err;
}

TEST_F(ScanSimilar, JsonRowsCarryTheReferenceDimensionsAndSimilarity)
{
    const InProcessRun run = scan({"--format", "json"});
    EXPECT_TRUE(contains(run.out, "\"path\":\"" + large + "\"")) << run.out;
    // The expected text ends with the closing brace, so these fields must be the last of the row
    // and in this order.
    EXPECT_TRUE(contains(run.out, "\"group\":1,\"reference\":true,\"similarity\":100,\"width\":640,"
                                  "\"height\":480,\"dimensions\":\"640 x 480\"}"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "\"reference\":false")) << run.out;
    EXPECT_TRUE(contains(run.out, "\"id\":\"errors\"")) << run.out;
    EXPECT_TRUE(contains(run.out, "\"pictures\":4,")) << run.out;
}

TEST_F(ScanSimilar, PathsListEachGroupReferenceFirst)
{
    const InProcessRun run = scan({"--format", "paths", "-q"});
    // Exact comparison fixes the order: the reference, its copy, then the blank line that ends the
    // group. With -q the read error of cut.jpg leaves standard error empty.
    EXPECT_EQ(run.out, large + "\n" + small + "\n\n");
    EXPECT_EQ(run.err, "");
}

} // namespace
} // namespace tessary::testing
