// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tessary::window {

// The line between the history entries of a combo and its presets.
inline const QString kHistorySeparator = QStringLiteral("__________________");

inline constexpr int kFileTypePresetCount = 5;
inline constexpr int kPathHistoryLength = 6;
inline constexpr int kFileTypeHistoryLength = 4;

// The presets of one history combo: a description and its value share an
// index. historyLength is how many history entries the combo keeps when a
// new text comes (a longer saved history is not cut): 6 for paths and 4 for
// file types and patterns, however many user folders the path presets list.
struct PresetList
{
    QStringList descriptions;
    QStringList values;
    int historyLength = kFileTypeHistoryLength;

    [[nodiscard]] int count() const { return static_cast<int>(descriptions.size()); }
};

// The presets of the path and file type combos, built once at start-up.
struct Presets
{
    QStringList fileTypeDescriptions;
    QStringList fileTypes;
    QStringList pathDescriptions;
    QStringList paths;

    [[nodiscard]] PresetList pathPresets() const
    {
        return {pathDescriptions, paths, kPathHistoryLength};
    }
    [[nodiscard]] PresetList fileTypePresets() const
    {
        return {fileTypeDescriptions, fileTypes, kFileTypeHistoryLength};
    }
};

// A path preset: one of the desktop's user folders.
struct UserFolder
{
    QString description; // "Documents", "Desktop", "Downloads", "Pictures", "Music", "Videos"
    QString path;
};

// The desktop's user folders as Qt's standard locations report them, in
// that order, each only when it exists as a folder.
std::vector<UserFolder> DesktopUserFolders();

// The five file type presets with today's extensions, and the path presets
// of the user folders given (by default those that exist).
Presets BuildPresets();
Presets BuildPresets(const std::vector<UserFolder> &userFolders);

// The folder text the path box and the folder browser start from: the
// user's home folder with a trailing "/".
QString InitialFolderText();

} // namespace tessary::window
