// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/message_service.h"
#include "tests/support/qt_print.h"

#include <deque>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace tessary::testing {

// Answers message boxes in order and remembers what was shown. An unexpected
// box fails the test and is answered with OK.
class ScriptedMessages final : public desktop::MessageService
{
public:
    std::deque<int> answers;
    std::vector<desktop::MessageRequest> shown;
    std::deque<std::optional<QString>> inputAnswers;
    std::vector<desktop::InputRequest> inputsShown;

    int show(const desktop::MessageRequest &request) override
    {
        shown.push_back(request);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected message: " << request.text.toStdString();
            return desktop::MsgOK;
        }
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<QString> input(const desktop::InputRequest &request) override
    {
        inputsShown.push_back(request);
        if (inputAnswers.empty()) {
            ADD_FAILURE() << "unexpected input box: " << request.prompt.toStdString();
            return std::nullopt;
        }
        // Taken apart: GCC's optimizer warns about a copied optional<QString>.
        const bool answered = inputAnswers.front().has_value();
        const QString text = answered ? *inputAnswers.front() : QString();
        inputAnswers.pop_front();
        if (!answered)
            return std::nullopt;
        return text;
    }
};

} // namespace tessary::testing
