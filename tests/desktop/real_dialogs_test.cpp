// SPDX-License-Identifier: MIT
// The real message boxes and pickers, shown headless and answered by finding
// the modal window from a timer armed before it opens.
#include "desktop/message_service.h"
#include "desktop/shell_dialogs.h"
#include "tests/support/temp_tree.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tessary::desktop {
namespace {

using testing::TempTree;

// Runs the Qt message service and shell dialogs against real widgets. Their calls block until the
// window is closed, so each test first arms whenShown, whose timer fires inside the dialog's own
// event loop, inspects the window and then presses a button or closes it. What the action saw is
// either checked on the spot or stored in locals that the test compares once the blocking call has
// returned. Arming after the call would leave nothing to answer the window.
QString q(const char *text)
{
    return QString::fromUtf8(text);
}

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// Runs action on the next modal window once it is shown.
template <typename Window> void whenShown(std::function<void(Window *)> action)
{
    // The timer has no parent and no owner in the test; it deletes itself after the tick that
    // finds the window or gives up.
    auto *timer = new QTimer;
    // The count lives behind a shared pointer because the lambda is not mutable and could not
    // change a plain captured int.
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
        auto *window = qobject_cast<Window *>(QApplication::activeModalWidget());
        // With a tick every 5 ms, giving up on tick 1001 means a wait of about five seconds.
        const bool giveUp = ++*tries > 1000;
        // A modal window of another type gives null from the cast and is waited past like a
        // missing one. After the limit a window that exists but is not visible still gets the
        // action, so that it can be closed.
        if ((window == nullptr || !window->isVisible()) && !giveUp)
            return;
        // Stopped before the action runs, so that events handled during the action cannot start it
        // a second time.
        timer->stop();
        // The timer is still emitting the signal that runs this lambda, so deletion has to wait
        // for the event loop.
        timer->deleteLater();
        if (window == nullptr) {
            ADD_FAILURE() << "no modal window appeared";
            return;
        }
        // Actions may capture the test's locals by reference, since the test is still inside the
        // blocking call at this point.
        action(window);
    });
    timer->start(5);
}

TEST(BoxTitle, AnEmptyTitleShowsTheApplicationTitle)
{
    EXPECT_EQ(BoxTitle(QString()), q("Tessary"));
    EXPECT_EQ(BoxTitle(q("Open?")), q("Open?"));
}

// The first four values index the press table in the test below and must keep its order;
// CloseFrame has no button and is handled apart.
enum class Answer { Ok, Cancel, Yes, No, CloseFrame };

struct BoxCase
{
    MsgButtons buttons;
    Answer answer;
    int expected;
};

TEST(QtMessageService, MapsButtonsAndTheirAnswers)
{
    // Closing the frame gives Cancel where the box has that button, No for a Yes/No box, and OK
    // when OK is the only button.
    const BoxCase cases[] = {
        {MsgButtons::OK, Answer::Ok, desktop::MsgOK},
        {MsgButtons::OK, Answer::CloseFrame, desktop::MsgOK},
        {MsgButtons::OKCancel, Answer::Ok, desktop::MsgOK},
        {MsgButtons::OKCancel, Answer::Cancel, desktop::MsgCancel},
        {MsgButtons::OKCancel, Answer::CloseFrame, desktop::MsgCancel},
        {MsgButtons::YesNo, Answer::Yes, desktop::MsgYes},
        {MsgButtons::YesNo, Answer::No, desktop::MsgNo},
        {MsgButtons::YesNo, Answer::CloseFrame, desktop::MsgNo},
        {MsgButtons::YesNoCancel, Answer::Yes, desktop::MsgYes},
        {MsgButtons::YesNoCancel, Answer::No, desktop::MsgNo},
        {MsgButtons::YesNoCancel, Answer::Cancel, desktop::MsgCancel},
        {MsgButtons::YesNoCancel, Answer::CloseFrame, desktop::MsgCancel},
    };
    QtMessageService service;
    for (const BoxCase &c : cases) {
        // Filled inside the action, while the box is open, and compared after show() has returned.
        QMessageBox::StandardButtons shown;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            shown = box->standardButtons();
            const QMessageBox::StandardButton press[]
                = {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::No};
            // QMessageBox treats a closed frame as its escape button and ignores the close if it
            // has none. A Yes/No box without an escape button would therefore stay open and block
            // the test.
            if (c.answer == Answer::CloseFrame)
                box->close();
            else
                box->button(press[static_cast<int>(c.answer)])->click();
        });
        EXPECT_EQ(service.show({q("Sure?"), q("Ask"), MsgIcon::None, c.buttons}), c.expected)
            << static_cast<int>(c.buttons) << " " << static_cast<int>(c.answer);
        // Ordered like the numbers that kind takes below: OK is 0, OKCancel 1, YesNo 2 and
        // YesNoCancel 3.
        const QMessageBox::StandardButtons expectedButtons[]
            = {QMessageBox::Ok, QMessageBox::Ok | QMessageBox::Cancel,
               QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel};
        const int kind = c.buttons == MsgButtons::OK         ? 0
                         : c.buttons == MsgButtons::OKCancel ? 1
                         : c.buttons == MsgButtons::YesNo    ? 2
                                                             : 3;
        EXPECT_EQ(shown, expectedButtons[kind]);
    }
}

