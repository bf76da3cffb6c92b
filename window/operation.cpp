// SPDX-License-Identifier: MIT
// The kinds of the window's long operations, and the one running operation:
// the host through which it reports progress and lets the window stay live,
// and the way back to the idle window on every exit.
#include "window/operation.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <ostream>
#include <stdexcept>

namespace tessary::window {

namespace {

// The texts are marked in the context "OperationTraits" and translated each
// time the traits are read, so that they follow the installed translation.
QString translated(const char *text)
{
    return QCoreApplication::translate("OperationTraits", text);
}

OperationTraits waitingTraits(const char *name, bool locksLists, const char *quitRefusal)
{
    OperationTraits traits;
    traits.name = name;
    traits.locksLists = locksLists;
    traits.quitRefusal = translated(quitRefusal);
    return traits;
}

// Loading the Smart Marker runs before its dialog shows, in front of the main
// window with its progress: "&Cancel" and Esc stop it, and the dialog stays
// closed.
OperationTraits smartMarkerLoadTraits()
{
    OperationTraits traits = waitingTraits(
        "SmartMarkerLoad", false,
        QT_TRANSLATE_NOOP("OperationTraits",
                          "Please wait until the Smart Marker has loaded its folders before "
                          "quitting."));
    traits.cancellable = true;
    traits.cancelQuestion = translated(
        QT_TRANSLATE_NOOP("OperationTraits", "Are you sure to cancel loading the Smart Marker?"));
    traits.cancelTitle = translated(QT_TRANSLATE_NOOP("OperationTraits", "Smart Marker"));
    return traits;
}

OperationTraits searchTraits()
{
    OperationTraits traits;
    traits.name = "Search";
    traits.cancellable = true;
    traits.cancelQuestion
        = translated(QT_TRANSLATE_NOOP("OperationTraits", "Are you sure to cancel searching?"));
    traits.cancelTitle = translated(QT_TRANSLATE_NOOP("OperationTraits", "Cancel Search"));
    traits.quitRefusal = translated(
        QT_TRANSLATE_NOOP("OperationTraits", "Please cancel your search before quitting."));
    return traits;
}

// A cancel stops between two files; what is done stays done.
OperationTraits bulkFileTraits()
{
    OperationTraits traits = waitingTraits(
        "BulkFileOperation", true,
        QT_TRANSLATE_NOOP("OperationTraits",
                          "Please wait until the marked files are done with before quitting."));
    traits.cancellable = true;
    traits.cancelQuestion = translated(QT_TRANSLATE_NOOP(
        "OperationTraits",
        "Are you sure to stop after the current file? The files done so far stay done."));
    traits.cancelTitle = translated(QT_TRANSLATE_NOOP("OperationTraits", "Cancel File Operation"));
    return traits;
}

} // namespace

OperationTraits TraitsOf(OperationKind kind)
{
    switch (kind) {
    case OperationKind::Search:
        return searchTraits();
    case OperationKind::FileVersions:
        return waitingTraits(
            "FileVersions", false,
            QT_TRANSLATE_NOOP("OperationTraits",
                              "Please wait until the file versions are shown before quitting."));
    case OperationKind::SmartMarkerLoad:
        return smartMarkerLoadTraits();
    case OperationKind::GroupMarking:
        return waitingTraits(
            "GroupMarking", true,
            QT_TRANSLATE_NOOP("OperationTraits",
                              "Please wait until the marking ends before quitting."));
    case OperationKind::BulkFileOperation:
        return bulkFileTraits();
    case OperationKind::RemoveVanishedRows:
        return waitingTraits("RemoveVanishedRows", true,
                             QT_TRANSLATE_NOOP("OperationTraits",
                                               "Please wait until the result list is brought up "
                                               "to date before quitting."));
    case OperationKind::SessionLoad:
        break;
    }
    return waitingTraits(
        "SessionLoad", true,
        QT_TRANSLATE_NOOP("OperationTraits",
                          "Please wait until the search session is loaded before quitting."));
}

void PrintTo(OperationKind kind, std::ostream *os)
{
    *os << TraitsOf(kind).name;
}

// The engine's view of the window: progress, cancel, yield points, questions
// and the walk's reports.
class WindowHost final : public engine::SearchHost
{
public:
    explicit WindowHost(OperationState &state)
        : m_state(state)
    {
        m_sincePump.start();
    }

    engine::ProgressState &progress() override { return m_state.operationProgress(); }
    bool cancelRequested() const override { return m_state.operationCancelRequested(); }
    bool cancelRepeated() const override { return m_state.operationCancelRepeated(); }
    void yieldToUi() override
    {
        // A long loop has a yield point per file or row; a million of them
        // must stay cheap, so events run only now and then.
        if (m_sincePump.elapsed() < m_state.yieldIntervalMs())
            return;
        m_state.yieldToWindow();
        m_sincePump.restart();
    }
    engine::Answer ask(const engine::Question &question) override
    {
        return m_state.askOperationQuestion(question);
    }
    void pathRowSelected(int row) override { m_state.selectPathRow(row); }
    // A file the walk could not read is told in a box; an unreadable folder
    // only counts among the folders skipped.
    void report(const engine::WalkReport &report) override
    {
        if (report.kind != engine::WalkReportKind::FileUnreadable)
            return;
        engine::Question box;
        box.text = engine::UnreadableFileMessage(report);
        box.kind = engine::QuestionKind::Error;
        m_state.askOperationQuestion(box);
    }

private:
    OperationState &m_state;
    QElapsedTimer m_sincePump;
};

std::optional<Operation> OperationState::beginOperation(OperationKind kind)
{
    if (isBusy())
        return std::nullopt;
    return std::optional<Operation>(std::in_place, *this, kind);
}

Operation::Operation(OperationState &state, OperationKind kind)
    : m_state(state)
    , m_kind(kind)
{
    if (state.isBusy())
        throw std::logic_error("Another operation is running.");
    m_host = std::make_unique<WindowHost>(state);
    state.enterOperation(kind);
}

Operation::~Operation()
{
    m_state.leaveOperation();
}

engine::SearchHost &Operation::host()
{
    return *m_host;
}

} // namespace tessary::window
