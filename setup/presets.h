#pragma once

#include <QString>
#include <QStringList>

namespace tessary::setup {

// The line between the history entries of a combo and its presets.
inline const QString kHistorySeparator = QStringLiteral("__________________");

inline constexpr int kPathPresetCount = 3;
inline constexpr int kFileTypePresetCount = 5;

// The special folders a path preset may name.
inline constexpr int kCsidlDesktop = 0;
inline constexpr int kCsidlPersonal = 5;
inline constexpr int kCsidlFavorites = 6;

// The presets of one history combo: a description and its value share an index.
struct PresetList
{
    QStringList descriptions;
    QStringList values;

    [[nodiscard]] int count() const { return static_cast<int>(descriptions.size()); }
};

// The presets of the path and file type combos, built once at start-up.
struct Presets
{
    QStringList FileTypeDizArr;
    QStringList FileTypeArr;
    QStringList PathDizArr;
    QStringList PathArr;

    [[nodiscard]] PresetList pathPresets() const { return {PathDizArr, PathArr}; }
    [[nodiscard]] PresetList fileTypePresets() const { return {FileTypeDizArr, FileTypeArr}; }
};

// The folder of a special folder: the documents and desktop folders as the
// desktop reports them; favourites and unknown numbers give "".
QString GetSpecialFolder(int CSIDL);

Presets BuildPresets();

// The folder text the path box and the folder browser start from: the
// user's home folder with a trailing "/".
QString InitialFolderText();

} // namespace tessary::setup
