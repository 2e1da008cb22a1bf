#include "toolchain/toolchain_paths.h"

#include <QSettings>
#include <QStandardPaths>

#include "shell/qt_text.h"

namespace lumora::toolchain {

std::filesystem::path LibraryFolderSetting() {
    const QString folder = QSettings().value(QLatin1String(kLibraryFolderKey)).toString();
    return folder.isEmpty() ? std::filesystem::path() : shell::PathFromQt(folder);
}

QString EditorFontFileSetting() {
    return QSettings().value(QLatin1String(kEditorFontFileKey)).toString();
}

std::filesystem::path PrivateHandOffDirectory() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty()) {
        return {};
    }
    return shell::PathFromQt(base) / "prop-tool";
}

}  // namespace lumora::toolchain
