// SPDX-License-Identifier: MIT
#include "tests/window/dialog_driver.h"
#include "tests/window/main_window_fixture.h"
#include "window/file_operation_dialog.h"
#include "window/options_dialog.h"
#include "window/smart_marker_dialog.h"
#include "window/tip_of_the_day_dialog.h"
#include "window/translations.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace tessary::window {
namespace {

// Both paths come from the build as string literals. This folder holds the compiled translations
// that the window loads, while the path below is the source file that the tests read as XML.
const QString kTranslationsFolder = QStringLiteral(TESSARY_TRANSLATIONS_FOLDER);
const QString kGermanTs = QStringLiteral(TESSARY_GERMAN_TS);

// ---- the translation file -----------------------------------------------------------------

struct Message
{
    // Repeated in each message, though the file names it once for a whole group.
    QString context;
    QString source;
    QString type;      // "unfinished", "vanished", ... or empty when finished
    QStringList forms; // the translation, or its plural forms
};

// The text of the element the reader is on, with the carriage returns that
// lupdate writes as <byte value="xd"/>; the reader ends on its end tag.
QString elementText(QXmlStreamReader &reader)
{
    QString text;
    while (!reader.atEnd()) {
        // Text may arrive in several pieces, split around the byte elements, so it is gathered
        // until the end tag.
        reader.readNext();
        // For a byte element the leading x of the value is cut off and the rest read as
        // hexadecimal: "xd" gives 13, the carriage return. Its end tag must not stop the loop,
        // since more text may follow.
        if (reader.isCharacters())
            text += reader.text();
        else if (reader.isStartElement() && reader.name() == QLatin1String("byte"))
            text += QChar(
                reader.attributes().value(QLatin1String("value")).mid(1).toInt(nullptr, 16));
        else if (reader.isEndElement() && reader.name() != QLatin1String("byte"))
            break;
    }
    return text;
}

// The translation the reader is on: its text, or its plural forms.
QStringList translationForms(QXmlStreamReader &reader)
{
    QStringList forms;
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        // Each plural form is read up to its own end tag by elementText(), so the loop goes on
        // with the next sibling. The line breaks and indentation between the forms land in text.
        if (reader.isStartElement() && reader.name() == QLatin1String("numerusform"))
            forms << elementText(reader);
        else if (reader.isStartElement() && reader.name() == QLatin1String("byte"))
            text += QChar(u'\r');
        else if (reader.isCharacters())
            text += reader.text();
        else if (reader.isEndElement() && reader.name() == QLatin1String("translation"))
            break;
    }
    // With plural forms the gathered text is mere layout and is dropped. Without them the list has
    // one entry, even for an empty translation, so a caller looping over the forms still meets the
    // empty one.
    return forms.isEmpty() ? QStringList{text} : forms;
}

// Reads the file in one forward pass and relies on its order: a context's name comes before its
// messages, and a message's start tag before its source and translation. The helpers move the same
// reader on, so each element is consumed once.
std::vector<Message> readTs(const QString &path)
{
    QFile file(path);
    // Not a fatal check, because those need a function that returns void. After a failure the list
    // stays empty and the caller's size check stops the test.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader reader(&file);
    std::vector<Message> messages;
    QString context;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        // A view into the reader's own data, which the next read may replace, so it is compared
        // before a helper moves the reader on and not used afterwards.
        const QStringView name = reader.name();
        if (name == QLatin1String("name")) {
            context = elementText(reader);
        } else if (name == QLatin1String("message")) {
            // Appended with its context alone; the source and translation that follow fill in the
            // last entry.
            messages.push_back({context, {}, {}, {}});
        } else if (name == QLatin1String("source") && !messages.empty()) {
            messages.back().source = elementText(reader);
        } else if (name == QLatin1String("translation") && !messages.empty()) {
            // Taken before the forms are read, because translationForms() moves the reader off the
            // start tag and its attributes.
            messages.back().type = reader.attributes().value(QLatin1String("type")).toString();
            messages.back().forms = translationForms(reader);
        }
    }
    // The loop also ends at an XML error, so without this check a file broken in the middle would
    // look like a short one.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return messages;
}

// The %1..%9 and %n of a text.
QStringList placeholders(const QString &text)
{
    // Matches one character after the percent sign, so "%10" would be found as "%1".
    static const QRegularExpression mark(QStringLiteral("%[1-9n]"));
    QStringList found;
    for (auto match = mark.globalMatch(text); match.hasNext();)
        found << match.next().captured();
    // A mark used twice in the source counts once, so a translation may use it a different number
    // of times.
    found.removeDuplicates();
    return found;
}