// Enter presses the default button, Esc and the frame's close the escape
// button; a request may make the second button the default.
TEST(QtMessageService, TheRequestChoosesTheDefaultButton)
{
    // One request and the two buttons the box must then have. An empty asked leaves the default to
    // the service, which the table expects to be the first button, Ok or Yes.
    struct Case
    {
        MsgButtons buttons;
        std::optional<MsgResult> asked;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escapeButton;
    };
    // The escape button depends on the button set alone: asking for Yes or for No as the default
    // leaves No as the escape button in both rows.
    const Case cases[] = {
        {MsgButtons::OK, std::nullopt, QMessageBox::Ok, QMessageBox::Ok},
        {MsgButtons::OKCancel, std::nullopt, QMessageBox::Ok, QMessageBox::Cancel},
        {MsgButtons::OKCancel, desktop::MsgCancel, QMessageBox::Cancel, QMessageBox::Cancel},
        {MsgButtons::YesNo, std::nullopt, QMessageBox::Yes, QMessageBox::No},
        {MsgButtons::YesNo, desktop::MsgYes, QMessageBox::Yes, QMessageBox::No},
        {MsgButtons::YesNo, desktop::MsgNo, QMessageBox::No, QMessageBox::No},
    };
    QtMessageService service;
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        // Stands for no requested button as 0 in the trace of a failed check.
        SCOPED_TRACE(c.asked ? static_cast<int>(*c.asked) : 0);
        // Once show() has returned, these pointers are only compared as addresses and not
        // followed, because the box need not exist any more.
        QAbstractButton *defaultButton = nullptr;
        QAbstractButton *escapeButton = nullptr;
        QAbstractButton *expectedDefault = nullptr;
        QAbstractButton *expectedEscape = nullptr;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            defaultButton = box->defaultButton();
            escapeButton = box->escapeButton();
            // Looks up the expected buttons in the same box, so that the comparison is between
            // button objects. The lookup gives null for a button the box does not have.
            expectedDefault = box->button(c.defaultButton);
            expectedEscape = box->button(c.escapeButton);
            // Any button would end show(); its result is not looked at in this test.
            box->escapeButton()->click();
        });
        MessageRequest request(q("Sure?"), q("Ask"), MsgIcon::Question, c.buttons);
        request.defaultButton = c.asked;
        service.show(request);
        // Without this, a box that lacks the expected button and has no default at all would pass,
        // as null equals null.
        ASSERT_NE(expectedDefault, nullptr);
        EXPECT_EQ(defaultButton, expectedDefault);
        EXPECT_EQ(escapeButton, expectedEscape);
    }
}

TEST(QtMessageService, ShowsTextTitleAndIcon)
{
    // Qt has no icon named Exclamation; its Warning icon is the counterpart.
    const std::pair<MsgIcon, QMessageBox::Icon> cases[] = {
        {MsgIcon::None, QMessageBox::NoIcon},
        {MsgIcon::Critical, QMessageBox::Critical},
        {MsgIcon::Question, QMessageBox::Question},
        {MsgIcon::Exclamation, QMessageBox::Warning},
        {MsgIcon::Information, QMessageBox::Information},
    };
    QtMessageService service;
    for (const auto &[icon, qtIcon] : cases) {
        QString title;
        QString text;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        // The request below has an empty title, so the window title read here is the one the
        // service filled in.
        whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            shownIcon = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        service.show({q("Tessary is ready."), QString(), icon, MsgButtons::OK});
        EXPECT_EQ(title, q("Tessary"));
        EXPECT_EQ(text, q("Tessary is ready."));
        EXPECT_EQ(shownIcon, qtIcon) << static_cast<int>(icon);
    }
}

