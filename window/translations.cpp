// SPDX-License-Identifier: MIT
#include "window/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tessary::window {

namespace {

// The languages the user reads, most wanted first (LANGUAGE before the
// locale's own), up to the first English one: English is the language of
// the sources, so nothing after it is loaded in its place. The C locale
// wants none, whatever LANGUAGE says.
QStringList wantedLanguages(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return {};
    QStringList wanted;
    for (QString language : locale.uiLanguages()) {
        if (QLocale(language).language() == QLocale::English)
            break;
        wanted << language.replace(QLatin1Char('-'), QLatin1Char('_'));
    }
    return wanted;
}

// Loads name_LANGUAGE.qm of the first wanted language that has one (name_de
// for de_AT too) and installs it.
bool installFrom(QTranslator &translator, const QStringList &languages, const QString &name,
                 const QString &folder)
{
    for (const QString &language : languages)
        if (translator.load(name + QLatin1Char('_') + language, folder, QStringLiteral("_")))
            return QCoreApplication::installTranslator(&translator);
    return false;
}

} // namespace

QString TranslationsFolder(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/translations");
}

Translations::Translations(const QLocale &locale, const QString &translationsFolder)
{
    const QStringList languages = wantedLanguages(locale);
    m_qtInstalled = installFrom(m_qt, languages, QStringLiteral("qtbase"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    m_windowInstalled
        = installFrom(m_window, languages, QStringLiteral("tessary"), translationsFolder);
}

Translations::~Translations()
{
    if (m_windowInstalled)
        QCoreApplication::removeTranslator(&m_window);
    if (m_qtInstalled)
        QCoreApplication::removeTranslator(&m_qt);
}

} // namespace tessary::window
