#pragma once

#include <QString>

#include <filesystem>

namespace lumora::toolchain {

// Settings the toolchain settings dialog writes and the editor and objects dialogs read.
inline constexpr char kLibraryFolderKey[] = "Toolchain/LibraryFolder";
inline constexpr char kEditorFontFileKey[] = "Toolchain/EditorFontFile";

// The Propeller library folder the user named; empty when none.
std::filesystem::path LibraryFolderSetting();
// The font file for the code editor; empty when none.
QString EditorFontFileSetting();

// Where files handed to the desktop's programs go: the user's own data directory, never the
// shared temporary directory.
std::filesystem::path PrivateHandOffDirectory();

}  // namespace lumora::toolchain
