// SPDX-License-Identifier: MIT
#include "desktop/file_dialogs.h"
#include "desktop/folder_browser.h"
#include "tests/support/scripted_shell.h"
#include "tests/support/temp_tree.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tessary::desktop {
namespace {

using testing::ScriptedShellDialogs;
using testing::TempTree;

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// Builds a NUL-separated list from its items, ended by one more NUL.
QString nulList(std::initializer_list<const char *> items)
{
    QString list;
    for (const char *item : items)
        list += q(item) + QChar(u'\0');
    return list + QChar(u'\0');
}

struct TokenCase
{
    QString text;
    QChar separator;
    QString token;
    QString rest;
};

TEST(NextToken, ReturnsTheTextBeforeTheFirstSeparatorAndKeepsWhatFollows)
{
    const QChar nul(u'\0');
    const TokenCase cases[] = {
        {q("a,b,c"), QChar(u','), q("a"), q("b,c")},
        {q(",b"), QChar(u','), q(""), q("b")},
        {q("a,"), QChar(u','), q("a"), q("")},
        {q("abc"), QChar(u','), q(""), q("abc")},
        {q(""), QChar(u','), q(""), q("")},
        {q("name") + nul + q("*.csv") + nul, nul, q("name"), q("*.csv") + nul},
        {q("/home/ann/x.csv"), nul, q(""), q("/home/ann/x.csv")},
    };
    for (const TokenCase &c : cases) {
        QString text = c.text;
        EXPECT_EQ(NextToken(text, c.separator), c.token) << c.text.toStdString();
        EXPECT_EQ(text, c.rest) << c.text.toStdString();
    }
}

TEST(QtNameFilters, TranslatesPairsOfNameAndPattern)
{
    const std::pair<QString, QString> cases[] = {
        {nulList({"Comma Separated Values (*.csv)", "*.csv", "All Files", "*.*"}),
         q("Comma Separated Values (*.csv);;All Files (*)")},
        {nulList({"Executables (*.exe)", "*.exe", "All Files", "*.*"}),
         q("Executables (*.exe);;All Files (*)")},
        {nulList({"Pictures", "*.jpg;*.gif; *.bmp"}), q("Pictures (*.jpg *.gif *.bmp)")},
        {nulList({"Anything (*.*)", "*.*"}), q("Anything (*)")},
        {nulList({"Tessary Search Session (*.Tessary)", "*.Tessary"}),
         q("Tessary Search Session (*.Tessary)")},
        {q("Text") + QChar(u'\0') + q("*.txt"), q("Text (*.txt)")},
        {q("Already Qt (*.a);;All (*)"), q("Already Qt (*.a);;All (*)")},
    };
    for (const auto &[filter, expected] : cases)
        EXPECT_EQ(QtNameFilters(filter), expected) << expected.toStdString();
}

class ShowFileDialogTest : public ::testing::Test
{
protected:
    QString show(bool openMode, const char *initialFileName = "", const char *initialFolder = "")
    {
        return ShowFileDialog(dialogs, csvFilter, &owner, openMode, q("Export"), q(initialFileName),
                              q("csv"), q(initialFolder));
    }

