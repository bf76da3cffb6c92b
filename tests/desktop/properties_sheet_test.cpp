// SPDX-License-Identifier: MIT
#include "desktop/properties_sheet.h"
#include "tests/support/temp_tree.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessary::desktop {
namespace {

using testing::TempTree;

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

TEST(PermissionText, ShowsKindRwxAndSpecialBitsLikeLs)
{
    const struct
    {
        unsigned mode;
        const char *text;
        const char *octal;
    } cases[] = {
        {S_IFREG | 0644, "-rw-r--r--", "0644"},  {S_IFREG | 0640, "-rw-r-----", "0640"},
        {S_IFDIR | 0755, "drwxr-xr-x", "0755"},  {S_IFLNK | 0777, "lrwxrwxrwx", "0777"},
        {S_IFREG | 04755, "-rwsr-xr-x", "4755"}, {S_IFREG | 04644, "-rwSr--r--", "4644"},
        {S_IFDIR | 02750, "drwxr-s---", "2750"}, {S_IFDIR | 01777, "drwxrwxrwt", "1777"},
        {S_IFDIR | 01770, "drwxrwx--T", "1770"}, {S_IFIFO | 0600, "prw-------", "0600"},
        {S_IFSOCK | 0755, "srwxr-xr-x", "0755"}, {S_IFCHR | 0666, "crw-rw-rw-", "0666"},
        {S_IFBLK | 0660, "brw-rw----", "0660"},  {S_IFREG | 0, "----------", "0000"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(PermissionText(c.mode), q(c.text)) << c.text;
        EXPECT_EQ(OctalPermissions(c.mode), q(c.octal)) << c.text;
    }
}

class PropertiesTest : public ::testing::Test
{
protected:
    TempTree tree;
};

TEST_F(PropertiesTest, DescribesARegularFile)
{
    const std::string path = tree.file("docs/report.txt", "hello\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(::link(path.c_str(), tree.path("docs/second.txt").c_str()), 0);
    const long long mtime = 1700000000;
    tree.touch("docs/report.txt", mtime);

    const FileProperties properties = ReadFileProperties(path);
    EXPECT_TRUE(properties.readable);
    EXPECT_EQ(properties.name, q("report.txt"));
    EXPECT_EQ(properties.folder, q(tree.path("docs/")));
    EXPECT_EQ(properties.size, 6);
    EXPECT_EQ(properties.sizeText, q("6 bytes"));
    EXPECT_EQ(properties.links, 2U);
    EXPECT_EQ(properties.permissions, q("-rw-r-----"));
    EXPECT_EQ(properties.octal, q("0640"));
    EXPECT_TRUE(properties.type.contains(q("text/plain"))) << properties.type.toStdString();
    EXPECT_EQ(properties.modified,
              QDateTime::fromSecsSinceEpoch(mtime).toString(q("yyyy-MM-dd hh:mm:ss")));
    EXPECT_TRUE(properties.owner.endsWith(QStringLiteral("(%1)").arg(::getuid()))
                || properties.owner == QString::number(::getuid()))
        << properties.owner.toStdString();
    EXPECT_FALSE(properties.group.isEmpty());
}

TEST_F(PropertiesTest, GivesLargerSizesInBytesAndReadably)
{
    const std::string path = tree.file("big.bin", std::string(2000, 'x'));
    EXPECT_EQ(ReadFileProperties(path).sizeText, q("2000 bytes (1.95 KiB)"));
}

TEST_F(PropertiesTest, ReadsANameThatIsNotUtf8ByItsBytes)
{
    const std::string path = tree.file("caf\xe9.txt", "abc");
    const FileProperties properties = ReadFileProperties(path);
    EXPECT_TRUE(properties.readable);
    EXPECT_EQ(properties.size, 3);
    EXPECT_EQ(properties.name, q("caf\xef\xbf\xbd.txt"));
}

TEST_F(PropertiesTest, DescribesALinkInsteadOfFollowingIt)
{
    tree.file("target.txt", "0123456789");
    tree.symlink("target.txt", "link");
    const FileProperties properties = ReadFileProperties(tree.path("link"));
    EXPECT_EQ(properties.size, 10) << "the length of the link text";
    EXPECT_EQ(properties.linkTarget, q("target.txt"));
    EXPECT_TRUE(properties.type.contains(q("inode/symlink"))) << properties.type.toStdString();
    EXPECT_EQ(properties.permissions.at(0), QLatin1Char('l'));
}

TEST_F(PropertiesTest, DescribesSpecialFilesWithoutOpeningThem)
{
    tree.fifo("pipe");
    const std::string folder = tree.folder("sub");
    const FileProperties pipe = ReadFileProperties(tree.path("pipe"));
    EXPECT_TRUE(pipe.type.contains(q("inode/fifo"))) << pipe.type.toStdString();
    const FileProperties sub = ReadFileProperties(folder);
    EXPECT_EQ(sub.name, q("sub"));
    EXPECT_EQ(sub.folder, q(tree.root() + "/"));
    EXPECT_TRUE(sub.type.contains(q("inode/directory"))) << sub.type.toStdString();
}

TEST_F(PropertiesTest, AMissingFileShowsItsNameAndCannotBeRead)
{
    QWidget owner;
    QPointer<PropertiesDialog> dialog = ShowPropertiesSheet(&owner, tree.path("gone.txt"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->valueText(q("name")), q("gone.txt"));
    EXPECT_EQ(dialog->valueText(q("status")), q("cannot be read"));
    EXPECT_EQ(dialog->valueText(q("size")), QString());
    dialog->close();
}

TEST_F(PropertiesTest, TheWindowIsModelessOwnedAndGoneWhenClosed)
{
    const std::string path = tree.file("a.txt", "12345");
    QWidget owner;
    QPointer<PropertiesDialog> dialog = ShowPropertiesSheet(&owner, path);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isModal());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), &owner);
    EXPECT_EQ(dialog->windowTitle(), q("a.txt Properties"));
    EXPECT_EQ(dialog->valueText(q("size")), q("5 bytes"));
    EXPECT_EQ(dialog->valueText(q("links")), q("1"));
    EXPECT_EQ(dialog->valueText(q("status")), QString());

    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace
} // namespace tessary::desktop
