// SPDX-License-Identifier: MIT
#pragma once

#include "results/result_lists.h"
#include "session/session_file.h"

#include <QString>

#include <cstddef>
#include <functional>

class QWidget;

namespace tessary::engine {
class TaskHost;
} // namespace tessary::engine

namespace tessary::window {

// The part of the main window that the session commands and the export see:
// its search parameters, its lists and the visible one, the status line and
// the steps of a load. WindowState adds what the other command groups need.
class SessionWindow
{
public:
    virtual ~SessionWindow() = default;

    // The owner of the dialogs of the commands.
    [[nodiscard]] virtual QWidget *dialogOwner() = 0;
    // The path list and the search options as the window shows them
    // (includeResults is not read).
    [[nodiscard]] virtual session::SessionContent searchParameters() const = 0;
    [[nodiscard]] virtual results::ResultLists &resultLists() = 0;
    // The index of the list the result commands act on (currentList).
    [[nodiscard]] virtual int visibleListIndex() const = 0;
    [[nodiscard]] results::ResultList &visibleList()
    {
        return resultLists().lists[static_cast<std::size_t>(visibleListIndex())];
    }
    // Which columns of the visible list are shown (width greater than zero).
    [[nodiscard]] virtual results::VisibleColumns visibleColumns() const = 0;
    // The text of statusLabel.
    virtual void setStatusText(const QString &text) = 0;

    // Loading, in this order: beginSessionLoad runs init (which calls
    // SessionCommands::init) and lockResultMenus; runSessionLoad runs the
    // load in the window's operation state (inputs and menus disabled,
    // progress display running, cancel possible, lists not redrawn row by
    // row) and passes it the operation's host; applySearchParameters refills
    // the path list and the search options, also after a failed load (what
    // was read stays); showResults presents the lists after a search or a
    // load (the window made tall enough, the lists sorted and counted, the
    // first one with rows shown) and enables both menus again.
    virtual void beginSessionLoad() = 0;
    virtual void runSessionLoad(const std::function<void(engine::TaskHost &)> &work) = 0;
    virtual void applySearchParameters(const session::SessionContent &content) = 0;
    virtual void showResults() = 0;
};

} // namespace tessary::window
