// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStyledItemDelegate>

class QFontMetrics;

namespace tessary::results {

// The model role of the "In Folder" cell that gives how many characters of
// the folder's beginning its group shares (GroupFolderBeginnings).
constexpr int kSharedFolderLengthRole = Qt::UserRole + 91;

// A folder as it fits into `width`: whole when it fits; else its first
// `shared` characters (the beginning its group shares) go first, from the
// front, behind an ellipsis; when that is not enough, what remains loses
// its middle. The end always stays. With nothing shared the folder loses its
// middle, as a list's own eliding does.
QString ElideFolder(const QString &folder, qsizetype shared, int width,
                    const QFontMetrics &metrics);

// Paints the "In Folder" cells elided by ElideFolder; the cell's text, its
// tooltip and what a screen reader reads stay the whole folder.
class FolderDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace tessary::results
