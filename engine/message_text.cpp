// SPDX-License-Identifier: MIT
#include "engine/message_text.h"

#include <utility>

namespace tessary::engine {

// Builds message texts and fills in their English form. Message, Verbatim and CountedText store a
// pattern with its values; English passes these to FilledText, piece by piece for a list.
std::string FilledText(std::string_view pattern, const std::vector<std::string> &args,
                       std::optional<long long> count)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        // The null character stands in after the last position, so a "%" at the end is copied as
        // it is.
        const char next = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
        // One digit is read, so "%12" is the first value followed by "2".
        if (pattern[at] == '%' && next >= '1' && next <= '9'
            && static_cast<std::size_t>(next - '1') < args.size()) {
            text += args[static_cast<std::size_t>(next - '1')];
            ++at;
        } else if (pattern[at] == '%' && next == 'n' && count) {
            text += std::to_string(*count);
            ++at;
        } else {
            text += pattern[at];
        }
    }
    return text;
}

std::string English(const MessageText &text)
{
    return FilledText(text.source, text.args, text.count);
}

std::string English(const MessageTexts &texts)
{
    std::string text;
    for (const MessageText &piece : texts)
        text += English(piece);
    return text;
}

MessageText Message(const char *context, const char *source, std::vector<std::string> args)
{
    return {context, source, std::move(args), std::nullopt};
}

MessageText Verbatim(std::string text)
{
    // Going in as a value, not as the pattern, keeps a "%1" or "%n" inside the text from being
    // replaced.
    return {"", "%1", {std::move(text)}, std::nullopt};
}

MessageText CountedText(const char *context, const char *one, const char *many, long long count,
                        std::vector<std::string> args)
{
    return {context, count == 1 ? one : many, std::move(args), count};
}

} // namespace tessary::engine
