// SPDX-License-Identifier: MIT
#include "tests/window/main_window_fixture.h"
#include "window/histories.h"
#include "window/settings.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tessary::window {
namespace {

// A settings store in an INI file of its own, never the user's, and a home
// folder of its own with a Desktop folder (a path preset).
class StoreFixture : public ::testing::Test
{
protected:
    // HOME belongs to the whole process, so it is swapped here and put back in TearDown. Otherwise
    // a test that runs later in the same process would look for its home in a temporary folder
    // that is already removed.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_home.isValid());
        m_savedHome = qgetenv("HOME");
        qputenv("HOME", m_home.path().toLocal8Bit());
        // Desktop has to exist before any settings are loaded, because the path presets list only
        // user folders that exist. As the one folder in this home, it makes the expected preset
        // list the same on every machine.
        ASSERT_TRUE(QDir(m_home.path()).mkdir(QStringLiteral("Desktop")));
        PrepareHistoryCombo(&pathCombo);
        PrepareHistoryCombo(&fileTypeCombo);
    }
    void TearDown() override { qputenv("HOME", m_savedHome); }

    // Each call makes a new QSettings object on the same INI path, owned by the caller. Destroying
    // the object writes its pending changes to the file, which is why the tests that save close
    // their store in a block of its own before they read back.
    std::unique_ptr<QSettings> store() const
    {
        return std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("Tessary.ini")),
                                           QSettings::IniFormat);
    }

    // The key is the full "Group/Name" path and the value goes in as text, without passing through
    // SaveSettings. That lets a test plant gaps, broken numbers and reserved names that a normal
    // save would not produce.
    void writeRaw(const QString &key, const QString &value) const
    {
        auto raw = store();
        raw->setValue(key, value);
        raw->sync();
    }

    // Fills the combo boxes of the fixture as well as the settings. The store object is gone when
    // this returns, so a test that wants to look at the file opens another one.
    void load(Settings &settings)
    {
        auto settingsStore = store();
        LoadStartupSettings(settings, presets, *settingsStore, {&pathCombo, &fileTypeCombo});
    }

    // Lists every row of the combo box, the separator and the presets included, while
    // HistoryEntries gives just the remembered entries.
    QStringList items(const QComboBox &combo) const
    {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts.append(combo.itemText(i));
        return texts;
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_home;
    QByteArray m_savedHome;
    QComboBox pathCombo;
    QComboBox fileTypeCombo;
    Presets presets;
};

using LoadStartupSettingsTest = StoreFixture;

TEST_F(LoadStartupSettingsTest, FreshStoreGivesTheDefaultsAndOnlyThePresets)
{
    // Set before loading, so that the last check of this test can tell whether filling the list
    // disturbs the edit field.
    pathCombo.setEditText(QStringLiteral("/home/ann/"));
    Settings settings;
    load(settings);

    // A missing date gives today. A date that is present but unreadable gives 30 Dec 1899 instead,
    // as UnreadableValuesLeaveTheInitialValues shows, so the two cases must stay apart. The same
    // goes for the tips at startup: 1 when missing, 0 when unreadable.
    EXPECT_EQ(settings.lastUpdateCheck, QDate::currentDate());
    EXPECT_EQ(settings.showTipsAtStartup, 1);
    EXPECT_EQ(settings.noTooltips, 0);
    EXPECT_TRUE(settings.defaultEditor.isEmpty()) << "the desktop's default editor";
    for (const std::int16_t flag :
         {settings.dontShowProtectedFolderWarning, settings.dontShowOriginalAndDuplicateTip,
          settings.dontShowOriginalAndDuplicateTipSmartMarker, settings.dontShowSmartMarkerTip,
          settings.dontShowPersonalDataAdvice, settings.dontShowLongSearchTip})
        EXPECT_EQ(flag, 0);

    // The order in a combo box is history, separator, presets. With no history yet the separator
    // is the first row.
    EXPECT_EQ(items(pathCombo), (QStringList{kHistorySeparator, QStringLiteral("Desktop")}))
        << "the user folders that exist";
    EXPECT_EQ(items(fileTypeCombo),
              (QStringList{kHistorySeparator, QStringLiteral("Photos / Images"),
                           QStringLiteral("Music / Songs"), QStringLiteral("Movie Clips"),
                           QStringLiteral("Downloads"), QStringLiteral("All Files")}));
    EXPECT_EQ(pathCombo.currentText(), QStringLiteral("/home/ann/")) << "the typed text stays";
}

