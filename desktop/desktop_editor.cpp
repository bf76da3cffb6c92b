// SPDX-License-Identifier: MIT
#include "desktop/desktop_editor.h"

#include "desktop/desktop_launcher.h"

#include <QFile>
#include <QStandardPaths>
#include <QTextStream>

namespace tessary::desktop {

namespace {

// The words of an Exec line: blanks separate them, double quotes group
// them, and inside quotes a backslash takes the next character as it is.
QStringList splitExec(const QString &exec)
{
    QStringList words;
    QString word;
    // Tracked apart from the text of word, so that a quoted empty string counts: "" yields one
    // empty word, while a run of blanks yields none.
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // Outside quotes a backslash is an ordinary character, and so is one that ends the text,
        // since nothing follows for it to take.
        if (quoted && c == QLatin1Char('\\') && i + 1 < exec.size()) {
            word += exec[++i];
        } else if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // A quote left open is no error: the rest of the text, blanks included, becomes the last word.
    if (inWord)
        words << word;
    return words;
}

// The codes that stand for the file. Singular and plural forms are treated alike because there is
// just one file to pass.
bool takesFile(QChar code)
{
    return code == QLatin1Char('f') || code == QLatin1Char('F') || code == QLatin1Char('u')
           || code == QLatin1Char('U');
}

// The word with its field codes expanded; fileUsed tells whether one took the file.
QString expandCodes(const QString &word, const QString &file, bool &fileUsed)
{
    QString out;
    for (qsizetype i = 0; i < word.size(); ++i) {
        // A percent sign at the very end has no code after it and is kept as text.
        if (word[i] != QLatin1Char('%') || i + 1 == word.size()) {
            out += word[i];
            continue;
        }
        const QChar code = word[++i];
        if (code == QLatin1Char('%')) {
            out += code;
        } else if (takesFile(code) && !fileUsed) {
            // The caller shares fileUsed across the words of a line, so the first code gets the
            // file and a later one expands to nothing. The file goes in as given; %u does not make
            // it a URL.
            out += file;
            fileUsed = true;
        }
    }
    return out;
}

// The Exec line of the [Desktop Entry] group of the entry file.
QString execLine(const QString &entryPath)
{
    QFile entry(entryPath);
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&entry);
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Another group's header turns the flag off, so an Exec line in an action group is passed
        // over. Blanks may stand before the equals sign, and a longer key that begins with Exec
        // fails the test for that sign.
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(QLatin1String("Exec")))
            if (const QString rest = line.mid(4).trimmed(); rest.startsWith(QLatin1Char('=')))
                return rest.mid(1).trimmed();
    }
    return {};
}

} // namespace

// Splitting comes before expansion, so a file name with blanks stays one argument: for "/tmp/a
// b.txt", the line: edit --new %f %i gives edit, --new and "/tmp/a b.txt".
QStringList ExecArguments(const QString &exec, const QString &file)
{
    QStringList arguments;
    bool fileUsed = false;
    for (const QString &word : splitExec(exec)) {
        const QString expanded = expandCodes(word, file, fileUsed);
        // A word that was a field code alone, and took nothing, is dropped.
        if (!expanded.isEmpty() || !word.startsWith(QLatin1Char('%')))
            arguments << expanded;
    }
    // The first argument is the program, so a line that starts with an empty quoted word cannot be
    // started.
    if (arguments.isEmpty() || arguments.front().isEmpty())
        return {};
    if (!fileUsed)
        arguments << file;
    return arguments;
}

std::optional<ProgramStart> DesktopEditorStart(desktop::DesktopLauncher &launcher,
                                               const QString &file)
{
    const QString id = launcher.defaultApplication(QStringLiteral("text/plain"));
    // The id is looked up as a bare file name in the applications folders; a slash would make it a
    // path.
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return std::nullopt;
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, id);
    if (entry.isEmpty())
        return std::nullopt;
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (!gio.isEmpty())
        return ProgramStart{gio, {QStringLiteral("launch"), entry, file}};
    // Without gio, an entry that cannot be opened or has no Exec line gives an empty list here,
    // and so no start.
    QStringList arguments = ExecArguments(execLine(entry), file);
    if (arguments.isEmpty())
        return std::nullopt;
    const QString program = arguments.takeFirst();
    return ProgramStart{program, arguments};
}

QString FallbackEditorPath()
{
    // The order is the preference: the first one installed wins.
    for (const char *editor : {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "pluma",
                               "xed", "featherpad", "leafpad", "geany"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(editor));
        if (!path.isEmpty())
            return path;
    }
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // The bare name stands in when nothing is found, so the result is never empty.
    return opener.isEmpty() ? QStringLiteral("xdg-open") : opener;
}

} // namespace tessary::desktop