TEST(GermanTranslation, EveryTextHasAFinishedTranslationWithTheSourcesPlaceholders)
{
    const std::vector<Message> messages = readTs(kGermanTs);
    // Guards the loop below, which would pass without checking anything on an empty list.
    ASSERT_GT(messages.size(), 300U);
    for (const Message &message : messages) {
        const std::string where
            = (message.context + QStringLiteral(": ") + message.source).toStdString();
        EXPECT_TRUE(message.type.isEmpty()) << where << " is " << message.type.toStdString();
        // Each plural form is checked by itself, so an empty or incomplete second form is not
        // hidden by a good first one.
        for (qsizetype i = 0; i < message.forms.size(); ++i) {
            const QString &form = message.forms[i];
            EXPECT_FALSE(form.isEmpty()) << where;
            for (const QString &mark : placeholders(message.source)) {
                // German's first plural form is used for one only, so it may
                // say "this folder" instead of "1 folders".
                const bool singularCount
                    = message.forms.size() > 1 && i == 0 && mark == QLatin1String("%n");
                EXPECT_TRUE(singularCount || form.contains(mark))
                    << where << " lacks " << mark.toStdString() << ": " << form.toStdString();
            }
        }
    }
}

// The compiled file is the one the window loads; English and the C locale
// load nothing, so that their texts are the sources.
TEST(GermanTranslation, TheWindowLoadsItForGermanOnly)
{
    {
        // The texts are in effect as long as this object lives. The inner block ends it, and the
        // lookup after the block must give the source text again.
        const Translations german(QLocale(QLocale::German, QLocale::Germany), kTranslationsFolder);
        EXPECT_TRUE(german.hasWindowTexts());
        // The context has to be spelled exactly as in the translation file, namespaces included;
        // otherwise the lookup falls back to the source text.
        EXPECT_EQ(QCoreApplication::translate("tessary::window::MainWindow", "&Quit"),
                  QStringLiteral("&Beenden"));
    }
    EXPECT_EQ(QCoreApplication::translate("tessary::window::MainWindow", "&Quit"),
              QStringLiteral("&Quit"));
    for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        const Translations none(locale, kTranslationsFolder);
        EXPECT_FALSE(none.hasWindowTexts()) << locale.name().toStdString();
        EXPECT_FALSE(none.hasQtTexts()) << locale.name().toStdString();
        EXPECT_EQ(QCoreApplication::translate("tessary::window::MainWindow", "&Quit"),
                  QStringLiteral("&Quit"));
    }
}

// ---- the German window ----------------------------------------------------------------------

// The letter after the first single '&' of a caption, lower case; none for a
// caption without one ("&&" is a literal '&').
std::optional<QChar> mnemonicOf(const QString &caption)
{
    // Stops one short of the end, so there is a character after each '&' looked at and a trailing
    // '&' counts as no mnemonic.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            // Steps over the second '&' of a pair, which would otherwise be taken for a mark. In
            // "A && &B" the pair is passed and the result is 'b'.
            ++i;
            continue;
        }
        // Lower case, because the key works the same for "&Q" and "&q", and the two have to be
        // seen as a clash.
        return caption[i + 1].toLower();
    }
    return std::nullopt;
}

// Every caption that holds an accelerator, by its accelerator; a letter with
// two captions is a failure the message names.
class Accelerators
{
public:
    // A caption without a mnemonic is ignored, so callers may pass whatever text a control has.
    void add(const QString &caption)
    {
        if (const std::optional<QChar> key = mnemonicOf(caption))
            m_captions[*key] << caption;
    }
    // Empty when each letter has one caption. Otherwise the captions of a letter are joined, so
    // "&Suchen" and "&Sitzung" would give "&Suchen / &Sitzung", which a failed comparison then
    // prints.
    [[nodiscard]] QString clashes() const
    {
        QStringList clashes;
        for (const auto &[key, captions] : m_captions)
            if (captions.size() > 1)
                clashes << captions.join(QStringLiteral(" / "));
        return clashes.join(QStringLiteral("; "));
    }
    // Counts different letters, not captions: two captions on one letter count as one.
    [[nodiscard]] int count() const { return static_cast<int>(m_captions.size()); }

private:
    std::map<QChar, QStringList> m_captions;
};

// The accelerators of a window's own controls: buttons and boxes, labels
// that name a control, group boxes and tabs; menus are counted apart.
Accelerators controlAccelerators(const QWidget *window)
{
    Accelerators keys;
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        // The search for children goes down through dialogs owned by the window as well. Their
        // controls have accelerators of their own and would give false clashes.
        if (widget->window() != window)
            continue;
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            keys.add(button->text());
        else if (const auto *label = qobject_cast<const QLabel *>(widget); label && label->buddy())
            keys.add(label->text());
        else if (const auto *group = qobject_cast<const QGroupBox *>(widget))
            keys.add(group->title());
        else if (const auto *tabs = qobject_cast<const QTabBar *>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                keys.add(tabs->tabText(i));
    }
    return keys;
}

