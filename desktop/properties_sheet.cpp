// SPDX-License-Identifier: MIT
#include "desktop/properties_sheet.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tessary::desktop {

namespace {

// Collects what the system knows about a path and shows it in a window that does not block its
// owner. ReadFileProperties splits the path, calls lstat once and turns the result into display
// text; a regular file is also opened to tell its type, and a link is read for its target.
// PropertiesDialog lays out those finished values, one named row each, and valueText finds a row
// again by that name. ShowPropertiesSheet joins the two steps, so the window holds a snapshot that
// does not follow later changes on disk.
constexpr qsizetype kTypeSniffBytes = 16 * 1024;

// Bytes that are not valid UTF-8 become replacement characters, so the result is for display;
// system calls here keep using the original std::string.
QString fromBytes(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void splitPath(const std::string &path, FileProperties &properties)
{
    std::string whole = path;
    // Trailing slashes go first, or the name would be empty: "/home/docs/" gives the name "docs"
    // and the folder "/home/". A lone "/" is kept and becomes the name, with no folder.
    while (whole.size() > 1 && whole.back() == '/')
        whole.pop_back();
    const std::size_t slash = whole.rfind('/');
    if (slash == std::string::npos || whole == "/") {
        properties.name = fromBytes(whole);
        return;
    }
    properties.name = fromBytes(whole.substr(slash + 1));
    properties.folder = fromBytes(whole.substr(0, slash + 1));
}

QString localTime(const struct timespec &time)
{
    return QDateTime::fromSecsSinceEpoch(time.tv_sec)
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString sizeText(std::int64_t size)
{
    // A free function has no tr(), so the dialog's translation context is named explicitly.
    const QString bytes
        = QCoreApplication::translate("tessary::desktop::PropertiesDialog", "%1 bytes").arg(size);
    if (size < 1024)
        return bytes;
    // From 1024 up a rounded size follows the exact one: 1536 gives "1536 bytes (1.50 KiB)". The C
    // locale keeps the number format the same on every desktop.
    return QStringLiteral("%1 (%2)").arg(bytes, QLocale::c().formattedDataSize(size, 2));
}

// The name of a user or group id with the id, or the id alone.
template <typename Entry, typename Lookup>
QString idName(unsigned id, Lookup lookup, char *Entry::*nameField)
{
    // The lookup stores the strings in buffer and lets entry point into it, so the name must be
    // copied out before buffer goes away.
    Entry entry{};
    Entry *found = nullptr;
    std::vector<char> buffer(16 * 1024);
    int error = 0;
    // ERANGE means that the buffer was too small. It doubles from 16 KiB up to 1 MiB; if that is
    // still too small, the error remains and the id is shown alone.
    while ((error = lookup(id, &entry, buffer.data(), buffer.size(), &found)) == ERANGE
           && buffer.size() < (1U << 20))
        buffer.resize(buffer.size() * 2);
    // A lookup can succeed and find nothing, which leaves found null: an id without an account
    // shows as its number, while a known one shows as "root (0)".
    if (error != 0 || found == nullptr)
        return QString::number(id);
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(found->*nameField)).arg(id);
}

QString userName(uid_t uid)
{
    return idName<passwd>(uid, getpwuid_r, &passwd::pw_name);
}

QString groupName(gid_t gid)
{
    return idName<group>(gid, getgrgid_r, &group::gr_name);
}

QString mimeText(const QMimeType &type)
{
    return QStringLiteral("%1 (%2)").arg(type.comment(), type.name());
}

// The first bytes of a regular file, opened without following a link and
// without blocking; empty with ok false when it cannot be read.
QByteArray headOf(const std::string &path, bool &ok)
{
    ok = false;
    // The path may have changed since lstat: without O_NONBLOCK, opening a FIFO would wait for a
    // writer. O_CLOEXEC keeps the descriptor out of programs started meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray head(kTypeSniffBytes, Qt::Uninitialized);
    // One read is enough for a guess at the type, and may return less than asked. The descriptor
    // is closed before the result is tested, so both outcomes release it. An empty file gives 0
    // bytes and still counts as read.
    const ssize_t got = ::read(fd, head.data(), static_cast<std::size_t>(head.size()));
    ::close(fd);
    if (got < 0)
        return {};
    head.truncate(got);
    ok = true;
    return head;
}

// Expects a mode that is not a regular file; what matches none of the tests is taken for a block
// device.
QString specialKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("inode/directory");
    if (S_ISLNK(mode))
        return QStringLiteral("inode/symlink");
    if (S_ISFIFO(mode))
        return QStringLiteral("inode/fifo");
    if (S_ISSOCK(mode))
        return QStringLiteral("inode/socket");
    if (S_ISCHR(mode))
        return QStringLiteral("inode/chardevice");
    return QStringLiteral("inode/blockdevice");
}

QString typeText(const std::string &path, mode_t mode)
{
    const QMimeDatabase database;
    // Special files are named from their mode and not opened, since opening a device or a FIFO can
    // block or have effects of its own.
    if (!S_ISREG(mode))
        return mimeText(database.mimeTypeForName(specialKind(mode)));
    bool ok = false;
    const QByteArray head = headOf(path, ok);
    if (!ok)
        return QCoreApplication::translate("tessary::desktop::PropertiesDialog", "cannot be read");
    // The type comes from the content alone: a text file named "a.png" is reported as text.
    return mimeText(database.mimeTypeForData(head));
}

QString linkTarget(const std::string &path)
{
    std::array<char, 4096> target{};
    // readlink writes no closing NUL, so the returned length marks the end. A target longer than
    // the array is cut off.
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0)
        return {};
    return QString::fromUtf8(target.data(), static_cast<qsizetype>(length));
}

} // namespace

