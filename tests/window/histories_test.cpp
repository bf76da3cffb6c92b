// SPDX-License-Identifier: MIT
#include "engine/wildcard.h"
#include "window/histories.h"

#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>

namespace tessary::window {
namespace {

// Three user folders, as a desktop may have them.
const std::vector<UserFolder> kUserFolders = {
    {QStringLiteral("Documents"), QStringLiteral("/home/ann/Documents")},
    {QStringLiteral("Desktop"), QStringLiteral("/home/ann/Desktop")},
    {QStringLiteral("Pictures"), QStringLiteral("/home/ann/Pictures")},
};

// A history combo as the start-up leaves it, with the presets of the path or
// the file type box.
class HistoryCombo : public ::testing::Test
{
protected:
    // Builds the presets from the fixed folders above, so the tests do not depend on the folders
    // of the account that runs them.
    void SetUp() override
    {
        PrepareHistoryCombo(&combo);
        presets = BuildPresets(kUserFolders);
    }

    // Puts the history first, then the separator, then the presets. The list is copied into used
    // because add and ApplyHistoryChoice must be given the same presets that the combo was filled
    // with; a temporary may therefore be passed.
    void fill(const PresetList &list, const QStringList &history = {})
    {
        used = list;
        FillHistoryCombo(&combo, history, used);
    }

    // Types the text and records it, as a use of the box would. Call fill first, since the presets
    // come from the last fill.
    void add(const QString &text)
    {
        combo.setEditText(text);
        AddToHistory(&combo, used);
    }

