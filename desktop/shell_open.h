// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <string>

class QWidget;

namespace tessary::desktop {

class DesktopLauncher;

// Each service hands its request to the launcher it is given: the window's
// (the desktop's own, or a test's recording one).

// Without parameters: opens the file or folder with the program the desktop
// associates with it. With parameters: file is a program, started with each
// parameter as one argument (no shell sees them, so a file name cannot run a
// command). Returns at once without waiting for the program: true when the
// request was handed on, false when there is nothing to open or no program
// could take it.
bool ShellOpen(DesktopLauncher &launcher, const QString &file, QWidget *owner,
               const QStringList &parameters = {});

// ShellOpen without parameters for a path given by its bytes, so that a name
// that is not valid UTF-8 still reaches the desktop intact.
bool ShellOpenPath(DesktopLauncher &launcher, const std::string &path, QWidget *owner);

// Opens a URL ("https:", "mailto:", ...) or a local document ("/...") with the
// desktop's handler. Returns at once; callers ignore the result.
bool OpenUrl(DesktopLauncher &launcher, const QString &url, QWidget *owner);

// The file URL of an absolute path given by its bytes; every byte is kept
// (percent encoded where needed).
QUrl FileUrl(const std::string &path);

} // namespace tessary::desktop
