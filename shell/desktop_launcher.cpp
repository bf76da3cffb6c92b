/*
 * Hands URLs and detached program launches to Qt and returns Qt's own success flag to the caller.
 */
#include "shell/desktop_launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace tessary::shell {

bool QtDesktopLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool QtDesktopLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace tessary::shell
