// SPDX-License-Identifier: MIT
// Writes search session files.
#include "session/file_writer.h"
#include "session/session_fields_p.h"
#include "session/session_file.h"

#include <functional>

namespace tessary::session {

namespace {

using namespace session_fields;
using results::ResultList;
using results::ResultLists;
using results::ResultRow;

// One mebibyte, 1,048,576 bytes. The size is tested after a whole line has been appended, so the
// buffer can pass this mark by the length of the last line.
constexpr std::size_t kFlushAt = std::size_t{1} << 20;

// Builds the file in a buffer that is handed to `flush` whenever it grows
// large, so that a million rows never sit in memory twice.
class SessionWriter
{
public:
    // `flush` must empty the string it is given. finish() does not clear m_buffer itself, so text
    // left there would be handed over again on the next call and repeat in the output.
    explicit SessionWriter(std::function<void(std::string &)> flush)
        : m_flush(std::move(flush))
    {
    }

    // Nothing is escaped here, so a line break inside the text would split one record into two.
    void line(std::string_view text)
    {
        m_buffer.append(text);
        m_buffer.append(kLineEnd);
        if (m_buffer.size() >= kFlushAt)
            finish();
    }
    // write() also calls this at its end, because the last stretch of text has usually not reached
    // kFlushAt and would otherwise stay in the buffer.
    void finish() { m_flush(m_buffer); }

    // The lines carry no field names: a value is known by its position, and the path and list
    // counts come before what they count. Adding, dropping or swapping a line therefore changes
    // the format. `leftOut` is added to and not reset, so the caller must start it at zero.
    void write(const SessionContent &content, const ResultLists &lists, std::size_t &leftOut)
    {
        line(kSessionVersion);
        const engine::SearchOptions &options = content.options;
        // These four flags go through BooleanText, while the three after them are written as 1 or
        // 0, so the two loops cannot be merged.
        for (const bool selected :
             {options.zeroSize, options.duplicates, options.sameName, options.portions})
            line(BooleanText(selected));
        for (const bool checked : {options.fuzzy, options.hidden, options.protectSystemDirs})
            line(NumberText(checked ? 1 : 0));
        line(NumberText(static_cast<std::int64_t>(content.pathList.size())));
        for (const engine::PathEntry &entry : content.pathList)
            pathLine(entry);
        line(BooleanText(content.includeResults));
        line(NumberText(static_cast<std::int64_t>(kWrittenLists)));
        // A list without rows still writes its count and tag lines, which keeps the number of
        // records equal to the count written just before.
        for (std::size_t i = 0; i < kWrittenLists; ++i)
            listRecord(lists.lists[i], content.includeResults, leftOut);
        finish();
    }

private:
    // Joins the entry's text, its sub-items in order and a final flag; two sub-items make four
    // cells. The flag is the inverse of isExclusion(), so true marks an included path.
    void pathLine(const engine::PathEntry &entry)
    {
        std::string text = entry.text;
        for (const std::string &cell : entry.subItems) {
            text.append(kSeparator);
            text.append(cell);
        }
        text.append(kSeparator);
        text.append(BooleanText(!entry.isExclusion()));
        line(text);
    }

    // The row count precedes the rows, so the list is walked twice. Both passes must use the same
    // test, or the count would not match the lines that follow. With 10 rows of which 2 cannot be
    // stored, this writes 8, the tag and 8 row lines, and adds 2 to `leftOut`. Without rows it
    // writes 0 and the tag, and leaves `leftOut` alone.
    void listRecord(const ResultList &list, bool withRows, std::size_t &leftOut)
    {
        std::int64_t stored = 0;
        if (withRows)
            for (const ResultRow &row : list.rows)
                stored += IsStorableRow(row) ? 1 : 0;
        line(NumberText(stored));
        line(list.tag);
        if (!withRows)
            return;
        leftOut += list.rows.size() - static_cast<std::size_t>(stored);
        const bool keyed = list.tag == kVersionFlag;
        // Shared by the rows of this list, so that its storage can be reused instead of being
        // allocated for each line.
        std::string text;
        for (const ResultRow &row : list.rows) {
            if (!IsStorableRow(row))
                continue;
            rowLine(row, keyed, text);
            line(text);
        }
    }

    // Name, the cells as the list shows them, the version key, the mark.
    static void rowLine(const ResultRow &row, bool keyed, std::string &text)
    {
        text = row.name;
        // Cell 5 exists only for a row with a version. Such a row has 8 fields: the name, five
        // cells, the key and the mark; other rows have 7.
        const int lastCell = row.hasVersion ? 5 : 4;
        for (int k = 1; k <= lastCell; ++k) {
            text.append(kSeparator);
            if (k == 1)
                text.append(row.folder.str());
            else if (k == 5)
                text.append(row.version.str());
            else
                text.append(row.cell(k));
        }
        // The separator is written even when no key follows, so the mark stays the second field
        // after the cells.
        text.append(kSeparator);
        if (keyed && row.hasVersion)
            text.append(row.verKey());
        text.append(kSeparator);
        text.append(BooleanText(row.marked));
    }

