// SPDX-License-Identifier: MIT
#include "session/csv_export.h"

#include "session/file_writer.h"
#include "session/session_fields_p.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tessary::session {

// Writes one result list to a CSV file in place and words the message for a failure. ExportCsv
// sends its lines through a BufferedFdWriter, then flushes, syncs and closes, keeping the first
// errno; ExportFailureMessage turns that number into message parts and ExportFailureText puts them
// into English.
int ExportCsv(const std::string &fileName, const results::ResultList &list,
              const results::VisibleColumns &visible)
{
    int fd = -1;
    do {
        fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return errno;
    BufferedFdWriter out(fd);
    out.append(results::CsvHeaderLine(list, visible, results::CsvMarks::Included));
    for (const results::ResultRow &row : list.rows)
        if (!row.hidden)
            out.append(results::CsvRowLine(row, visible, results::CsvMarks::Included));
    // append returns nothing, so a write that failed at any earlier line shows up here.
    int error = out.flush();
    // Some file systems report a full disk only when the data reach it.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    // The close runs after a failure too, to release the descriptor, but its error never replaces
    // an earlier one.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

engine::MessageTexts ExportFailureMessage(int error)
{
    return {engine::Message("SessionFile",
                            QT_TRANSLATE_NOOP("SessionFile",
                                              "Result list export failed. File may already be "
                                              "opened by other programs. If so, close it.")),
            engine::Verbatim("\r\n"), session_fields::ErrorNumberMessage(error)};
}

std::string ExportFailureText(int error)
{
    return English(ExportFailureMessage(error));
}

} // namespace tessary::session