TEST_F(LoadStartupSettingsTest, HistoryKeepsTheKeyOrderAndClosesGaps)
{
    // The keys 0, 3, 5 and 9 give three entries: the numbers only set the order, the gaps between
    // them close up, and the empty text under 5 is dropped. The commas in entry 3 matter because
    // an INI value with bare commas reads back as a list rather than as one text.
    writeRaw(QStringLiteral("PathHistory/0"), QStringLiteral("/b/"));
    writeRaw(QStringLiteral("PathHistory/3"), QStringLiteral("/a,with,commas/"));
    writeRaw(QStringLiteral("PathHistory/5"), QString());
    writeRaw(QStringLiteral("PathHistory/9"), QStringLiteral("/z/"));
    writeRaw(QStringLiteral("ExtHistory/1"), QStringLiteral("*.jpg;*.gif"));
    Settings settings;
    load(settings);

    EXPECT_EQ(HistoryEntries(&pathCombo),
              (QStringList{QStringLiteral("/b/"), QStringLiteral("/a,with,commas/"),
                           QStringLiteral("/z/")}));
    EXPECT_EQ(HistoryEntries(&fileTypeCombo), QStringList{QStringLiteral("*.jpg;*.gif")});
}

TEST_F(LoadStartupSettingsTest, StoredTextsThatWouldTakeAFixedPlaceAreLeftOut)
{
    // The separator text and the preset names have fixed rows below the history, so a stored entry
    // equal to one of them would appear twice. The lower-case "desktop" shows that the comparison
    // with the preset "Desktop" ignores case.
    writeRaw(QStringLiteral("PathHistory/0"), kHistorySeparator);
    writeRaw(QStringLiteral("PathHistory/1"), QStringLiteral("desktop"));
    writeRaw(QStringLiteral("PathHistory/2"), QStringLiteral("/kept/"));
    Settings settings;
    load(settings);

    EXPECT_EQ(HistoryEntries(&pathCombo), QStringList{QStringLiteral("/kept/")});
    // One kept entry, one separator and the presets. With Desktop as the only path preset that is
    // 1 + 1 + 1 = 3 rows, so the two refused texts left no row behind.
    EXPECT_EQ(pathCombo.count(), 1 + 1 + presets.pathPresets().count());
}

TEST_F(LoadStartupSettingsTest, UnreadableValuesLeaveTheInitialValues)
{
    writeRaw(QStringLiteral("Options/LastUpdateCheck"), QStringLiteral("yesterday"));
    writeRaw(QStringLiteral("Options/Show Tips at Startup"), QStringLiteral("often"));
    // The flags are std::int16_t, which ends at 32767. Cutting 99999 down to 16 bits would give
    // -31073, a flag that counts as set, so a number out of range has to read as 0.
    writeRaw(QStringLiteral("Options/DontShowTipLongSrch"), QStringLiteral("99999"));
    // Blanks around a number do not make it unreadable: this one has to load as 1, unlike the
    // three values above.
    writeRaw(QStringLiteral("Options/DontShowWarmProtWin"), QStringLiteral(" 1 "));
    Settings settings;
    load(settings);

    EXPECT_EQ(settings.lastUpdateCheck, QDate(1899, 12, 30)) << "the zero date";
    EXPECT_EQ(settings.showTipsAtStartup, 0);
    EXPECT_EQ(settings.dontShowLongSearchTip, 0);
    EXPECT_EQ(settings.dontShowProtectedFolderWarning, 1);
}

TEST_F(LoadStartupSettingsTest, InitTooltipsRunsUnlessToolTipsAreOff)
{
    // The second round overwrites the key of the first in the same file, and the settings and the
    // call counter start afresh each time. The empty braces pass no combo boxes, so loading has to
    // work without them.
    for (const bool off : {false, true}) {
        SCOPED_TRACE(off ? "tool tips off" : "tool tips on");
        writeRaw(QStringLiteral("Options/NoTooltips"),
                 off ? QStringLiteral("1") : QStringLiteral("0"));
        Settings settings;
        int calls = 0;
        auto settingsStore = store();
        LoadStartupSettings(settings, presets, *settingsStore, {}, [&calls] { ++calls; });
        EXPECT_EQ(calls, off ? 0 : 1);
    }
}