// Takes the items of this one menu. A submenu counts by its title, not by its contents, and a
// separator has no text and adds nothing.
Accelerators menuAccelerators(const QMenu *menu)
{
    Accelerators keys;
    for (const QAction *item : menu->actions())
        keys.add(item->text());
    return keys;
}

class GermanWindow : public MainWindowTest
{
public:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Installed before the search runs, so that the texts made from here on are German. It is
        // an optional so that it can start here and end in TearDown(), and not with the fixture
        // object.
        german.emplace(QLocale(QLocale::German, QLocale::Germany), kTranslationsFolder);
        ASSERT_TRUE(german->hasWindowTexts());
        searchOneGroupOfCopies();
        window->controls().listTabs->setCurrentIndex(1);
        // Drops the messages recorded so far, so that a test starts with an empty record.
        messages.shown.clear();
    }
    void TearDown() override
    {
        // The base class cleans up while the German texts are still loaded; they are removed after
        // it.
        MainWindowTest::TearDown();
        german.reset();
    }

    // Opens the dialog that the item opens and hands it to inspect, then
    // closes it.
    void inspectDialogOf(QAction *item, const std::function<void(QDialog &)> &inspect)
    {
        bool opened = false;
        // Set up before the trigger, because a modal dialog keeps trigger() from returning until
        // it is closed. The reject() at the end closes it, and the captured locals are still alive
        // by then.
        testing::WhenModalOpens([&](QDialog *dialog) {
            opened = true;
            inspect(*dialog);
            dialog->reject();
        });
        item->trigger();
        // If no dialog came up, inspect never ran and its checks never failed; this flag turns
        // that into a failure.
        EXPECT_TRUE(opened) << item->text().toStdString();
    }

    std::optional<Translations> german;
};

