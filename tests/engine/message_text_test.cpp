// SPDX-License-Identifier: MIT
#include "engine/message_text.h"

#include <gtest/gtest.h>

namespace tessary::engine {
namespace {

// Turns message texts into English and compares the result with the expected sentence. A message
// holds a source text, its arguments and an optional count; several messages are joined in order,
// and a counted text picks its source by the number.
TEST(MessageText, EnglishFillsTheArgumentsAndTheCount)
{
    struct Case
    {
        MessageText text;
        std::string english;
    };
    // A placeholder without a value stays as written, as %3 does with one argument. Inserted text
    // is not searched again: the %2 inside "100%2.txt" survives although a second argument exists.
    const Case cases[] = {
        {{"C", "No arguments.", {}, std::nullopt}, "No arguments."},
        {{"C", "%1 of %2", {"3", "7"}, std::nullopt}, "3 of 7"},
        {{"C", "%2 before %1", {"one", "two"}, std::nullopt}, "two before one"},
        {{"C", "%n files in %1", {"/tmp/"}, 12}, "12 files in /tmp/"},
        {{"C", "100% done, %1%", {"50"}, std::nullopt}, "100% done, 50%"},
        {{"C", "%1 and %3", {"a"}, std::nullopt}, "a and %3"},
        {{"C", "%n left", {}, std::nullopt}, "%n left"},
        {{"C", "%1: %2", {"100%2.txt", "gone"}, std::nullopt}, "100%2.txt: gone"},
        {{"C", "ends in %", {}, std::nullopt}, "ends in %"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(English(c.text), c.english);
    }
}

TEST(MessageText, PiecesJoinInOrderAndVerbatimStaysAsItIs)
{
    // The verbatim piece contains "%1" to show that it is not taken for a placeholder.
    const MessageTexts pieces
        = {{"C", "Skipped: %1.", {"2"}, std::nullopt}, Verbatim("\r\n/a/%1 b\r\n")};
    EXPECT_EQ(English(pieces), "Skipped: 2.\r\n/a/%1 b\r\n");
    EXPECT_STREQ(Verbatim("x").context, "");
}

TEST(MessageText, CountedTextTakesTheSourceThatFitsTheCount)
{
    const struct
    {
        long long count;
        const char *english;
    } cases[] = {{0, "0 files"}, {1, "1 file"}, {2, "2 files"}};
    // Zero takes the plural source; only 1 takes the singular.
    for (const auto &c : cases) {
        const MessageText text = CountedText("C", "%n file", "%n files", c.count);
        EXPECT_EQ(English(text), c.english);
        EXPECT_EQ(text.count, c.count);
    }
}

} // namespace
} // namespace tessary::engine
