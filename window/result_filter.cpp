// SPDX-License-Identifier: MIT
// The filter box above the result tabs and the line of rows it hides.
#include "results/mark_status.h"
#include "results/result_list_model.h"
#include "results/row_filter.h"
#include "window/main_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace tessary::window {

// Keeps the one filter box in step with the visible result list. Typed text goes through
// setFilterOfVisibleList into that list's model, after which the line of hidden rows is recounted
// and the line of marks restarts. showFilterOfVisibleList works the other way and puts the list's
// own filter back into the box.
QLineEdit *MainWindow::buildFilterBox(QWidget *parent)
{
    filterEdit = new QLineEdit(parent);
    filterEdit->setObjectName(QStringLiteral("txtFilter"));
    filterEdit->setAccessibleName(QStringLiteral("Filter"));
    filterEdit->setPlaceholderText(QStringLiteral("Filter by name or folder"));
    filterEdit->setClearButtonEnabled(true);
    filterEdit->installEventFilter(this);
    connect(filterEdit, &QLineEdit::textEdited, this, [this](const QString &text) {
        runCommand([this, text] { setFilterOfVisibleList(text); });
    });
    return filterEdit;
}

void MainWindow::setFilterOfVisibleList(const QString &text)
{
    if (isBusy())
        return;
    resultModels[static_cast<std::size_t>(currentList)]->setFilter(text.toStdString());
    // Typed text already stands in the box, so only a caller with other text, such as Esc with an
    // empty string, writes it; an unneeded setText would move the cursor while the user types.
    if (filterEdit->text() != text) {
        const QSignalBlocker quiet(filterEdit);
        filterEdit->setText(text);
    }
    updateHiddenRowsLine();
    markStatus->restart();
}

void MainWindow::showFilterOfVisibleList()
{
    const QString text = QString::fromStdString(visibleList().filter.text());
    if (filterEdit->text() != text) {
        const QSignalBlocker quiet(filterEdit);
        filterEdit->setText(text);
    }
    updateHiddenRowsLine();
}

void MainWindow::updateHiddenRowsLine()
{
    const std::size_t hidden
        = resultModels[static_cast<std::size_t>(currentList)]->hiddenRowCount();
    hiddenRowsLabel->setText(QString::fromStdString(results::HiddenRowsText(hidden)));
}

// The box takes Esc over from the window's shortcut only while it holds text.
bool MainWindow::clearFilterOnEscape(QEvent *event)
{
    const bool keyEvent
        = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    if (!keyEvent || filterEdit->text().isEmpty())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    event->accept();
    // Qt sends ShortcutOverride first, and accepting it makes the key arrive as an ordinary
    // KeyPress. The filter is cleared on that second event only.
    if (event->type() == QEvent::KeyPress)
        runCommand([this] { setFilterOfVisibleList(QString()); });
    return true;
}

} // namespace tessary::window
