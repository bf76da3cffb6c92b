// SPDX-License-Identifier: MIT
#include "desktop/shell_open.h"

#include "desktop/desktop_launcher.h"

#include <QByteArray>

namespace tessary::desktop {

bool ShellOpen(DesktopLauncher &launcher, const QString &file, QWidget *owner,
               const QStringList &parameters)
{
    (void)owner; // the desktop places the window it opens
    if (file.isEmpty())
        return false;
    if (parameters.isEmpty())
        return launcher.openUrl(QUrl::fromLocalFile(file));
    return launcher.startDetached(file, parameters);
}

bool ShellOpenPath(DesktopLauncher &launcher, const std::string &path, QWidget *owner)
{
    (void)owner;
    if (path.empty())
        return false;
    return launcher.openUrl(FileUrl(path));
}

bool OpenUrl(DesktopLauncher &launcher, const QString &url, QWidget *owner)
{
    (void)owner;
    if (url.isEmpty())
        return false;
    // A local document is a path, not a URL: "#" and "?" are part of its name.
    if (url.startsWith(QLatin1Char('/')))
        return launcher.openUrl(QUrl::fromLocalFile(url));
    return launcher.openUrl(QUrl(url));
}

QUrl FileUrl(const std::string &path)
{
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QUrl::fromEncoded("file://" + bytes.toPercentEncoding("/"), QUrl::StrictMode);
}

} // namespace tessary::desktop