QString PermissionText(unsigned mode)
{
    QString text(10, QLatin1Char('-'));
    const mode_t kind = mode & S_IFMT;
    const char kinds[] = {'-', 'd', 'l', 'p', 's', 'c', 'b'};
    const mode_t kindBits[] = {S_IFREG, S_IFDIR, S_IFLNK, S_IFIFO, S_IFSOCK, S_IFCHR, S_IFBLK};
    // kinds and kindBits run in parallel and must keep the same order. An unknown kind leaves the
    // dash.
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        if (kind == kindBits[i])
            text[0] = QLatin1Char(kinds[i]);
    const char letters[] = "rwxrwxrwx";
    // The mask moves from owner read (0400) down to execute for others (0001), and position 0 is
    // taken by the kind. For 0754 this gives "rwxr-xr--".
    for (int bit = 0; bit < 9; ++bit)
        if (mode & (0400U >> bit))
            text[bit + 1] = QLatin1Char(letters[bit]);
    // Must run after the loop above, because it looks at the x already written: 04755 gives
    // "rwsr-xr-x", while 04644 has no x there and gives "rwSr--r--".
    const auto special = [&](int at, unsigned flag, char set, char setWithoutX) {
        if (mode & flag)
            text[at] = QLatin1Char(text[at] == QLatin1Char('x') ? set : setWithoutX);
    };
    special(3, S_ISUID, 's', 'S');
    special(6, S_ISGID, 's', 'S');
    special(9, S_ISVTX, 't', 'T');
    return text;
}

QString OctalPermissions(unsigned mode)
{
    // The mask drops the file kind and keeps the special bits; four digits are padded with zeros,
    // so 0100644 gives "0644".
    return QStringLiteral("%1").arg(mode & 07777U, 4, 8, QLatin1Char('0'));
}

FileProperties ReadFileProperties(const std::string &path)
{
    FileProperties properties;
    splitPath(path, properties);
    struct stat info
    {
    };
    // lstat describes a link itself, not its target. On failure the name and folder are already
    // set, so the dialog can still say which file it was; errno is read at once, before another
    // call can change it.
    if (::lstat(path.c_str(), &info) != 0) {
        properties.error = QString::fromLocal8Bit(std::strerror(errno));
        return properties;
    }
    properties.readable = true;
    // For a symbolic link this is the length of its target path.
    properties.size = static_cast<std::int64_t>(info.st_size);
    properties.sizeText = sizeText(properties.size);
    properties.type = typeText(path, info.st_mode);
    if (S_ISLNK(info.st_mode))
        properties.linkTarget = linkTarget(path);
    properties.modified = localTime(info.st_mtim);
    properties.accessed = localTime(info.st_atim);
    // The last change of the inode, such as a new mode or owner; it is not the creation time.
    properties.changed = localTime(info.st_ctim);
    properties.owner = userName(info.st_uid);
    properties.group = groupName(info.st_gid);
    properties.permissions = PermissionText(info.st_mode);
    properties.octal = OctalPermissions(info.st_mode);
    properties.links = static_cast<std::uint64_t>(info.st_nlink);
    return properties;
}

PropertiesDialog::PropertiesDialog(QWidget *owner, const FileProperties &properties)
    : QDialog(owner)
{
    // The dialog deletes itself when closed, so it must be created with new, and a pointer to it
    // is not valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(tr("%1 Properties").arg(properties.name));

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    addRow(form, tr("Name:"), QStringLiteral("name"), properties.name);
    addRow(form, tr("Folder:"), QStringLiteral("folder"), properties.folder);
    if (!properties.readable) {
        // The row shows a general text, and the system's own message goes into its tool tip.
        addRow(form, tr("Status:"), QStringLiteral("status"), tr("cannot be read"))
            ->setToolTip(properties.error);
    } else {
        addRow(form, tr("Size:"), QStringLiteral("size"), properties.sizeText);
        addRow(form, tr("Type:"), QStringLiteral("type"), properties.type);
        if (!properties.linkTarget.isEmpty())
            addRow(form, tr("Link to:"), QStringLiteral("target"), properties.linkTarget);
        addRow(form, tr("Modified:"), QStringLiteral("modified"), properties.modified);
        addRow(form, tr("Accessed:"), QStringLiteral("accessed"), properties.accessed);
        addRow(form, tr("Changed:"), QStringLiteral("changed"), properties.changed);
        addRow(form, tr("Owner:"), QStringLiteral("owner"), properties.owner);
        addRow(form, tr("Group:"), QStringLiteral("group"), properties.group);
        addRow(form, tr("Permissions:"), QStringLiteral("permissions"),
               QStringLiteral("%1 (%2)").arg(properties.permissions, properties.octal));
        addRow(form, tr("Hard links:"), QStringLiteral("links"), QString::number(properties.links));
    }

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button has the reject role, so its click arrives as rejected; close() then sets
    // off the deletion asked for above.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

QLabel *PropertiesDialog::addRow(QFormLayout *form, const QString &label, const QString &field,
                                 const QString &value)
{
    auto *text = new QLabel(value);
    // The key that valueText searches for, so it must be unique within the dialog.
    text->setObjectName(field);
    // Keeps a file name such as "<b>x</b>" as written; by default a label may read it as rich
    // text.
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(label, text);
    return text;
}

QString PropertiesDialog::valueText(const QString &field) const
{
    const auto *label = findChild<QLabel *>(field);
    // A row that was not added, such as the target of a plain file, reads as an empty string.
    return label ? label->text() : QString();
}

PropertiesDialog *ShowPropertiesSheet(QWidget *owner, const std::string &path)
{
    auto *dialog = new PropertiesDialog(owner, ReadFileProperties(path));
    dialog->show();
    return dialog;
}

} // namespace tessary::desktop
