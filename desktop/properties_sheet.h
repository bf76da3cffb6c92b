// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

class QFormLayout;
class QLabel;

namespace tessary::desktop {

// What the properties dialog shows of one path, read with lstat on its bytes
// (a link is described, not followed). Texts that come from the name show
// replacement characters where the bytes are not valid UTF-8.
struct FileProperties
{
    QString name;
    QString folder;        // with a trailing "/"
    bool readable = false; // false: lstat failed, only name and folder are known
    QString error;         // the description of errno when not readable
    std::int64_t size = 0;
    QString sizeText; // "12345 bytes (12.06 KiB)"
    QString type;     // the content type, or the kind of a special file
    QString linkTarget;
    QString modified; // local time, yyyy-MM-dd hh:mm:ss
    QString accessed;
    QString changed;
    QString owner; // "ann (1000)", or the number alone when it has no name
    QString group;
    QString permissions; // "-rw-r--r--"
    QString octal;       // "0644"
    std::uint64_t links = 0;
};

FileProperties ReadFileProperties(const std::string &path);

// The permission text of a mode as ls shows it: the file kind and rwx with
// the set-user-id, set-group-id and sticky bits ("drwxr-sr-t").
QString PermissionText(unsigned mode);
// The permission bits as four octal digits ("4755").
QString OctalPermissions(unsigned mode);

// A small modeless window with the properties of one file. It deletes itself
// when closed.
class PropertiesDialog final : public QDialog
{
    Q_OBJECT

public:
    PropertiesDialog(QWidget *owner, const FileProperties &properties);

    // The text shown for a field: "name", "folder", "status", "size", "type",
    // "target", "modified", "accessed", "changed", "owner", "group",
    // "permissions", "links"; "" for a field that is not shown.
    [[nodiscard]] QString valueText(const QString &field) const;

private:
    QLabel *addRow(QFormLayout *form, const QString &label, const QString &field,
                   const QString &value);
};

// Shows the properties of path in a modeless window owned by owner and
// returns at once; errors are shown in that window, never as a box.
PropertiesDialog *ShowPropertiesSheet(QWidget *owner, const std::string &path);

} // namespace tessary::desktop
