// SPDX-License-Identifier: MIT
#include "window/form_helpers.h"

#include "engine/path_entry.h"

#include <QCheckBox>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace tessary::window {

namespace {

constexpr int kBlinks = 2;
constexpr double kBlinkSeconds = 0.5;

// Two blinks, each showing the attention state for one pause and then the
// normal state; stops when the control goes away during a pause.
void blink(const QPointer<QWidget> &control, const std::function<void(double)> &wait,
           const std::function<void()> &apply, const std::function<void()> &restore)
{
    for (int i = 0; i < kBlinks; ++i) {
        if (i > 0) {
            wait(kBlinkSeconds);
            if (!control)
                return;
        }
        apply();
        wait(kBlinkSeconds);
        if (!control)
            return;
        restore();
    }
}

void blinkCaption(QPushButton *button, const std::function<void(double)> &wait)
{
    const QString caption = button->text();
    blink(
        button, wait, [button] { button->setText(QString()); },
        [button, caption] { button->setText(caption); });
}

void blinkBackground(QWidget *widget, const std::function<void(double)> &wait)
{
    const bool ownPalette = widget->testAttribute(Qt::WA_SetPalette);
    const QPalette original = widget->palette();
    const bool autoFill = widget->autoFillBackground();
    QPalette attention = original;
    const QColor colour = original.color(QPalette::Highlight);
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        attention.setColor(role, colour);
    const auto apply = [widget, attention] {
        widget->setAutoFillBackground(true);
        widget->setPalette(attention);
    };
    const auto restore = [widget, ownPalette, original, autoFill] {
        widget->setPalette(ownPalette ? original : QPalette());
        widget->setAutoFillBackground(autoFill);
    };
    blink(widget, wait, apply, restore);
}

std::optional<QDate> parseShortDate(const QString &text, const QLocale &locale)
{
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

void WaitSeconds(double seconds)
{
    QElapsedTimer clock;
    clock.start();
    const auto total = static_cast<qint64>(std::ceil(seconds * 1000.0));
    while (clock.elapsed() <= total) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(total - clock.elapsed() + 1), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void FlashControl(QWidget *control, const std::function<void(double)> &wait)
{
    if (!control)
        return;
    if (auto *button = qobject_cast<QPushButton *>(control))
        blinkCaption(button, wait);
    else
        blinkBackground(control, wait);
}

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
