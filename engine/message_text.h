// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The marks lupdate reads from the source; without Qt they are the text itself.
// Spelled as Qt spells them, so that Qt's own definition, met after these, is
// the same macro and no redefinition.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x // lupdate reads the marks from the source
#endif
#ifndef QT_TRANSLATE_N_NOOP
#define QT_TRANSLATE_N_NOOP(scope, x) x // the same for a text with a count (%n)
#endif

namespace tessary::engine {

// A text that a library without Qt makes for the window, in the form the window
// translates: the English source as written at the place it is made, and the
// values that fill it in. The scanner and the tests take its English.
struct MessageText
{
    const char *context = "";       // translation context, e.g. "FileOperation"
    const char *source = "";        // today's English, with %1..%9 (and %n for a count)
    std::vector<std::string> args;  // the values of %1, %2, ... (already formatted)
    std::optional<long long> count; // the value of %n, when the text has one
};

// A text made of several message texts one after the other: the lines of a
// summary, a list of files under a question.
using MessageTexts = std::vector<MessageText>;

// The pattern with %1..%9 replaced by the args and %n by the count, in one
// pass: a value's own % signs are never read as placeholders, and a % with no
// value to take its place stays as it is.
std::string FilledText(std::string_view pattern, const std::vector<std::string> &args,
                       std::optional<long long> count);

std::string English(const MessageText &text);
std::string English(const MessageTexts &texts);

// A text without a count: the context and source as marked where it is made.
MessageText Message(const char *context, const char *source, std::vector<std::string> args = {});

// A piece that is not translated, such as a path or a line break: its
// context is empty and its source is "%1".
MessageText Verbatim(std::string text);

// The text with the English source that fits the count: one for 1, many for
// any other count. Both are marked as texts with a count, so that a
// translation has the plural forms of its language for each.
MessageText CountedText(const char *context, const char *one, const char *many, long long count,
                        std::vector<std::string> args = {});

} // namespace tessary::engine
