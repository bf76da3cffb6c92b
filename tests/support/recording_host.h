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
// messages and answers them in order (OK when no answer is scripted).
class RecordingHost final : public engine::SearchHost
{
public:
    engine::ProgressState state;
    bool cancel = false;
    bool cancelAgain = false; // a repeated cancel
    long long yields = 0;
    std::function<void(RecordingHost &)> onYield;
    std::vector<engine::MsgRequest> messages;
    std::deque<int> answers;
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
    int message(const engine::MsgRequest &request) override
    {
        messages.push_back(request);
        if (answers.empty())
            return engine::MsgOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void pathRowSelected(int row) override { selectedRows.push_back(row); }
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

// Keeps every row the engine reports, in order.
class RecordingSink final : public engine::ResultSink
{
public:
    std::vector<std::pair<engine::ResultListId, RecordedRow>> rows;

    void addResultItem(engine::ResultListId id, const engine::FileRecord &record,
                       std::int64_t modified, const engine::PackedStamp &) override
    {
        rows.emplace_back(id, RecordedRow{std::string(record.path), record.size, record.groupNumber,
                                          record.searchTarget, record.id, modified});
    }
    [[nodiscard]] std::vector<RecordedRow> in(engine::ResultListId list) const
    {
        std::vector<RecordedRow> out;
        for (const auto &[id, record] : rows)
            if (id == list)
                out.push_back(record);
        return out;
    }
};

} // namespace tessary::testing
