// SPDX-License-Identifier: MIT
#include "results/folder_delegate.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

namespace tessary::results {

namespace {

// Shortens the folder shown in a list cell so that the part which differs within its group stays
// readable. The delegate takes the shared length from the model, and ElideFolder cuts into that
// beginning first; only the text of the style option changes, not the model's.
const QString kEllipsis = QStringLiteral("\u2026");

} // namespace

QString ElideFolder(const QString &folder, qsizetype shared, int width, const QFontMetrics &metrics)
{
    if (metrics.horizontalAdvance(folder) <= width)
        return folder;
    shared = std::clamp<qsizetype>(shared, 0, folder.size());
    if (shared == 0)
        return metrics.elidedText(folder, Qt::ElideMiddle, width);
    // The fewest characters of the shared beginning to leave out.
    qsizetype low = 1;
    // Halves the range of possible cuts, since cutting more leaves a narrower text. With 8 shared
    // characters and 5 the smallest cut that fits, it tries 4, 6 and 5 and ends at 5.
    qsizetype high = shared;
    while (low < high) {
        const qsizetype cut = (low + high) / 2;
        if (metrics.horizontalAdvance(kEllipsis + folder.mid(cut)) <= width)
            high = cut;
        else
            low = cut + 1;
    }
    // The search may end at the whole shared beginning without having measured it, so the result
    // is measured once more.
    const QString shortened = kEllipsis + folder.mid(low);
    if (metrics.horizontalAdvance(shortened) <= width)
        return shortened;
    const QString rest = folder.mid(shared);
    return kEllipsis
           + metrics.elidedText(rest, Qt::ElideMiddle,
                                width - metrics.horizontalAdvance(kEllipsis));
}

void FolderDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant shared = index.data(kSharedFolderLengthRole);
    if (!shared.isValid())
        return;
    const QStyle *style = option->widget ? option->widget->style() : QApplication::style();
    const int margin
        = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
    const int width = option->rect.width() - 2 * margin;
    if (width > 0)
        option->text = ElideFolder(option->text, shared.toLongLong(), width, option->fontMetrics);
}

} // namespace tessary::results
