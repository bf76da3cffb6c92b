/*
 * Resolves the build's relative data path lexically against the program folder: /opt/x/bin gives
 * /opt/x/share/tessary, used if that folder exists.
 */
#include "app/data_folder.h"

#include <QDir>

#ifndef TESSARY_DATA_FROM_BIN
#define TESSARY_DATA_FROM_BIN "../share/tessary"
#endif

namespace tessary::app {

QString FindDataFolder(const QString &programFolder)
{
    const QString installed
        = QDir::cleanPath(programFolder + QLatin1Char('/') + QStringLiteral(TESSARY_DATA_FROM_BIN));
    return QDir(installed).exists() ? installed : programFolder;
}

} // namespace tessary::app
