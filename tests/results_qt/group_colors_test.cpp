// SPDX-License-Identifier: MIT
#include "results/group_colors.h"
#include "results/result_list_model.h"

#include <QBrush>

#include <gtest/gtest.h>
#include <set>

using namespace tessary::results;

namespace {

// These tests pin down the arithmetic behind the group colours and then follow those colours into
// the list. A contrast ratio built on relative luminance decides how readable a colour is; the
// palette is derived from the list's base with it, and fading mixes a colour with that base. The
// last test closes the path by giving a model a base and reading the resulting colours back
// through its foreground role. A dark grey base is shared by the tests as the usual dark case.
const QColor kAdwaitaDarkBase(0x24, 0x24, 0x24);

TEST(GroupColors, ContrastFollowsTheRelativeLuminanceFormula)
{
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21. The swapped
    // call gives the same, because the lighter colour is always divided by the darker one.
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(kAdwaitaDarkBase, kAdwaitaDarkBase), 1.0, 1e-9);
    // For a grey the three channel weights add up to 1, leaving the curve of one channel: ((128 /
    // 255 + 0.055) / 1.055) ^ 2.4 is about 0.21586.
    EXPECT_NEAR(RelativeLuminance(QColor(128, 128, 128)), 0.2158605, 1e-6);
    // Two of the light palette's colours all but vanish on a dark list.
    EXPECT_NEAR(ContrastRatio(QColor(0, 0, 204), kAdwaitaDarkBase), 1.4, 0.05);
    // The base has a luminance of about 0.0176, so black reaches 0.0676 / 0.05, or about 1.35,
    // which the tolerance of 0.05 still accepts as 1.4.
    EXPECT_NEAR(ContrastRatio(QColor(0, 0, 0), kAdwaitaDarkBase), 1.4, 0.05);
}

TEST(GroupColors, ALightBaseKeepsTheColoursAsTheyAre)
{
    // The values are spelled out instead of taken from kGroupColors, so that a change to the
    // constant itself fails here.
    const std::array<QColor, kGroupColorCount> today = {
        QColor(51, 153, 0), QColor(204, 51, 0),   QColor(0, 153, 255),
        QColor(0, 0, 204),  QColor(255, 51, 153), QColor(0, 0, 0),
    };
    EXPECT_EQ(kGroupColors, today);
    // The dark-base contrast goal does not apply to these bases: the green reaches only about 3.7
    // on white and is still kept.
    for (const QColor &base : {QColor(Qt::white), QColor(0xf0, 0xf0, 0xf0),
                               QColor(0xfa, 0xfa, 0xfa), QColor(0xc0, 0xc0, 0xc0)})
        EXPECT_EQ(GroupColorsOn(base), today) << base.name().toStdString();
}

TEST(GroupColors, OnADarkBaseEachColourIsALighterToneOfItsHueThatReadsAtFourAndAHalf)
{
    for (const QColor &base : {kAdwaitaDarkBase, QColor(0x1e, 0x1e, 0x1e), QColor(0x2d, 0x2d, 0x2d),
                               QColor(0x35, 0x35, 0x35), QColor(Qt::black)}) {
        SCOPED_TRACE(base.name().toStdString());
        const std::array<QColor, kGroupColorCount> colors = GroupColorsOn(base);
        // Groups are told apart by colour alone, so lightening must not make two of the six tones
        // equal.
        std::set<QRgb> distinct;
        for (std::size_t i = 0; i < colors.size(); ++i) {
            SCOPED_TRACE(i);
            const QColor &light = kGroupColors[i];
            const QColor &dark = colors[i];
            distinct.insert(dark.rgb());
            EXPECT_GE(ContrastRatio(dark, base), kDarkBaseContrast);
            // No channel may drop: a tone is reached by adding light only.
            EXPECT_GE(dark.red(), light.red());
            EXPECT_GE(dark.green(), light.green());
            EXPECT_GE(dark.blue(), light.blue());
            // Qt reports hue -1 for a colour without one, which in this palette is black alone; a
            // tolerance in degrees would mean nothing there.
            if (light.hsvHue() >= 0)
                EXPECT_NEAR(dark.hsvHue(), light.hsvHue(), 6);
            else
                EXPECT_EQ(dark.hsvHue(), -1) << "black becomes a grey";
        }
        EXPECT_EQ(distinct.size(), colors.size());
    }
    // Already readable: kept (the light green reaches 4.5 on pure black).
    EXPECT_EQ(GroupColorsOn(Qt::black)[0], kGroupColors[0]);
}

// The text of a row shown only for its group: halfway to the base, with
// less contrast than the group colour, and of the same hue, so that the
// group stays recognisable on a light list as on a dark one.
TEST(GroupColors, AFadedColourKeepsItsHueWithLessContrast)
{
    EXPECT_EQ(FadedToward(Qt::black, Qt::white), QColor(128, 128, 128));
    // Each channel is averaged and rounded up at the half: (0 + 255) / 2 = 127.5 gives 128, and
    // (204 + 255) / 2 = 229.5 gives 230.
    EXPECT_EQ(FadedToward(QColor(0, 0, 204), Qt::white), QColor(128, 128, 230));
    for (const QColor &base : {QColor(Qt::white), QColor(0xf0, 0xf0, 0xf0), kAdwaitaDarkBase,
                               QColor(0x1e, 0x1e, 0x1e)}) {
        SCOPED_TRACE(base.name().toStdString());
        for (const QColor &color : GroupColorsOn(base)) {
            SCOPED_TRACE(color.name().toStdString());
            const QColor faded = FadedToward(color, base);
            EXPECT_LT(ContrastRatio(faded, base), ContrastRatio(color, base));
            // The floor is the ratio at which the first test calls colours all but vanished.
            EXPECT_GT(ContrastRatio(faded, base), 1.4);
            if (color.hsvHue() >= 0) {
                EXPECT_NEAR(faded.hsvHue(), color.hsvHue(), 4);
            }
        }
    }
}

TEST(GroupColors, TheModelDrawsTheGroupsInTheColoursOfItsBase)
{
    ResultList list(ResultListId::Duplicates);
    // Row r gets colour r, so the row number serves as the palette index in both checks below.
    for (int color = 0; color < kGroupColorCount; ++color) {
        ResultRow row;
        row.name = "f";
        row.folder = "/data/";
        row.groupNumber = color + 1;
        row.color = static_cast<std::int8_t>(color);
        list.rows.push_back(row);
    }
    ResultListModel model(list);
    model.setListBase(kAdwaitaDarkBase);
    const std::array<QColor, kGroupColorCount> dark = GroupColorsOn(kAdwaitaDarkBase);
    for (int r = 0; r < model.rowCount(); ++r)
        EXPECT_EQ(model.index(r, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
                  dark[static_cast<std::size_t>(r)]);
    // The base may change on a living model: the colours follow the latest one, and white brings
    // back the unchanged palette.
    model.setListBase(Qt::white);
    for (int r = 0; r < model.rowCount(); ++r)
        EXPECT_EQ(model.index(r, 1).data(Qt::ForegroundRole).value<QBrush>().color(),
                  kGroupColors[static_cast<std::size_t>(r)]);
}

} // namespace
