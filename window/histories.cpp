// SPDX-License-Identifier: MIT
#include "window/histories.h"

#include "engine/case_fold.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QListWidget>
#include <QSettings>

namespace tessary::window {

namespace {

// Bounds reading alone: WriteHistorySection() writes as many entries as it is given, and those
// from key "10" on are not read back.
constexpr int kStoredHistoryKeys = 10;
// A combo with more items than this in all drops its oldest history entry
// when a new text arrives.

bool equalIgnoringCase(const QString &a, const QString &b)
{
    // Letter case is folded by the engine on UTF-8 text, so the comparisons in this file follow
    // the engine's rule and not QString's.
    return engine::EqualFolded(a.toUtf8().toStdString(), b.toUtf8().toStdString());
}

// Texts that would take the place of a fixed item of the combo.
bool isFixedItemText(const QString &text, const PresetList &presets)
{
    if (text == kHistorySeparator)
        return true;
    for (const QString &description : presets.descriptions) {
        if (equalIgnoringCase(text, description))
            return true;
    }
    return false;
}

// A stored text; a value that the INI reader split at commas is joined again.
QString storedText(const QVariant &value)
{
    // QVariant::toString() gives an empty text for a list of several strings, so without this step
    // a stored "*.jpg,*.png" would be skipped as an empty entry.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

void PrepareHistoryCombo(QComboBox *combo)
{
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
}

void FillHistoryCombo(QComboBox *combo, const QStringList &history, const PresetList &presets)
{
    // Taken before clear(), which empties the edit text too.
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(history);
    combo->addItem(kHistorySeparator);
    combo->addItems(presets.descriptions);
    if (combo->isEditable()) {
        // Adding items to an empty combo selects the first one and puts its text in the box. Index
        // -1 undoes that but also empties the box, so the typed text is put back after it.
        combo->setCurrentIndex(-1);
        combo->setEditText(typed);
    }
}

QStringList HistoryEntries(const QComboBox *combo)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        if (text == kHistorySeparator)
            break;
        entries.append(text);
    }
    return entries;
}

int FindListIndex(const QComboBox *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (equalIgnoringCase(list->itemText(i), text))
            return i;
    }
    return -1;
}

int FindListIndex(const QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i) {
        if (equalIgnoringCase(list->item(i)->text(), text))
            return i;
    }
    return -1;
}

int FindListIndex(const QAbstractItemModel *list, const QString &text)
{
    for (int row = 0; row < list->rowCount(); ++row) {
        if (equalIgnoringCase(list->index(row, 0).data().toString(), text))
            return row + 1;
    }
    return -1;
}

void AddToHistory(QComboBox *combo, const PresetList &presets)
{
    const QString text = combo->currentText();
    if (text.isEmpty() || isFixedItemText(text, presets))
        return;
    // Fixed items were turned away above, so a match found here is a history entry and may be
    // removed.
    const int found = FindListIndex(combo, text);
    if (found >= 0) {
        combo->removeItem(found);
    } else if (combo->count() - presets.count() - 1 >= presets.historyLength) {
        // With 4 presets and a full history of 10, the combo has 15 items: 15 - 4 - 1 = 10
        // entries, and 15 - 4 - 2 = 9 is the index of the last one above the separator.
        const int oldest = combo->count() - presets.count() - 2;
        // With a history length of 0 and no entries yet, the index is -1 and nothing is removed.
        if (oldest >= 0 && combo->itemText(oldest) != kHistorySeparator)
            combo->removeItem(oldest);
    }
    combo->insertItem(0, text);
    combo->setCurrentIndex(0);
    if (combo->isEditable())
        combo->setEditText(text);
}

void ApplyHistoryChoice(QComboBox *combo, int index, const PresetList &presets)
{
    // With 2 entries, the separator and 3 presets, the count is 6 and the first preset has index
    // 3, so choosing index 4 takes value 1. The size test covers a description that has no value.
    const int firstPreset = combo->count() - presets.count();
    const int preset = index - firstPreset;
    if (index >= firstPreset && preset < presets.values.size())
        combo->setEditText(presets.values.at(preset));
    if (combo->itemText(index) == kHistorySeparator)
        combo->setEditText(QString());
}

void ClearHistoryEntries(QComboBox *combo)
{
    // Item 0 is removed again and again because the rest move up; the loop ends at the separator,
    // or at an empty list if there is none.
    while (combo->count() > 0 && combo->itemText(0) != kHistorySeparator)
        combo->removeItem(0);
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

void SelectNewestHistoryEntry(QComboBox *combo)
{
    if (combo->count() > 1 && combo->itemText(0) != kHistorySeparator) {
        combo->setCurrentIndex(0);
        combo->setEditText(combo->itemText(0));
    }
}

QStringList ReadHistorySection(QSettings &store, const QString &section, const PresetList &presets)
{
    QStringList entries;
    store.beginGroup(section);
    // Skipped keys leave no gap: with only "0" and "2" filled, the result holds two entries in
    // that order.
    for (int key = 0; key < kStoredHistoryKeys; ++key) {
        const QString text = storedText(store.value(QString::number(key)));
        if (!text.isEmpty() && !isFixedItemText(text, presets))
            entries.append(text);
    }
    store.endGroup();
    return entries;
}

void WriteHistorySection(QSettings &store, const QString &section, const QStringList &entries)
{
    store.beginGroup(section);
    for (int i = 0; i < entries.size(); ++i)
        store.setValue(QString::number(i), entries.at(i));
    store.endGroup();
}

} // namespace tessary::window
