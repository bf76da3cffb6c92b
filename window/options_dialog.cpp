// SPDX-License-Identifier: MIT
#include "window/options_dialog.h"

#include "desktop/file_dialogs.h"
#include "desktop/message_service.h"
#include "results/mark_totals.h"
#include "store/content_store.h"
#include "window/form_helpers.h"
#include "window/histories.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessary::window {

namespace {

// Programs on Linux have no extension, so the picker lists every file.
QString editorFilter()
{
    // Name and pattern each end in a NUL, and one more NUL closes the list. QString counts its
    // length, so it keeps the NULs inside the text.
    const QChar nul(u'\0');
    return OptionsDialog::tr("All Files") + nul + QStringLiteral("*.*") + nul + nul;
}

} // namespace

// Holds the choices in its widgets: load() fills them at the end of construction, and only OK
// writes them back, through acceptChoices. The history, tips and forget buttons act at once, so
// Cancel does not undo them. m_storePath has to be set before load(), which reads the store's
// usage from it.
OptionsDialog::OptionsDialog(Settings &settings, QSettings &store, const HistoryCombos &combos,
                             desktop::MessageService &messages, desktop::ShellDialogs &dialogs,
                             QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , showTipsBox(MakeCheckBox(this, tr("&Show Tips at Startup"), "chkLoadTipsAtStartup"))
    , noTooltipsBox(MakeCheckBox(this, tr("&Disable Tool tips"), "chkNoTooltips"))
    , editorEdit(new QLineEdit(this))
    , browseButton(MakeButton(this, tr("&Browse..."), "cmdBrowse"))
    , clearHistoryButton(MakeButton(this, tr("Clear &History"), "cmdClrHist"))
    , resetTipsButton(MakeButton(this, tr("Reset Warnings and Tips"), "cmdResetTips"))
    , rememberBox(
          MakeCheckBox(this, tr("Remember compared contents between searches"), "chkRemember"))
    , storeUsageLabel(new QLabel(this))
    , forgetButton(MakeButton(this, tr("Forget remembered contents"), "cmdForget"))
    , okButton(MakeButton(this, tr("OK"), "OKButton"))
    , cancelButton(MakeButton(this, tr("Cancel"), "CancelButton"))
    , m_settings(settings)
    , m_store(store)
    , m_combos(combos)
    , m_storePath(store::DefaultStorePath())
    , m_messages(messages)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Options"));
    setModal(true);
    editorEdit->setObjectName(QStringLiteral("txtEditor"));
    editorEdit->setPlaceholderText(tr("The desktop's default editor"));
    okButton->setDefault(true);
    storeUsageLabel->setObjectName(QStringLiteral("lblStoreUsage"));
    // QDialog makes its push buttons auto-default, so one with the focus would take over Enter.
    // Switching that off leaves OK as the default button.
    for (QPushButton *button :
         {browseButton, clearHistoryButton, resetTipsButton, forgetButton, cancelButton})
        button->setAutoDefault(false);

    auto *editorRow = new QHBoxLayout;
    editorRow->addWidget(editorEdit, 1);
    editorRow->addWidget(browseButton);
    auto *actionRow = new QHBoxLayout;
    actionRow->addWidget(clearHistoryButton);
    actionRow->addWidget(resetTipsButton);
    actionRow->addStretch();
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(okButton);
    buttonRow->addWidget(cancelButton);

    auto *layout = new QVBoxLayout(this);
    // The dialog cannot be resized by hand; it follows its contents, for instance when the usage
    // text changes length.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(showTipsBox);
    layout->addWidget(noTooltipsBox);
    auto *editorLabel = new QLabel(tr("Default Editor:"), this);
    NameByLabel(editorLabel, editorEdit);
    layout->addWidget(editorLabel);
    layout->addLayout(editorRow);
    layout->addLayout(actionRow);
    auto *memoryRow = new QHBoxLayout;
    memoryRow->addWidget(storeUsageLabel, 1);
    memoryRow->addWidget(forgetButton);
    layout->addWidget(rememberBox);
    layout->addLayout(memoryRow);
    layout->addLayout(buttonRow);
    editorEdit->setMinimumWidth(360);

    connect(okButton, &QPushButton::clicked, this, &OptionsDialog::acceptChoices);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(browseButton, &QPushButton::clicked, this, &OptionsDialog::browse);
    connect(clearHistoryButton, &QPushButton::clicked, this, &OptionsDialog::clearHistory);
    connect(resetTipsButton, &QPushButton::clicked, this, &OptionsDialog::resetWarningsAndTips);
    connect(forgetButton, &QPushButton::clicked, this, &OptionsDialog::forgetContents);
    load();
}

