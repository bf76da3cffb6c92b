// SPDX-License-Identifier: MIT
#include "desktop/shell_dialogs.h"
#include "store/content_store.h"
#include "tests/support/scripted_messages.h"
#include "window/histories.h"
#include "window/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

namespace tessary::window {
namespace {

// Answers the file picker with a fixed name and remembers the request.
class ScriptedPicker final : public desktop::ShellDialogs
{
public:
    // An empty string stands for a cancelled picker, as in the browse test.
    QString answer;
    // Copies, so a test can look at the first request after a later one was made.
    std::vector<desktop::FileRequest> requests;

    QString chooseFolder(const desktop::FolderRequest &) override { return {}; }
    QString chooseFile(const desktop::FileRequest &request) override
    {
        requests.push_back(request);
        return answer;
    }
    bool confirmReplace(QWidget *, const QString &) override { return false; }
};

// Holds what a dialog works on: settings, store, history combos and scripted boxes. A test changes
// settings before open() when the dialog should show them, clicks buttons, then reads the
// fixture's objects to see what was applied.
class OptionsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // An INI file in the temporary folder, so the user's own settings stay out of it.
        store = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("Tessary.ini")),
                                            QSettings::IniFormat);
        for (const QString &section : {QStringLiteral("PathHistory"), QStringLiteral("ExtHistory"),
                                       QStringLiteral("PatternHistory")})
            store->setValue(section + QStringLiteral("/0"), QStringLiteral("kept"));
        store->sync();
        const Presets presets = BuildPresets();
        PrepareHistoryCombo(&pathCombo);
        PrepareHistoryCombo(&fileTypeCombo);
        FillHistoryCombo(&pathCombo, {QStringLiteral("/a/"), QStringLiteral("/b/")},
                         presets.pathPresets());
        FillHistoryCombo(&fileTypeCombo, {QStringLiteral("*.a")}, presets.fileTypePresets());
        // Gives the path box a text that clearing the history has to remove.
        pathCombo.setEditText(QStringLiteral("/a/"));
        settings.showTipsAtStartup = 1;
        settings.defaultEditor = QStringLiteral("/usr/bin/gedit");
    }

    // Makes a new dialog at each call on the same objects, so what one dialog applied is what the
    // next one starts from. The caller owns it.
    std::unique_ptr<OptionsDialog> open()
    {
        return std::make_unique<OptionsDialog>(
            settings, *store, HistoryCombos{&pathCombo, &fileTypeCombo}, messages, picker);
    }

    // Rereads the file with a second QSettings rather than asking store. True if any of the three
    // sections still has its first entry, so false means that none has.
    bool historiesStored() const
    {
        QSettings reread(m_dir.filePath(QStringLiteral("Tessary.ini")), QSettings::IniFormat);
        return reread.contains(QStringLiteral("PathHistory/0"))
               || reread.contains(QStringLiteral("ExtHistory/0"))
               || reread.contains(QStringLiteral("PatternHistory/0"));
    }

    // Declared before store, hence destroyed after it: QSettings writes pending changes in its
    // destructor and still finds the folder.
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> store;
    QComboBox pathCombo;
    QComboBox fileTypeCombo;
    Settings settings;
    testing::ScriptedMessages messages;
    ScriptedPicker picker;
};

TEST_F(OptionsDialogTest, ShowsTheInMemoryValues)
{
    settings.noTooltips = 1;
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Options"));
    EXPECT_TRUE(dialog->showTipsBox->isChecked());
    EXPECT_TRUE(dialog->noTooltipsBox->isChecked());
    EXPECT_EQ(dialog->editorEdit->text(), QStringLiteral("/usr/bin/gedit"));
}

TEST_F(OptionsDialogTest, ClearHistoryAsksNothingAndEmptiesStoreAndCombosForGood)
{
    const auto dialog = open();
    dialog->clearHistoryButton->click();
    // Cancel follows the clearing: it closes the dialog but must not bring the histories back.
    dialog->cancelButton->click();

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(historiesStored());
    // What remains is the separator and the presets, hence 1 plus their count; the separator moves
    // to index 0.
    EXPECT_EQ(pathCombo.count(), 1 + BuildPresets().pathPresets().count());
    EXPECT_EQ(fileTypeCombo.count(), 1 + kFileTypePresetCount);
    EXPECT_EQ(pathCombo.itemText(0), kHistorySeparator);
    EXPECT_EQ(pathCombo.currentText(), QString());
    EXPECT_EQ(fileTypeCombo.currentText(), QString());
}

TEST_F(OptionsDialogTest, ResetWarningsAndTipsActsAtOnceAndSaysSo)
{
    settings.dontShowProtectedFolderWarning = settings.dontShowOriginalAndDuplicateTip
        = settings.dontShowOriginalAndDuplicateTipSmartMarker = settings.dontShowSmartMarkerTip
        = settings.dontShowPersonalDataAdvice = settings.dontShowLongSearchTip = 1;
    const auto dialog = open();
    messages.answers = {desktop::MsgOK};
    dialog->resetTipsButton->click();
    // The flags were already reset by the click before, so Cancel must not restore them.
    dialog->cancelButton->click();

    ASSERT_EQ(messages.shown.size(), 1U);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Warnings and tips will be shown again."));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Reset warnings and tips"));
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Information);
    EXPECT_EQ(settings.dontShowProtectedFolderWarning, 0);
    EXPECT_EQ(settings.dontShowPersonalDataAdvice, 0);
    EXPECT_EQ(settings.dontShowSmartMarkerTip, 0);
    EXPECT_EQ(settings.dontShowLongSearchTip, 1) << "the long-search tip stays silenced";
}

