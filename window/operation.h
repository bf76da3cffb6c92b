// SPDX-License-Identifier: MIT
#pragma once

#include "engine/search_host.h"

#include <QString>

#include <iosfwd>
#include <memory>

namespace tessary::window {

class MainWindow;
class WindowHost;

// The long operations of the main window. At most one runs at a time; while
// it runs, the window lets events through at its yield points, so that the
// window repaints, the progress ticker runs and a cancel can be asked.
enum class OperationKind : int {
    Search,             // "&Search": the whole search
    FileVersions,       // "Show file &version": the version column of the visible list
    SmartMarkerLoad,    // filling the Smart Marker's folder list
    GroupMarking,       // a marking command that walks the groups of a list
    BulkFileOperation,  // deleting, moving or copying the marked files
    RemoveVanishedRows, // dropping the rows of files that are gone
    SessionLoad,        // loading a search session
};

inline constexpr OperationKind kOperationKinds[] = {
    OperationKind::Search,
    OperationKind::FileVersions,
    OperationKind::SmartMarkerLoad,
    OperationKind::GroupMarking,
    OperationKind::BulkFileOperation,
    OperationKind::RemoveVanishedRows,
    OperationKind::SessionLoad,
};

// How the window behaves while an operation of a kind runs.
struct OperationTraits
{
    const char *name; // for test names and messages of the program itself
    // The operation polls cancelRequested: "&Search" reads "&Cancel" and stays
    // enabled, and it (or Esc) asks cancelQuestion first.
    bool cancellable = false;
    // The result lists take no clicks, ticks or selection while it runs,
    // because the operation changes their rows or marks.
    bool locksLists = false;
    QString cancelQuestion; // Yes and No, title cancelTitle
    QString cancelTitle;
    QString quitRefusal; // why the window does not close (title "Quit")
};

const OperationTraits &TraitsOf(OperationKind kind);

// Prints a kind by its name, so that test names and failure messages read
// "Search" and not bytes; declared here, beside the type, so that every test
// file that prints a kind uses this printer.
void PrintTo(OperationKind kind, std::ostream *os);

// One running operation of the window, from its construction to its
// destruction. Entering it disables whatever could start a second operation
// (the path frame, the search options, "&New Search", "&Task", the menus
// "Search Sess&ion" and "&Result Files" with every item and shortcut, the
// right-click pop-up, the column headers, and for some kinds the lists),
// turns "&Search" into "&Cancel" or disables it, shows the busy pointer,
// starts a fresh progress state (mStartTime = now) and clears cancelRequested.
// Leaving it, on every way out including an exception, stops the progress
// ticker, sets progressBar to 0, shows every list that was being filled and gives
// every control back its idle state. Start one with MainWindow::beginOperation,
// which refuses while another one runs; constructing a second one directly
// throws std::logic_error.
class Operation
{
public:
    Operation(MainWindow &window, OperationKind kind);
    ~Operation();
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

    [[nodiscard]] OperationKind kind() const { return m_kind; }
    // What a long loop receives: the window's progress state, cancelRequested,
    // a throttled yield point (pending events, the progress shown, new rows
    // announced) and the message service.
    engine::SearchHost &host();

private:
    MainWindow &m_window;
    OperationKind m_kind;
    std::unique_ptr<WindowHost> m_host;
};

} // namespace tessary::window
