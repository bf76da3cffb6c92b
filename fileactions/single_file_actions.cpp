#include "fileactions/single_file_actions.h"

#include "fileactions/rename_file.h"
#include "shell/file_version.h"
#include "shell/message_service.h"
#include "shell/properties_sheet.h"
#include "shell/shell_open.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstddef>
#include <optional>

namespace tessary::fileactions {

namespace {

// Bytes that are not valid UTF-8 become replacement characters, so toBytes cannot always restore
// the original from the result.
QString fromBytes(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string toBytes(const QString &text)
{
    // The named array must outlive the return expression, which copies from its buffer; passing
    // the size keeps embedded zero bytes.
    const QByteArray utf8 = text.toUtf8();
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

void showBox(FileActionContext &context, const char *text, const char *title)
{
    shell::MessageRequest request;
    request.text = QString::fromUtf8(text);
    request.title = QString::fromUtf8(title);
    request.icon = shell::MsgIcon::None;
    request.buttons = shell::MsgButtons::OK;
    context.messages.show(request);
}

// The selected row, or nullptr after telling the user to select one.
const results::ResultRow *selectedRow(FileActionContext &context)
{
    const auto &rows = context.list.rows;
    // With 5 rows, indexes 0 to 4 pass, while -1 and 5 lead to the box. The pointer returned goes
    // into the vector, so it holds only until the rows are moved, added or removed.
    if (context.currentRow >= 0 && static_cast<std::size_t>(context.currentRow) < rows.size())
        return &rows[static_cast<std::size_t>(context.currentRow)];
    showBox(context, "Please select a file.", "Select file");
    return nullptr;
}

// The row at the context's current index if it still shows this file.
results::ResultRow *sameRow(FileActionContext &context, const results::ResultRow &file)
{
    auto &rows = context.list.rows;
    if (context.currentRow < 0 || static_cast<std::size_t>(context.currentRow) >= rows.size())
        return nullptr;
    results::ResultRow &row = rows[static_cast<std::size_t>(context.currentRow)];
    // Comparing folder and name detects that another file now stands at the index, for instance
    // after the rows were reordered.
    if (row.folder != file.folder || row.name != file.name)
        return nullptr;
    return &row;
}

void yield(FileActionContext &context)
{
    if (context.yieldToUi)
        context.yieldToUi();
}

void setListUpdates(FileActionContext &context, bool enabled)
{
    if (context.setListUpdates)
        context.setListUpdates(enabled);
}

} // namespace

void OpenFile(FileActionContext &context)
{
    if (const results::ResultRow *row = selectedRow(context))
        shell::ShellOpenPath(row->path(), context.owner);
}

void OpenEditor(FileActionContext &context)
{
    if (const results::ResultRow *row = selectedRow(context))
        shell::ShellOpen(fromBytes(context.defaultEditor), context.owner,
                         QStringList{fromBytes(row->path())});
}

void OpenFolder(FileActionContext &context)
{
    if (const results::ResultRow *row = selectedRow(context))
        shell::ShellOpenPath(row->folder, context.owner);
}

void ShowFileProperties(FileActionContext &context)
{
    if (const results::ResultRow *row = selectedRow(context))
        shell::ShowPropertiesSheet(context.owner, row->path());
}

bool RenFile(FileActionContext &context)
{
    const results::ResultRow *selected = selectedRow(context);
    if (selected == nullptr)
        return false;
    const results::ResultRow file = *selected;

    shell::InputRequest request;
    request.prompt
        = QStringLiteral("Please type a new file name for \r\n") + fromBytes(file.path());
    request.title = QStringLiteral("Rename");
    request.defaultText = fromBytes(file.name);
    const std::optional<QString> answer = context.messages.input(request);
    if (!answer || answer->isEmpty())
        return false;

    // The default answer shows a name that is not UTF-8 with replacement
    // characters; taken back unchanged it still means the file's own bytes.
    const std::string newName = *answer == request.defaultText ? file.name : toBytes(*answer);
    results::ResultRow *row = sameRow(context, file);
    if (row == nullptr || RenameFile(file.folder, file.name, newName)) {
        showBox(context, "File can't be renamed.", "Can't rename");
        return false;
    }
    row->name = newName;
    return true;
}

void ShowFileVersions(FileActionContext &context)
{
    setListUpdates(context, false);
    const std::size_t count = context.list.rows.size();
    engine::ProgressState &progress = context.progress;
    progress.ProgressMsg = "Showing version... [value] of " + std::to_string(count);
    progress.pbItemsCnt = static_cast<std::int64_t>(count);
    progress.mStartTime = std::chrono::steady_clock::now();
    progress.tmrProgress = true;
    if (context.bCancelSrch != nullptr)
        *context.bCancelSrch = false;

    // The size is read anew each time: the window may drop rows while it yields.
    for (std::size_t i = 0; i < context.list.rows.size(); ++i) {
        const std::string version = shell::GetFileVerStr(context.list.rows[i].path());
        results::ResultRow &row = context.list.rows[i];
        row.hasVersion = true;
        row.version = version;
        row.verKey = results::GetVerKey(version);
        progress.position = static_cast<std::int64_t>(i + 1);
        yield(context);
    }

    context.list.tag = "Ver";
    progress.tmrProgress = false;
    progress.pbMain = 0;
    progress.msgBar = "Tessary is ready.";
    setListUpdates(context, true);
}

} // namespace tessary::fileactions
