// SPDX-License-Identifier: MIT
#pragma once

// (Named form_helpers, not ui_helpers: Qt's automatic uic step takes every
// included "ui_*.h" for a generated form header.)

#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QWidget;

namespace tessary::window {

// A button or check box with its caption and its object name (the name the
// tests and the accessibility tree find it by).
QPushButton *MakeButton(QWidget *parent, const QString &caption, const char *name);
QCheckBox *MakeCheckBox(QWidget *parent, const QString &caption, const char *name);

// A caption without its mnemonic marks: "&Basic" reads "Basic", "&&" reads "&".
QString WithoutMnemonics(const QString &caption);
// The label becomes the control's buddy, and its text (without mnemonic
// marks) the control's accessible name.
void NameByLabel(QLabel *label, QWidget *control);

// Draws attention to a control with two blinks: a button's caption is
// emptied for half a second, any other control takes the highlight colour as
// its background for half a second. The first blink shows at once and a timer
// of the control's own runs the rest, so the caller goes on at once and no
// other handler runs inside it. A control that blinks already starts its
// blinks over from its own look; a button keeps its caption as its
// accessible name meanwhile.
void FlashControl(QWidget *control);

// The blinks of one control, a child of it while they run.
class ControlFlash final : public QObject
{
    Q_OBJECT
public:
    static constexpr int kStepMs = 500;

    ControlFlash(QWidget *control, std::function<void()> attention, std::function<void()> own);
    ~ControlFlash() override;

    // The running blinks of the control, or nullptr once it has its own look.
    [[nodiscard]] static ControlFlash *of(const QWidget *control);
    // The next half second: the control's own look, or the attention look
    // again; after the last one the control keeps its own look.
    void step();
    // Back to the first blink.
    void restart();

private:
    void finish();

    std::function<void()> m_attention;
    std::function<void()> m_own;
    QTimer *m_timer;
    int m_step = 0;
    bool m_finished = false;
};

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
