#pragma once

#include <QString>

namespace tessary::app {

// The folder of the window's own files (TIPOFDAY.TXT, err_read.bmp, help/):
// the installed data folder beside the program's bin folder
// (../share/tessary) when it exists, else the program's own folder, where a
// build copies them.
QString FindDataFolder(const QString &programFolder);

} // namespace tessary::app
