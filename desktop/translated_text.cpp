// SPDX-License-Identifier: MIT
#include "desktop/translated_text.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>

namespace tessary::desktop {

namespace {

int numerusOf(const engine::MessageText &text)
{
    if (!text.count)
        return -1;
    return static_cast<int>(std::clamp<long long>(*text.count, 0, INT_MAX));
}

} // namespace

QString TranslatedText(const engine::MessageText &text)
{
    // A verbatim piece has nothing to translate.
    const QString pattern
        = *text.context == '\0'
              ? QString::fromUtf8(text.source)
              : QCoreApplication::translate(text.context, text.source, nullptr, numerusOf(text));
    // One pass over the translation, so that a "%2" inside a path given as
    // %1 stays part of the path.
    return QString::fromStdString(engine::FilledText(pattern.toStdString(), text.args, text.count));
}

QString TranslatedText(const engine::MessageTexts &texts)
{
    QString translated;
    for (const engine::MessageText &text : texts)
        translated += TranslatedText(text);
    return translated;
}

} // namespace tessary::desktop
