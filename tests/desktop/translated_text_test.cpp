// SPDX-License-Identifier: MIT
#include "desktop/translated_text.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace tessary::desktop {
namespace {

// A translator with two German texts, which notes the count it was asked with.
class GermanTexts : public QTranslator
{
public:
    // Notes the count before looking at context or source, so that lookups without a German text
    // are recorded too.
    [[nodiscard]] QString translate(const char *context, const char *source,
                                    const char * /*disambiguation*/, int n) const override
    {
        lastCount = n;
        if (QLatin1String(context) != QLatin1String("Test"))
            return {};
        // The German puts the second argument first, so arguments filled in by position in the
        // call instead of by number would show.
        if (QLatin1String(source) == QLatin1String("%1 of %2 moved"))
            return QStringLiteral("%2: %1 verschoben");
        if (QLatin1String(source) == QLatin1String("%n files"))
            return QStringLiteral("%n Dateien");
        return {};
    }
    [[nodiscard]] bool isEmpty() const override { return false; }

    // Starts at -2, which differs from both counts the test expects, 5 and -1, so a lookup that
    // never came here is noticed. It is mutable because translate() is const.
    mutable int lastCount = -2;
};

class TranslatedTextTest : public ::testing::Test
{
protected:
    // The application keeps a pointer to the member, so TearDown has to remove it before the
    // fixture is destroyed.
    void SetUp() override { QCoreApplication::installTranslator(&m_german); }
    void TearDown() override { QCoreApplication::removeTranslator(&m_german); }

    GermanTexts m_german;
};

TEST_F(TranslatedTextTest, TranslatesAndFillsInTheArguments)
{
    struct Case
    {
        engine::MessageText text;
        QString shown;
    };
    // In the first row the argument "100%1.txt" must be shown as it is, without its "%1" being
    // filled in. The last row has the same words as a translatable source but is verbatim, so it
    // is neither translated nor filled.
    const Case cases[] = {
        {{"Test", "%1 of %2 moved", {"3", "100%1.txt"}, std::nullopt},
         QStringLiteral("100%1.txt: 3 verschoben")},
        {{"Test", "%n files", {}, 12}, QStringLiteral("12 Dateien")},
        {{"Test", "Not translated: %1", {"x"}, std::nullopt}, QStringLiteral("Not translated: x")},
        {engine::Verbatim("%1 of %2 moved"), QStringLiteral("%1 of %2 moved")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        EXPECT_EQ(TranslatedText(c.text), c.shown);
    }
}

TEST_F(TranslatedTextTest, PassesTheCountForThePluralForm)
{
    (void)TranslatedText(engine::MessageText{"Test", "%n files", {}, 5});
    // The translator needs the number itself, not only the finished text, to choose a plural form.
    EXPECT_EQ(m_german.lastCount, 5);
    (void)TranslatedText(engine::MessageText{"Test", "%1 of %2 moved", {"1", "2"}, std::nullopt});
    // Qt's value for a text without a count is -1.
    EXPECT_EQ(m_german.lastCount, -1);
}

TEST_F(TranslatedTextTest, JoinsThePiecesInOrder)
{
    // Each piece is translated by itself: "2 Dateien", then the verbatim ", ", then "2: 1
    // verschoben", where the German order swaps the two arguments.
    const engine::MessageTexts pieces = {{"Test", "%n files", {}, 2},
                                         engine::Verbatim(", "),
                                         {"Test", "%1 of %2 moved", {"1", "2"}, std::nullopt}};
    EXPECT_EQ(TranslatedText(pieces), QStringLiteral("2 Dateien, 2: 1 verschoben"));
}

} // namespace
} // namespace tessary::desktop
