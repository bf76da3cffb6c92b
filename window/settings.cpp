// SPDX-License-Identifier: MIT
#include "window/settings.h"

#include "session/file_writer.h"
#include "window/histories.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <limits>

namespace tessary::window {

namespace {

// Copies the user's options between the in-memory Settings and the QSettings store, and the
// histories of the two combos between the widgets and their own sections. LoadStartupSettings runs
// first and fills the copies; SaveSettings later writes the same keys back, then syncs so that a
// failed write can be reported. Numbers are stored as decimal text, and the readers decide what a
// missing or unreadable text means. The caller opens the store once with OpenSettingsStore and
// passes it to each function here.
const QString kLastUpdateCheckKey = QStringLiteral("LastUpdateCheck");
const QString kNoTooltipsKey = QStringLiteral("NoTooltips");
const QString kRememberContentsKey = QStringLiteral("RememberContents");
const QString kDefaultEditorKey = QStringLiteral("DefaultEditor");
const QString kWindowLeftKey = QStringLiteral("WindowLeft");
const QString kWindowTopKey = QStringLiteral("WindowTop");
const QString kWindowWidthKey = QStringLiteral("WindowWidth");
const QString kPathAreaHeightKey = QStringLiteral("PathAreaHeight");
const QString kWindowHeightKey = QStringLiteral("WindowHeight");
const QString kWindowMaximizedKey = QStringLiteral("WindowMaximized");

// Ties a stored key to the Settings member that holds its value, so one loop can read the flags
// and another write them. A new flag of this kind needs one more row in the table and no further
// code in readOptions or writeOptions.
struct FlagKey
{
    const char *key;
    std::int16_t Settings::*flag;
};

// The don't-show flags in the order they are read and written.
constexpr FlagKey kFlagKeys[] = {
    {"DontShowWarmProtWin", &Settings::dontShowProtectedFolderWarning},
    {"DontShowTipOrgNDup", &Settings::dontShowOriginalAndDuplicateTip},
    {"DontShowTipOrgNDupSM", &Settings::dontShowOriginalAndDuplicateTipSmartMarker},
    {"DontShowTipSmartMark", &Settings::dontShowSmartMarkerTip},
    {"DontShowSrchPersonal", &Settings::dontShowPersonalDataAdvice},
    {"DontShowTipLongSrch", &Settings::dontShowLongSearchTip},
};

// QSettings takes the slash as the group separator, so "NoTooltips" becomes "Options/NoTooltips"
// and lands in the [Options] section of the INI file.
QString optionKey(const QString &key)
{
    return kOptionsSection + QLatin1Char('/') + key;
}

// Converts to int first and then checks the range, so the cast can't wrap: " 1 " gives 1, while
// "40000" is a good int but above 32767 and gives nullopt, as do "" and "yes".
std::optional<std::int16_t> toSmallInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < std::numeric_limits<std::int16_t>::min()
        || value > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

// A missing key gives the default; a text that does not convert leaves the
// copy as it was.
void readSmallInt(QSettings &store, const QString &key, std::int16_t defaultValue,
                  std::int16_t &copy)
{
    const QString path = optionKey(key);
    // Asked before reading, because the value of a missing key is an empty text too and could not
    // be told from a key that holds nothing usable.
    if (!store.contains(path)) {
        copy = defaultValue;
        return;
    }
    if (const auto value = toSmallInt(store.value(path).toString()))
        copy = *value;
}

void readLastUpdateCheck(QSettings &store, QDate &copy)
{
    const QString path = optionKey(kLastUpdateCheckKey);
    if (!store.contains(path)) {
        // A store without the key counts as checked today. An unreadable date instead keeps what
        // the copy held, which is 30 Dec 1899 in a fresh Settings.
        copy = QDate::currentDate();
        return;
    }
    if (const auto date = ParseUpdateCheckDate(store.value(path).toString()))
        copy = *date;
}

// Unlike readSmallInt this does not tell a missing key from a bad number: both end as a text that
// toInt refuses, and so as nullopt.
std::optional<int> readInt(QSettings &store, const QString &key)
{
    bool ok = false;
    const int value = store.value(optionKey(key)).toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// All four numbers or none; a place of no size is no place.
void readWindowPlace(Settings &settings, QSettings &store)
{
    const auto left = readInt(store, kWindowLeftKey);
    const auto top = readInt(store, kWindowTopKey);
    const auto width = readInt(store, kWindowWidthKey);
    const auto height = readInt(store, kWindowHeightKey);
    // Left and top may be negative, as on a screen left of the primary one, so only the size is
    // checked for its sign. If the test fails, windowPlace keeps its value, which is the invalid
    // rectangle in a fresh Settings.
    if (left && top && width && height && *width > 0 && *height > 0)
        settings.windowPlace = QRect(*left, *top, *width, *height);
    readSmallInt(store, kWindowMaximizedKey, 0, settings.windowMaximized);
    const auto pathArea = readInt(store, kPathAreaHeightKey);
    // Here a missing, unreadable or negative height sets 0, the value that means the divider was
    // not moved, whatever the member held before.
    settings.pathAreaHeight = pathArea && *pathArea > 0 ? *pathArea : 0;
}

void writeWindowPlace(const Settings &settings, QSettings &store)
{
    // Without a valid place none of the window keys is written, the maximized flag and the path
    // area height included; values from an earlier run stay in the store.
    if (!settings.windowPlace.isValid())
        return;
    const QRect &place = settings.windowPlace;
    store.setValue(optionKey(kWindowLeftKey), QString::number(place.left()));
    store.setValue(optionKey(kWindowTopKey), QString::number(place.top()));
    // Width and height are stored rather than the right and bottom edges, since QRect::right() is
    // left + width - 1: a window at 100 with width 800 has right() 899. The reader passes these
    // same four numbers to the QRect constructor.
    store.setValue(optionKey(kWindowWidthKey), QString::number(place.width()));
    store.setValue(optionKey(kWindowHeightKey), QString::number(place.height()));
    store.setValue(optionKey(kWindowMaximizedKey), QString::number(settings.windowMaximized));
    if (settings.pathAreaHeight > 0)
        store.setValue(optionKey(kPathAreaHeightKey), QString::number(settings.pathAreaHeight));
}

void readOptions(Settings &settings, QSettings &store)
{
    readLastUpdateCheck(store, settings.lastUpdateCheck);
    readSmallInt(store, kNoTooltipsKey, 0, settings.noTooltips);
    readSmallInt(store, kShowTipsAtStartupKey, 1, settings.showTipsAtStartup);
    readSmallInt(store, kRememberContentsKey, 1, settings.rememberContents);
    settings.defaultEditor = store.value(optionKey(kDefaultEditorKey)).toString();
    for (const FlagKey &flag : kFlagKeys)
        readSmallInt(store, QLatin1String(flag.key), 0, settings.*flag.flag);
    readWindowPlace(settings, store);
}

// The copies overwrite the stored values without a comparison. An emptied editor choice is written
// if the key already exists, or the old path would come back at the next start.
void writeOptions(const Settings &settings, QSettings &store)
{
    store.setValue(optionKey(kLastUpdateCheckKey), FormatUpdateCheckDate(settings.lastUpdateCheck));
    store.setValue(optionKey(kShowTipsAtStartupKey), QString::number(settings.showTipsAtStartup));
    store.setValue(optionKey(kNoTooltipsKey), QString::number(settings.noTooltips));
    store.setValue(optionKey(kRememberContentsKey), QString::number(settings.rememberContents));
    // Without a choice of the user the desktop's default editor is used, and
    // nothing is stored: a later change of that default is followed.
    if (!settings.defaultEditor.isEmpty() || store.contains(optionKey(kDefaultEditorKey)))
        store.setValue(optionKey(kDefaultEditorKey), settings.defaultEditor);
    for (const FlagKey &flag : kFlagKeys)
        store.setValue(optionKey(QLatin1String(flag.key)), QString::number(settings.*flag.flag));
    writeWindowPlace(settings, store);
}

// A null combo skips the reading of its section as well.
void loadHistory(QComboBox *combo, QSettings &store, const QString &section,
                 const PresetList &presets)
{
    if (combo)
        FillHistoryCombo(combo, ReadHistorySection(store, section, presets), presets);
}

// The text that tells the user the store could not be written, with the
// reason found by trying what writing its file takes. A failure the trial
// does not meet again (a disk that filled up only for the whole file) is
// told as a failed write.
QString saveFailureText(const QString &fileName)
{
    // The trial works on the file's name in the system's own encoding. A result of 0 means that it
    // met no error, and EIO then supplies the reason in the message.
    int error = session::FileWriteError(QFile::encodeName(fileName).toStdString());
    if (error == 0)
        error = EIO;
    return QCoreApplication::translate("Settings", "Tessary could not save its settings to %1: %2.")
        .arg(fileName, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

// The caller owns the store. IniFormat gives a file on every platform, also where the native
// format would be the registry; changing either name would point to another file and leave the
// existing settings unread.
std::unique_ptr<QSettings> OpenSettingsStore()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QStringLiteral("Tessary"), QStringLiteral("Tessary"));
}

QString FormatUpdateCheckDate(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("dd MMM yyyy"));
}

std::optional<QDate> ParseUpdateCheckDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The C locale keeps the month names English. "05 Mar 2024" is what FormatUpdateCheckDate
    // writes; the other patterns accept forms such as "5 March 2024", and the ISO form
    // "2024-03-05" is tried last.
    for (const char *format : {"dd MMM yyyy", "d MMM yyyy", "dd MMMM yyyy", "d MMMM yyyy"}) {
        const QDate date = QLocale::c().toDate(trimmed, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    const QDate iso = QDate::fromString(trimmed, Qt::ISODate);
    if (iso.isValid())
        return iso;
    return std::nullopt;
}

void LoadStartupSettings(Settings &settings, Presets &presets, QSettings &store,
                         const HistoryCombos &combos, const std::function<void()> &initTooltips)
{
    // The presets must be built before the combos are filled, since both fills take their preset
    // lists from this object.
    presets = BuildPresets();
    loadHistory(combos.pathCombo, store, kPathHistorySection, presets.pathPresets());
    loadHistory(combos.fileTypeCombo, store, kExtHistorySection, presets.fileTypePresets());
    readOptions(settings, store);
    // Only after readOptions does noTooltips hold the stored choice. Any value but 1 leaves
    // tooltips on, and an empty function is skipped because calling it would throw.
    if (settings.noTooltips != 1 && initTooltips)
        initTooltips();
}

QString SaveSettings(const Settings &settings, QSettings &store, const HistoryCombos &combos)
{
    // A null combo leaves its stored history as it is instead of clearing it.
    if (combos.pathCombo)
        WriteHistorySection(store, kPathHistorySection, HistoryEntries(combos.pathCombo));
    if (combos.fileTypeCombo)
        WriteHistorySection(store, kExtHistorySection, HistoryEntries(combos.fileTypeCombo));
    writeOptions(settings, store);
    // QSettings may hold changes back for a while; sync writes them now, so that the status below
    // covers this save.
    store.sync();
    // The store tells that it could not write, not why.
    if (store.status() != QSettings::AccessError)
        return {};
    return saveFailureText(store.fileName());
}

std::int16_t ReadShowTipsAtStartup(QSettings &store)
{
    // The 0 remains only if the key exists with a text that does not convert; a missing key gives
    // 1.
    std::int16_t value = 0;
    readSmallInt(store, kShowTipsAtStartupKey, 1, value);
    return value;
}

// Changes the store but no Settings object. The caller has to update showTipsAtStartup too, or the
// next SaveSettings writes the older copy over this value.
void WriteShowTipsAtStartup(QSettings &store, std::int16_t value)
{
    store.setValue(optionKey(kShowTipsAtStartupKey), QString::number(value));
    store.sync();
}

void DeleteHistorySections(QSettings &store)
{
    // Removing a group name drops all keys below it. The combos keep their entries, and a later
    // SaveSettings writes those back.
    for (const QString &section : {kPathHistorySection, kExtHistorySection, kPatternHistorySection})
        store.remove(section);
    store.sync();
}

// Acts on the copies alone; the zeros reach the store with the next SaveSettings.
void ResetWarningsAndTips(Settings &settings)
{
    settings.dontShowOriginalAndDuplicateTip = 0;
    settings.dontShowOriginalAndDuplicateTipSmartMarker = 0;
    settings.dontShowSmartMarkerTip = 0;
    settings.dontShowProtectedFolderWarning = 0;
    settings.dontShowPersonalDataAdvice = 0;
}

} // namespace tessary::window
