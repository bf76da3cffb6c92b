// SPDX-License-Identifier: MIT
// The one operation state of the main window: what a running operation
// disables, the host through which it reports progress and lets the window
// stay live, and the way back to the idle window on every exit.
#include "window/operation.h"

#include "results/preview_pane.h"
#include "results/result_list_model.h"
#include "shell/message_service.h"
#include "window/main_window.h"
#include "window/path_list_panel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>

#include <ostream>
#include <stdexcept>

namespace tessary::window {

namespace {

const QString kSearchCaption = QStringLiteral("&Search");
const QString kCancelCaption = QStringLiteral("&Cancel");

OperationTraits waitingTraits(const char *name, bool locksLists, const char *quitRefusal)
{
    OperationTraits traits;
    traits.name = name;
    traits.locksLists = locksLists;
    traits.quitRefusal = QString::fromUtf8(quitRefusal);
    return traits;
}

// Loading the Smart Marker runs before its dialog shows, in front of the main
// window with its progress: "&Cancel" and Esc stop it, and the dialog stays
// closed.
OperationTraits smartMarkerLoadTraits()
{
    OperationTraits traits = waitingTraits(
        "SmartMarkerLoad", false,
        "Please wait until the Smart Marker has loaded its folders before quitting.");
    traits.cancellable = true;
    traits.cancelQuestion = QStringLiteral("Are you sure to cancel loading the Smart Marker?");
    traits.cancelTitle = QStringLiteral("Smart Marker");
    return traits;
}

OperationTraits searchTraits()
{
    OperationTraits traits;
    traits.name = "Search";
    traits.cancellable = true;
    traits.cancelQuestion = QStringLiteral("Are you sure to cancel searching?");
    traits.cancelTitle = QStringLiteral("Cancel Search");
    traits.quitRefusal = QStringLiteral("Please cancel your search before quitting.");
    return traits;
}

// A cancel stops between two files; what is done stays done.
OperationTraits bulkFileTraits()
{
    OperationTraits traits
        = waitingTraits("BulkFileOperation", true,
                        "Please wait until the marked files are done with before quitting.");
    traits.cancellable = true;
    traits.cancelQuestion = QStringLiteral(
        "Are you sure to stop after the current file? The files done so far stay done.");
    traits.cancelTitle = QStringLiteral("Cancel File Operation");
    return traits;
}

} // namespace

const OperationTraits &TraitsOf(OperationKind kind)
{
    static const OperationTraits traits[] = {
        searchTraits(),
        waitingTraits("FileVersions", false,
                      "Please wait until the file versions are shown before quitting."),
        smartMarkerLoadTraits(),
        waitingTraits("GroupMarking", true, "Please wait until the marking ends before quitting."),
        bulkFileTraits(),
        waitingTraits("RemoveVanishedRows", true,
                      "Please wait until the result list is brought up to date before quitting."),
        waitingTraits("SessionLoad", true,
                      "Please wait until the search session is loaded before quitting."),
    };
    return traits[static_cast<int>(kind)];
}

void PrintTo(OperationKind kind, std::ostream *os)
{
    *os << TraitsOf(kind).name;
}

// The engine's view of the window: progress, cancel, yield points and messages.
class WindowHost final : public engine::SearchHost
{
public:
    explicit WindowHost(MainWindow &window)
        : m_window(window)
    {
        m_sincePump.start();
    }

