// SPDX-License-Identifier: MIT
#include "window/presets.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessary::window {

std::vector<UserFolder> DesktopUserFolders()
{
    struct Location
    {
        const char *description;
        QStandardPaths::StandardLocation location;
    };
    static constexpr Location kLocations[] = {
        {"Documents", QStandardPaths::DocumentsLocation},
        {"Desktop", QStandardPaths::DesktopLocation},
        {"Downloads", QStandardPaths::DownloadLocation},
        {"Pictures", QStandardPaths::PicturesLocation},
        {"Music", QStandardPaths::MusicLocation},
        {"Videos", QStandardPaths::MoviesLocation},
    };
    std::vector<UserFolder> folders;
    for (const Location &entry : kLocations) {
        const QString path = QStandardPaths::writableLocation(entry.location);
        if (!path.isEmpty() && QFileInfo(path).isDir())
            folders.push_back({QString::fromLatin1(entry.description), path});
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
    presets.fileTypeDescriptions
        = {QStringLiteral("Photos / Images"), QStringLiteral("Music / Songs"),
           QStringLiteral("Movie Clips"), QStringLiteral("Downloads"), QStringLiteral("All Files")};
    presets.fileTypes
        = {QStringLiteral("*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.webp;*.tif;*.tiff;*.heic"),
           QStringLiteral("*.mp3;*.wav;*.flac;*.ogg;*.opus;*.m4a;*.aac;*.wma;*.mid"),
           QStringLiteral("*.mp4;*.mkv;*.webm;*.avi;*.mov;*.wmv;*.mpg;*.mpeg;*.m4v"),
           QStringLiteral("*.zip;*.tar.gz;*.tgz;*.tar.xz;*.7z;*.rar;*.deb;*.rpm;*.AppImage;*.iso;"
                          "*.exe;*.msi"),
           QStringLiteral("*.*")};
    for (const UserFolder &folder : userFolders) {
        presets.pathDescriptions << folder.description;
        presets.paths << folder.path;
    }
    return presets;
}

QString InitialFolderText()
{
    QString home = QDir::homePath();
    if (!home.endsWith(QLatin1Char('/')))
        home += QLatin1Char('/');
    return home;
}

} // namespace tessary::window
