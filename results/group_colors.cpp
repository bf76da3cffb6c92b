// SPDX-License-Identifier: MIT
#include "results/group_colors.h"

#include <algorithm>
#include <cmath>

namespace tessary::results {

// Provides the group colours and adapts them to the list's background. GroupColorsOn returns the
// palette unchanged on a light base; on a dark one it mixes each colour with white until
// ContrastRatio, built on RelativeLuminance, is high enough.
const std::array<QColor, kGroupColorCount> kGroupColors = {
    QColor(51, 153, 0), QColor(204, 51, 0),   QColor(0, 153, 255),
    QColor(0, 0, 204),  QColor(255, 51, 153), QColor(0, 0, 0),
};

namespace {

double linearChannel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// A base is dark when white text stands out on it more than black text does.
bool isDark(const QColor &base)
{
    return ContrastRatio(base, Qt::white) > ContrastRatio(base, Qt::black);
}

// Step 0 leaves the value as it is and step 255 gives exactly 255; adding 127 rounds to the
// nearest. For value 51 and step 128 the result is 51 + 102 = 153.
int towardWhite(int value, int step)
{
    return value + ((255 - value) * step + 127) / 255;
}

QColor lightenedFor(const QColor &color, const QColor &base)
{
    // Steps rise from 0, so a colour that already has enough contrast is returned unchanged, and
    // others get the smallest step that suffices.
    for (int step = 0; step <= 255; ++step) {
        const QColor tint(towardWhite(color.red(), step), towardWhite(color.green(), step),
                          towardWhite(color.blue(), step));
        if (ContrastRatio(tint, base) >= kDarkBaseContrast)
            return tint;
    }
    return Qt::white;
}

} // namespace

double RelativeLuminance(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * linearChannel(rgb.red()) + 0.7152 * linearChannel(rgb.green())
           + 0.0722 * linearChannel(rgb.blue());
}

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The 0.05 keeps black from dividing by zero and sets the upper end: 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor FadedToward(const QColor &color, const QColor &base)
{
    const QColor a = color.toRgb();
    const QColor b = base.toRgb();
    const auto half = [](int x, int y) { return (x + y + 1) / 2; };
    return {half(a.red(), b.red()), half(a.green(), b.green()), half(a.blue(), b.blue())};
}

std::array<QColor, kGroupColorCount> GroupColorsOn(const QColor &base)
{
    if (!isDark(base))
        return kGroupColors;
    std::array<QColor, kGroupColorCount> colors{};
    std::transform(kGroupColors.begin(), kGroupColors.end(), colors.begin(),
                   [&base](const QColor &color) { return lightenedFor(color, base); });
    return colors;
}

} // namespace tessary::results