TEST_F(OptionsDialogTest, OKAppliesTheValuesAndSwitchesToolTips)
{
    struct Case
    {
        const char *what;
        // The value of noTooltips when the dialog opens; with ticked it decides which callback
        // runs.
        std::int16_t before;
        bool ticked;
        int inits;
        int removes;
    };
    // Callbacks follow a change and not the value itself: 0 with the box ticked removes once, 1
    // with it cleared initialises once, and 0 left unticked calls neither.
    const Case cases[] = {
        {"switched off", 0, true, 0, 1},
        {"switched on", 1, false, 1, 0},
        {"left on", 0, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        settings.noTooltips = c.before;
        int inits = 0;
        int removes = 0;
        const auto dialog = open();
        dialog->setTooltipSwitch([&inits] { ++inits; }, [&removes] { ++removes; });
        dialog->noTooltipsBox->setChecked(c.ticked);
        dialog->showTipsBox->setChecked(false);
        dialog->editorEdit->setText(QStringLiteral("/usr/bin/kate"));
        dialog->okButton->click();
        EXPECT_EQ(inits, c.inits);
        EXPECT_EQ(removes, c.removes);
        EXPECT_EQ(settings.noTooltips, c.ticked ? 1 : 0);
        EXPECT_EQ(settings.showTipsAtStartup, 0);
        EXPECT_EQ(settings.defaultEditor, QStringLiteral("/usr/bin/kate"));
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // The next round expects OK to turn this from 1 to 0; left at 0, that check would pass
        // without the dialog doing a thing.
        settings.showTipsAtStartup = 1;
    }
}

TEST_F(OptionsDialogTest, CancelDropsTheThreeValues)
{
    const auto dialog = open();
    int switches = 0;
    // One counter for both callbacks, so a call of either shows up in switches.
    dialog->setTooltipSwitch([&switches] { ++switches; }, [&switches] { ++switches; });
    dialog->noTooltipsBox->setChecked(true);
    dialog->showTipsBox->setChecked(false);
    dialog->editorEdit->setText(QStringLiteral("/usr/bin/kate"));
    dialog->cancelButton->click();
    EXPECT_EQ(settings.noTooltips, 0);
    EXPECT_EQ(settings.showTipsAtStartup, 1);
    EXPECT_EQ(settings.defaultEditor, QStringLiteral("/usr/bin/gedit"));
    EXPECT_EQ(switches, 0);
}

TEST_F(OptionsDialogTest, BrowseStartsAtTheEditorAndTakesOnlyAChosenFile)
{
    const auto dialog = open();

    picker.answer = QString();
    dialog->browseButton->click();
    EXPECT_EQ(dialog->editorEdit->text(), QStringLiteral("/usr/bin/gedit")) << "cancelled";

    picker.answer = QStringLiteral("/usr/bin/vi");
    dialog->browseButton->click();
    EXPECT_EQ(dialog->editorEdit->text(), QStringLiteral("/usr/bin/vi"));

    ASSERT_EQ(picker.requests.size(), 2U);
    const desktop::FileRequest &request = picker.requests[0];
    EXPECT_TRUE(request.openMode);
    EXPECT_EQ(request.title, QStringLiteral("Default editor"));
    EXPECT_EQ(request.owner, dialog.get());
    // The editor path is split at its last slash: "/usr/bin/gedit" gives the folder "/usr/bin" and
    // the name "gedit".
    EXPECT_EQ(request.initialFolder, QStringLiteral("/usr/bin"));
    EXPECT_EQ(request.initialName, QStringLiteral("gedit"));
    EXPECT_EQ(settings.defaultEditor, QStringLiteral("/usr/bin/gedit")) << "only OK applies";
}

TEST_F(OptionsDialogTest, RememberSwitchIsAppliedByOKAndForgetEmptiesTheStoreAtOnce)
{
    const std::string path = store::DefaultStorePath();
    std::string reason;
    // The store file has to exist after this, so that there is something for the forget button to
    // remove later.
    ASSERT_NE(store::OpenStore(path, reason), nullptr) << reason;
    ASSERT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
    // Cancel comes first and must keep 1, then OK must store 0; each round starts again from 1.
    for (const bool ok : {false, true}) {
        settings.rememberContents = 1;
        auto dialog = open();
        EXPECT_TRUE(dialog->rememberBox->isChecked());
        // The usage is compared up to the file count; the size after it is left open.
        EXPECT_TRUE(
            dialog->storeUsageLabel->text().startsWith(QStringLiteral("Remembered: 0 files, ")))
            << dialog->storeUsageLabel->text().toStdString();
        dialog->rememberBox->setChecked(false);
        (ok ? dialog->okButton : dialog->cancelButton)->click();
        EXPECT_EQ(settings.rememberContents, ok ? 0 : 1);
    }
    auto dialog = open();
    dialog->forgetButton->click();
    // Neither OK nor Cancel was pressed: the click itself removes the file, and the label is
    // brought up to date in the open dialog.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path)));
    EXPECT_EQ(dialog->storeUsageLabel->text(),
              QStringLiteral("Remembered: 0 files, 0 Bytes (at most 512.00 MB)"));
    EXPECT_EQ(dialog->forgetButton->text(), QStringLiteral("Forget remembered contents"));
}

} // namespace
} // namespace tessary::window