    std::function<void(std::string &)> m_flush;
    std::string m_buffer;
};

} // namespace

std::string SessionText(const SessionContent &content, const ResultLists &lists,
                        std::size_t *leftOutRows)
{
    std::string text;
    SessionWriter writer([&text](std::string &buffer) {
        text += buffer;
        buffer.clear();
    });
    std::size_t leftOut = 0;
    writer.write(content, lists, leftOut);
    // The caller may pass null when it does not need the count.
    if (leftOutRows != nullptr)
        *leftOutRows = leftOut;
    return text;
}

// An entry that cannot be stored stops the save before the file is begun, and its index is
// reported; a row that cannot be stored is merely left out and counted. After that, each step runs
// only while the error is still 0, so commit() is not reached after a failed begin() or flush().
SaveOutcome SaveSession(const std::string &fileName, const SessionContent &content,
                        const ResultLists &lists)
{
    SaveOutcome outcome;
    for (std::size_t i = 0; i < content.pathList.size(); ++i) {
        if (!IsStorableEntry(content.pathList[i])) {
            outcome.status = SaveStatus::RefusedEntry;
            outcome.refusedEntry = i;
            return outcome;
        }
    }
    AtomicFileReplace file;
    outcome.error = file.begin(fileName);
    if (outcome.error == 0) {
        // The block ends the life of `out` before commit(). The flush comes after write(), since
        // the writer's last text only reaches `out` there.
        BufferedFdWriter out(file.fd());
        SessionWriter writer([&out](std::string &buffer) {
            out.append(buffer);
            buffer.clear();
        });
        writer.write(content, lists, outcome.leftOutRows);
        outcome.error = out.flush();
    }
    if (outcome.error == 0)
        outcome.error = file.commit();
    if (outcome.error != 0)
        outcome.status = SaveStatus::Failed;
    return outcome;
}

engine::MessageTexts SaveFailureMessage(int error)
{
    // The sentence, the line break and the error number stay separate parts; only the sentence is
    // marked for translation here.
    return {engine::Message("SessionFile",
                            QT_TRANSLATE_NOOP("SessionFile", "Saving Search session failed.")),
            engine::Verbatim("\r\n"), ErrorNumberMessage(error)};
}

std::string SaveFailureText(int error)
{
    return English(SaveFailureMessage(error));
}

engine::MessageText RefusedEntryMessage(const engine::PathEntry &entry)
{
    return engine::Message(
        "SessionFile",
        QT_TRANSLATE_NOOP("SessionFile",
                          "The search session is not saved: the path entry '%1' holds \"|-\", a "
                          "carriage return or a line feed, which a search session file cannot "
                          "store."),
        {entry.text});
}

std::string RefusedEntryText(const engine::PathEntry &entry)
{
    return English(RefusedEntryMessage(entry));
}

engine::MessageText LeftOutRowsMessage(std::size_t count)
{
    // The English says "file(s)" whatever the count; a translation has its
    // plural forms.
    return {"SessionFile",
            QT_TRANSLATE_N_NOOP("SessionFile",
                                "%n file(s) are left out of the search session: their names or "
                                "folders hold \"|-\", a carriage return or a line feed, which a "
                                "search session file cannot store."),
            {},
            static_cast<long long>(count)};
}

std::string LeftOutRowsText(std::size_t count)
{
    return English(LeftOutRowsMessage(count));
}

// Sums one mixed hash per marked row, so the order of rows does not matter. Rows that a session
// file cannot store are skipped. The list index goes into each term, so moving a mark to the same
// file in another list changes the sum. std::hash promises equal results only within one run of
// the program, so digests should not be kept beyond it.
MarksDigest StoredMarksDigest(const ResultLists &lists)
{
    MarksDigest digest;
    const std::hash<std::string> hash;
    for (std::size_t i = 0; i < kWrittenLists; ++i) {
        for (const ResultRow &row : lists.lists[i].rows) {
            if (!row.marked || !IsStorableRow(row))
                continue;
            ++digest.count;
            // Multiplying the folder's hash by 31 keeps folder and name from being
            // interchangeable.
            digest.sum += engine::Mix64(hash(row.folder) * 31 + hash(row.name) + i);
        }
    }
    return digest;
}

} // namespace tessary::session
