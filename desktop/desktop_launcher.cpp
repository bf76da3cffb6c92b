// SPDX-License-Identifier: MIT
#include "desktop/desktop_launcher.h"

#include "engine/open_file_limit.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace tessary::desktop {

// A started program inherits the soft limit of open files the user gave
// Tessary, not the raised one.
bool QtDesktopLauncher::openUrl(const QUrl &url)
{
    const engine::OriginalOpenFileLimitScope originalLimit;
    return QDesktopServices::openUrl(url);
}

bool QtDesktopLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    const engine::OriginalOpenFileLimitScope originalLimit;
    return QProcess::startDetached(program, arguments);
}

QString QtDesktopLauncher::defaultApplication(const QString &mimeType)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(2000)) {
        query.kill();
        query.waitForFinished(500);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
}

} // namespace tessary::desktop
