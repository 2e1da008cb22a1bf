#pragma once

#include <QString>

#include <filesystem>

namespace lumora::toolchain {

// The Propeller library folder the user named; empty when none.
std::filesystem::path LibraryFolderSetting();
// The font file for the code editor; empty when none.
QString EditorFontFileSetting();

// Where files handed to the desktop's programs go: the user's own data directory, never the
// shared temporary directory.
std::filesystem::path PrivateHandOffDirectory();

}  // namespace lumora::toolchain
