// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"

#include <QColor>

#include <array>

namespace tessary::results {

// The group palette for a light list, indexed by ResultRow::color.
extern const std::array<QColor, kGroupColorCount> kGroupColors;

// The relative luminance of an sRGB colour (0 black .. 1 white), as the WCAG
// contrast formula defines it.
[[nodiscard]] double RelativeLuminance(const QColor &color);
// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
[[nodiscard]] double ContrastRatio(const QColor &a, const QColor &b);

// The least contrast a group colour keeps against a dark list's base.
constexpr double kDarkBaseContrast = 4.5;

// The group colours drawn on a list of this base colour. A light base keeps
// the palette as it is; on a dark one, where black and dark blue vanish,
// each colour is lightened toward white, keeping its hue, just enough to
// reach kDarkBaseContrast (or white, when even white does not).
[[nodiscard]] std::array<QColor, kGroupColorCount> GroupColorsOn(const QColor &base);

// A text colour faded halfway toward the list's base: the lighter text of a
// row shown only for its group. The mix keeps the hue of a group colour, so
// the group stays recognisable, on a light base as on a dark one.
[[nodiscard]] QColor FadedToward(const QColor &color, const QColor &base);

} // namespace tessary::results
