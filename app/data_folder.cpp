// SPDX-License-Identifier: MIT
#include "app/data_folder.h"

#include <QDir>

#ifndef TESSARY_DATA_FROM_BIN
#define TESSARY_DATA_FROM_BIN "../share/tessary"
#endif

namespace tessary::app {

QString FindDataFolder(const QString &programFolder)
{
    // For a program in /usr/bin the default gives /usr/bin/../share/tessary, which cleanPath folds
    // to /usr/share/tessary.
    const QString installed
        = QDir::cleanPath(programFolder + QLatin1Char('/') + QStringLiteral(TESSARY_DATA_FROM_BIN));
    return QDir(installed).exists() ? installed : programFolder;
}

QIcon WindowIcon()
{
    QIcon builtIn;
    // Each bitmap is added with its size, so that the icon can choose one by size before loading
    // it.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/icons/%1x%1/tessary.png").arg(size), QSize(size, size));
    return QIcon::fromTheme(QStringLiteral("tessary"), builtIn);
}

} // namespace tessary::app