    const QString csvFilter = nulList({"Comma Separated Values (*.csv)", "*.csv", "All", "*.*"});
    QWidget owner;
    TempTree tree;
    ScriptedShellDialogs dialogs;
};

TEST_F(ShowFileDialogTest, CancelGivesAnEmptyName)
{
    dialogs.fileAnswers = {QString()};
    EXPECT_EQ(show(false), QString());
    dialogs.fileAnswers = {QString()};
    EXPECT_EQ(show(true), QString());
}

TEST_F(ShowFileDialogTest, AsksTheDialogWithModeTitleFiltersAndDefaultSuffix)
{
    dialogs.fileAnswers = {QString(), QString()};
    show(false);
    show(true);
    ASSERT_EQ(dialogs.fileRequests.size(), 2U);
    const FileRequest &save = dialogs.fileRequests[0];
    EXPECT_EQ(save.owner, &owner);
    EXPECT_FALSE(save.openMode);
    EXPECT_EQ(save.title, q("Export"));
    EXPECT_EQ(save.nameFilters, q("Comma Separated Values (*.csv);;All (*)"));
    EXPECT_EQ(save.defaultSuffix, q("csv"));
    const FileRequest &open = dialogs.fileRequests[1];
    EXPECT_TRUE(open.openMode);
    EXPECT_EQ(open.defaultSuffix, QString()) << "a program without extension must be choosable";
}

TEST_F(ShowFileDialogTest, RemovesSpacesAroundANameThatDoesNotExist)
{
    const QString wanted = q(tree.path("report.csv"));
    dialogs.fileAnswers = {q("  ") + wanted + q("   ")};
    EXPECT_EQ(show(false), wanted);
    dialogs.fileAnswers = {wanted + q(" ")};
    EXPECT_EQ(show(true), wanted);
}

TEST_F(ShowFileDialogTest, KeepsAnExistingNameWithTrailingSpacesAsItIs)
{
    const QString existing = q(tree.file("old.csv ", "x"));
    dialogs.fileAnswers = {existing};
    EXPECT_EQ(show(true), existing);
    dialogs.fileAnswers = {existing};
    EXPECT_EQ(show(false), existing);
}

TEST_F(ShowFileDialogTest, AddsTheDefaultExtensionOnSaveOnlyWhenTheNameHasNone)
{
    const struct
    {
        std::string typed;
        std::string expected;
    } cases[] = {
        {tree.path("report"), tree.path("report.csv")},
        {tree.path("report.txt"), tree.path("report.txt")},
        {tree.path("my.folder/report"), tree.path("my.folder/report.csv")},
    };
    for (const auto &c : cases) {
        dialogs.fileAnswers = {q(c.typed)};
        EXPECT_EQ(show(false), q(c.expected)) << c.typed;
    }
    dialogs.fileAnswers = {q(tree.path("report"))};
    EXPECT_EQ(show(true), q(tree.path("report")));
}

TEST_F(ShowFileDialogTest, AsksBeforeReplacingAFileTheDialogDidNotAskAbout)
{
    const QString existing = q(tree.file("report.csv", "keep me"));
    dialogs.fileAnswers = {q(tree.path("report"))};
    dialogs.replaceAnswers = {false};
    EXPECT_EQ(show(false), QString());
    ASSERT_EQ(dialogs.replaceQuestions.size(), 1U);
    EXPECT_EQ(dialogs.replaceQuestions[0], existing);

    dialogs.fileAnswers = {q(tree.path("report"))};
    dialogs.replaceAnswers = {true};
    EXPECT_EQ(show(false), existing);
}

TEST_F(ShowFileDialogTest, StartsInTheInitialFolderOrTheFolderOfTheFileItNames)
{
    const std::string folder = tree.folder("sessions");
    const std::string session = tree.file("sessions/last.Tessary", "");
    const std::string folderText = folder.substr(0, folder.size() - 1);
    const struct
    {
        std::string name;
        std::string folder;
        QString expectedFolder;
        QString expectedName;
    } cases[] = {
        {"Untitled.Tessary", "", QString(), q("Untitled.Tessary")},
        {"Untitled.Tessary", folderText, q(folderText), q("Untitled.Tessary")},
        {"x.csv", session, q(folderText), q("x.csv")},
        {session, tree.root(), q(folderText), q("last.Tessary")},
        {"/top.csv", "", q("/"), q("top.csv")},
        {"", "", QString(), QString()},
    };
    for (const auto &c : cases) {
        dialogs.fileAnswers = {QString()};
        show(false, c.name.c_str(), c.folder.c_str());
        ASSERT_FALSE(dialogs.fileRequests.empty());
        EXPECT_EQ(dialogs.fileRequests.back().initialFolder, c.expectedFolder) << c.name;
        EXPECT_EQ(dialogs.fileRequests.back().initialName, c.expectedName) << c.name;
    }
}

class BrowseForFolderTest : public ::testing::Test
{
protected:
    QWidget owner;
    ScriptedShellDialogs dialogs;
};

TEST_F(BrowseForFolderTest, PassesOwnerTitleAndInitialFolder)
{
    dialogs.folderAnswers = {q("/home/ann/Pictures")};
    EXPECT_EQ(BrowseForFolder(dialogs, &owner, q("Select a folder"), q("/home/ann/")),
              q("/home/ann/Pictures"));
    ASSERT_EQ(dialogs.folderRequests.size(), 1U);
    EXPECT_EQ(dialogs.folderRequests[0].owner, &owner);
    EXPECT_EQ(dialogs.folderRequests[0].title, q("Select a folder"));
    EXPECT_EQ(dialogs.folderRequests[0].initialFolder, q("/home/ann/"));
}

TEST_F(BrowseForFolderTest, GivesTheFolderWithoutTrailingSlashExceptTheRoot)
{
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {q("/"), q("/")},
        {q("/mnt/usb/"), q("/mnt/usb")},
        {q("/srv"), q("/srv")},
    };
    for (const auto &[answer, expected] : cases) {
        dialogs.folderAnswers = {answer};
        EXPECT_EQ(BrowseForFolder(dialogs, nullptr, q("Select destination folder"), QString()),
                  expected);
    }
}

} // namespace
} // namespace tessary::desktop
