// SPDX-License-Identifier: MIT
// The window program: one main window on the user's settings store.
// Usage: tessary [OPTION]... [FILE.Tessary]
#include "app/data_folder.h"
#include "app/window_command_line.h"
#include "desktop/desktop_launcher.h"
#include "desktop/message_service.h"
#include "desktop/shell_dialogs.h"
#include "engine/open_file_limit.h"
#include "window/main_window.h"
#include "window/reminder_box.h"
#include "window/settings.h"
#include "window/translations.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSettings>

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Answers --help and --version, and refuses a bad command line; nullopt when
// the window is to start.
std::optional<int> AnswerWithoutWindow(const tessary::app::WindowCommandLine &line)
{
    using tessary::app::WindowAction;
    switch (line.action) {
    case WindowAction::ShowHelp:
        std::fputs(tessary::app::WindowHelpText().c_str(), stdout);
        return 0;
    case WindowAction::ShowVersion:
        std::fputs(tessary::app::WindowVersionText().c_str(), stdout);
        return 0;
    case WindowAction::BadUsage:
        std::fprintf(stderr, "tessary: %s\nTry 'tessary --help'.\n", line.error.c_str());
        return 2;
    case WindowAction::Open:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    // --help, --version and a bad command line are answered before Qt starts:
    // they need no display. Qt's own options pass here with their values.
    if (const std::optional<int> status
        = AnswerWithoutWindow(tessary::app::ParseWindowCommandLine(argc, argv)))
        return *status;
#ifdef __GLIBC__
    // Blocks above 2 MiB are mapped and returned when freed (see tessary-scan).
    mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
#endif
    // Before Qt starts any thread; programs the window starts get the
    // original limit back (desktop/desktop_launcher.cpp).
    tessary::engine::RaiseOpenFileLimit();
    QApplication app(argc, argv);
    // Qt has taken its own options out of argv; what is left is ours.
    const tessary::app::WindowCommandLine line = tessary::app::ParseWindowCommandLine(argc, argv);
    if (const std::optional<int> status = AnswerWithoutWindow(line))
        return *status;
    QApplication::setOrganizationName(QStringLiteral("Tessary"));
    QApplication::setApplicationName(QStringLiteral("Tessary"));
    QGuiApplication::setDesktopFileName(QStringLiteral("tessary"));
    QApplication::setWindowIcon(tessary::app::WindowIcon());

    const QString dataFolder = tessary::app::FindDataFolder(QCoreApplication::applicationDirPath());
    // The user's language, before any widget is made.
    const tessary::window::Translations translations(
        QLocale(), tessary::window::TranslationsFolder(dataFolder));
    const std::unique_ptr<QSettings> store = tessary::window::OpenSettingsStore();
    tessary::desktop::QtMessageService messages;
    tessary::window::DialogReminderService reminders;
    tessary::desktop::QtDesktopLauncher launcher;
    tessary::desktop::QtShellDialogs dialogs;
    tessary::window::MainWindow window(
        {messages, reminders, launcher, dialogs, *store, dataFolder});
    window.load();
    window.show();
    // The session file (a file manager opens *.Tessary files so) is loaded
    // by its bytes, as the Load command loads it.
    if (line.sessionFile) {
        const char *const sessionArgv[] = {argv[0], line.sessionFile->c_str(), nullptr};
        window.loadSessionArgument(2, sessionArgv);
    }
    return QApplication::exec();
}
