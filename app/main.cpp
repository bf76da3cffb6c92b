// The window program: one main window on the user's settings store.
#include "setup/main_window.h"
#include "setup/my_msg_box.h"
#include "setup/settings.h"
#include "shell/desktop_launcher.h"
#include "shell/message_service.h"
#include "shell/shell_dialogs.h"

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
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tessary"));
    QApplication::setApplicationName(QStringLiteral("Tessary"));

    const std::unique_ptr<QSettings> store = tessary::setup::OpenSettingsStore();
    tessary::shell::QtMessageService messages;
    tessary::setup::DialogMyMsgBoxService myMsgBox;
    tessary::shell::QtDesktopLauncher launcher;
    tessary::shell::QtShellDialogs dialogs;
    tessary::setup::frmMain window(
        {messages, myMsgBox, launcher, dialogs, *store, QCoreApplication::applicationDirPath()});
    window.Load();
    window.show();
    return QApplication::exec();
}
