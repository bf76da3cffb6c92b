// The window program: one main window on the user's settings store.
// Usage: tessary [FILE.Tessary]
#include "app/data_folder.h"
#include "engine/open_file_limit.h"
#include "shell/desktop_launcher.h"
#include "shell/message_service.h"
#include "shell/shell_dialogs.h"
#include "window/main_window.h"
#include "window/reminder_box.h"
#include "window/settings.h"

#include <QApplication>
#include <QSettings>

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char **argv)
{
#ifdef __GLIBC__
    // Blocks above 2 MiB are mapped and returned when freed (see tessary-scan).
    mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
#endif
    // Before Qt starts any thread; programs the window starts get the
    // original limit back (shell/desktop_launcher.cpp).
    tessary::engine::RaiseOpenFileLimit();
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tessary"));
    QApplication::setApplicationName(QStringLiteral("Tessary"));

    const std::unique_ptr<QSettings> store = tessary::window::OpenSettingsStore();
    tessary::shell::QtMessageService messages;
    tessary::window::DialogReminderService reminders;
    tessary::shell::QtDesktopLauncher launcher;
    tessary::shell::QtShellDialogs dialogs;
    const QString dataFolder = tessary::app::FindDataFolder(QCoreApplication::applicationDirPath());
    tessary::window::MainWindow window(
        {messages, reminders, launcher, dialogs, *store, dataFolder});
    window.load();
    window.show();
    // A session file given as the one argument (a file manager opens
    // *.Tessary files so) is loaded by its bytes, as the Load command loads it.
    window.loadSessionArgument(argc, argv);
    return QApplication::exec();
}
