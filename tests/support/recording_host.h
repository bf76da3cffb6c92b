// SPDX-License-Identifier: MIT
#pragma once

#include "engine/file_table.h"
#include "engine/search_host.h"

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace tessary::testing {

// A host for engine tests: counts yields, runs an optional callback at each
// one (to cancel, or to change files behind the engine's back), records the
// questions and answers them in order (Ok when no answer is scripted), and
// records the walk's reports.
class RecordingHost final : public engine::SearchHost
{
public:
    engine::ProgressState state;
    bool cancel = false;
    bool cancelAgain = false; // a repeated cancel
    long long yields = 0;
    std::function<void(RecordingHost &)> onYield;
    std::vector<engine::Question> messages;
    std::deque<engine::Answer> answers;
    std::vector<engine::WalkReport> reports;
    std::vector<int> selectedRows;
    std::vector<std::string> statusTexts; // statusText values seen at yields, without repeats

    engine::ProgressState &progress() override { return state; }
    bool cancelRequested() const override { return cancel; }
    bool cancelRepeated() const override { return cancelAgain; }
    void yieldToUi() override
    {
        ++yields;
        if (statusTexts.empty() || statusTexts.back() != English(state.statusText))
            statusTexts.push_back(English(state.statusText));
        if (onYield)
            onYield(*this);
    }
    engine::Answer ask(const engine::Question &question) override
    {
        messages.push_back(question);
        if (answers.empty())
            return engine::Answer::Ok;
        const engine::Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void pathRowSelected(int row) override { selectedRows.push_back(row); }
    void report(const engine::WalkReport &report) override { reports.push_back(report); }
    // The reports of files whose status could not be read.
    [[nodiscard]] std::vector<engine::WalkReport> unreadableFiles() const
    {
        std::vector<engine::WalkReport> files;
        for (const engine::WalkReport &report : reports)
            if (report.kind == engine::WalkReportKind::FileUnreadable)
                files.push_back(report);
        return files;
    }
};

// A record as the sink got it, with a path of its own: the engine's paths
// last only as long as the search.
struct RecordedRow
{
    std::string path;
    std::int64_t size = 0;
    std::int32_t groupNumber = engine::kNoGroup;
    bool searchTarget = false;
    engine::FileIdentity id;
    std::int64_t modified = 0;
};

// Keeps every finding the engine hands up, in order.
class RecordingSink final : public engine::ResultSink
{
public:
    std::vector<std::pair<engine::Finding, RecordedRow>> rows;

    void addResultItem(engine::Finding finding, const engine::FileRecord &record,
                       std::int64_t modified, const engine::PackedStamp &) override
    {
        rows.emplace_back(finding,
                          RecordedRow{std::string(record.path), record.size, record.groupNumber,
                                      record.searchTarget, record.id, modified});
    }
    [[nodiscard]] std::vector<RecordedRow> in(engine::Finding kind) const
    {
        std::vector<RecordedRow> out;
        for (const auto &[finding, record] : rows)
            if (finding == kind)
                out.push_back(record);
        return out;
    }
};

} // namespace tessary::testing
