// SPDX-License-Identifier: MIT
#pragma once

#include <QIcon>
#include <QString>

namespace tessary::app {

// The folder of the window's own files (TIPOFDAY.TXT, err_read.bmp, help/):
// the installed data folder beside the program's bin folder
// (../share/tessary) when it exists, else the program's own folder, where a
// build copies them.
QString FindDataFolder(const QString &programFolder);

// The icon theme's "tessary", else the bitmaps built into the program: a
// build folder and an installation outside the icon themes' folders show it
// too.
QIcon WindowIcon();

} // namespace tessary::app
