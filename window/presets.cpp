// SPDX-License-Identifier: MIT
#include "window/presets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessary::window {

// Gathers the choices offered by the path and file type combos. DesktopUserFolders asks Qt for the
// user's folders, the BuildPresets without arguments hands them to the overload, and that one
// splits them into parallel lists next to the fixed file type presets. Descriptions are translated
// while the lists are built, so a translator has to be installed before the call to have an
// effect.
std::vector<UserFolder> DesktopUserFolders()
{
    struct Location
    {
        const char *description;
        QStandardPaths::StandardLocation location;
    };
    // The table holds untranslated literals, only marked for extraction; the lookup in the loop
    // has to use the same "Presets" context to find them.
    static constexpr Location kLocations[] = {
        {QT_TRANSLATE_NOOP("Presets", "Documents"), QStandardPaths::DocumentsLocation},
        {QT_TRANSLATE_NOOP("Presets", "Desktop"), QStandardPaths::DesktopLocation},
        {QT_TRANSLATE_NOOP("Presets", "Downloads"), QStandardPaths::DownloadLocation},
        {QT_TRANSLATE_NOOP("Presets", "Pictures"), QStandardPaths::PicturesLocation},
        {QT_TRANSLATE_NOOP("Presets", "Music"), QStandardPaths::MusicLocation},
        {QT_TRANSLATE_NOOP("Presets", "Videos"), QStandardPaths::MoviesLocation},
    };
    std::vector<UserFolder> folders;
    for (const Location &entry : kLocations) {
        const QString path = QStandardPaths::writableLocation(entry.location);
        if (!path.isEmpty() && QFileInfo(path).isDir())
            folders.push_back({QCoreApplication::translate("Presets", entry.description), path});
    }
    return folders;
}

Presets BuildPresets()
{
    return BuildPresets(DesktopUserFolders());
}

Presets BuildPresets(const std::vector<UserFolder> &userFolders)
{
    Presets presets;
    // Entry i here describes entry i of fileTypes, so both lists must change together: "Movie
    // Clips" at index 2 belongs to the pattern that starts with *.mp4.
    presets.fileTypeDescriptions = {QCoreApplication::translate("Presets", "Photos / Images"),
                                    QCoreApplication::translate("Presets", "Music / Songs"),
                                    QCoreApplication::translate("Presets", "Movie Clips"),
                                    QCoreApplication::translate("Presets", "Downloads"),
                                    QCoreApplication::translate("Presets", "All Files")};
    presets.fileTypes
        = {QStringLiteral("*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.webp;*.tif;*.tiff;*.heic"),
           QStringLiteral("*.mp3;*.wav;*.flac;*.ogg;*.opus;*.m4a;*.aac;*.wma;*.mid"),
           QStringLiteral("*.mp4;*.mkv;*.webm;*.avi;*.mov;*.wmv;*.mpg;*.mpeg;*.m4v"),
           QStringLiteral("*.zip;*.tar.gz;*.tgz;*.tar.xz;*.7z;*.rar;*.deb;*.rpm;*.AppImage;*.iso;"
                          "*.exe;*.msi"),
           QStringLiteral("*.*")};
    // One pass fills both lists, which keeps their indexes aligned; without user folders both stay
    // empty.
    for (const UserFolder &folder : userFolders) {
        presets.pathDescriptions << folder.description;
        presets.paths << folder.path;
    }
    return presets;
}

QString InitialFolderText()
{
    QString home = QDir::homePath();
    // A home of "/" already ends in the separator and stays as it is, while "/home/user" becomes
    // "/home/user/".
    if (!home.endsWith(QLatin1Char('/')))
        home += QLatin1Char('/');
    return home;
}

} // namespace tessary::window
