/*
 * Reads the stored toolchain and editor font settings through a default QSettings, and names the
 * private folder for files handed to desktop programs.
 */
#include "toolchain/toolchain_paths.h"

#include <QSettings>
#include <QStandardPaths>

#include "common/qt_text.h"
#include "toolchain/toolchain_settings_store.h"

namespace lumora::toolchain {

std::filesystem::path LibraryFolderSetting() {
    return std::filesystem::path(ReadToolchainSettings(QSettings()).libraryFolder);
}

QString EditorFontFileSetting() {
    return ReadEditorFontFile(QSettings());
}

std::filesystem::path PrivateHandOffDirectory() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    // Without a writable data location the result is an empty path.
    if (base.isEmpty()) {
        return {};
    }
    return PathFromQt(base) / "prop-tool";
}

}  // namespace lumora::toolchain
