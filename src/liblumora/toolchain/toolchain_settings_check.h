#pragma once

#include <optional>
#include <string>

#include "toolchain/propellent_api.h"

namespace lumora {

// What is wrong with each typed toolchain setting, as a note for the user; nothing where the
// value is empty (the library's own choice) or plausible. Values are untrusted text.
struct ToolchainSettingsNotes {
    std::optional<std::string> compilerPath;
    std::optional<std::string> libraryFolder;
    std::optional<std::string> serialPort;
    std::optional<std::string> externalLoader;
    std::optional<std::string> editorFontFile;
};

// searchPath stands in for PATH, where a loader named without a folder is looked for.
ToolchainSettingsNotes CheckToolchainSettings(const ToolchainSettings& settings,
                                              const std::string& editorFontFile,
                                              const std::string& searchPath);

}  // namespace lumora
