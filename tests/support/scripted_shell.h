// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/desktop_launcher.h"
#include "desktop/shell_dialogs.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace tessary::testing {

// Answers the folder and file pickers in order and remembers what was asked.
// An unexpected picker fails the test and is answered as cancelled.
class ScriptedShellDialogs final : public desktop::ShellDialogs
{
public:
    std::deque<QString> folderAnswers;
    std::deque<QString> fileAnswers;
    std::deque<bool> replaceAnswers;
    std::vector<desktop::FolderRequest> folderRequests;
    std::vector<desktop::FileRequest> fileRequests;
    std::vector<QString> replaceQuestions;

    QString chooseFolder(const desktop::FolderRequest &request) override
    {
        folderRequests.push_back(request);
        return next(folderAnswers, QString(), "folder picker");
    }
    QString chooseFile(const desktop::FileRequest &request) override
    {
        fileRequests.push_back(request);
        return next(fileAnswers, QString(), "file picker");
    }
    bool confirmReplace(QWidget *owner, const QString &fileName) override
    {
        (void)owner;
        replaceQuestions.push_back(fileName);
        return next(replaceAnswers, false, "replace question");
    }

private:
    // T is deduced from both the queue and the fallback, so their types must match exactly.
    // ADD_FAILURE marks the test failed without stopping it, and the caller carries on with the
    // fallback.
    template <typename T> static T next(std::deque<T> &answers, T fallback, const char *what)
    {
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected " << what;
            return fallback;
        }
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Records what would have been opened or started, and launches nothing.
class RecordingLauncher final : public desktop::DesktopLauncher
{
public:
    struct Start
    {
        QString program;
        QStringList arguments;
    };
    std::vector<QUrl> urls;
    std::vector<Start> starts;
    bool succeed = true;
    QString defaultApp; // the answer to every query of a default application
    QStringList queriedTypes;

    bool openUrl(const QUrl &url) override
    {
        urls.push_back(url);
        return succeed;
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        starts.push_back({program, arguments});
        return succeed;
    }
    QString defaultApplication(const QString &mimeType) override
    {
        queriedTypes << mimeType;
        return defaultApp;
    }
};

} // namespace tessary::testing
