/*
 * Entry point of the designer. It answers --version before Qt starts and refuses to start without
 * a display. Otherwise it creates the application and frame, points the message boxes at the
 * frame, and opens whatever the command line names.
 */
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/lumora_application.h"
#include "lumora_version.h"
#include "shell/box_dialogs.h"
#include "shell/main_frame.h"

namespace {

// True only when the variable exists and is non-empty, so an empty value counts as unset.
bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Without a display Qt would abort with several lines about platform plugins.
bool HasDisplay() {
    return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char* argv[]) {
    // Answered before the display check: scripts and terminals without a desktop ask too.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("lumora %s\n", LUMORA_VERSION);
        return 0;
    }
    if (!HasDisplay()) {
        std::fputs(
            "lumora: the designer needs a graphical desktop (no display found); lumora-cli works "
            "without one (lumora-cli --help).\n",
            stderr);
        return 2;
    }
    QApplication app(argc, argv);
    lumora::shell::SetSettingsNames();
    QApplication::setDesktopFileName(QStringLiteral("lumora"));

    lumora::shell::BoxDialogs dialogs;
    lumora::shell::LumoraApplication lumora(dialogs);
    // Set after construction, because the frame exists only once the application has built it.
    dialogs.SetParent(&lumora.Frame());
    dialogs.SetStartFolder([&lumora] {
        return lumora::FileDialogFolder(lumora.Session().Path(), lumora.RecentFiles());
    });
    lumora.Frame().show();
    QStringList arguments = QApplication::arguments();
    // Drops the program name, so Start sees only the user's arguments, for example a single file
    // path.
    arguments.removeFirst();
    lumora.Start(arguments);
    return QApplication::exec();
}
