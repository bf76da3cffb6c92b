// SPDX-License-Identifier: MIT
#include "desktop/desktop_launcher.h"
#include "desktop/shell_open.h"
#include "tests/support/scripted_shell.h"
#include "tests/support/temp_tree.h"

#include <QFile>
#include <QTest>

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::desktop {
namespace {

using testing::RecordingLauncher;
using testing::TempTree;

// Checks how names, paths and URLs are handed to the desktop, and how programs are started. The
// ShellOpen tests use a RecordingLauncher, which notes URLs and program starts separately, so a
// test can see which of the two ways was taken and that the other was not. The QtDesktopLauncher
// tests start real processes and judge them by the files they leave behind or by the returned
// result. A recurring rule is that special characters in a name stay part of the name.
QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

class ShellOpenTest : public ::testing::Test
{
protected:
    RecordingLauncher launcher;
};

TEST_F(ShellOpenTest, OpensAFileOrFolderWithoutParametersAsAFileUrl)
{
    // In a URL written as text, "#" would begin a fragment and "?" a query. Getting the same local
    // path back shows that both were kept as part of the file name.
    EXPECT_TRUE(ShellOpen(launcher, q("/home/ann/a #1?.csv"), nullptr));
    EXPECT_TRUE(ShellOpen(launcher, q("/home/ann/photos/"), nullptr));
    ASSERT_EQ(launcher.urls.size(), 2U);
    EXPECT_EQ(launcher.urls[0].toLocalFile(), q("/home/ann/a #1?.csv"));
    EXPECT_EQ(launcher.urls[1].toLocalFile(), q("/home/ann/photos/"));
    EXPECT_TRUE(launcher.starts.empty());
}

TEST_F(ShellOpenTest, StartsAProgramWithEachParameterAsOneArgument)
{
    // The name is full of shell syntax and spaces, yet must arrive as one single argument.
    const QString path = q("/home/ann/notes; rm -rf ~ $(reboot) 'x'.txt");
    EXPECT_TRUE(ShellOpen(launcher, q("/usr/bin/editor"), nullptr, {path}));
    ASSERT_EQ(launcher.starts.size(), 1U);
    EXPECT_EQ(launcher.starts[0].program, q("/usr/bin/editor"));
    EXPECT_EQ(launcher.starts[0].arguments, QStringList{path});
    EXPECT_TRUE(launcher.urls.empty());
}

TEST_F(ShellOpenTest, DoesNothingForAnEmptyNameAndPassesFailuresOnQuietly)
{
    EXPECT_FALSE(ShellOpen(launcher, QString(), nullptr));
    EXPECT_FALSE(ShellOpenPath(launcher, std::string(), nullptr));
    EXPECT_FALSE(OpenUrl(launcher, QString(), nullptr));
    EXPECT_TRUE(launcher.urls.empty());
    // From here the launcher reports failure, which ShellOpen must pass on as its own result.
    launcher.succeed = false;
    EXPECT_FALSE(ShellOpen(launcher, q("/missing"), nullptr));
}

TEST_F(ShellOpenTest, OpensUrlsAndLocalDocuments)
{
    // Addresses with a scheme stay as they are, while a bare local path becomes a file URL. In the
    // last row "#" turns into %23 and "?" into %3F, so neither cuts the path short.
    const std::pair<QString, QString> cases[] = {
        {q("https://example.org/support.asp?from=exe"),
         q("https://example.org/support.asp?from=exe")},
        {q("mailto:help@example.org"), q("mailto:help@example.org")},
        {q("/opt/tessary/help/mark.htm"), q("file:///opt/tessary/help/mark.htm")},
        {q("/tmp/a#b?c.htm"), q("file:///tmp/a%23b%3Fc.htm")},
    };
    for (const auto &[url, expected] : cases) {
        EXPECT_TRUE(OpenUrl(launcher, url, nullptr));
        // Guards back(), which is undefined on an empty list.
        ASSERT_FALSE(launcher.urls.empty());
        EXPECT_EQ(launcher.urls.back().toString(QUrl::FullyEncoded), expected);
    }
    EXPECT_EQ(launcher.urls[1].scheme(), q("mailto"));
}

TEST_F(ShellOpenTest, KeepsEveryByteOfAPathInItsFileUrl)
{
    // The bytes E9 and FF are not valid UTF-8 here, so a detour through QString would replace them
    // and the URL would name another file.
    const std::string path = "/tmp/caf\xe9 \xff#%.jpg";
    EXPECT_TRUE(ShellOpenPath(launcher, path, nullptr));
    ASSERT_EQ(launcher.urls.size(), 1U);
    const QUrl &url = launcher.urls[0];
    EXPECT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), q("file"));
    // Both sides count 17 characters: each of the two invalid bytes decodes to one replacement
    // character.
    EXPECT_EQ(QUrl::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).size(),
              QString::fromUtf8(path.c_str()).size());
    // The comparison that matters: the decoded bytes are the original ones, which the equal
    // lengths above do not prove.
    EXPECT_EQ(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()),
              QByteArray(path.c_str()));
}

// A real start: a small script writes the arguments it received to a file.
TEST(QtDesktopLauncher, StartsAProgramWithoutAShellSeeingTheArgument)
{
    TempTree tree;
    const std::string out = tree.path("args");
    // The script prints its argument count and then each argument in brackets. It writes to a
    // temporary name and renames it at the end, so once the final file exists it is complete.
    const std::string script = tree.file(
        "echo-args",
        "#!/bin/sh\n{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; "
        "done; } > '"
            + out + ".tmp'\nmv '" + out + ".tmp' '" + out + "'\n");
    ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
    // Holds both kinds of quotes and three touch commands, in $(), in backticks and after a
    // semicolon. A shell that interpreted the argument would create one of the ran files.
    const std::string argument
        = tree.path("it's \"my\" file $(touch " + tree.path("ran1") + ") `touch "
                    + tree.path("ran2") + "`; touch " + tree.path("ran3") + " & .txt");

    QtDesktopLauncher real;
    ASSERT_TRUE(real.startDetached(q(script), {q(argument)}));
    // The process is detached and cannot be waited for, so its output file is polled for up to
    // about ten seconds (1000 times 10 ms).
    for (int tries = 0; tries < 1000 && ::access(out.c_str(), F_OK) != 0; ++tries)
        QTest::qWait(10);

    std::ifstream in(out);
    std::stringstream written;
    written << in.rdbuf();
    // One argument, unchanged: the count 1 shows that the spaces did not split it.
    EXPECT_EQ(written.str(), "1\n[" + argument + "]\n");
    for (const char *ran : {"ran1", "ran2", "ran3"})
        EXPECT_NE(::access(tree.path(ran).c_str(), F_OK), 0) << ran;
}

TEST(QtDesktopLauncher, ReportsAProgramThatCannotStart)
{
    QtDesktopLauncher real;
    EXPECT_FALSE(real.startDetached(QStringLiteral("/nonexistent/tessary-no-such-program"), {}));
}

} // namespace
} // namespace tessary::desktop
