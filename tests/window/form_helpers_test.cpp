// SPDX-License-Identifier: MIT
#include "window/form_helpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <vector>

namespace tessary::window {
namespace {

TEST(ConvertDateText, AcceptsExactlyTheFormsThatConvert)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates); // short date M/d/yy
    struct Case
    {
        const char *text;
        const char *stored; // nullptr: refused
    };
    const Case cases[] = {
        {"2003-07-02", "2003-07-02"},
        {"2003-07-02 13:45:10", "2003-07-02 13:45:10"},
        {"2003-07-02T13:45:10", "2003-07-02 13:45:10"},
        {"2003-07-02 00:00:00", "2003-07-02"},
        {"2 Jul 2003", "2003-07-02"},
        {" 2 Jul 2003 ", "2003-07-02"},
        {"7/2/03", "2003-07-02"},
        {"7/2/99", "2099-07-02"},
        {"7/2/2003", "2003-07-02"},
        {"2003-02-30", nullptr},
        {"13/2/03", nullptr},
        {"2 Jux 2003", nullptr},
        {"", nullptr},
        {"yesterday", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto stored = ConvertDateText(QString::fromUtf8(c.text), us);
        EXPECT_EQ(IsValidDate(QString::fromUtf8(c.text), us), c.stored != nullptr);
        if (c.stored)
            EXPECT_EQ(stored.value_or("(refused)"), c.stored);
        else
            EXPECT_FALSE(stored.has_value()) << *stored;
    }
}

TEST(ConvertDateText, ReadsTheShortDateOfTheGivenLocale)
{
    const QLocale german(QLocale::German, QLocale::Germany); // dd.MM.yy
    EXPECT_EQ(ConvertDateText(QStringLiteral("02.07.03"), german).value_or(""), "2003-07-02");
    EXPECT_EQ(ConvertDateText(QStringLiteral("02.07.2003"), german).value_or(""), "2003-07-02");
    EXPECT_FALSE(ConvertDateText(QStringLiteral("7/2/03"), german).has_value());
    const QLocale british(QLocale::English, QLocale::UnitedKingdom); // dd/MM/yyyy
    EXPECT_EQ(ConvertDateText(QStringLiteral("02/07/2003"), british).value_or(""), "2003-07-02");
    EXPECT_EQ(ConvertDateText(QStringLiteral("02/07/03"), british).value_or(""), "2003-07-02");
}

// Records what the control looked like during each pause.
struct RecordedPauses
{
    std::vector<double> seconds;
    std::vector<QString> captions;
    std::vector<QColor> bases;
};

TEST(FlashControl, BlanksAButtonCaptionTwiceAndRestoresIt)
{
    QPushButton button(QStringLiteral("&Search"));
    RecordedPauses pauses;
    FlashControl(&button, [&](double s) {
        pauses.seconds.push_back(s);
        pauses.captions.push_back(button.text());
    });
    EXPECT_EQ(pauses.seconds, (std::vector<double>{0.5, 0.5, 0.5}));
    EXPECT_EQ(pauses.captions,
              (std::vector<QString>{QString(), QStringLiteral("&Search"), QString()}));
    EXPECT_EQ(button.text(), QStringLiteral("&Search"));
}

TEST(FlashControl, ColoursAnotherControlTwiceAndGivesBackItsPalette)
{
    QLineEdit edit;
    const QColor normal = edit.palette().color(QPalette::Base);
    const QColor highlight = edit.palette().color(QPalette::Highlight);
    ASSERT_NE(normal, highlight);
    RecordedPauses pauses;
    FlashControl(&edit,
                 [&](double) { pauses.bases.push_back(edit.palette().color(QPalette::Base)); });
    EXPECT_EQ(pauses.bases, (std::vector<QColor>{highlight, normal, highlight}));
    EXPECT_EQ(edit.palette().color(QPalette::Base), normal);
    EXPECT_FALSE(edit.testAttribute(Qt::WA_SetPalette)) << "the palette is inherited again";
}

TEST(FlashControl, StopsWhenTheControlGoesAwayDuringAPause)
{
    auto *button = new QPushButton(QStringLiteral("Add"));
    int pauses = 0;
    FlashControl(button, [&](double) {
        ++pauses;
        delete button;
    });
    EXPECT_EQ(pauses, 1);
}

TEST(WaitSeconds, LetsPendingEventsRun)
{
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    WaitSeconds(0.05);
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace tessary::window