using SaveSettingsTest = StoreFixture;

TEST_F(SaveSettingsTest, WritesOneKeyPerHistoryEntryAndEveryOption)
{
    Settings settings;
    load(settings);
    // AddToHistory takes the text in the edit field and puts it on top. After /one/, /two/ and
    // /three/ the newest comes first, so key 0 must hold /three/.
    for (const char *folder : {"/one/", "/two/", "/three/"}) {
        pathCombo.setEditText(QLatin1String(folder));
        AddToHistory(&pathCombo, presets.pathPresets());
    }
    fileTypeCombo.setEditText(QStringLiteral("*.png"));
    AddToHistory(&fileTypeCombo, presets.fileTypePresets());
    settings.dontShowSmartMarkerTip = 1;
    // A chosen editor is needed for the key count below, since DefaultEditor is not written while
    // no editor was ever chosen.
    settings.defaultEditor = QStringLiteral("/usr/bin/vi");
    {
        auto settingsStore = store();
        SaveSettings(settings, *settingsStore, {&pathCombo, &fileTypeCombo});
    }

    auto written = store();
    written->beginGroup(QStringLiteral("PathHistory"));
    EXPECT_EQ(written->childKeys(),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(written->value(QStringLiteral("0")).toString(), QStringLiteral("/three/"));
    written->endGroup();
    written->beginGroup(QStringLiteral("ExtHistory"));
    EXPECT_EQ(written->childKeys(), QStringList{QStringLiteral("0")});
    written->endGroup();
    written->beginGroup(QStringLiteral("Options"));
    // Eleven fits the date, the tips and tool tip switches, the editor, the six warning and tip
    // flags and RememberContents: 1 + 2 + 1 + 6 + 1. The keys of the window place come on top once
    // the place is valid, so a new option changes this number.
    EXPECT_EQ(written->childKeys().size(), 11) << "no window place before one is known";
    // This key is written as 1 although the test sets nothing for it.
    EXPECT_EQ(written->value(QStringLiteral("RememberContents")).toString(), QStringLiteral("1"));
    EXPECT_EQ(written->value(QStringLiteral("DontShowTipSmartMark")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(written->value(QStringLiteral("Show Tips at Startup")).toString(),
              QStringLiteral("1"));
    EXPECT_EQ(written->value(QStringLiteral("DefaultEditor")).toString(),
              QStringLiteral("/usr/bin/vi"));
    written->endGroup();
}

TEST_F(SaveSettingsTest, RoundTripsEveryValue)
{
    Settings saved;
    load(saved);
    // The values set from here on differ from what a fresh store gives, for example tips 0 instead
    // of 1 and tool tips off instead of on. A value that was not saved or not read would therefore
    // fall back to its default and fail the comparison.
    saved.lastUpdateCheck = QDate(2021, 11, 4);
    saved.showTipsAtStartup = 0;
    saved.noTooltips = 1;
    saved.defaultEditor = QStringLiteral("/opt/editor bin/ed");
    saved.dontShowProtectedFolderWarning = 1;
    saved.dontShowPersonalDataAdvice = 1;
    saved.dontShowLongSearchTip = 1;
    fileTypeCombo.setEditText(QStringLiteral("*.mp3;*.ogg"));
    AddToHistory(&fileTypeCombo, presets.fileTypePresets());
    {
        auto settingsStore = store();
        SaveSettings(saved, *settingsStore, {&pathCombo, &fileTypeCombo});
    }

    // New combo boxes, because those of the fixture already hold the entry. What shows up in these
    // can only come from the store.
    QComboBox path;
    QComboBox ext;
    Settings loaded;
    auto settingsStore = store();
    LoadStartupSettings(loaded, presets, *settingsStore, {&path, &ext});
    EXPECT_EQ(loaded.lastUpdateCheck, saved.lastUpdateCheck);
    EXPECT_EQ(loaded.showTipsAtStartup, 0);
    EXPECT_EQ(loaded.noTooltips, 1);
    EXPECT_EQ(loaded.defaultEditor, saved.defaultEditor);
    EXPECT_EQ(loaded.dontShowProtectedFolderWarning, 1);
    EXPECT_EQ(loaded.dontShowPersonalDataAdvice, 1);
    EXPECT_EQ(loaded.dontShowLongSearchTip, 1);
    // A flag left at 0 between flags set to 1 would reveal two options that share a key or are
    // swapped.
    EXPECT_EQ(loaded.dontShowOriginalAndDuplicateTip, 0);
    EXPECT_EQ(HistoryEntries(&ext), QStringList{QStringLiteral("*.mp3;*.ogg")});
    EXPECT_FALSE(loaded.windowPlace.isValid()) << "no place saved before the window knows one";
}

TEST_F(SaveSettingsTest, TheWindowPlaceRoundTripsAndNeedsAllFourNumbers)
{
    Settings saved;
    load(saved);
    saved.windowPlace = QRect(40, 30, 1100, 720);
    saved.windowMaximized = 1;
    {
        auto settingsStore = store();
        SaveSettings(saved, *settingsStore, {&pathCombo, &fileTypeCombo});
    }
    Settings loaded;
    load(loaded);
    EXPECT_EQ(loaded.windowPlace, QRect(40, 30, 1100, 720));
    EXPECT_EQ(loaded.windowMaximized, 1);

    // Three of the four numbers are still good here. The place has to be dropped as a whole,
    // because a rectangle with one made-up side would put the window at a size nobody chose.
    writeRaw(QStringLiteral("Options/WindowHeight"), QStringLiteral("tall"));
    Settings broken;
    load(broken);
    EXPECT_FALSE(broken.windowPlace.isValid());
}

// Sets the default locale for one test and puts the previous one back.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    // A copy would set the saved locale a second time when it goes, possibly in the middle of
    // another scope, so copying is ruled out.
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    // A default-constructed QLocale is the default locale of that moment. Members are initialised
    // before the constructor body runs, so this holds the old locale by the time setDefault
    // replaces it.
    QLocale m_previous;
};

TEST_F(SaveSettingsTest, LastUpdateCheckReadsBackAsTheSameDayInAnyLocale)
{
    Settings saved;
    load(saved);
    // Day 5 and month 3 are both valid as either, so reading them in the wrong order would give 3
    // May and be noticed.
    saved.lastUpdateCheck = QDate(2024, 3, 5);
    {
        // In German the month would not be abbreviated as "Mar". The store is declared after the
        // locale and so is destroyed first, which keeps the German locale in force until the file
        // is written.
        const LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
        auto settingsStore = store();
        SaveSettings(saved, *settingsStore, {});
    }
    EXPECT_EQ(store()->value(QStringLiteral("Options/LastUpdateCheck")).toString(),
              QStringLiteral("05 Mar 2024"));

    // Loading is tried under locales whose month names differ from the stored English one, so
    // parsing must not use the default locale.
    for (const QLocale &locale : {QLocale(QLocale::French, QLocale::France),
                                  QLocale(QLocale::Japanese, QLocale::Japan), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        const LocaleScope scope(locale);
        Settings loaded;
        auto settingsStore = store();
        LoadStartupSettings(loaded, presets, *settingsStore, {});
        EXPECT_EQ(loaded.lastUpdateCheck, QDate(2024, 3, 5));
    }
}

TEST(UpdateCheckDate, FormatsWithEnglishMonthAbbreviationsAndParsesLeniently)
{
    EXPECT_EQ(FormatUpdateCheckDate(QDate(2003, 7, 2)), QStringLiteral("02 Jul 2003"));
    EXPECT_EQ(FormatUpdateCheckDate(QDate(2019, 12, 31)), QStringLiteral("31 Dec 2019"));
    // Reading accepts more than writing produces: a day of one digit, the full month name, blanks
    // around the text, and the ISO form. Texts edited by hand thus still load.
    EXPECT_EQ(ParseUpdateCheckDate(QStringLiteral("2 Jul 2003")), QDate(2003, 7, 2));
    EXPECT_EQ(ParseUpdateCheckDate(QStringLiteral(" 02 July 2003 ")), QDate(2003, 7, 2));
    EXPECT_EQ(ParseUpdateCheckDate(QStringLiteral("2003-07-02")), QDate(2003, 7, 2));
    // The result is an optional. A text without a year and a day that the calendar does not have
    // both give no date, rather than one completed or moved into March.
    EXPECT_FALSE(ParseUpdateCheckDate(QStringLiteral("02 Jul")).has_value());
    EXPECT_FALSE(ParseUpdateCheckDate(QStringLiteral("31 Feb 2003")).has_value());
}

TEST(ResetWarningsAndTips, ClearsEveryFlagButTheLongSearchTip)
{
    Settings settings;
    // All six flags start at 1, so the checks below show both that five are cleared and that the
    // long search tip is left as it was.
    settings.dontShowProtectedFolderWarning = settings.dontShowOriginalAndDuplicateTip
        = settings.dontShowOriginalAndDuplicateTipSmartMarker = settings.dontShowSmartMarkerTip
        = settings.dontShowPersonalDataAdvice = settings.dontShowLongSearchTip = 1;
    ResetWarningsAndTips(settings);
    EXPECT_EQ(settings.dontShowProtectedFolderWarning, 0);
    EXPECT_EQ(settings.dontShowOriginalAndDuplicateTip, 0);
    EXPECT_EQ(settings.dontShowOriginalAndDuplicateTipSmartMarker, 0);
    EXPECT_EQ(settings.dontShowSmartMarkerTip, 0);
    EXPECT_EQ(settings.dontShowPersonalDataAdvice, 0);
    EXPECT_EQ(settings.dontShowLongSearchTip, 1);
}

TEST(OpenSettingsStore, IsAnIniFileOfTheApplication)
{
    // This opens the application's own store and not one in a temporary folder, so the test only
    // asks for its properties and sets no value.
    const auto store = OpenSettingsStore();
    EXPECT_EQ(store->format(), QSettings::IniFormat);
    EXPECT_EQ(store->organizationName(), QStringLiteral("Tessary"));
    EXPECT_EQ(store->applicationName(), QStringLiteral("Tessary"));
    EXPECT_TRUE(store->fileName().endsWith(QStringLiteral("Tessary/Tessary.ini")))
        << store->fileName().toStdString();
}

TEST_F(SaveSettingsTest, TheEditorIsStoredOnlyOnceChosenAndAStoredOneStays)
{
    const QString key = QStringLiteral("Options/DefaultEditor");
    // Plays one session: load into new settings, change them, save. Every call starts from what
    // the file holds, so a value can pass from one call to the next only through the store.
    const auto saveLoaded = [this](const std::function<void(Settings &)> &change) {
        Settings settings;
        load(settings);
        change(settings);
        auto settingsStore = store();
        SaveSettings(settings, *settingsStore, {&pathCombo, &fileTypeCombo});
    };
    saveLoaded([](Settings &) {});
    EXPECT_FALSE(store()->contains(key)) << "the desktop's default is not written down";

    saveLoaded([](Settings &s) { s.defaultEditor = QStringLiteral("/usr/bin/kate"); });
    EXPECT_EQ(store()->value(key).toString(), QStringLiteral("/usr/bin/kate"));
    // Changes nothing; the check inside the callback sees the editor as loaded, and the one after
    // it shows that saving again keeps the key.
    saveLoaded([](Settings &s) { EXPECT_EQ(s.defaultEditor, QStringLiteral("/usr/bin/kate")); });
    EXPECT_EQ(store()->value(key).toString(), QStringLiteral("/usr/bin/kate"));

    // Emptied in Options: the desktop's default again, and stored so.
    saveLoaded([](Settings &s) { s.defaultEditor.clear(); });
    // An absent key also reads as an empty text, so contains() is needed to tell an editor that
    // was emptied from one that was never chosen.
    ASSERT_TRUE(store()->contains(key));
    EXPECT_EQ(store()->value(key).toString(), QString());
}

// A store that cannot be written is told with the reason, found in the
// folder itself; one that can be written, even in folders still to be made,
// is not. The paths work as root too: root ignores permission bits, not a
// regular file in the way.
TEST_F(SaveSettingsTest, AStoreThatCannotBeWrittenIsToldWithItsReason)
{
    // A regular file where two of the paths below need a folder. Making "file/sub" or opening
    // "file/Tessary.ini" then fails with "Not a directory".
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder that bears the name of the store itself, for the "Is a directory" case.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("folder/Tessary.ini")));
    struct Case
    {
        const char *store;
        const char *reason; // nullptr: saved
    };
    const Case cases[] = {
        {"new/deeper/Tessary.ini", nullptr},
        {"file/sub/Tessary.ini", "Not a directory"},
        {"file/Tessary.ini", "Not a directory"},
        {"folder/Tessary.ini", "Is a directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.store);
        const QString fileName = m_dir.filePath(QLatin1String(c.store));
        // Making a QSettings on such a path does not fail by itself, and loading just finds no
        // keys. The trouble shows when the values are to be written, so SaveSettings is the one
        // that reports it.
        QSettings unsavable(fileName, QSettings::IniFormat);
        Settings settings;
        LoadStartupSettings(settings, presets, unsavable, {&pathCombo, &fileTypeCombo});
        settings.dontShowSmartMarkerTip = 1;
        const QString failure = SaveSettings(settings, unsavable, {&pathCombo, &fileTypeCombo});
        // An empty text means that saving worked. The file has to exist as well, which for
        // new/deeper/Tessary.ini includes the two folders made on the way.
        if (c.reason == nullptr) {
            EXPECT_EQ(failure, QString());
            EXPECT_TRUE(QFile::exists(fileName));
            continue;
        }
        EXPECT_EQ(failure, QStringLiteral("Tessary could not save its settings to ") + fileName
                               + QStringLiteral(": ") + QLatin1String(c.reason) + QLatin1Char('.'));
    }
}

// A main window whose store lies below a regular file.
class UnsavableSettingsWindow : public MainWindowTest
{
protected:
    // The store's file name.
    QString useStoreBelowAFile(const QString &relative)
    {
        QFile blocker(programDir.filePath(QStringLiteral("file")));
        // EXPECT_TRUE rather than ASSERT_TRUE, because the fatal form returns without a value and
        // so compiles only in functions that return void.
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        const QString fileName = programDir.filePath(QStringLiteral("file/") + relative);
        store = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
        // This value can live only in the memory of the store object, since its file cannot be
        // made. It turns the tips at startup off for the window that is opened next.
        store->setValue(kOptionsSection + QLatin1Char('/') + kShowTipsAtStartupKey, 0);
        return fileName;
    }
};

// Quitting with a store that cannot be written tells so once, though the
// end of the desktop session and the close both save, and quits all the
// same.
TEST_F(UnsavableSettingsWindow, QuittingTellsOnceThatTheSettingsAreLostAndQuits)
{
    // The store has to be replaced before open(), so that the window works with the one that
    // cannot be written.
    const QString fileName = useStoreBelowAFile(QStringLiteral("sub/Tessary.ini"));
    open().show();

    messages.answers = {desktop::MsgOK};
    EXPECT_TRUE(window->answerSessionEnd(true));
    EXPECT_TRUE(window->close()) << "the quit goes on";
    // The whole list of texts is compared, so a second message from the close would fail here just
    // as a missing one would. Being fatal, the check also guards the access to the first message
    // below.
    ASSERT_EQ(shownTexts(), QStringList{QStringLiteral("Tessary could not save its settings to ")
                                        + fileName + QStringLiteral(": Not a directory.")});
    EXPECT_EQ(messages.shown[0].icon, desktop::MsgIcon::Exclamation);
    EXPECT_EQ(messages.shown[0].buttons, desktop::MsgButtons::OK);
}

TEST_F(UnsavableSettingsWindow, TheEndOfASessionThatMayNotAskTellsNothing)
{
    useStoreBelowAFile(QStringLiteral("Tessary.ini"));
    open().show();
    // With false the window may not ask anything, so the failed save stays unmentioned and the
    // session is still allowed to end.
    EXPECT_TRUE(window->answerSessionEnd(false));
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace tessary::window
