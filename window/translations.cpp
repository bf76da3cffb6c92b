// SPDX-License-Identifier: MIT
#include "window/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace tessary::window {

namespace {

// The sources' own language, and the C locale, need no translation; a
// translation of another language is never loaded in their place.
bool isSourceLanguage(const QLocale &locale)
{
    return locale.language() == QLocale::English || locale.language() == QLocale::C;
}

bool installFrom(QTranslator &translator, const QLocale &locale, const QString &name,
                 const QString &folder)
{
    return translator.load(locale, name, QStringLiteral("_"), folder)
           && QCoreApplication::installTranslator(&translator);
}

} // namespace

QString TranslationsFolder(const QString &dataFolder)
{
    return dataFolder + QStringLiteral("/translations");
}

Translations::Translations(const QLocale &locale, const QString &translationsFolder)
{
    if (isSourceLanguage(locale))
        return;
    m_qtInstalled = installFrom(m_qt, locale, QStringLiteral("qtbase"),
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    m_windowInstalled
        = installFrom(m_window, locale, QStringLiteral("tessary"), translationsFolder);
}

Translations::~Translations()
{
    if (m_windowInstalled)
        QCoreApplication::removeTranslator(&m_window);
    if (m_qtInstalled)
        QCoreApplication::removeTranslator(&m_qt);
}

} // namespace tessary::window
