#pragma once

#include <functional>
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

// Runs the program with the argument, bounded in time and output; what it printed, or nothing
// when it could not be run or did not finish.
using CompilerVersionQuery = std::function<std::optional<std::string>(const std::string& program,
                                                                      const std::string& argument)>;
std::optional<std::string> RunCompilerVersionQuery(const std::string& program,
                                                   const std::string& argument);

// Whether a named compiler really is one: its version query ("-h", or "--version" for a FlexSpin
// name) must name OpenSpin or FlexSpin. The note says why not; nothing for an empty path, or
// when it is one. It runs the program, so callers keep it off the interface thread.
std::optional<std::string> CheckCompilerIdentity(
    const std::string& compilerPath, const CompilerVersionQuery& query = RunCompilerVersionQuery);

}  // namespace lumora
