// SPDX-License-Identifier: MIT
#include "window/form_helpers.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <vector>

namespace tessary::window {
namespace {

// Checks the form helpers: turning typed date text into one stored form, and making a control
// blink. The date tests name the locale themselves instead of relying on the system's. The flash
// tests start a blink with FlashControl, fetch the running ControlFlash through ControlFlash::of
// and step it by hand in stepFlash, so they do not wait for timer ticks. That stepping relies on
// ControlFlash::of giving null once the blink is over.
TEST(ConvertDateText, AcceptsExactlyTheFormsThatConvert)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates); // short date M/d/yy
    struct Case
    {
        const char *text;
        const char *stored; // nullptr: refused
    };
    // A time of midnight is dropped, so "2003-07-02 00:00:00" is stored as the bare date while
    // 13:45:10 stays. The two-digit year 99 becomes 2099, not 1999. February has no day 30, and
    // "13/2/03" fails because 13 stands where this locale has the month.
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
        // The check and the conversion have to agree on each text, or a form could accept a date
        // that it then cannot store.
        EXPECT_EQ(IsValidDate(QString::fromUtf8(c.text), us), c.stored != nullptr);
        // In the refused case *stored is evaluated only if the expectation fails, which means
        // there is a value to print.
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
    // Day first: read in the US order this text would be February 7. The next line shows that a
    // two-digit year is taken too, although this short date has four digits.
    EXPECT_EQ(ConvertDateText(QStringLiteral("02/07/2003"), british).value_or(""), "2003-07-02");
    EXPECT_EQ(ConvertDateText(QStringLiteral("02/07/03"), british).value_or(""), "2003-07-02");
}

// Steps the blinks of a control to their end, recording its look after the
// first blink shows and after each step.
template <typename Look> auto stepFlash(QWidget *control, const Look &look)
{
    // The look is taken once before the first step, so three steps give four entries.
    std::vector<decltype(look())> looks{look()};
    // The flash is asked for anew in each round because a step may end it, and a pointer kept from
    // before could then dangle.
    while (ControlFlash *flash = ControlFlash::of(control)) {
        flash->step();
        looks.push_back(look());
    }
    return looks;
}

TEST(FlashControl, BlanksAButtonCaptionTwiceAndRestoresIt)
{
    QPushButton button(QStringLiteral("&Search"));
    FlashControl(&button);
    const auto captions = stepFlash(&button, [&] { return button.text(); });
    EXPECT_EQ(captions, (std::vector<QString>{QString(), QStringLiteral("&Search"), QString(),
                                              QStringLiteral("&Search")}));
    EXPECT_EQ(button.text(), QStringLiteral("&Search"));
    EXPECT_EQ(ControlFlash::kStepMs, 500);
}

TEST(FlashControl, ColoursAnotherControlTwiceAndGivesBackItsPalette)
{
    QLineEdit edit;
    const QColor normal = edit.palette().color(QPalette::Base);
    const QColor highlight = edit.palette().color(QPalette::Highlight);
    // If the style gave both roles one colour, the list below could not tell a blink from a still
    // control.
    ASSERT_NE(normal, highlight);
    FlashControl(&edit);
    const auto bases = stepFlash(&edit, [&] { return edit.palette().color(QPalette::Base); });
    EXPECT_EQ(bases, (std::vector<QColor>{highlight, normal, highlight, normal}));
    // Setting back a saved copy of the palette would show the right colour but keep this
    // attribute, and the control would no longer follow its parent's palette.
    EXPECT_FALSE(edit.testAttribute(Qt::WA_SetPalette)) << "the palette is inherited again";
}

TEST(FlashControl, StopsWhenTheControlGoesAway)
{
    auto *button = new QPushButton(QStringLiteral("Add"));
    FlashControl(button);
    // A QPointer turns null when its object is destroyed, so the last check reads no freed memory.
    QPointer<ControlFlash> flash = ControlFlash::of(button);
    ASSERT_NE(flash, nullptr);
    delete button;
    EXPECT_EQ(flash, nullptr);
}

// The caller goes on at once: nothing that waits in the event queue runs
// inside it.
TEST(FlashControl, RunsNoOtherHandlerInsideTheCaller)
{
    QPushButton button(QStringLiteral("Add&>"));
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    FlashControl(&button);
    EXPECT_FALSE(ran);
    EXPECT_EQ(button.text(), QString());
    // Running the queue now proves that the timer was really waiting, which gives the earlier
    // check its meaning.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

// A second flash while the first runs starts over from the button's own
// caption, never from the blank one; its accessible name stays its caption.
TEST(FlashControl, AgainWhileBlinkingKeepsTheCaptionAndTheName)
{
    QPushButton button(QStringLiteral("Add&>"));
    FlashControl(&button);
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Add>"));
    FlashControl(&button);
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Add>"));
    const auto captions = stepFlash(&button, [&] { return button.text(); });
    EXPECT_EQ(captions.back(), QStringLiteral("Add&>"));
    // Four looks are one run of two blinks; the second call replaced the first run instead of
    // adding to it.
    EXPECT_EQ(captions.size(), 4U);
    EXPECT_EQ(button.accessibleName(), QString()) << "the caption names the button again";
}

} // namespace
} // namespace tessary::window
