// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace tessary::window {

// The folder of the window's compiled translations (tessary_de.qm, ...)
// within its data folder: share/tessary/translations when installed, the
// program's own folder's translations/ in a build.
QString TranslationsFolder(const QString &dataFolder);

// The window's translators for one language: Qt's own texts (its buttons,
// its standard dialogs) from Qt's translations folder, and the window's from
// its translations folder. Installed into the application while this lives.
// English, the language of the sources, installs none.
class Translations
{
public:
    Translations(const QLocale &locale, const QString &translationsFolder);
    ~Translations();
    Translations(const Translations &) = delete;
    Translations &operator=(const Translations &) = delete;

    bool hasWindowTexts() const { return m_windowInstalled; }
    bool hasQtTexts() const { return m_qtInstalled; }

private:
    QTranslator m_qt;
    QTranslator m_window;
    bool m_qtInstalled = false;
    bool m_windowInstalled = false;
};

} // namespace tessary::window
