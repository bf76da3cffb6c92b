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

namespace {

DesktopLauncher *g_replacement = nullptr;

} // namespace

DesktopLauncher &desktopLauncher()
{
    static QtDesktopLauncher real;
    return g_replacement ? *g_replacement : real;
}

DesktopLauncher *setDesktopLauncher(DesktopLauncher *launcher)
{
    DesktopLauncher *previous = g_replacement;
    g_replacement = launcher;
    return previous;
}

} // namespace tessary::shell
