// SPDX-License-Identifier: MIT
#pragma once

#include "window/presets.h"

#include <QDate>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QSettings;

namespace tessary::window {

// Sections and keys of the settings store.
inline const QString kOptionsSection = QStringLiteral("Options");
inline const QString kPathHistorySection = QStringLiteral("PathHistory");
inline const QString kExtHistorySection = QStringLiteral("ExtHistory");
inline const QString kPatternHistorySection = QStringLiteral("PatternHistory");
inline const QString kShowTipsAtStartupKey = QStringLiteral("Show Tips at Startup");

// The in-memory copies of the "Options" keys, kept for the whole run. Code
// elsewhere reads and changes these, never the store. The initial values
// (0, empty, the zero date) are what a failing read leaves.
struct Settings
{
    QDate lastUpdateCheck = QDate(1899, 12, 30);
    std::int16_t showTipsAtStartup = 0; // "Show Tips at Startup"
    std::int16_t noTooltips = 0;
    QString defaultEditor; // the editor the user chose in Options; "" for the desktop's default
    std::int16_t dontShowProtectedFolderWarning = 0;
    std::int16_t dontShowOriginalAndDuplicateTip = 0;
    std::int16_t dontShowOriginalAndDuplicateTipSmartMarker = 0;
    std::int16_t dontShowSmartMarkerTip = 0;
    std::int16_t dontShowPersonalDataAdvice = 0;
    std::int16_t dontShowLongSearchTip = 0;
    // "Remember compared contents between searches" in Options ("RememberContents").
    std::int16_t rememberContents = 1;
    // The window's size and place when it was last closed, its normal
    // geometry while maximized ("WindowLeft", "WindowTop", "WindowWidth",
    // "WindowHeight"; invalid until first saved), and "WindowMaximized".
    QRect windowPlace;
    std::int16_t windowMaximized = 0;
    // The height the user gave the path list and search options by the
    // divider above the results ("PathAreaHeight"; 0 until it was moved).
    int pathAreaHeight = 0;
};

// The main window's two history combos; either may be null.
struct HistoryCombos
{
    QComboBox *pathCombo = nullptr;
    QComboBox *fileTypeCombo = nullptr;
};

// The user's settings store: an INI file of organization and application
// "Tessary" in the user's configuration folder.
std::unique_ptr<QSettings> OpenSettingsStore();

// "lastUpdateCheck" as stored: "dd MMM yyyy" with English month
// abbreviations whatever the locale ("05 Mar 2024").
QString FormatUpdateCheckDate(const QDate &date);
std::optional<QDate> ParseUpdateCheckDate(const QString &text);

// Builds the presets, fills both history combos (history, separator,
// presets; the typed texts are kept) and reads the "Options" keys, each by
// itself. Calls initTooltips at the end unless noTooltips is 1.
void LoadStartupSettings(Settings &settings, Presets &presets, QSettings &store,
                         const HistoryCombos &combos,
                         const std::function<void()> &initTooltips = {});

// Writes the histories of both combos (keys "0", "1", ... up to the
// separator) and every "Options" key. Returns "" when the store took them,
// else what the user is told: "Tessary could not save its settings to
// <file>: <reason>.".
QString SaveSettings(const Settings &settings, QSettings &store, const HistoryCombos &combos);

// "Show Tips at Startup" read straight from the store (default 1), and its
// immediate write by the tip dialog.
std::int16_t ReadShowTipsAtStartup(QSettings &store);
void WriteShowTipsAtStartup(QSettings &store, std::int16_t value);

// Removes the three history sections from the store.
void DeleteHistorySections(QSettings &store);

// Sets the don't-show flags of the warnings and tips back to 0, except
// dontShowLongSearchTip, which stays silenced once the user asked for it.
void ResetWarningsAndTips(Settings &settings);

} // namespace tessary::window