TEST_F(GermanWindow, TheWindowAndItsMenusShowGerman)
{
    const MainWindowControls &ui = window->controls();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tessary - Keine doppelten Dateien"));
    EXPECT_EQ(ui.mainMenu->title(), QStringLiteral("&Menü"));
    EXPECT_EQ(ui.quitItem->text(), QStringLiteral("&Beenden"));
    EXPECT_EQ(ui.sessionMenu->title(), QStringLiteral("Suchs&itzung"));
    EXPECT_EQ(ui.resultFilesMenu->title(), QStringLiteral("&Ergebnisdateien"));
    EXPECT_EQ(ui.deleteItem->text(), QStringLiteral("Markierte Dateien &löschen"));
    EXPECT_EQ(ui.helpMenu->title(), QStringLiteral("&Hilfe"));
    EXPECT_EQ(ui.searchButton->text(), QStringLiteral("&Suchen"));
    EXPECT_EQ(ui.searchOptionsGroup->title(), QStringLiteral("2. Suchoptionen"));
    EXPECT_EQ(ui.searchTypeList->item(1)->text(), QStringLiteral("Duplikate"));
    EXPECT_EQ(ui.pathFrame->addButton->text(), QStringLiteral("Hin&zufügen>"));
    // The lists' column captions, the order marker kept in front of the sorted one.
    EXPECT_EQ(model(1)->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Im Ordner"));
    EXPECT_TRUE(model(1)
                    ->headerData(2, Qt::Horizontal, Qt::DisplayRole)
                    .toString()
                    .endsWith(QStringLiteral("Duplikat-Nr.")));
    // The path list shows its switches in German and keeps them as stored.
    EXPECT_EQ(ui.pathFrame->pathList->topLevelItem(0)->text(1), QStringLiteral("Ja"));
    EXPECT_EQ(ui.pathFrame->entries().at(0).subItems.at(0), "Yes");
}

TEST_F(GermanWindow, NoMenuAndNoWindowHasTwoCaptionsWithOneAccelerator)
{
    // The menu titles share the Alt key with the window's controls, so both go into one set. The
    // items of an open menu compete just with each other and get a set per menu.
    Accelerators bar = controlAccelerators(window.get());
    for (const QAction *menu : window->menuBar()->actions()) {
        bar.add(menu->text());
        const Accelerators items = menuAccelerators(menu->menu());
        // A menu whose items had lost their marks would have no clash either, so at least two
        // letters are required.
        EXPECT_GT(items.count(), 1) << menu->text().toStdString();
        EXPECT_EQ(items.clashes(), QString()) << menu->text().toStdString();
    }
    EXPECT_EQ(bar.clashes(), QString());

    const std::function<void(QDialog &)> expectUnique = [](QDialog &dialog) {
        const Accelerators keys = controlAccelerators(&dialog);
        EXPECT_GT(keys.count(), 1) << dialog.windowTitle().toStdString();
        EXPECT_EQ(keys.clashes(), QString()) << dialog.windowTitle().toStdString();
    };
    inspectDialogOf(window->controls().optionsItem, expectUnique);
    inspectDialogOf(window->controls().smartMarkerItem, expectUnique);
    Settings settings;
    // Built directly and not shown, since its captions are all that is looked at. The settings are
    // declared first and so outlive it.
    TipOfTheDayDialog tip(settings, *store, nullptr, programDir.path());
    expectUnique(tip);
}

// Each mode of the file-operation dialog, with the choices it shows.
TEST_F(GermanWindow, TheFileOperationDialogShowsGermanInEveryMode)
{
    struct Case
    {
        // The texts below are UTF-8 bytes, which is why each comparison converts them with
        // fromUtf8().
        int mode;
        const char *title;
        const char *question;
    };
    const Case cases[] = {
        {batch::kBulkDelete, "Dateien löschen",
         "Möchten Sie die markierten Dateien wirklich löschen?"},
        {batch::kBulkMove, "Dateien verschieben",
         "Möchten Sie die markierten Dateien wirklich in den Zielordner verschieben?"},
        {batch::kBulkCopy, "Dateien kopieren",
         "Möchten Sie die markierten Dateien wirklich in den Zielordner kopieren?"},
        {batch::kBulkLink, "Dateien verlinken",
         "Möchten Sie die markierten Dateien wirklich durch Links auf ihre Kopien ersetzen?"},
    };
    // One dialog goes through all four modes, so prepare() has to replace the texts that the mode
    // before left behind.
    FileOperationDialog dialog(messages, dialogs);
    const FileOperationTarget target{window->resultLists(), 1, false};
    for (const Case &c : cases) {
        dialog.prepare(c.mode, target);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(dialog.messageLabel->text().startsWith(QString::fromUtf8(c.question)))
            << dialog.messageLabel->text().toStdString();
        EXPECT_EQ(dialog.okButton->text(), QStringLiteral("&Ja")) << c.title;
        EXPECT_EQ(dialog.cancelButton->text(), QStringLiteral("&Nein")) << c.title;
        const Accelerators keys = controlAccelerators(&dialog);
        EXPECT_EQ(keys.clashes(), QString()) << c.title;
    }
}

TEST_F(GermanWindow, TheMarkedFilesListEndsInGermanBeyondTenFiles)
{
    // Twelve files with the same content are copies of each other, which takes the marked list
    // past ten entries.
    for (int i = 0; i < 12; ++i)
        tree.file("many/" + std::to_string(i) + ".txt", "the same words\n");
    searchIn({"many"});
    runSearch();
    // A reference into the window's own lists, not a copy: the marks set here are the ones the
    // dialog finds, as it is given the same lists and the index 1.
    results::ResultList &duplicates = window->resultLists().lists[1];
    for (results::ResultRow &row : duplicates.rows)
        row.marked = true;
    FileOperationDialog dialog(messages, dialogs);
    dialog.prepare(batch::kBulkDelete, FileOperationTarget{window->resultLists(), 1, false});
    EXPECT_TRUE(dialog.pathsLabel->text().endsWith(QStringLiteral("und weitere ...")))
        << dialog.pathsLabel->text().toStdString();
}

TEST_F(GermanWindow, TheSmartMarkerAndTheOptionsShowGerman)
{
    inspectDialogOf(window->controls().smartMarkerItem, [](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Smart-Markierung"));
        const auto *marker = qobject_cast<SmartMarkerDialog *>(&dialog);
        // A fatal check inside a lambda leaves just the lambda, so inspectDialogOf() still gets to
        // close the dialog.
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->markButton->text(), QStringLiteral("Markieren"));
        EXPECT_EQ(marker->optionTabs->tabText(1), QStringLiteral("&Mehr"));
    });
    inspectDialogOf(window->controls().optionsItem, [](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Optionen"));
    });
}

// Qt's own buttons come from Qt's translation, which a separate package
// installs.
TEST_F(GermanWindow, QtsOwnButtonsAreGerman)
{
    const QString qtGerman
        = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
    // Without the package there is nothing to test, so the test is skipped and does not fail.
    if (!QFile::exists(qtGerman))
        GTEST_SKIP() << qtGerman.toStdString()
                     << " is not installed (Debian: qt6-translations-l10n)";
    EXPECT_TRUE(german->hasQtTexts());
    // The box is never shown; its buttons get their texts when they are made, so the translation
    // has to be installed by then.
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
}

} // namespace
} // namespace tessary::window
