// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"
#include "window/operation.h"
#include "window/session_window.h"

#include <QString>

#include <array>

class QWidget;

namespace tessary::batch {
struct UndoRecord;
} // namespace tessary::batch

namespace tessary::window {

// The main window as its command groups see it: the one operation state, what
// the session commands see (the lists and the visible one, the status line,
// the steps of a load), and the ways changed rows, marks and texts reach the
// screen. MainWindow implements it, so that the command groups never include
// the window's header.
class WindowState : public OperationState, public SessionWindow
{
public:
    // Whether the search that filled the lists (or the session they were
    // loaded from) used Simple Fuzzy Match, whatever the box says now.
    [[nodiscard]] virtual bool listsFuzzy() const = 0;
    virtual void setListsFuzzy(bool fuzzy) = 0;

    // The one way the lists' rows reach their views. showNewRows: rows were
    // appended (every list not being filled announces them). rowsChanged:
    // anything else (rows removed, reordered or replaced): the list is shown
    // anew, selection and current row kept, and the menu states follow.
    virtual void showNewRows() = 0;
    virtual void rowsChanged(int list) = 0;
    // A list being filled is hidden and its new rows are not announced one
    // batch after another: when filling ends it is shown anew once. A screen
    // reader is then told about the rows once instead of at every yield.
    virtual void setListFilling(int list, bool filling) = 0;
    [[nodiscard]] virtual bool isListFilling(int list) const = 0;
    // After a command on files: the lists flagged are counted and shown
    // anew, sorted when `sorted`; the tab captions and the menus follow.
    virtual void showCountedLists(const std::array<bool, results::kListCount> &lists, bool sorted)
        = 0;
    // A list shows its new marks, or its new order after a sort by the group
    // key, and the status line of marks follows a second later.
    virtual void showChangedMarks(int list, bool reordered) = 0;
    // Empties the preview pane (before files are changed, or a search starts).
    virtual void clearPreview() = 0;
    // What "Undo last file operation" would undo; an empty record turns it off.
    virtual void setUndoRecord(batch::UndoRecord record) = 0;

    // Every list empty, shown so, with nothing to undo: a search starts.
    virtual void clearLists() = 0;
    // The window as after start-up: the path list, the search types, the
    // lists and the session as new.
    virtual void init() = 0;
    // Disables "Search Sess&ion" and "&Result Files" with their items while a
    // session loads (showResults enables them again), and counts the lists.
    virtual void lockResultMenus() = 0;
    // Opens a page of the help folder in the browser; a missing page, or no
    // program to show it, is told in a message.
    virtual void openHelpPage(const QString &page, QWidget *owner) = 0;
};

} // namespace tessary::window