    engine::ProgressState &progress() override { return m_window.progressState; }
    bool cancelRequested() const override { return m_window.cancelRequested; }
    void yieldToUi() override
    {
        // A long loop has a yield point per file or row; a million of them
        // must stay cheap, so events run only now and then.
        if (m_sincePump.elapsed() < m_window.m_yieldIntervalMs)
            return;
        m_window.syncProgress();
        m_window.showNewRows();
        QCoreApplication::processEvents();
        m_sincePump.restart();
    }
    int message(const engine::MsgRequest &request) override
    {
        shell::MessageRequest shown(QString::fromStdString(request.text),
                                    QString::fromStdString(request.title), request.icon,
                                    request.buttons);
        shown.defaultButton = request.defaultButton;
        return m_window.m_services.messages.show(shown);
    }
    void pathRowSelected(int row) override
    {
        QTreeWidget *list = m_window.pathFrame->pathList;
        if (QTreeWidgetItem *item = list->topLevelItem(row - 1))
            list->setCurrentItem(item);
    }

private:
    MainWindow &m_window;
    QElapsedTimer m_sincePump;
};

Operation::Operation(MainWindow &window, OperationKind kind)
    : m_window(window)
    , m_kind(kind)
{
    if (window.isBusy())
        throw std::logic_error("Another operation is running.");
    m_host = std::make_unique<WindowHost>(window);
    window.enterOperation(kind);
}

Operation::~Operation()
{
    m_window.leaveOperation();
}

engine::SearchHost &Operation::host()
{
    return *m_host;
}

std::optional<Operation> MainWindow::beginOperation(OperationKind kind)
{
    if (isBusy())
        return std::nullopt;
    return std::optional<Operation>(std::in_place, *this, kind);
}

void MainWindow::enterOperation(OperationKind kind)
{
    m_operation = kind;
    progressState = engine::ProgressState{};
    progressState.statusText = statusLabel->text().toStdString();
    m_lastStatusText = statusLabel->text();
    m_lastPercent = -1;
    cancelRequested = false;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_busyPointer = true;
    applyOperationState();
}

void MainWindow::leaveOperation() noexcept
{
    try {
        syncProgress();
        progressTimer->stop();
        progressBar->setValue(0);
        progressState.percent = 0;
        progressState.ticking = false;
        for (int list = 0; list < results::kListCount; ++list)
            setListFilling(list, false);
    } catch (...) {
        // Nothing here may keep the window from becoming idle again.
    }
    m_operation.reset();
    if (m_busyPointer)
        QApplication::restoreOverrideCursor();
    m_busyPointer = false;
    applyOperationState();
}

// The enabled state of everything an operation may not share the window with.
void MainWindow::applyOperationState()
{
    const bool busy = isBusy();
    const OperationTraits *traits = busy ? &TraitsOf(*m_operation) : nullptr;
    const bool cancellable = traits != nullptr && traits->cancellable;
    for (QWidget *control :
         {static_cast<QWidget *>(pathFrame), static_cast<QWidget *>(newSearchButton),
          static_cast<QWidget *>(searchTypeList), static_cast<QWidget *>(fuzzyBox),
          static_cast<QWidget *>(hiddenBox), static_cast<QWidget *>(protectSystemFoldersBox),
          static_cast<QWidget *>(showVersionsBox), static_cast<QWidget *>(taskButton),
          static_cast<QWidget *>(filterEdit)})
        control->setEnabled(!busy);
    searchButton->setText(cancellable ? kCancelCaption : kSearchCaption);
    searchButton->setEnabled(!busy || cancellable);
    cancelShortcut->setEnabled(cancellable);
    // A disabled menu keeps the shortcuts of its items alive, so every item
    // goes off with it.
    sessionMenu->setEnabled(!busy);
    resultFilesMenu->setEnabled(!busy);
    for (QAction *item : sessionMenu->actions())
        item->setEnabled(!busy);
    updateResultMenuStates();
    const bool listsTakeInput = !busy || !traits->locksLists;
    for (QTableView *view : resultViews) {
        view->horizontalHeader()->setSectionsClickable(!busy);
        view->setEnabled(listsTakeInput);
    }
}

void MainWindow::confirmCancelSearch()
{
    if (!isBusy() || !TraitsOf(*m_operation).cancellable)
        return;
    const OperationTraits &traits = TraitsOf(*m_operation);
    const int answer
        = m_services.messages.show({traits.cancelQuestion, traits.cancelTitle,
                                    shell::MsgIcon::Question, shell::MsgButtons::YesNo});
    // The pointer is the default one from now on, also when the answer is No.
    if (m_busyPointer)
        QApplication::restoreOverrideCursor();
    m_busyPointer = false;
    if (answer != engine::MsgYes)
        return;
    setStatusText(QStringLiteral("Stopping ..."));
    cancelRequested = true;
    progressTimer->stop();
    progressState.position = -1;
}

void MainWindow::showNewRows()
{
    for (int list = 0; list < results::kListCount; ++list)
        if (!isListFilling(list))
            resultModels[static_cast<std::size_t>(list)]->announceNewRows();
}

void MainWindow::rowsChanged(int list)
{
    resultModels[static_cast<std::size_t>(list)]->reloadRows();
    updateResultMenuStates();
    updateHiddenRowsLine();
}

void MainWindow::setListFilling(int list, bool filling)
{
    const auto i = static_cast<std::size_t>(list);
    if (m_filling[i] == filling)
        return;
    m_filling[i] = filling;
    // The stacked pages show only the current list; a list being filled is
    // hidden even there.
    resultViews[i]->setVisible(!filling && listStack->currentIndex() == list);
    if (!filling)
        resultModels[i]->reloadRows();
}

bool MainWindow::isListFilling(int list) const
{
    return m_filling[static_cast<std::size_t>(list)];
}

void MainWindow::clearPreview()
{
    preview->clearPreview();
}

void MainWindow::setStatusText(const QString &text)
{
    statusLabel->setText(text);
    m_lastStatusText = text;
    progressState.statusText = text.toStdString();
}

// What the operation wrote since the last yield: the status text, the bar,
// and whether the ticker should run.
void MainWindow::syncProgress()
{
    const QString status = QString::fromStdString(progressState.statusText);
    if (status != m_lastStatusText) {
        m_lastStatusText = status;
        statusLabel->setText(status);
    }
    if (progressState.percent != m_lastPercent) {
        m_lastPercent = progressState.percent;
        progressBar->setValue(progressState.percent);
    }
    if (progressState.ticking && !cancelRequested && !progressTimer->isActive())
        progressTimer->start();
    else if (!progressState.ticking && progressTimer->isActive())
        progressTimer->stop();
}

} // namespace tessary::window
