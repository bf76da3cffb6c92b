// SPDX-License-Identifier: MIT
#pragma once

#include "window/presets.h"

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QComboBox;
class QListWidget;
class QSettings;

namespace tessary::window {

// A history combo lists, top to bottom, its history entries (newest first),
// the separator line and the descriptions of its presets. Only the history
// part is stored; the separator and the presets are rebuilt at every start.

// Makes an editable combo behave as a history combo: Enter does not add the
// typed text to the list, and typing does not complete to a list item.
void PrepareHistoryCombo(QComboBox *combo);

// Replaces the list of the combo by the history entries, the separator and
// the preset descriptions. The typed text of the combo is kept.
void FillHistoryCombo(QComboBox *combo, const QStringList &history, const PresetList &presets);

// The history entries of the combo: the items above the separator.
QStringList HistoryEntries(const QComboBox *combo);

// The index of the first item equal to text, letter case ignored, or -1.
// Combo and list boxes: items 0..count-1, a 0-based index. A list view
// (a model): rows 1..count by the text of the first column, a 1-based index.
int FindListIndex(const QComboBox *list, const QString &text);
int FindListIndex(const QListWidget *list, const QString &text);
int FindListIndex(const QAbstractItemModel *list, const QString &text);

// Records the combo's current text at the top of its history. A text already
// in the history moves to the top in the letter case just typed. A new text
// in a full history (presets.historyLength entries or more) replaces the
// oldest entry. A text that equals the separator or a preset description is
// not recorded: the preset and the separator keep their places.
void AddToHistory(QComboBox *combo, const PresetList &presets);

// The choice of list item `index` in a history combo: a preset description
// is replaced by its value, the separator empties the text, a history entry
// stays as it is.
void ApplyHistoryChoice(QComboBox *combo, int index, const PresetList &presets);

// Removes every history entry of the combo (the items above the separator)
// and empties its text.
void ClearHistoryEntries(QComboBox *combo);

// When the combo has more than one list item and the first is not the
// separator, its text becomes that newest history entry.
void SelectNewestHistoryEntry(QComboBox *combo);

// A history section of the store ("PathHistory", "ExtHistory",
// "PatternHistory"): keys "0" to "9", empty or missing keys skipped, texts
// equal to the separator or a preset description left out.
QStringList ReadHistorySection(QSettings &store, const QString &section, const PresetList &presets);
// Writes the entries under keys "0", "1", ...; keys beyond them stay.
void WriteHistorySection(QSettings &store, const QString &section, const QStringList &entries);

} // namespace tessary::window
