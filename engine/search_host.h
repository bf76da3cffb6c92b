// SPDX-License-Identifier: MIT
#pragma once

#include "engine/task_host.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessary::engine {

struct FileRecord;
struct PackedStamp;

// What a search finds, one kind per pass.
enum class Finding { ZeroSize, Duplicate, SameName, Portion, ReadError };

// What the walk tells the front end as it goes. It goes on without the
// folder or file concerned.
enum class WalkReportKind {
    // A folder (its path ends with "/") that could not be opened or listed;
    // told once per folder and search.
    FolderUnreadable,
    // The first file of a search whose status could not be read for a
    // reason other than its being gone.
    FileUnreadable
};

struct WalkReport
{
    WalkReportKind kind = WalkReportKind::FolderUnreadable;
    std::string path;
    int error = 0; // the errno of the failure
};

// The text that tells the user of a FileUnreadable report.
std::string UnreadableFileText(const WalkReport &report);
// The same as message texts, for the window to translate.
MessageTexts UnreadableFileMessage(const WalkReport &report);

// The host of a search: a task host that also hears which path list row is
// walked and what the walk could not read.
class SearchHost : public TaskHost
{
public:
    // The path list row (1-based) whose files are being gathered now.
    virtual void pathRowSelected(int row) { (void)row; }
    virtual void report(const WalkReport &report) { (void)report; }
};

class ResultSink
{
public:
    virtual ~ResultSink() = default;
    // One finding, with the file's modification time as the search read it
    // (seconds since the epoch; INT64_MIN when the file is no longer the one
    // found) and the stamp under which its bytes were compared (none when
    // they were not). Called from the calling thread only.
    virtual void addResultItem(Finding finding, const FileRecord &record, std::int64_t modified,
                               const PackedStamp &stamp)
        = 0;
    // Announces that about count more findings of the kind will arrive, so
    // that a large list grows once instead of step by step.
    virtual void reserveRows(Finding finding, std::size_t count)
    {
        (void)finding;
        (void)count;
    }
    // The findings of a kind are hidden while a pass adds them and shown
    // again afterwards.
    virtual void setListVisible(Finding finding, bool visible)
    {
        (void)finding;
        (void)visible;
    }
};

} // namespace tessary::engine
