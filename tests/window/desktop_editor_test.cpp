// SPDX-License-Identifier: MIT
#include "desktop/desktop_editor.h"
#include "tests/fileops/fileops_fixture.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/scripted_shell.h"
#include "tests/support/temp_tree.h"
#include "window/single_file_actions.h"

#include <QWidget>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tessary::desktop {
namespace {

using testing::RecordingLauncher;
using testing::ScopedEnv;
using testing::TempTree;

QString q(const std::string &bytes)
{
    return QString::fromStdString(bytes);
}

TEST(ExecArguments, ExpandsTheFieldCodesForOneFile)
{
    const QString file = QStringLiteral("/data/my notes.txt");
    struct Case
    {
        const char *exec;
        QStringList arguments;
    };
    // A line with no file code gets the file appended, and a second file code adds nothing, so "ed
    // %F %U" names the file once. "%i" vanishes, "%%" becomes "%", and quotes group words without
    // staying in the argument.
    const Case cases[] = {
        {"gedit %U", {QStringLiteral("gedit"), file}},
        {"kate -b %f", {QStringLiteral("kate"), QStringLiteral("-b"), file}},
        {"mousepad", {QStringLiteral("mousepad"), file}},
        {"geany %F %i --socket", {QStringLiteral("geany"), file, QStringLiteral("--socket")}},
        {"\"/opt/My Editor/ed\" --title=\"a \\\"b\\\"\" %u",
         {QStringLiteral("/opt/My Editor/ed"), QStringLiteral("--title=a \"b\""), file}},
        {"ed --rate=100%% %f", {QStringLiteral("ed"), QStringLiteral("--rate=100%"), file}},
        {"ed %F %U", {QStringLiteral("ed"), file}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExecArguments(QString::fromUtf8(c.exec), file), c.arguments) << c.exec;
}

// A desktop of its own: an applications folder with one entry, and a PATH
// that holds only what a test puts there (nothing there is ever run).
class DesktopEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The action group comes first with an Exec of its own, so a reader that takes the first
        // Exec in the file would return "wrong".
        tree.file("share/applications/my-editor.desktop",
                  "[Desktop Action new]\nExec=wrong\n\n[Desktop Entry]\nName=My Editor\n"
                  "Exec=myedit --new-window %F\nType=Application\n");
        tree.folder("bin");
    }

    void addProgram(const std::string &name)
    {
        tree.file("bin/" + name, "#!/bin/sh\nexit 1\n");
        // The lookup is for programs, so the file needs its execute bits. Plain file creation does
        // not set them.
        ASSERT_EQ(::chmod(tree.path("bin/" + name).c_str(), 0755), 0);
    }

    [[nodiscard]] QString entry() const
    {
        return q(tree.path("share/applications/my-editor.desktop"));
    }

    // The tree must stay the first member: the variables below call tree.path() while they are
    // initialised, and members are initialised in the order declared.
    TempTree tree;
    ScopedEnv home{"HOME", tree.path("home")};
    ScopedEnv dataHome{"XDG_DATA_HOME", tree.path("home/share")};
    ScopedEnv dataDirs{"XDG_DATA_DIRS", tree.path("share")};
    ScopedEnv path{"PATH", tree.path("bin")};
    RecordingLauncher launcher;
};

TEST_F(DesktopEditor, TheDefaultForPlainTextStartsThroughGioOrItsExecLine)
{
    launcher.defaultApp = QStringLiteral("my-editor.desktop");
    const QString file = QStringLiteral("/data/a b.txt");
    std::optional<ProgramStart> start = DesktopEditorStart(launcher, file);
    EXPECT_EQ(launcher.queriedTypes, QStringList{QStringLiteral("text/plain")});
    ASSERT_TRUE(start);
    EXPECT_EQ(start->program, QStringLiteral("myedit"));
    EXPECT_EQ(start->arguments, (QStringList{QStringLiteral("--new-window"), file}));

    addProgram("gio");
    start = DesktopEditorStart(launcher, file);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->program, q(tree.path("bin/gio")));
    EXPECT_EQ(start->arguments, (QStringList{QStringLiteral("launch"), entry(), file}));
}

TEST_F(DesktopEditor, NoDefaultOrAMissingEntryGivesNone)
{
    // The last id would reach the real entry if it were simply joined to the applications folder,
    // yet it must give no start.
    for (const char *id : {"", "gone.desktop", "../applications/my-editor.desktop"}) {
        launcher.defaultApp = QString::fromUtf8(id);
        EXPECT_FALSE(DesktopEditorStart(launcher, QStringLiteral("/data/a.txt"))) << id;
    }
}

TEST_F(DesktopEditor, TheFallbackIsTheFirstCommonEditorOnThePathElseXdgOpen)
{
    // With nothing on PATH the bare name comes back; once the program exists there, its full path
    // does.
    EXPECT_EQ(FallbackEditorPath(), QStringLiteral("xdg-open"));
    addProgram("xdg-open");
    EXPECT_EQ(FallbackEditorPath(), q(tree.path("bin/xdg-open")));
    addProgram("geany");
    // mousepad is added after geany and still wins, so the order of preference counts, not the
    // order of creation.
    addProgram("mousepad");
    EXPECT_EQ(FallbackEditorPath(), q(tree.path("bin/mousepad")));
}

TEST_F(DesktopEditor, OpenEditorWithoutAChoiceUsesTheDesktopsDefaultThenTheFallback)
{
    tree.file("docs/notes.txt", "text");
    testing::ScriptedMessages messages;
    QWidget owner;
    results::ResultLists lists;
    results::ResultList &list = lists.list(results::ResultListId::Duplicates);
    results::ResultRow row;
    row.folder = tree.folder("docs");
    row.name = "notes.txt";
    list.rows.push_back(row);
    window::FileActionContext context{&owner, messages, launcher, lists, list, 0, ""};
    const QString file = q(row.path());
    // gedit is the fallback's candidate from the start, so the first call also shows that the
    // desktop's default goes before it.
    addProgram("gedit");

    launcher.defaultApp = QStringLiteral("my-editor.desktop");
    window::OpenEditor(context);
    ASSERT_EQ(launcher.starts.size(), 1U);
    EXPECT_EQ(launcher.starts[0].program, QStringLiteral("myedit"));
    EXPECT_EQ(launcher.starts[0].arguments, (QStringList{QStringLiteral("--new-window"), file}));

    // None set: the first editor of the list.
    launcher.defaultApp.clear();
    window::OpenEditor(context);
    ASSERT_EQ(launcher.starts.size(), 2U);
    EXPECT_EQ(launcher.starts[1].program, q(tree.path("bin/gedit")));
    EXPECT_EQ(launcher.starts[1].arguments, QStringList{file});

    // A chosen editor is used as it is, and the desktop is not asked.
    launcher.queriedTypes.clear();
    // The two calls above recorded type queries, which is why the record is cleared before this
    // one; it must then stay empty.
    context.defaultEditor = "/usr/bin/vi";
    window::OpenEditor(context);
    ASSERT_EQ(launcher.starts.size(), 3U);
    EXPECT_EQ(launcher.starts[2].program, QStringLiteral("/usr/bin/vi"));
    EXPECT_TRUE(launcher.queriedTypes.empty());
    EXPECT_TRUE(messages.shown.empty());
}

} // namespace
} // namespace tessary::desktop
