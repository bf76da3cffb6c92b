// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class QUrl;

namespace tessary::desktop {

// Hands documents, folders and URLs to the desktop and starts programs. The
// real one uses QDesktopServices and QProcess; the window is given one with
// its services, and tests give it a recording one so that nothing is launched.
class DesktopLauncher
{
public:
    virtual ~DesktopLauncher() = default;
    // Opens the URL with the desktop's handler; returns at once.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts program with these arguments, each passed as one argument and
    // never through a shell; returns at once.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // The desktop-file id of the user's default application for the MIME
    // type ("org.gnome.TextEditor.desktop"), or "" when none is set or the
    // desktop cannot say.
    virtual QString defaultApplication(const QString &mimeType) = 0;
};

class QtDesktopLauncher final : public DesktopLauncher
{
public:
    bool openUrl(const QUrl &url) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
    // Asks xdg-mime, waiting at most two seconds.
    QString defaultApplication(const QString &mimeType) override;
};

} // namespace tessary::desktop
