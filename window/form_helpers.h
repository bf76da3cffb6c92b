// SPDX-License-Identifier: MIT
#pragma once

// (Named form_helpers, not ui_helpers: Qt's automatic uic step takes every
// included "ui_*.h" for a generated form header.)

#include <QLocale>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QPushButton;
class QWidget;

namespace tessary::window {

// A button or check box with its caption and its object name (the name the
// tests and the accessibility tree find it by).
QPushButton *MakeButton(QWidget *parent, const QString &caption, const char *name);
QCheckBox *MakeCheckBox(QWidget *parent, const QString &caption, const char *name);

// Processes pending window events until the given number of seconds has
// passed (a monotonic clock, so midnight does not end the wait early).
void WaitSeconds(double seconds);

// Draws attention to a control with two blinks: a button's caption is
// emptied for half a second, any other control takes the highlight colour as
// its background for half a second. The control is restored after each
// blink. `wait` is the pause (WaitSeconds unless a test replaces it).
void FlashControl(QWidget *control, const std::function<void(double)> &wait
                                    = std::function<void(double)>(WaitSeconds));

// The stored form of a date text ("yyyy-MM-dd", or "yyyy-MM-dd hh:mm:ss"
// when the time is not midnight), or nothing when the text is not a date.
// Accepted: the stored form, the same with "T" before the time, "2 Jul 2003"
// (English month names), and the short date of `locale`, a two-digit year
// read as 2000-2099.
std::optional<std::string> ConvertDateText(const QString &text,
                                           const QLocale &locale = QLocale::system());

// True exactly when ConvertDateText accepts the text.
bool IsValidDate(const QString &text, const QLocale &locale = QLocale::system());

} // namespace tessary::window
