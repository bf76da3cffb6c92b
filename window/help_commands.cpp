// SPDX-License-Identifier: MIT
#include "window/help_commands.h"

#include "desktop/message_service.h"
#include "desktop/shell_open.h"
#include "window/main_window_services.h"
#include "window/settings.h"
#include "window/single_file_actions.h"

#include <QDate>
#include <QFileInfo>

#ifndef TESSARY_VERSION_MAJOR
// Used when the build passes no version: the About box then reads "Ver. 0.0.0" and the update
// query asks with Major=0&Minor=0&Rev=0.
#define TESSARY_VERSION_MAJOR 0
#define TESSARY_VERSION_MINOR 0
#define TESSARY_VERSION_PATCH 0
#endif

namespace tessary::window {

namespace {

// Both the limit in showNewVersionReminder() and the number in its text, so the question and the
// rule stay in step.
constexpr int kUpdateCheckDays = 45;

QString versionText()
{
    return QStringLiteral("%1.%2.%3")
        .arg(TESSARY_VERSION_MAJOR)
        .arg(TESSARY_VERSION_MINOR)
        .arg(TESSARY_VERSION_PATCH);
}

} // namespace

WebAddresses DefaultWebAddresses()
{
    // No public site or mailbox exists yet; the items that would use them stay hidden.
    return {};
}

// The references are kept, not copied, so the window, the services and the settings must outlive
// this object.
HelpCommands::HelpCommands(QWidget &owner, const MainWindowServices &services, Settings &settings)
    : m_owner(owner)
    , m_services(services)
    , m_settings(settings)
{
}

void HelpCommands::showHelp()
{
    openHelpPage(m_services.programFolder + QStringLiteral("/help/quickstart.htm"), &m_owner);
}

void HelpCommands::openHelpPage(const QString &page, QWidget *owner)
{
    // Checked before the launcher is asked, so that a missing page gets its own reason in the
    // message; a page that exists but cannot be opened is reported without one.
    if (!QFileInfo::exists(page)) {
        window::ReportNotOpened(m_services.messages, tr("the help page %1").arg(page),
                                tr("It was not found."));
        return;
    }
    if (!desktop::OpenUrl(m_services.launcher, page, owner))
        window::ReportNotOpened(m_services.messages, tr("the help page %1").arg(page));
}

void HelpCommands::showAbout()
{
    QString text = tr("Tessary Ver. %1").arg(versionText());
    // One address is enough to add both lines. The two-argument arg() fills both places in one
    // pass, so a "%1" inside an address is left alone.
    if (!m_services.web.webSite.isEmpty() || !m_services.web.contactEmail.isEmpty())
        text += tr("\r\n\r\nWeb site: %1\r\nEmail: %2")
                    .arg(m_services.web.webSite, m_services.web.contactEmail);
    m_services.messages.show(
        {text, tr("About Tessary"), desktop::MsgIcon::Information, desktop::MsgButtons::OK});
}

void HelpCommands::checkForUpdate()
{
    // The numbers are filled into the query before it is joined to the address, so a percent sign
    // in the address is not taken for a place marker. Version 2.1.3 asks with
    // "Major=2&Minor=1&Rev=3".
    openWebPage(m_services.web.webSite
                + QStringLiteral("/ChkUpdate.asp?Major=%1&Minor=%2&Rev=%3")
                      .arg(TESSARY_VERSION_MAJOR)
                      .arg(TESSARY_VERSION_MINOR)
                      .arg(TESSARY_VERSION_PATCH));
}

void HelpCommands::openSupportForum()
{
    openWebPage(m_services.web.webSite + QStringLiteral("/support.asp?from=exe"));
}

void HelpCommands::openWebSite()
{
    openWebPage(m_services.web.webSite + QStringLiteral("/?from=exe"));
}

void HelpCommands::writeEmail()
{
    openWebPage(QStringLiteral("mailto:") + m_services.web.supportEmail);
}

void HelpCommands::openWebPage(const QString &url)
{
    if (!desktop::OpenUrl(m_services.launcher, url, &m_owner))
        window::ReportNotOpened(m_services.messages, url);
}

void HelpCommands::showNewVersionReminder()
{
    if (m_services.web.webSite.isEmpty())
        return;
    const QDate today = QDate::currentDate();
    // A check 44 days ago returns here, one 45 days ago asks. A date in the future gives a
    // negative count and a null date gives 0, so neither asks.
    if (m_settings.lastUpdateCheck.daysTo(today) < kUpdateCheckDays)
        return;
    const QString text = tr("Tessary can check its update periodically, and you haven't "
                            "checked it for more than %1 days. \r\n\r\nDo you want to "
                            "check if new version available online?")
                             .arg(kUpdateCheckDays);
    const int answer = m_services.messages.show(
        {text, tr("Check new version"), desktop::MsgIcon::Question, desktop::MsgButtons::YesNo});
    if (answer == desktop::MsgYes)
        checkForUpdate();
    // Set after "No" as well, so either answer starts the waiting time anew.
    m_settings.lastUpdateCheck = today;
}

} // namespace tessary::window
