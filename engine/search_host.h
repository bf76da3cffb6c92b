// SPDX-License-Identifier: MIT
#pragma once

#include "engine/compare_progress.h"
#include "engine/message_text.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tessary::engine {

struct FileRecord;
struct PackedStamp;

// The five result lists, in tab order.
enum class ResultListId : int {
    ZeroSize = 0,
    Duplicates = 1,
    SameName = 2,
    Portions = 3,
    ReadErrors = 4
};

// The state of the running operation. The engine writes it as it goes; a front
// end reads it on its own clock (the window once a second, the scanner's
// progress line at most once a second).
struct ProgressState
{
    MessageTexts progressText;  // contains "[value]", replaced by the position when shown
    std::int64_t position = -1; // the current item number; -1 when there is none to show
    std::int64_t itemCount = 0;
    std::chrono::steady_clock::time_point startTime = std::chrono::steady_clock::now();
    MessageText statusText;  // status text (stage names)
    int percent = 0;         // progress bar, 0 to 100
    bool ticking = false;    // the ticker that renders progressText is running
    CompareProgress compare; // active while the duplicate comparison runs
};

enum class MsgIcon : int {
    None = 0,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64
};
enum class MsgButtons : int { OK = 0, OKCancel = 1, YesNoCancel = 3, YesNo = 4 };
enum MsgResult : int { MsgOK = 1, MsgCancel = 2, MsgYes = 6, MsgNo = 7 };

struct MsgRequest
{
    std::string text;
    std::string title; // empty: the application title "Tessary"
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::OK;
    // The button that Enter presses: OK or Yes unless this names the other
    // button of the box (MsgCancel with OKCancel, MsgNo with YesNo).
    std::optional<MsgResult> defaultButton;
};

class SearchHost
{
public:
    virtual ~SearchHost() = default;

    virtual ProgressState &progress() = 0;
    [[nodiscard]] virtual bool cancelRequested() const = 0;
    // A cancel asked for again after the first. A cancelled search still
    // lists every group it finished; this stops that listing after the
    // group it is at.
    [[nodiscard]] virtual bool cancelRepeated() const { return false; }
    // Called at every yield point of a long loop. The window lets pending
    // events run here (throttled); the scanner does nothing.
    virtual void yieldToUi() = 0;
    // Shows a message box and returns the button pressed (MsgResult).
    virtual int message(const MsgRequest &request) = 0;
    // The path list row (1-based) whose files are being gathered now.
    virtual void pathRowSelected(int row) { (void)row; }
    // A folder (ending with "/") that could not be opened or listed, with the
    // errno of the failure; told once per folder and search. The walk goes
    // on without it.
    virtual void folderSkipped(const std::string &folder, int error)
    {
        (void)folder;
        (void)error;
    }
};

class ResultSink
{
public:
    virtual ~ResultSink() = default;
    // One row for the list, with the file's modification time as the search
    // read it (seconds since the epoch; INT64_MIN when the file is no longer
    // the one found) and the stamp under which its bytes were compared (none
    // when they were not). Called from the calling thread only.
    virtual void addResultItem(ResultListId id, const FileRecord &record, std::int64_t modified,
                               const PackedStamp &stamp)
        = 0;
    // Announces that about count more rows will arrive for the list, so that
    // a large list grows once instead of step by step.
    virtual void reserveRows(ResultListId list, std::size_t count)
    {
        (void)list;
        (void)count;
    }
    // Lists are hidden while a pass fills them and shown again afterwards.
    virtual void setListVisible(ResultListId list, bool visible)
    {
        (void)list;
        (void)visible;
    }
};

} // namespace tessary::engine
