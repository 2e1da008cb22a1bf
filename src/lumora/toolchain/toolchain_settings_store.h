#pragma once

#include <QString>

#include "toolchain/propellent_api.h"

class QSettings;

namespace lumora::toolchain {

// The toolchain settings' place in QSettings; other parts of the designer read some of these
// keys directly.
inline constexpr const char* kToolchainGroup = "Toolchain";
inline constexpr const char* kCompilerPathKey = "CompilerPath";
inline constexpr const char* kLibraryFolderKey = "LibraryFolder";
inline constexpr const char* kSerialPortKey = "SerialPort";
inline constexpr const char* kLoadToEepromKey = "LoadToEeprom";
inline constexpr const char* kExternalLoaderKey = "ExternalLoader";
inline constexpr const char* kEditorFontFileKey = "EditorFontFile";

// Stored values are read as untrusted text: wrong types read as empty, overlong ones are cut.
ToolchainSettings ReadToolchainSettings(const QSettings& settings);
void WriteToolchainSettings(QSettings& settings, const ToolchainSettings& toolchain);

// The code editor's font file ("Parallax" or another); empty when none is named.
QString ReadEditorFontFile(const QSettings& settings);
void WriteEditorFontFile(QSettings& settings, const QString& fontFile);

}  // namespace lumora::toolchain
