// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessary::scan {

// Diagnostics show names from the command line, standard input and the disk.
// A name that holds a control character (below 0x20, 0x7f, or U+0080 to
// U+009F) or a byte outside valid UTF-8 is shown as
// `ls --quoting-style=shell-escape` shows it: in single quotes, each run of
// such characters as $'...' with C escapes (\n, \t, ...) or three octal
// digits, a quote as '\''. The terminal then never receives those bytes,
// and a shell reads the text back to the exact name. Printable UTF-8 stays
// as it is.

// Whether text holds a character that is shown escaped.
[[nodiscard]] bool NeedsEscape(std::string_view text);

// The escaped form of a name that needs it, else the name itself.
[[nodiscard]] std::string ShellEscaped(std::string_view name);

// The name between single quotes as messages show it ('photo.jpg'), or its
// escaped form when it needs one.
[[nodiscard]] std::string QuotedName(std::string_view name);

// A message composed elsewhere, safe for the terminal: each of names that
// needs escaping, quoted in the text or not, becomes its escaped form; every
// other run of such characters becomes $'...' inline, so that a name the text
// puts in single quotes reads as above. CR LF, the line break of message
// texts, stays.
[[nodiscard]] std::string EscapedMessage(std::string_view text,
                                         const std::vector<std::string> &names = {});

} // namespace tessary::scan
