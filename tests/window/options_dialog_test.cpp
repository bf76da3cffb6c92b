#include "window/histories.h"
#include "window/options_dialog.h"
#include "shell/shell_dialogs.h"
#include "tests/support/scripted_messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace tessary::window {
namespace {

// Answers the file picker with a fixed name and remembers the request.
class ScriptedPicker final : public shell::ShellDialogs
{
public:
    QString answer;
    std::vector<shell::FileRequest> requests;

    QString chooseFolder(const shell::FolderRequest &) override { return {}; }
    QString chooseFile(const shell::FileRequest &request) override
    {
        requests.push_back(request);
        return answer;
    }
    bool confirmReplace(QWidget *, const QString &) override { return false; }
};

class OptionsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        store = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("Tessary.ini")),
                                            QSettings::IniFormat);
        for (const QString &section : {QStringLiteral("PathHistory"), QStringLiteral("ExtHistory"),
                                       QStringLiteral("PatternHistory")})
            store->setValue(section + QStringLiteral("/0"), QStringLiteral("kept"));
        store->sync();
        const Presets presets = BuildPresets();
        PrepareHistoryCombo(&txtPath);
        PrepareHistoryCombo(&txtExt);
        FillHistoryCombo(&txtPath, {QStringLiteral("/a/"), QStringLiteral("/b/")},
                         presets.pathPresets());
        FillHistoryCombo(&txtExt, {QStringLiteral("*.a")}, presets.fileTypePresets());
        txtPath.setEditText(QStringLiteral("/a/"));
        settings.ShowTipsAtStartup = 1;
        settings.DefaultEditor = QStringLiteral("/usr/bin/gedit");
    }

    std::unique_ptr<frmOptions> open()
    {
        return std::make_unique<frmOptions>(settings, *store, HistoryCombos{&txtPath, &txtExt},
                                            messages, picker);
    }

    bool historiesStored() const
    {
        QSettings reread(m_dir.filePath(QStringLiteral("Tessary.ini")), QSettings::IniFormat);
        return reread.contains(QStringLiteral("PathHistory/0"))
               || reread.contains(QStringLiteral("ExtHistory/0"))
               || reread.contains(QStringLiteral("PatternHistory/0"));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> store;
    QComboBox txtPath;
    QComboBox txtExt;
    Settings settings;
    testing::ScriptedMessages messages;
    ScriptedPicker picker;
};

TEST_F(OptionsDialog, ShowsTheInMemoryValues)
{
    settings.NoTooltips = 1;
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Options"));
    EXPECT_TRUE(dialog->chkLoadTipsAtStartup->isChecked());
    EXPECT_TRUE(dialog->chkNoTooltips->isChecked());
    EXPECT_EQ(dialog->txtEditor->text(), QStringLiteral("/usr/bin/gedit"));
}

TEST_F(OptionsDialog, ClearHistoryAsksNothingAndEmptiesStoreAndCombosForGood)
{
    const auto dialog = open();
    dialog->cmdClrHist->click();
    dialog->CancelButton->click();

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(historiesStored());
    EXPECT_EQ(txtPath.count(), 1 + BuildPresets().pathPresets().count());
    EXPECT_EQ(txtExt.count(), 1 + kFileTypePresetCount);
    EXPECT_EQ(txtPath.itemText(0), kHistorySeparator);
    EXPECT_EQ(txtPath.currentText(), QString());
    EXPECT_EQ(txtExt.currentText(), QString());
}

TEST_F(OptionsDialog, ResetWarningsAndTipsActsAtOnceAndSaysSo)
{
    settings.DontShowWarmProtWin = settings.DontShowTipOrgNDup = settings.DontShowTipOrgNDupSM
        = settings.DontShowTipSmartMark = settings.DontShowSrchPersonal
        = settings.DontShowTipLongSrch = 1;
    const auto dialog = open();
    messages.answers = {engine::MsgOK};
    dialog->cmdResetTips->click();
    dialog->CancelButton->click();

    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Warnings and tips will be shown again."));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Reset warnings and tips"));
    EXPECT_EQ(messages.shown[0].icon, shell::MsgIcon::Information);
    EXPECT_EQ(settings.DontShowWarmProtWin, 0);
    EXPECT_EQ(settings.DontShowSrchPersonal, 0);
    EXPECT_EQ(settings.DontShowTipSmartMark, 0);
    EXPECT_EQ(settings.DontShowTipLongSrch, 1) << "the long-search tip stays silenced";
}

TEST_F(OptionsDialog, OKAppliesTheValuesAndSwitchesToolTips)
{
    struct Case
    {
        const char *what;
        std::int16_t before;
        bool ticked;
        int inits;
        int removes;
    };
    const Case cases[] = {
        {"switched off", 0, true, 0, 1},
        {"switched on", 1, false, 1, 0},
        {"left on", 0, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        settings.NoTooltips = c.before;
        int inits = 0;
        int removes = 0;
        const auto dialog = open();
        dialog->setTooltipSwitch([&inits] { ++inits; }, [&removes] { ++removes; });
        dialog->chkNoTooltips->setChecked(c.ticked);
        dialog->chkLoadTipsAtStartup->setChecked(false);
        dialog->txtEditor->setText(QStringLiteral("/usr/bin/kate"));
        dialog->OKButton->click();
        EXPECT_EQ(inits, c.inits);
        EXPECT_EQ(removes, c.removes);
        EXPECT_EQ(settings.NoTooltips, c.ticked ? 1 : 0);
        EXPECT_EQ(settings.ShowTipsAtStartup, 0);
        EXPECT_EQ(settings.DefaultEditor, QStringLiteral("/usr/bin/kate"));
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        settings.ShowTipsAtStartup = 1;
    }
}

TEST_F(OptionsDialog, CancelDropsTheThreeValues)
{
    const auto dialog = open();
    int switches = 0;
    dialog->setTooltipSwitch([&switches] { ++switches; }, [&switches] { ++switches; });
    dialog->chkNoTooltips->setChecked(true);
    dialog->chkLoadTipsAtStartup->setChecked(false);
    dialog->txtEditor->setText(QStringLiteral("/usr/bin/kate"));
    dialog->CancelButton->click();
    EXPECT_EQ(settings.NoTooltips, 0);
    EXPECT_EQ(settings.ShowTipsAtStartup, 1);
    EXPECT_EQ(settings.DefaultEditor, QStringLiteral("/usr/bin/gedit"));
    EXPECT_EQ(switches, 0);
}

TEST_F(OptionsDialog, BrowseStartsAtTheEditorAndTakesOnlyAChosenFile)
{
    const auto dialog = open();

    picker.answer = QString();
    dialog->cmdBrowse->click();
    EXPECT_EQ(dialog->txtEditor->text(), QStringLiteral("/usr/bin/gedit")) << "cancelled";

    picker.answer = QStringLiteral("/usr/bin/vi");
    dialog->cmdBrowse->click();
    EXPECT_EQ(dialog->txtEditor->text(), QStringLiteral("/usr/bin/vi"));

    ASSERT_EQ(picker.requests.size(), 2U);
    const shell::FileRequest &request = picker.requests[0];
    EXPECT_TRUE(request.openMode);
    EXPECT_EQ(request.title, QStringLiteral("Default editor"));
    EXPECT_EQ(request.owner, dialog.get());
    EXPECT_EQ(request.initialFolder, QStringLiteral("/usr/bin"));
    EXPECT_EQ(request.initialName, QStringLiteral("gedit"));
    EXPECT_EQ(settings.DefaultEditor, QStringLiteral("/usr/bin/gedit")) << "only OK applies";
}

} // namespace
} // namespace tessary::window