TEST(QtMessageService, InputGivesTheTextOrNothingWhenCancelled)
{
    QtMessageService service;
    QString title;
    // The checks inside the action show that the dialog starts with the old name; the new text set
    // before accept() is what input() must return.
    whenShown<QInputDialog>([&](QInputDialog *dialog) {
        title = dialog->windowTitle();
        EXPECT_EQ(dialog->textValue(), q("old.txt"));
        dialog->setTextValue(q("new.txt"));
        dialog->accept();
    });
    EXPECT_EQ(service.input({q("New name:"), QString(), q("old.txt")}), q("new.txt"));
    EXPECT_EQ(title, q("Tessary"));

    // A cancelled dialog gives nullopt although it was holding "old.txt", so callers can tell
    // cancelling from an entered text.
    whenShown<QInputDialog>([](QInputDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(service.input({q("New name:"), q("Rename"), q("old.txt")}), std::nullopt);
}

// GoogleTest builds a new fixture for each test, so no test sees the files or the dialogs object
// of another.
class QtShellDialogsTest : public ::testing::Test
{
protected:
    TempTree tree;
    QtShellDialogs dialogs;
};

TEST_F(QtShellDialogsTest, SaveDialogStartsWhereAskedAndAddsTheSuffix)
{
    const std::string folder = tree.folder("out");
    // Cuts the slash that ends the folder's path, because QDir::absolutePath() gives the path
    // without one: "…/out/" becomes "…/out".
    const QString folderText = q(folder.substr(0, folder.size() - 1));
    FileRequest request;
    request.openMode = false;
    request.title = q("Tessary - Export search result list");
    request.nameFilters = q("Comma Separated Values (*.csv);;All Files (*)");
    request.initialFolder = folderText;
    // The name has no suffix on purpose: "result" with the default suffix "csv" must come back as
    // "result.csv".
    request.initialName = q("result");
    request.defaultSuffix = q("csv");
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), request.title);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::AnyFile);
        EXPECT_EQ(dialog->defaultSuffix(), q("csv"));
        // The ";;" in the request separates the filters, so one string becomes a list of two, with
        // the first one selected.
        EXPECT_EQ(dialog->nameFilters(),
                  (QStringList{q("Comma Separated Values (*.csv)"), q("All Files (*)")}));
        EXPECT_EQ(dialog->selectedNameFilter(), q("Comma Separated Values (*.csv)"));
        EXPECT_EQ(dialog->directory().absolutePath(), folderText);
        // QFileDialog makes accept() protected, while it is public in QDialog. The call is virtual
        // and still runs the file dialog's own version, which checks the name and adds the suffix.
        static_cast<QDialog *>(dialog)->accept(); // as the Save button does
    });
    EXPECT_EQ(dialogs.chooseFile(request), folderText + q("/result.csv"));
}

TEST_F(QtShellDialogsTest, OpenDialogWantsAnExistingFileAndKeepsLinks)
{
    // The file must exist before the dialog is accepted, because in ExistingFile mode QFileDialog
    // refuses a name that is not there and would stay open.
    const std::string existing = tree.file("session.Tessary", "x");
    FileRequest request;
    request.openMode = true;
    request.nameFilters = q("All Files (*)");
    request.initialFolder = q(tree.root());
    request.initialName = q("session.Tessary");
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        // With this option a chosen link is returned as the link's own path and not as that of its
        // target.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontResolveSymlinks));
        static_cast<QDialog *>(dialog)->accept(); // as the Open button does
    });
    EXPECT_EQ(dialogs.chooseFile(request), q(existing));

    // The same request again, now cancelled: the result is an empty string, not the initial name.
    whenShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    EXPECT_EQ(dialogs.chooseFile(request), QString());
}

TEST_F(QtShellDialogsTest, FolderPickerOpensOnTheInitialFolder)
{
    const std::string folder = tree.folder("pictures");
    const QString folderText = q(folder.substr(0, folder.size() - 1));
    whenShown<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->windowTitle(), q("Select a folder"));
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontResolveSymlinks));
        EXPECT_EQ(dialog->directory().absolutePath(), folderText);
        // Cancelling is enough here, since the test is about how the picker opens; the empty
        // result is checked below.
        dialog->reject();
    });
    EXPECT_EQ(dialogs.chooseFolder({nullptr, q("Select a folder"), folderText}), QString());
}

TEST_F(QtShellDialogsTest, ReplaceQuestionNamesTheFileAndDefaultsToNo)
{
    QString text;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        text = box->text();
        // With No as the default button, pressing Enter does not agree to the replacement.
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(dialogs.confirmReplace(nullptr, q("/tmp/report.csv")));
    EXPECT_TRUE(text.contains(q("/tmp/report.csv")));

    // The second round presses Yes, so that an implementation which always refuses would fail.
    whenShown<QMessageBox>([](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(dialogs.confirmReplace(nullptr, q("/tmp/report.csv")));
}

} // namespace
} // namespace tessary::desktop
