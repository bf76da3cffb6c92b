// SPDX-License-Identifier: MIT
#include "window/single_file_actions.h"

#include "batch/bulk_file_ops.h"
#include "desktop/desktop_editor.h"
#include "desktop/desktop_launcher.h"
#include "desktop/message_service.h"
#include "desktop/properties_sheet.h"
#include "desktop/shell_open.h"
#include "engine/file_version.h"
#include "window/rename_file.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <optional>

namespace tessary::window {

namespace {

// Carries out the commands on the selected file of the visible result list, and fills the version
// column for all rows of a list. The single-file commands get a FileActionContext and ask
// selectedRow for the row, which shows the message itself when there is none, so they just return
// on nullptr. Names and paths stay byte strings in the rows; they become QString for messages,
// prompts and program arguments, while opening and renaming use the bytes, because decoding as
// UTF-8 can lose bytes that are not valid. A rename changes the disk first and the rows of all
// lists after it.
QString fromBytes(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The text arrives in a variable, so the translation tools find it only if the caller marks the
// literal with QT_TRANSLATE_NOOP in this same context.
QString translated(const char *text)
{
    return QCoreApplication::translate("SingleFileActions", text);
}

// text and title: marked with QT_TRANSLATE_NOOP in the context "SingleFileActions".
void showBox(FileActionContext &context, const char *text, const char *title)
{
    desktop::MessageRequest request;
    request.text = translated(text);
    request.title = translated(title);
    request.icon = desktop::MsgIcon::None;
    request.buttons = desktop::MsgButtons::OK;
    context.messages.show(request);
}

// The selected row, or nullptr after telling the user to select one.
const results::ResultRow *selectedRow(FileActionContext &context)
{
    const auto &rows = context.list.rows;
    // The pointer leads into the list's own rows. It must not be used after anything that could
    // add, remove or reorder them.
    if (context.currentRow >= 0 && static_cast<std::size_t>(context.currentRow) < rows.size())
        return &rows[static_cast<std::size_t>(context.currentRow)];
    showBox(context, QT_TRANSLATE_NOOP("SingleFileActions", "Please select a file."),
            QT_TRANSLATE_NOOP("SingleFileActions", "Select file"));
    return nullptr;
}

// The row at the context's current index if it still shows this file.
results::ResultRow *sameRow(FileActionContext &context, const results::ResultRow &file)
{
    auto &rows = context.list.rows;
    if (context.currentRow < 0 || static_cast<std::size_t>(context.currentRow) >= rows.size())
        return nullptr;
    results::ResultRow &row = rows[static_cast<std::size_t>(context.currentRow)];
    // The index alone proves nothing once a dialog has been open, as another file may have moved
    // to that position; folder and name together identify the file.
    if (row.folder != file.folder || row.name != file.name)
        return nullptr;
    return &row;
}

// Stops the screen updates of a list for one scope.
class ListUpdatesOff
{
public:
    explicit ListUpdatesOff(const std::function<void(bool)> &setListUpdates)
        : m_setListUpdates(setListUpdates)
    {
        // An empty function means that there is no view to hold still, so both ends of the scope
        // skip it.
        if (m_setListUpdates)
            m_setListUpdates(false);
    }
    ~ListUpdatesOff()
    {
        if (m_setListUpdates)
            m_setListUpdates(true);
    }
    // A copy would resume the updates when it is destroyed, while the first object's scope still
    // runs.
    ListUpdatesOff(const ListUpdatesOff &) = delete;
    ListUpdatesOff &operator=(const ListUpdatesOff &) = delete;

private:
    // Held by reference, so the function must outlive this object; don't construct it from a
    // temporary.
    const std::function<void(bool)> &m_setListUpdates;
};

// Opens the path, or says that it could not be opened.
void openOrReport(FileActionContext &context, const std::string &path)
{
    if (!desktop::ShellOpenPath(context.launcher, path, context.owner))
        ReportNotOpened(context.messages, fromBytes(path));
}

} // namespace

void ReportNotOpened(desktop::MessageService &messages, const QString &what, const QString &why)
{
    desktop::MessageRequest request;
    // Both texts go into one arg call, which replaces the markers in a single pass. With two
    // chained calls, a file name that contains "%2" would take the place of the reason.
    request.text = QCoreApplication::translate("SingleFileActions", "Tessary could not open %1. %2")
                       .arg(what, why);
    request.title = QCoreApplication::translate("SingleFileActions", "Can't open");
    request.icon = desktop::MsgIcon::None;
    request.buttons = desktop::MsgButtons::OK;
    messages.show(request);
}

void ReportNotOpened(desktop::MessageService &messages, const QString &what)
{
    ReportNotOpened(
        messages, what,
        translated(QT_TRANSLATE_NOOP("SingleFileActions", "No program is set to open it.")));
}

void OpenFile(FileActionContext &context)
{
    if (const results::ResultRow *row = selectedRow(context))
        openOrReport(context, row->path());
}

void OpenEditor(FileActionContext &context)
{
    const results::ResultRow *row = selectedRow(context);
    if (row == nullptr)
        return;
    const QString file = fromBytes(row->path());
    // The desktop's editor is tried only when the user chose none. If there is no such editor or
    // its start fails, control falls through to the fallback path below instead of reporting at
    // once.
    if (context.defaultEditor.empty()) {
        const std::optional<desktop::ProgramStart> desktop
            = desktop::DesktopEditorStart(context.launcher, file);
        if (desktop && context.launcher.startDetached(desktop->program, desktop->arguments))
            return;
    }
    const QString editor = context.defaultEditor.empty() ? desktop::FallbackEditorPath()
                                                         : fromBytes(context.defaultEditor);
    // The editor is what gets opened and the file is its argument. The message names the program
    // that was tried last, either the user's choice or the fallback.
    if (!desktop::ShellOpen(context.launcher, editor, context.owner, QStringList{file}))
        ReportNotOpened(context.messages, file,
                        QCoreApplication::translate("SingleFileActions",
                                                    "The default editor \"%1\" could not be "
                                                    "started; choose another one in Options.")
                            .arg(editor));
}

void OpenFolder(FileActionContext &context)
{
    if (const results::ResultRow *row = selectedRow(context))
        openOrReport(context, row->folder);
}

void ShowFileProperties(FileActionContext &context)
{
    if (const results::ResultRow *row = selectedRow(context))
        desktop::ShowPropertiesSheet(context.owner, row->path());
}

bool RenameSelectedFile(FileActionContext &context)
{
    const results::ResultRow *selected = selectedRow(context);
    if (selected == nullptr)
        return false;
    // A copy, because the row may change or vanish while the input box is open, and the old folder
    // and name are still needed after it.
    const results::ResultRow file = *selected;

    const ShownName shown = ShowName(file.name);
    desktop::InputRequest request;
    request.prompt
        = QCoreApplication::translate("SingleFileActions", "Please type a new file name for \r\n%1")
              .arg(ShowName(file.path()).text);
    if (!shown.exact)
        request.prompt += QCoreApplication::translate(
            "SingleFileActions", "\r\nSome characters of this name cannot be shown; the parts you "
                                 "leave unchanged keep them.");
    request.title = translated(QT_TRANSLATE_NOOP("SingleFileActions", "Rename"));
    request.defaultText = shown.text;
    const std::optional<QString> answer = context.messages.input(request);
    if (!answer || answer->isEmpty())
        return false;
    // The answer is applied to the original bytes, not to the shown text, so that unchanged parts
    // keep bytes the box could not display.
    const EditedName edited = EditName(file.name, *answer);
    if (edited.keepsUnknownByte) {
        showBox(context,
                QT_TRANSLATE_NOOP("SingleFileActions",
                                  "The new name still holds a character that stands for a byte "
                                  "Tessary cannot show. Type that part of the name again."),
                QT_TRANSLATE_NOOP("SingleFileActions", "Rename"));
        return false;
    }
    // Compares bytes, since two different names can look the same when shown. An unchanged name
    // ends here and never reaches the file system, where it would count as taken.
    if (edited.bytes == file.name)
        return false;
    // The row is checked first, so nothing on disk is touched if it no longer shows this file. A
    // RenameFile result that tests true means failure.
    if (sameRow(context, file) == nullptr
        || RenameFile(batch::SearchedFolderOf(context.lists, file.folder), file.folder, file.name,
                      edited.bytes)) {
        showBox(context, QT_TRANSLATE_NOOP("SingleFileActions", "File can't be renamed."),
                QT_TRANSLATE_NOOP("SingleFileActions", "Can't rename"));
        return false;
    }
    RenameRowsOfFile(context.lists, file.folder, file.name, edited.bytes);
    return true;
}

// oldName and newName must not refer to a name inside the lists: the first match would overwrite
// oldName itself, and rows in the later lists would no longer compare equal. RenameSelectedFile
// passes its own copies.
void RenameRowsOfFile(results::ResultLists &lists, const std::string &folder,
                      const std::string &oldName, const std::string &newName)
{
    for (results::ResultList &list : lists.lists)
        for (results::ResultRow &row : list.rows)
            if (row.name == oldName && row.folder == folder)
                row.name = newName;
}

void ShowFileVersions(engine::TaskHost &host, results::ResultList &list,
                      const std::function<void(bool)> &setListUpdates)
{
    const ListUpdatesOff updatesOff(setListUpdates);
    // The total for the progress text is taken once, but the loop asks for the size on each turn,
    // because yielding can let other code run between two rows.
    const std::size_t count = list.rows.size();
    engine::ProgressState &progress = host.progress();
    progress.progressText = {engine::Message(
        "Progress", QT_TRANSLATE_NOOP("Progress", "Showing version... [value] of %1"),
        {std::to_string(count)})};
    progress.itemCount = static_cast<std::int64_t>(count);
    progress.startTime = std::chrono::steady_clock::now();
    progress.ticking = true;

    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        const std::string version = engine::ReadFileVersion(list.rows[i].path());
        // The row is looked up anew on each turn, and this reference is not used after the yield.
        results::ResultRow &row = list.rows[i];
        // Set even if the version text is empty, which marks the row as looked up.
        row.hasVersion = true;
        row.version = version;
        // Counts finished rows, so it is 1 after the row at index 0 and equals the total after the
        // last.
        progress.position = static_cast<std::int64_t>(i + 1);
        host.yieldToUi();
    }

    // Set after the loop, so a list whose loop threw is not marked as having versions. An empty
    // list is marked at once.
    list.tag = "Ver";
    progress.ticking = false;
    progress.percent = 0;
    progress.statusText
        = engine::Message("Progress", QT_TRANSLATE_NOOP("Progress", "Tessary is ready."));
}

} // namespace tessary::window
