// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tessary::desktop {
class DesktopLauncher;
} // namespace tessary::desktop

namespace tessary::desktop {

// A program to start, and its arguments, each passed as one.
struct ProgramStart
{
    QString program;
    QStringList arguments;
};

// The arguments of a desktop entry's Exec line for one file: the line split
// as the entry format quotes it, %f %F %u %U replaced by the file, %% by %,
// the other field codes dropped; the file comes last when no code takes it.
// Empty when the line holds no program.
[[nodiscard]] QStringList ExecArguments(const QString &exec, const QString &file);

// How to start the desktop's default application for plain text on the file:
// "gio launch" with its desktop entry, or without gio the entry's Exec line.
// None when no default is set or its entry is not found.
[[nodiscard]] std::optional<ProgramStart> DesktopEditorStart(desktop::DesktopLauncher &launcher,
                                                             const QString &file);

// The first text editor found on PATH from a list of common ones, else
// xdg-open: the editor when the desktop names none.
[[nodiscard]] QString FallbackEditorPath();

} // namespace tessary::desktop
