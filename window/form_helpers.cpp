// SPDX-License-Identifier: MIT
#include "window/form_helpers.h"

#include "engine/path_entry.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <utility>

namespace tessary::window {

namespace {

// Two blinks give a last step of 3: attention at the start, own look at step 1, attention at step
// 2, own look at step 3. The last step has to be odd, or the control would be left in its
// attention look.
constexpr int kBlinks = 2;
// Attention, own look, attention, own look: the last step ends the blinks.
constexpr int kLastStep = 2 * kBlinks - 1;

// Blinks by emptying the caption. Its name for screen readers is filled in meanwhile, since a
// button without text would have none, and is put back afterwards even if it was empty.
void flashCaption(QPushButton *button)
{
    const QString caption = button->text();
    const QString accessibleName = button->accessibleName();
    const QString shownName = accessibleName.isEmpty() ? WithoutMnemonics(caption) : accessibleName;
    // Not kept here: the flash makes itself a child of the button and deletes itself when done.
    new ControlFlash(
        button,
        [button, shownName] {
            button->setAccessibleName(shownName);
            button->setText(QString());
        },
        [button, caption, accessibleName] {
            button->setText(caption);
            button->setAccessibleName(accessibleName);
        });
}

void flashBackground(QWidget *widget)
{
    // Tells a palette set on this widget from an inherited one. Only the former is put back;
    // otherwise an empty palette lets the widget follow its parent again instead of freezing the
    // colours of this moment.
    const bool ownPalette = widget->testAttribute(Qt::WA_SetPalette);
    const QPalette original = widget->palette();
    const bool autoFill = widget->autoFillBackground();
    QPalette attention = original;
    const QColor colour = original.color(QPalette::Highlight);
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        attention.setColor(role, colour);
    new ControlFlash(
        widget,
        [widget, attention] {
            // Without this a plain widget would not paint its own background, and the colour would
            // not show.
            widget->setAutoFillBackground(true);
            widget->setPalette(attention);
        },
        [widget, ownPalette, original, autoFill] {
            widget->setPalette(ownPalette ? original : QPalette());
            widget->setAutoFillBackground(autoFill);
        });
}

std::optional<QDate> parseShortDate(const QString &text, const QLocale &locale)
{
    // Shortened to "yy" first so that both kinds of locale format start alike: "dd/MM/yyyy"
    // becomes "dd/MM/yy" and then "dd/MM/yyyy" again. Widening a format that already has "yyyy"
    // would double it.
    QString twoDigitYear = locale.dateFormat(QLocale::ShortFormat);
    twoDigitYear.replace(QStringLiteral("yyyy"), QStringLiteral("yy"));
    QString fourDigitYear = twoDigitYear;
    fourDigitYear.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    const QString trimmed = text.trimmed();
    const QDate full = locale.toDate(trimmed, fourDigitYear);
    if (full.isValid())
        return full;
    const QDate shortYear = locale.toDate(trimmed, twoDigitYear);
    if (!shortYear.isValid())
        return std::nullopt;
    // The parser puts two-digit years into 1900-1999.
    return shortYear.year() < 2000 ? shortYear.addYears(100) : shortYear;
}

} // namespace

QString WithoutMnemonics(const QString &caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the marker and takes the next character as it is: "&Yes" gives "Yes" and "A && B"
        // gives "A & B". An ampersand at the very end marks nothing and stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

// The buddy lets the label's shortcut move the focus to control. The name is copied once, so a
// later change of the label text needs another call.
void NameByLabel(QLabel *label, QWidget *control)
{
    label->setBuddy(control);
    control->setAccessibleName(WithoutMnemonics(label->text()));
}

QPushButton *MakeButton(QWidget *parent, const QString &caption, const char *name)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QCheckBox *MakeCheckBox(QWidget *parent, const QString &caption, const char *name)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Being a child of control, the flash dies with it, so the callbacks may hold a bare pointer to
// it. The attention look is already on when the constructor returns.
ControlFlash::ControlFlash(QWidget *control, std::function<void()> attention,
                           std::function<void()> own)
    : QObject(control)
    , m_attention(std::move(attention))
    , m_own(std::move(own))
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(kStepMs);
    connect(m_timer, &QTimer::timeout, this, &ControlFlash::step);
    restart();
}

ControlFlash::~ControlFlash() = default;

ControlFlash *ControlFlash::of(const QWidget *control)
{
    if (!control)
        return nullptr;
    // A finished flash can still be among the children until its deferred deletion, so it is
    // passed over.
    for (ControlFlash *flash :
         control->findChildren<ControlFlash *>(QString(), Qt::FindDirectChildrenOnly))
        if (!flash->m_finished)
            return flash;
    return nullptr;
}

// Starts the count and the interval afresh, so a flash repeated midway runs its full length.
void ControlFlash::restart()
{
    m_step = 0;
    m_attention();
    m_timer->start();
}

void ControlFlash::step()
{
    ++m_step;
    if (m_step % 2 == 1)
        m_own();
    else
        m_attention();
    if (m_step >= kLastStep)
        finish();
}

// The blinks go once the step that ended them has returned, or with the
// control.
void ControlFlash::finish()
{
    m_timer->stop();
    // Hides the flash from of at once, so a new one can start before this one is deleted.
    m_finished = true;
    deleteLater();
}

void FlashControl(QWidget *control)
{
    if (!control)
        return;
    // A second flash on top would record the attention look as the control's own and leave it that
    // way, so the running one is restarted.
    if (ControlFlash *running = ControlFlash::of(control)) {
        running->restart();
        return;
    }
    if (auto *button = qobject_cast<QPushButton *>(control))
        flashCaption(button);
    else
        flashBackground(control);
}

// Tries the engine's own date forms first and the locale's short format only when they fail, so a
// text both understand is read the engine's way. Text that neither accepts gives nothing.
std::optional<std::string> ConvertDateText(const QString &text, const QLocale &locale)
{
    if (const auto moment = engine::ParseDateText(text.toStdString()))
        return engine::FormatStoredDate(*moment);
    if (const auto date = parseShortDate(text, locale))
        return date->toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    return std::nullopt;
}

bool IsValidDate(const QString &text, const QLocale &locale)
{
    return ConvertDateText(text, locale).has_value();
}

} // namespace tessary::window
