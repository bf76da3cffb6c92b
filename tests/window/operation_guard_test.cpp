// SPDX-License-Identifier: MIT
// The operation guard over a state that is not a window: one operation at a
// time, left on every way out, and a host whose yield points let the window
// run only as often as its interval allows.
#include "window/operation.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessary::window {

namespace {

// A state without a window. enterOperation and leaveOperation set and clear running, which
// runningOperation reports back; calls logs them in one list with the questions and the selected
// rows, so a test can compare the order as well.
class RecordingState final : public OperationState
{
public:
    std::optional<OperationKind> running;
    std::vector<std::string> calls;
    engine::ProgressState progressState;
    qint64 interval = 0;
    int rounds = 0;

    [[nodiscard]] std::optional<OperationKind> runningOperation() const override { return running; }

private:
    void enterOperation(OperationKind kind) override
    {
        running = kind;
        calls.emplace_back("enter");
    }
    // Runs while an exception unwinds too, so nothing may escape it: a throw out of here would end
    // the program.
    void leaveOperation() noexcept override
    {
        running.reset();
        calls.emplace_back("leave");
    }
    engine::ProgressState &operationProgress() override { return progressState; }
    [[nodiscard]] bool operationCancelRequested() const override { return false; }
    [[nodiscard]] qint64 yieldIntervalMs() const override { return interval; }
    void yieldToWindow() override { ++rounds; }
    engine::Answer askOperationQuestion(const engine::Question &question) override
    {
        calls.push_back("message " + English(question.text));
        return engine::Answer::Yes;
    }
    void selectPathRow(int row) override { calls.push_back("row " + std::to_string(row)); }
};

TEST(OperationGuard, OneAtATimeAndLeftOnEveryWayOut)
{
    RecordingState state;
    {
        std::optional<Operation> op = state.beginOperation(OperationKind::Search);
        ASSERT_TRUE(op.has_value());
        EXPECT_TRUE(state.isBusy());
        EXPECT_FALSE(state.beginOperation(OperationKind::SessionLoad).has_value());
        // beginOperation refuses with an empty optional, while constructing the guard directly
        // throws. A constructor that throws gets no destructor call, so the failed guard cannot
        // end the running one.
        EXPECT_THROW(Operation(state, OperationKind::GroupMarking), std::logic_error);
    }
    EXPECT_FALSE(state.isBusy());
    EXPECT_THROW(
        {
            std::optional<Operation> op = state.beginOperation(OperationKind::BulkFileOperation);
            throw std::runtime_error("disk gone");
        },
        std::runtime_error);
    EXPECT_FALSE(state.isBusy());
    // Two pairs: the refused start and the throwing constructor leave no trace, and the exception
    // still produced a leave.
    EXPECT_EQ(state.calls, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
}

TEST(OperationGuard, TheHostLetsTheWindowRunOnlyAsOftenAsItsInterval)
{
    RecordingState state;
    // 60'000 ms is one minute, far more than 100'000 bare calls need, so no round may be counted.
    state.interval = 60'000;
    {
        std::optional<Operation> op = state.beginOperation(OperationKind::Search);
        for (int i = 0; i < 100'000; ++i)
            op->host().yieldToUi();
        EXPECT_EQ(state.rounds, 0) << "a minute has not passed";
        // Addresses are compared, so a copy of the progress state would fail.
        EXPECT_EQ(&op->host().progress(), &state.progressState);
        engine::Question question;
        question.text = {engine::Verbatim("Replace?")};
        EXPECT_EQ(op->host().ask(question), engine::Answer::Yes);
        op->host().pathRowSelected(3);
    }
    state.interval = 0;
    {
        std::optional<Operation> op = state.beginOperation(OperationKind::Search);
        for (int i = 0; i < 5; ++i)
            op->host().yieldToUi();
        // rounds was still 0 after the first part, so 5 counts these calls alone: with interval 0
        // each one lets the window run.
        EXPECT_EQ(state.rounds, 5);
    }
    EXPECT_EQ(state.calls, (std::vector<std::string>{"enter", "message Replace?", "row 3", "leave",
                                                     "enter", "leave"}));
}

} // namespace

} // namespace tessary::window
