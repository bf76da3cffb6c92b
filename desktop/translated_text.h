// SPDX-License-Identifier: MIT
#pragma once

#include "engine/message_text.h"

#include <QString>

namespace tessary::desktop {

// The message text in the language of the installed translators (its English
// source when none has it), with its arguments and count filled in.
QString TranslatedText(const engine::MessageText &text);
// The pieces, each translated, one after the other.
QString TranslatedText(const engine::MessageTexts &texts);

} // namespace tessary::desktop
