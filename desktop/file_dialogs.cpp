// SPDX-License-Identifier: MIT
#include "desktop/file_dialogs.h"

#include "desktop/shell_dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace tessary::desktop {

namespace {

// Prepares the request for a file dialog and tidies the name that comes back. ShowFileDialog
// converts the NUL-separated filter to the Qt form, works out the starting folder and name, lets
// the given dialogs ask the user, and passes the answer through FinishChosenName. In save mode
// that last step can change the name, so the result is checked against the disk again before it is
// returned. An empty string means cancelled along the whole path.
const QChar kNul(u'\0');
const QChar kSlash(u'/');
const QChar kSpace(u' ');

// The next item of a NUL-separated list; the last item may lack its NUL.
QString nextItem(QString &rest)
{
    // NextToken returns "" and keeps the text when no NUL is left; the remainder is then the last
    // item, and clearing it lets the loop in QtNameFilters end.
    QString item = NextToken(rest, kNul);
    if (item.isEmpty() && !rest.contains(kNul)) {
        item = rest;
        rest.clear();
    }
    return item;
}

QString qtPatterns(const QString &pattern)
{
    QStringList patterns;
    for (QString one : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        one = one.trimmed();
        // As a wildcard, *.* would match just the names that hold a dot. One catch-all makes the
        // other patterns pointless, so it replaces the whole list.
        if (one == QLatin1String("*.*") || one == QLatin1String("*"))
            return QStringLiteral("*");
        if (!one.isEmpty())
            patterns << one;
    }
    return patterns.isEmpty() ? QStringLiteral("*") : patterns.join(kSpace);
}

// "Executables (*.exe)" / "*.exe" and "All Files" / "*.*" both end with the
// patterns in parentheses, where the Qt dialog reads them.
QString qtFilterEntry(const QString &name, const QString &pattern)
{
    // Drops patterns already in the name, so that they do not show twice: "Text (*.txt)" with
    // "*.txt;*.log" becomes "Text (*.txt *.log)".
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QString label = name;
    label.remove(trailingPatterns);
    label = label.trimmed();
    const QString patterns = qtPatterns(pattern);
    if (label.isEmpty())
        return patterns;
    // Both values go into one arg call, so a %1 or %2 inside the label is not taken for a
    // placeholder.
    return QStringLiteral("%1 (%2)").arg(label, patterns);
}

// exists() follows a link and is false when its target is gone; isSymLink() makes such a link
// count as present too.
bool pathExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// An existing folder is returned as it is. Otherwise the last part is cut off: "/data/a.csv" gives
// "/data", "/a.csv" gives "/", and a name without a slash gives "".
QString folderOf(const QString &path)
{
    if (QFileInfo(path).isDir())
        return path;
    const qsizetype slash = path.lastIndexOf(kSlash);
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// A full path as initial file name brings its own folder; otherwise the
// initial folder (or the folder of the file it names) is used.
void setInitialPath(FileRequest &request, const QString &initialFileName,
                    const QString &initialFolder)
{
    request.initialName = initialFileName;
    const qsizetype slash = initialFileName.lastIndexOf(kSlash);
    // Just an absolute name is split: "/data/out.csv" gives the folder "/data" and the name
    // "out.csv". A relative "sub/out.csv" stays whole as the name.
    if (slash >= 0 && initialFileName.startsWith(kSlash)) {
        request.initialFolder = slash == 0 ? QStringLiteral("/") : initialFileName.left(slash);
        request.initialName = initialFileName.mid(slash + 1);
        return;
    }
    if (!initialFolder.isEmpty())
        request.initialFolder = folderOf(initialFolder);
}

QString withoutLeadingDots(QString extension)
{
    while (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    return extension;
}

// Removes spaces alone; QString::trimmed would also take tabs and line breaks, which may belong to
// a file name.
QString trimSpaces(QString text)
{
    while (text.startsWith(kSpace))
        text.remove(0, 1);
    while (text.endsWith(kSpace))
        text.chop(1);
    return text;
}

// Looks after the last slash, so a dot in a folder does not count: "/a.b/report" has no extension,
// while ".profile" has one.
bool hasExtension(const QString &path)
{
    const QString fileName = path.mid(path.lastIndexOf(kSlash) + 1);
    return fileName.contains(QLatin1Char('.'));
}

} // namespace

QString StartFolder(const QString &lastUsed)
{
    return lastUsed.isEmpty() ? QDir::homePath() + kSlash : lastUsed;
}

// An empty result has two meanings: text began with the separator, which is now removed, or held
// none and is unchanged.
QString NextToken(QString &text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0)
        return {};
    QString token = text.left(at);
    text.remove(0, at + 1);
    return token;
}

QString QtNameFilters(const QString &filter)
{
    if (!filter.contains(kNul))
        return filter; // already in the Qt form
    QString rest = filter;
    QStringList entries;
    for (;;) {
        const QString name = nextItem(rest);
        const QString pattern = nextItem(rest);
        // The extra NUL at the end reads as an empty name and stops the loop; a last name without
        // a pattern is dropped.
        if (name.isEmpty() || pattern.isEmpty())
            break;
        entries << qtFilterEntry(name, pattern);
    }
    return entries.join(QStringLiteral(";;"));
}

QString FinishChosenName(const QString &chosen, bool openMode, const QString &defaultExtension)
{
    QString name = chosen;
    const qsizetype nul = name.indexOf(kNul);
    if (nul >= 0)
        name.truncate(nul);
    // Tested before trimming, so that an existing file whose name begins or ends with a space can
    // still be chosen.
    if (pathExists(name))
        return name;
    name = trimSpaces(name);
    const QString extension = withoutLeadingDots(defaultExtension);
    // With ".csv" as default, "report" is saved as "report.csv", while "report.txt" and a name
    // ending in a slash stay as they are.
    if (!openMode && !extension.isEmpty() && !name.isEmpty() && !name.endsWith(kSlash)
        && !hasExtension(name))
        name += QLatin1Char('.') + extension;
    return name;
}

QString ShowFileDialog(ShellDialogs &dialogs, const QString &filter, QWidget *owner, bool openMode,
                       const QString &title, const QString &initialFileName,
                       const QString &defaultExtension, const QString &initialFolder)
{
    FileRequest request;
    request.owner = owner;
    request.openMode = openMode;
    request.title = title;
    request.nameFilters = QtNameFilters(filter);
    if (!openMode)
        request.defaultSuffix = withoutLeadingDots(defaultExtension);
    setInitialPath(request, initialFileName, initialFolder);

    const QString chosen = dialogs.chooseFile(request);
    if (chosen.isEmpty())
        return {};
    const QString finished = FinishChosenName(chosen, openMode, defaultExtension);
    // The dialog asked about the name it returned, not about the finished one.
    if (!openMode && finished != chosen && pathExists(finished)
        && !dialogs.confirmReplace(owner, finished))
        return {};
    return finished;
}

} // namespace tessary::desktop
