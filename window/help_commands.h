// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace tessary::window {

struct MainWindowServices;
struct Settings;

// The "&Help" menu: the help pages in the browser, the About box, the web
// site, the mail and the update check, and the reminder to check for a new
// version now and then (only while there is a web site).
class HelpCommands
{
    Q_DECLARE_TR_FUNCTIONS(HelpCommands)

public:
    HelpCommands(QWidget &owner, const MainWindowServices &services, Settings &settings);

    void showHelp();
    // Opens a page of the help folder; a missing page, or no program to
    // show it, is told in a message.
    void openHelpPage(const QString &page, QWidget *owner);
    void showAbout();
    void checkForUpdate();
    void openSupportForum();
    void openWebSite();
    void writeEmail();
    void showNewVersionReminder();

private:
    void openWebPage(const QString &url);

    QWidget &m_owner;
    const MainWindowServices &m_services;
    Settings &m_settings;
};

} // namespace tessary::window
