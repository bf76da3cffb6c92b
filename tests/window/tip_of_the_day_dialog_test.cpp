// SPDX-License-Identifier: MIT
#include "window/settings.h"
#include "window/tip_of_the_day_dialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace tessary::window {
namespace {

// A program folder of its own, with or without a tips file.
class TipDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure inside SetUp keeps the test body from running, so a folder that could
        // not be made is reported here and not as odd results later.
        ASSERT_TRUE(m_dir.isValid());
        store = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("Tessary.ini")),
                                            QSettings::IniFormat);
    }

    // Has to run before open(), because the tests find the tips loaded as soon as the dialog is
    // constructed. The assertion leaves just this helper on failure; the calling test goes on.
    void writeTips(const QByteArray &bytes) const
    {
        QFile file(m_dir.filePath(kTipsFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    std::unique_ptr<TipOfTheDayDialog> open()
    {
        return std::make_unique<TipOfTheDayDialog>(settings, *store, nullptr, m_dir.path());
    }

    // Declared before the store, so it is destroyed after it: the store can still write its ini
    // file while the folder exists.
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> store;
    Settings settings;
};

TEST_F(TipDialog, LoadsEveryLineAndShowsOneOfThem)
{
    // Both line endings are accepted, the blank third line stays as a tip of its own, and the
    // final newline adds none, which makes four.
    writeTips("First tip.\r\nSecond tip.\r\n\r\nFourth tip, after an empty one.\n");
    const auto tip = open();
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("Tip of the Day"));
    EXPECT_EQ(tip->tips,
              (QStringList{QStringLiteral("First tip."), QStringLiteral("Second tip."), QString(),
                           QStringLiteral("Fourth tip, after an empty one.")}));
    // The index counts from 1, hence the minus one below. The pick is random here, so just its
    // range can be checked.
    ASSERT_GE(tip->tipIndex, 1);
    ASSERT_LE(tip->tipIndex, 4);
    EXPECT_EQ(tip->tipLabel->text(), tip->tips.at(tip->tipIndex - 1));
    EXPECT_TRUE(tip->showTipsBox->isChecked());
}

TEST_F(TipDialog, RandomNumberPicksTheTip)
{
    writeTips("a\nb\nc\nd");
    const auto tip = open();
    struct Case
    {
        double random;
        int index;
    };
    // The expected indices fit the whole part of random times four, plus one: 0.26 gives 1.04 and
    // so 2, 0.9999 gives 3.9996 and so 4.
    for (const Case c : {Case{0.0, 1}, Case{0.26, 2}, Case{0.5, 3}, Case{0.9999, 4}}) {
        SCOPED_TRACE(c.random);
        tip->setRandomSource([c] { return c.random; });
        tip->nextTipButton->click();
        EXPECT_EQ(tip->tipIndex, c.index);
        EXPECT_EQ(tip->tipLabel->text(), tip->tips.at(c.index - 1));
    }
}

TEST_F(TipDialog, ASingleTipComesWithEveryNextTip)
{
    writeTips("Only this one.");
    const auto tip = open();
    for (int i = 0; i < 5; ++i) {
        tip->nextTipButton->click();
        EXPECT_EQ(tip->tipLabel->text(), QStringLiteral("Only this one."));
    }
}

TEST_F(TipDialog, AnEmptyTipsFileLeavesTheLabelEmpty)
{
    // A file without bytes is not a missing file: there is no explanation to show, and the button
    // has to cope with an empty list.
    writeTips("");
    const auto tip = open();
    EXPECT_TRUE(tip->tips.isEmpty());
    EXPECT_EQ(tip->tipLabel->text(), QString());
    tip->nextTipButton->click();
    EXPECT_EQ(tip->tipLabel->text(), QString());
}

TEST_F(TipDialog, AMissingTipsFileIsExplainedInTheLabel)
{
    const auto tip = open();
    EXPECT_TRUE(tip->tipLabel->text().startsWith(
        QStringLiteral("That the TIPOFDAY.TXT file was not found? \n\nCreate a text file named "
                       "TIPOFDAY.TXT")));
    EXPECT_FALSE(tip->loadTips(QString()));
    EXPECT_FALSE(tip->loadTips(m_dir.path())) << "a folder is not a tips file";
}

TEST_F(TipDialog, UntickingShowTipsWritesTheStoreAtOnce)
{
    writeTips("x");
    settings.showTipsAtStartup = 1;
    const auto tip = open();
    // The box starts ticked because the setting was 1 before open(), so this click unticks it.
    tip->showTipsBox->click();
    EXPECT_EQ(settings.showTipsAtStartup, 0);
    QSettings reread(m_dir.filePath(QStringLiteral("Tessary.ini")), QSettings::IniFormat);
    EXPECT_EQ(ReadShowTipsAtStartup(reread), 0);
    tip->showTipsBox->click();
    EXPECT_EQ(ReadShowTipsAtStartup(*store), 1);
}

TEST_F(TipDialog, OpensModelessAndGoesAwayWhenClosed)
{
    QWidget owner;
    QPointer<TipOfTheDayDialog> tip = OpenTipOfTheDay(settings, *store, &owner);
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(tip->isModal());
    tip->okButton->click();
    // The closed dialog is deleted through a posted event and no event loop runs here, so the
    // event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tip);
}

TEST(TipsFile, HoldsFifteenToTwentyTips)
{
    const QDir tests = QFileInfo(QString::fromUtf8(__FILE__)).dir();
    QFile file(tests.filePath(QStringLiteral("../../window/TIPOFDAY.TXT")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Blank lines are skipped in this count, though the dialog would load them as tips.
    const QStringList tips
        = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_GE(tips.size(), 15);
    EXPECT_LE(tips.size(), 20);
}

} // namespace
} // namespace tessary::window