void OptionsDialog::setTooltipSwitch(std::function<void()> initTooltips,
                                     std::function<void()> removeTooltips)
{
    // Either may be empty; acceptChoices then changes the setting without calling anything.
    m_initTooltips = std::move(initTooltips);
    m_removeTooltips = std::move(removeTooltips);
}

void OptionsDialog::load()
{
    // Any nonzero value ticks a box, while acceptChoices writes back just 0 or 1.
    showTipsBox->setChecked(m_settings.showTipsAtStartup != 0);
    noTooltipsBox->setChecked(m_settings.noTooltips != 0);
    editorEdit->setText(m_settings.defaultEditor);
    rememberBox->setChecked(m_settings.rememberContents != 0);
    showStoreUsage();
}

void OptionsDialog::showStoreUsage()
{
    // A snapshot taken at this call, so code that changes the store has to call this again, as
    // forgetContents does.
    const store::StoreUsage usage = store::UsageOf(m_storePath);
    const QString size = QString::fromStdString(results::SizeText(usage.bytes));
    const QString limit = QString::fromStdString(results::SizeText(store::kStoreLimitBytes));
    // The count follows the locale's digit grouping: 1234 reads 1,234 in US English. Passing all
    // three values to one arg() call replaces the markers in a single pass, so a percent sign in a
    // value is not taken for a marker.
    storeUsageLabel->setText(
        tr("Remembered: %1 files, %2 (at most %3)")
            .arg(QLocale().toString(static_cast<qlonglong>(usage.entries)), size, limit));
    // Repeats the usage on the button, so that a screen reader can tell there how much would be
    // forgotten.
    forgetButton->setAccessibleDescription(storeUsageLabel->text());
}

void OptionsDialog::forgetContents()
{
    store::ForgetStore(m_storePath);
    showStoreUsage();
}

void OptionsDialog::acceptChoices()
{
    const std::int16_t noTooltips = noTooltipsBox->isChecked() ? 1 : 0;
    // A callback runs only on a change: going from 0 to 1 picks m_removeTooltips, from 1 to 0
    // m_initTooltips. It runs before m_settings is updated, so noTooltips still has its old value
    // there.
    if (noTooltips != m_settings.noTooltips) {
        const auto &toggle = noTooltips == 1 ? m_removeTooltips : m_initTooltips;
        if (toggle)
            toggle();
    }
    m_settings.showTipsAtStartup = showTipsBox->isChecked() ? 1 : 0;
    m_settings.noTooltips = noTooltips;
    m_settings.defaultEditor = editorEdit->text();
    m_settings.rememberContents = rememberBox->isChecked() ? 1 : 0;
    accept();
}

void OptionsDialog::browse()
{
    // The picker is given the saved editor, not text typed in the field since. The choice goes to
    // the field alone and is saved by OK; an empty result leaves the field as it was.
    const QString editor = m_settings.defaultEditor;
    const QString chosen = desktop::ShowFileDialog(m_dialogs, editorFilter(), this, true,
                                                   tr("Default editor"), editor, QString(), editor);
    if (!chosen.isEmpty())
        editorEdit->setText(chosen);
}

void OptionsDialog::clearHistory()
{
    // Clears both the saved sections and the entries on screen, which would otherwise still be
    // offered. Either combo may be null and is then skipped.
    DeleteHistorySections(m_store);
    if (m_combos.pathCombo)
        ClearHistoryEntries(m_combos.pathCombo);
    if (m_combos.fileTypeCombo)
        ClearHistoryEntries(m_combos.fileTypeCombo);
}

void OptionsDialog::resetWarningsAndTips()
{
    // Changes the settings without waiting for OK; the box that follows only confirms it, so its
    // answer is dropped.
    ResetWarningsAndTips(m_settings);
    desktop::MessageRequest done;
    done.text = tr("Warnings and tips will be shown again.");
    done.title = tr("Reset warnings and tips");
    done.icon = desktop::MsgIcon::Information;
    done.buttons = desktop::MsgButtons::OK;
    m_messages.show(done);
}

} // namespace tessary::window
