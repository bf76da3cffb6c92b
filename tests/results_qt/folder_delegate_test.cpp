// SPDX-License-Identifier: MIT
#include "results/folder_delegate.h"

#include <QFontMetrics>
#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace tessary::results;

namespace {

// Both paths begin with the same 16 characters and end with "/2021-12 Garden/". What tells them
// apart lies between, "Backup/Photos 2021" against "Pictures/2021".
const QString kBackup = QStringLiteral("/home/u/Archive/Backup/Photos 2021/2021-12 Garden/");
const QString kOriginal = QStringLiteral("/home/u/Archive/Pictures/2021/2021-12 Garden/");
constexpr qsizetype kShared = 16; // "/home/u/Archive/"

// Widths depend on the font of the machine, so the tests measure sample texts and do not use fixed
// pixel numbers. The application object must exist before this is called.
QFontMetrics metrics()
{
    return QFontMetrics(QGuiApplication::font());
}

// The width is exactly that of the text, so a path that just fits must not be shortened.
TEST(ElideFolder, AFolderThatFitsStaysWhole)
{
    EXPECT_EQ(ElideFolder(kBackup, kShared, metrics().horizontalAdvance(kBackup), metrics()),
              kBackup);
}

// The part where a backup and its original differ is what stays, where
// eliding the middle of each cut exactly that.
TEST(ElideFolder, TheSharedBeginningGoesFirstSoThatWhatDiffersStays)
{
    // Just wide enough for an ellipsis and everything in the backup path after the shared 16
    // characters, so dropping the shared part is sufficient there.
    const int width
        = metrics().horizontalAdvance(QStringLiteral("…Backup/Photos 2021/2021-12 Garden/"));
    const QString backup = ElideFolder(kBackup, kShared, width, metrics());
    const QString original = ElideFolder(kOriginal, kShared, width, metrics());
    for (const QString &shown : {backup, original}) {
        SCOPED_TRACE(shown.toStdString());
        EXPECT_LE(metrics().horizontalAdvance(shown), width);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("…")));
        EXPECT_TRUE(shown.endsWith(QStringLiteral("/2021-12 Garden/")));
    }
    EXPECT_TRUE(original.contains(QStringLiteral("Pictures/2021")));
    EXPECT_TRUE(backup.contains(QStringLiteral("Photos 2021"))) << backup.toStdString();
    EXPECT_NE(backup, original);
    // Eliding the middle alone cuts what differs at this width.
    EXPECT_FALSE(metrics()
                     .elidedText(kBackup, Qt::ElideMiddle, width)
                     .contains(QStringLiteral("Photos 2021")));
}

// Too narrow even without the shared beginning, hence two ellipses: one in place of that beginning
// and one inside the rest.
TEST(ElideFolder, WhenTheSharedPartIsNotEnoughTheRestLosesItsMiddle)
{
    const int width = metrics().horizontalAdvance(QStringLiteral("…Backup/…Garden/"));
    const QString shown = ElideFolder(kBackup, kShared, width, metrics());
    EXPECT_LE(metrics().horizontalAdvance(shown), width);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("…B"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/"))) << "the end stays";
    EXPECT_EQ(shown.count(QStringLiteral("…")), 2);
}

// A shared length of 0 must give the same result as Qt's own middle elision; half the full width
// makes sure something has to be cut.
TEST(ElideFolder, WithNothingSharedItLosesItsMiddleAsTheListDoes)
{
    const int width = metrics().horizontalAdvance(kBackup) / 2;
    EXPECT_EQ(ElideFolder(kBackup, 0, width, metrics()),
              metrics().elidedText(kBackup, Qt::ElideMiddle, width));
}

} // namespace
