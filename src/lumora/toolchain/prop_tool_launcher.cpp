/*
 * Gives the private hand-off directory as the place to write files, and opens a file through
 * QDesktopServices with the desktop's program for its local URL.
 */
#include "toolchain/prop_tool_launcher.h"

#include <QDesktopServices>
#include <QUrl>

#include "common/qt_text.h"
#include "toolchain/toolchain_paths.h"

namespace lumora::toolchain {

std::filesystem::path DesktopPropToolLauncher::Directory() {
    return PrivateHandOffDirectory();
}

bool DesktopPropToolLauncher::Open(const std::filesystem::path& file) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(PathToQt(file)));
}

}  // namespace lumora::toolchain
