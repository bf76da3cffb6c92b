/*
 * Supplies the preset texts for the path and file type boxes and the folder that browsing starts
 * from. BuildPresets() fills parallel lists and asks GetSpecialFolder() for the path values, which
 * come from Qt's standard locations.
 */
#include "setup/presets.h"

#include <QDir>
#include <QStandardPaths>

namespace tessary::setup {

QString GetSpecialFolder(int CSIDL)
{
    switch (CSIDL) {
    case kCsidlPersonal:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    case kCsidlDesktop:
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    default:
        return {};
    }
}

Presets BuildPresets()
{
    Presets presets;
    // Descriptions and values pair up by index: "Downloads", at index 3, belongs to "*.exe;*.zip".
    // An entry must be added to or removed from both lists at the same position.
    presets.FileTypeDizArr
        = {QStringLiteral("Photos / Images"), QStringLiteral("Music / Songs"),
           QStringLiteral("Movie Clips"), QStringLiteral("Downloads"), QStringLiteral("All Files")};
    presets.FileTypeArr
        = {QStringLiteral("*.jpg;*.gif;*.bmp"), QStringLiteral("*.mp3;*.wav;*.rm;*.ra;*.mid"),
           QStringLiteral("*.mpg;*.rm;*.avi;*.ram;*.mov;*.wmv;*.asf"),
           QStringLiteral("*.exe;*.zip"), QStringLiteral("*.*")};
    presets.PathDizArr = {QStringLiteral("My Documents"), QStringLiteral("Desktop"),
                          QStringLiteral("My Favourites")};
    presets.PathArr = {GetSpecialFolder(kCsidlPersonal), GetSpecialFolder(kCsidlDesktop),
                       GetSpecialFolder(kCsidlFavorites)};
    return presets;
}

QString InitialFolderText()
{
    QString home = QDir::homePath();
    // The test avoids a doubled slash when the home folder is the root: "/" stays as it is, while
    // "/home/user" becomes "/home/user/".
    if (!home.endsWith(QLatin1Char('/')))
        home += QLatin1Char('/');
    return home;
}

} // namespace tessary::setup
