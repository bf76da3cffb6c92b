// SPDX-License-Identifier: MIT
#pragma once

#include "engine/search_host.h"

#include <QString>

#include <iosfwd>
#include <memory>
#include <optional>

namespace tessary::window {

class Operation;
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

// Built at each call, in the language installed then.
OperationTraits TraitsOf(OperationKind kind);

// Prints a kind by its name, so that test names and failure messages read
// "Search" and not bytes; declared here, beside the type, so that every test
// file that prints a kind uses this printer.
void PrintTo(OperationKind kind, std::ostream *os);

// The window's side of its long operations, which the main window
// implements: whether one runs, what entering and leaving one changes, and
// what the host of a running one reads and drives. A long command runs as one
// Operation:
//
//     std::optional<Operation> op = state.beginOperation(OperationKind::SessionLoad);
//     if (!op)
//         return;                    // another operation runs
//     LoadSession(op->host(), ...);  // yields, progress, cancel, messages
//
// and the window is idle again when op goes out of scope, whatever happened.
class OperationState
{
public:
    virtual ~OperationState() = default;
    OperationState(const OperationState &) = delete;
    OperationState &operator=(const OperationState &) = delete;

    // An operation of this kind, or nothing while another one runs.
    [[nodiscard]] std::optional<Operation> beginOperation(OperationKind kind);
    [[nodiscard]] virtual std::optional<OperationKind> runningOperation() const = 0;
    [[nodiscard]] bool isBusy() const { return runningOperation().has_value(); }

protected:
    OperationState() = default;

private:
    friend class Operation;
    friend class WindowHost;

    virtual void enterOperation(OperationKind kind) = 0;
    virtual void leaveOperation() noexcept = 0;
    [[nodiscard]] virtual engine::ProgressState &operationProgress() = 0;
    [[nodiscard]] virtual bool operationCancelRequested() const = 0;
    [[nodiscard]] virtual bool operationCancelRepeated() const { return false; }
    // The least time between two rounds of window events at the yield
    // points (milliseconds; 0: at every yield point).
    [[nodiscard]] virtual qint64 yieldIntervalMs() const = 0;
    // One round: the progress shown, new rows announced, pending events run.
    virtual void yieldToWindow() = 0;
    virtual engine::Answer askOperationQuestion(const engine::Question &question) = 0;
    virtual void selectPathRow(int row) = 0;
};

// One running operation of the window, from its construction to its
// destruction. Entering it disables whatever could start a second operation
// (the path frame, the search options, "&New Search", "&Task", the menus
// "Search Sess&ion" and "&Result Files" with every item and shortcut, the
// right-click pop-up, the column headers, and for some kinds the lists),
// turns "&Search" into "&Cancel" or disables it, shows the busy pointer,
// starts a fresh progress state (startTime = now) and clears cancelRequested.
// Leaving it, on every way out including an exception, stops the progress
// ticker, sets the progress bar to 0, shows every list that was being filled
// and gives every control back its idle state. Start one with
// OperationState::beginOperation, which refuses while another one runs;
// constructing a second one directly throws std::logic_error.
class Operation
{
public:
    Operation(OperationState &state, OperationKind kind);
    ~Operation();
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

    [[nodiscard]] OperationKind kind() const { return m_kind; }
    // What a long loop receives: the window's progress state, cancelRequested,
    // a throttled yield point (pending events, the progress shown, new rows
    // announced) and the message service.
    engine::SearchHost &host();

private:
    OperationState &m_state;
    OperationKind m_kind;
    std::unique_ptr<WindowHost> m_host;
};

} // namespace tessary::window