    QComboBox combo;
    Presets presets;
    PresetList used;
};

TEST_F(HistoryCombo, SevenFoldersLeaveTheSixNewestInTheHistory)
{
    fill(presets.pathPresets());
    for (int i = 1; i <= 7; ++i)
        add(QStringLiteral("/folder%1/").arg(i));

    // The path history holds six entries, so the seventh add pushes out "/folder1/", the oldest.
    EXPECT_EQ(HistoryEntries(&combo),
              (QStringList{QStringLiteral("/folder7/"), QStringLiteral("/folder6/"),
                           QStringLiteral("/folder5/"), QStringLiteral("/folder4/"),
                           QStringLiteral("/folder3/"), QStringLiteral("/folder2/")}));
    // Six history entries, one separator and three presets. The separator therefore sits at index
    // 6, right behind the history.
    EXPECT_EQ(combo.count(), 6 + 1 + 3);
    EXPECT_EQ(combo.itemText(6), kHistorySeparator);
    EXPECT_EQ(combo.currentText(), QStringLiteral("/folder7/"));
}

TEST_F(HistoryCombo, FileTypeHistoryKeepsFourEntries)
{
    fill(presets.fileTypePresets());
    for (const char *types : {"*.a", "*.b", "*.c", "*.d", "*.e", "*.f"})
        add(QLatin1String(types));
    // Six texts went in and four stay: "*.a" and "*.b" fell off the end.
    EXPECT_EQ(HistoryEntries(&combo), (QStringList{QStringLiteral("*.f"), QStringLiteral("*.e"),
                                                   QStringLiteral("*.d"), QStringLiteral("*.c")}));
}

TEST_F(HistoryCombo, ALongerSavedHistoryIsNotCutButLosesItsOldestEntry)
{
    // Ten saved entries are more than the six that a path history grows to by itself. The add puts
    // "/new/" in front and drops "/saved9/", so the size remains ten.
    QStringList saved;
    for (int i = 0; i < 10; ++i)
        saved.append(QStringLiteral("/saved%1/").arg(i));
    fill(presets.pathPresets(), saved);
    add(QStringLiteral("/new/"));
    const QStringList history = HistoryEntries(&combo);
    EXPECT_EQ(history.size(), 10);
    EXPECT_EQ(history.first(), QStringLiteral("/new/"));
    EXPECT_EQ(history.last(), QStringLiteral("/saved8/"));
}

TEST_F(HistoryCombo, AReusedTextMovesToTheTopInItsNewLetterCase)
{
    fill(presets.pathPresets(),
         {QStringLiteral("/a/"), QStringLiteral("/Photos/"), QStringLiteral("/b/"),
          QStringLiteral("/c/"), QStringLiteral("/d/"), QStringLiteral("/e/")});
    // The match ignores letter case, so the entry at index 1 is moved and not doubled. The history
    // was already full with six entries, and a doubled one would have pushed out "/e/".
    add(QStringLiteral("/PHOTOS/"));
    EXPECT_EQ(HistoryEntries(&combo),
              (QStringList{QStringLiteral("/PHOTOS/"), QStringLiteral("/a/"), QStringLiteral("/b/"),
                           QStringLiteral("/c/"), QStringLiteral("/d/"), QStringLiteral("/e/")}));
}

TEST_F(HistoryCombo, TextsOfFixedItemsAreNotRecorded)
{
    struct Case
    {
        const char *what;
        QString text;
    };
    const Case cases[] = {
        {"a preset description", QStringLiteral("Desktop")},
        {"a preset description in other letter case", QStringLiteral("documents")},
        {"the separator", kHistorySeparator},
        {"an empty text", QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Filling again in each round keeps one case from leaving entries behind for the next.
        fill(presets.pathPresets(), {QStringLiteral("/kept/")});
        add(c.text);
        EXPECT_EQ(HistoryEntries(&combo), QStringList{QStringLiteral("/kept/")});
        EXPECT_EQ(combo.count(), 1 + 1 + 3);
        EXPECT_EQ(combo.itemText(1), kHistorySeparator);
        // Index 0 is the history entry, 1 the separator, 2 "Documents" and 3 "Desktop": the
        // refused text moved none of the fixed items.
        EXPECT_EQ(combo.itemText(3), QStringLiteral("Desktop"));
        EXPECT_EQ(combo.currentText(), c.text) << "the typed text stays";
    }
}

TEST_F(HistoryCombo, ChoosingAPresetPutsItsValueIntoTheBox)
{
    struct Case
    {
        const char *what;
        QStringList history;
        int index;
        QString text;
    };
    // The indexes depend on the history. With one entry the separator is at 1 and the presets run
    // from 2 to 6; with none the separator is at 0, so 3 is the third preset.
    const Case cases[] = {
        {"Photos / Images",
         {QStringLiteral("*.txt")},
         2,
         QStringLiteral("*.jpg;*.jpeg;*.png;*.gif;*.bmp;*.webp;*.tif;*.tiff;*.heic")},
        {"All Files", {QStringLiteral("*.txt")}, 6, QStringLiteral("*.*")},
        {"the separator", {QStringLiteral("*.txt")}, 1, QString()},
        {"a history entry", {QStringLiteral("*.txt")}, 0, QStringLiteral("*.txt")},
        {"Videos, with no history",
         {},
         3,
         QStringLiteral("*.mp4;*.mkv;*.webm;*.avi;*.mov;*.wmv;*.mpg;*.mpeg;*.m4v")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fill(presets.fileTypePresets(), c.history);
        // Selecting the item first puts its description into the box, as a user's choice does;
        // ApplyHistoryChoice then replaces that by the patterns. A history entry is its own value
        // and stays, and the separator leaves the box empty.
        combo.setCurrentIndex(c.index);
        ApplyHistoryChoice(&combo, c.index, used);
        EXPECT_EQ(combo.currentText(), c.text);
    }
}

TEST_F(HistoryCombo, PathPresetsGiveTheUserFolders)
{
    fill(presets.pathPresets());
    // There is no history here, so the separator is at 0 and the folders are at 1 to 3.
    combo.setCurrentIndex(1);
    ApplyHistoryChoice(&combo, 1, used);
    EXPECT_EQ(combo.currentText(), QStringLiteral("/home/ann/Documents"));
    combo.setCurrentIndex(3);
    ApplyHistoryChoice(&combo, 3, used);
    EXPECT_EQ(combo.currentText(), QStringLiteral("/home/ann/Pictures"));
}

TEST_F(HistoryCombo, HistoryLengthsDoNotDependOnHowManyUserFoldersThereAre)
{
    for (const std::size_t folders : {0U, 3U, 6U}) {
        SCOPED_TRACE(folders);
        std::vector<UserFolder> userFolders;
        for (std::size_t i = 0; i < folders; ++i)
            userFolders.push_back(
                {QStringLiteral("Folder %1").arg(i), QStringLiteral("/f%1").arg(i)});
        fill(BuildPresets(userFolders).pathPresets());
        // Eight adds go past the limit of six for each number of folders. With no folder at all
        // the combo still has its separator, which makes 7 items.
        for (int i = 1; i <= 8; ++i)
            add(QStringLiteral("/folder%1/").arg(i));
        EXPECT_EQ(HistoryEntries(&combo).size(), 6);
        EXPECT_EQ(combo.count(), 6 + 1 + static_cast<int>(folders));
    }
}

TEST_F(HistoryCombo, ClearingLeavesTheSeparatorAndThePresets)
{
    fill(presets.fileTypePresets(), {QStringLiteral("*.a"), QStringLiteral("*.b")});
    // The typed text is also a history entry, so this shows that clearing empties the box as well
    // as the list.
    combo.setEditText(QStringLiteral("*.b"));
    ClearHistoryEntries(&combo);
    // One separator and the five file type presets.
    EXPECT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.itemText(0), kHistorySeparator);
    EXPECT_EQ(combo.currentText(), QString());
}

TEST_F(HistoryCombo, NewestEntryBecomesTheTextOnlyWhenThereIsOne)
{
    fill(presets.pathPresets());
    combo.setEditText(QStringLiteral("/home/"));
    // With an empty history the first item is the separator, which must not end up in the box in
    // place of the typed text.
    SelectNewestHistoryEntry(&combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("/home/"));
    fill(presets.pathPresets(), {QStringLiteral("/last/")});
    SelectNewestHistoryEntry(&combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("/last/"));
}

TEST(FindListIndex, IgnoresLetterCaseInEveryKindOfList)
{
    // "alpha" is there twice, at 0 and 3; a search has to give the first one.
    const QStringList texts{QStringLiteral("alpha"), QStringLiteral("ÄPFEL"),
                            QStringLiteral("Straße"), QStringLiteral("alpha")};
    QComboBox combo;
    combo.addItems(texts);
    QListWidget listBox;
    listBox.addItems(texts);
    QStandardItemModel listView;
    for (const QString &text : texts)
        listView.appendRow(new QStandardItem(text));

    struct Case
    {
        QString text;
        int zeroBased; // -1: not found
    };
    const Case cases[] = {
        {QStringLiteral("ALPHA"), 0},    {QStringLiteral("äpfel"), 1},
        {QStringLiteral("STRASSE"), -1}, // simple folding does not expand ß
        {QStringLiteral("straße"), 2},   {QStringLiteral("beta"), -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(FindListIndex(&combo, c.text), c.zeroBased);
        EXPECT_EQ(FindListIndex(&listBox, c.text), c.zeroBased);
        // Only a found position is shifted: "straße" is 2 in the combo and 3 here, while a missing
        // text is -1 in all three.
        EXPECT_EQ(FindListIndex(&listView, c.text), c.zeroBased < 0 ? -1 : c.zeroBased + 1)
            << "list views count from 1";
    }
}

TEST(Presets, FileTypesKeepTheirDescriptionsWithTodaysExtensions)
{
    // An empty folder list is enough, because the file types do not come from the user folders.
    const Presets presets = BuildPresets({});
    EXPECT_EQ(presets.fileTypeDescriptions,
              (QStringList{QStringLiteral("Photos / Images"), QStringLiteral("Music / Songs"),
                           QStringLiteral("Movie Clips"), QStringLiteral("Downloads"),
                           QStringLiteral("All Files")}));
    // Stops the test here if the size is wrong, since at() below needs indexes 0 to 4 to exist.
    ASSERT_EQ(presets.fileTypes.size(), 5);
    struct Case
    {
        int preset;
        const char *name;
    };
    // "IMG_0001.JPEG" needs a match that ignores letter case. "anything" has no dot and still has
    // to match the "*.*" of the last preset.
    const Case cases[] = {
        {0, "IMG_0001.JPEG"}, {0, "screen.png"}, {0, "photo.heic"}, {0, "scan.tiff"},
        {1, "song.flac"},     {1, "talk.opus"},  {1, "tune.m4a"},   {2, "film.mkv"},
        {2, "clip.webm"},     {2, "old.mpeg"},   {3, "src.tar.gz"}, {3, "app.AppImage"},
        {3, "disc.iso"},      {3, "pkg.deb"},    {3, "setup.exe"},  {4, "anything"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A preset is one text of patterns joined by semicolons; a name belongs to it when at
        // least one pattern matches.
        const QStringList patterns
            = presets.fileTypes.at(c.preset).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const bool matched = std::any_of(patterns.begin(), patterns.end(), [&c](const QString &p) {
            return engine::MatchesPattern(c.name, p.toStdString());
        });
        EXPECT_TRUE(matched);
    }
    EXPECT_TRUE(InitialFolderText().endsWith(QLatin1Char('/')));
}

TEST(Presets, PathPresetsAreTheUserFoldersThatExist)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    // The folders are made in another order than the one expected below, so the order must come
    // from BuildPresets. Desktop and Pictures are not made and must be absent from the result.
    for (const char *folder : {"Music", "Documents", "Videos"})
        ASSERT_TRUE(QDir(home.path()).mkdir(QLatin1String(folder)));
    const Presets presets = BuildPresets();
    // HOME goes back before the checks; presets already holds what was read from the temporary
    // home.
    qputenv("HOME", savedHome);

    EXPECT_EQ(presets.pathDescriptions,
              (QStringList{QStringLiteral("Documents"), QStringLiteral("Music"),
                           QStringLiteral("Videos")}));
    EXPECT_EQ(presets.paths, (QStringList{home.filePath(QStringLiteral("Documents")),
                                          home.filePath(QStringLiteral("Music")),
                                          home.filePath(QStringLiteral("Videos"))}));
}

} // namespace
} // namespace tessary::window
