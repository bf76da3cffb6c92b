// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QSettings;

namespace tessary::desktop {
class DesktopLauncher;
class MessageService;
class ShellDialogs;
} // namespace tessary::desktop

namespace tessary::window {

class ReminderService;

// Addresses of the product's web site and mail; empty until they exist. While
// the web site is empty the items that would open it are hidden and the
// new-version reminder is not shown.
struct WebAddresses
{
    QString webSite;      // e.g. "https://example.org"
    QString contactEmail; // shown in the About box and the e-mail item
    QString supportEmail; // where the e-mail item writes to
};
WebAddresses DefaultWebAddresses();

// What the window needs from outside, and the only way it reaches the
// desktop: message boxes, the message box with "Don't show this dialog
// again.", the launcher that opens files, folders and pages, the folder and
// file pickers, the settings store, and the folder the program's own files
// (tips, help, pictures) are in. Tests give scripted and recording ones.
struct MainWindowServices
{
    desktop::MessageService &messages;
    ReminderService &reminders;
    desktop::DesktopLauncher &launcher;
    desktop::ShellDialogs &dialogs;
    QSettings &store;
    QString programFolder;
    WebAddresses web = DefaultWebAddresses();
};

} // namespace tessary::window
