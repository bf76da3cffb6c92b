// SPDX-License-Identifier: MIT
#pragma once

#include "engine/compare_progress.h"
#include "engine/message_text.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace tessary::engine {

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

// What a question tells or asks; the window shows it as the box's icon.
enum class QuestionKind { Plain, Error, Question, Warning, Information };
// The answers a question offers.
enum class Answers { Ok, OkCancel, YesNoCancel, YesNo };
enum class Answer { Ok, Cancel, Yes, No };

// A question a long task puts to the user, or a report that only needs Ok.
struct Question
{
    MessageTexts text;
    std::string title; // empty: the application title "Tessary"
    QuestionKind kind = QuestionKind::Plain;
    Answers answers = Answers::Ok;
    // The answer that Enter gives: Ok or Yes unless this names the other
    // answer offered (Cancel with OkCancel, No with YesNo).
    std::optional<Answer> defaultAnswer;
};

// What a long task (a search, a file operation, a marking, a session load)
// needs from the front end that runs it: its progress, its cancel, its yield
// points and its questions.
class TaskHost
{
public:
    virtual ~TaskHost() = default;

    virtual ProgressState &progress() = 0;
    [[nodiscard]] virtual bool cancelRequested() const = 0;
    // A cancel asked for again after the first. A cancelled search still
    // lists every group it finished; this stops that listing after the
    // group it is at.
    [[nodiscard]] virtual bool cancelRepeated() const { return false; }
    // Called at every yield point of a long loop. The window lets pending
    // events run here (throttled); the scanner does nothing.
    virtual void yieldToUi() = 0;
    // Puts the question to the user and returns the answer given.
    virtual Answer ask(const Question &question) = 0;
};

} // namespace tessary::engine
