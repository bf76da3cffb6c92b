// SPDX-License-Identifier: MIT
#pragma once

#include "window/settings.h"

#include <QDialog>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;

namespace tessary::desktop {
class MessageService;
class ShellDialogs;
} // namespace tessary::desktop

namespace tessary::window {

// The Options dialog: tips at start-up, tool tips off, the default editor
// and remembering compared contents (applied by OK, dropped by Cancel),
// and Clear History, Reset Warnings and Tips and Forget remembered
// contents, which act at once, without a question, and stay done whatever
// closes the dialog.
class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    OptionsDialog(Settings &settings, QSettings &store, const HistoryCombos &combos,
                  desktop::MessageService &messages, desktop::ShellDialogs &dialogs,
                  QWidget *parent = nullptr);

    // What OK calls when "&Disable Tool tips" changed: removeTooltips when it
    // was ticked, initTooltips when it was unticked.
    void setTooltipSwitch(std::function<void()> initTooltips, std::function<void()> removeTooltips);

    QCheckBox *showTipsBox;
    QCheckBox *noTooltipsBox;
    QLineEdit *editorEdit;
    QPushButton *browseButton;
    QPushButton *clearHistoryButton;
    QPushButton *resetTipsButton;
    QCheckBox *rememberBox;
    QLabel *storeUsageLabel; // the store's size, entries and limit
    QPushButton *forgetButton;
    QPushButton *okButton;
    QPushButton *cancelButton;

private:
    void load();
    void acceptChoices();
    void browse();
    void clearHistory();
    void resetWarningsAndTips();
    void forgetContents();
    void showStoreUsage();

    Settings &m_settings;
    QSettings &m_store;
    HistoryCombos m_combos;
    std::string m_storePath;
    desktop::MessageService &m_messages;
    desktop::ShellDialogs &m_dialogs;
    std::function<void()> m_initTooltips;
    std::function<void()> m_removeTooltips;
};

} // namespace tessary::window
