#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "preview/preview_script.h"

namespace lumora {
class TileScreen;
}

namespace lumora::cli {

// The arguments preview and simulate share: the design, the event script and where the screen
// goes; simulate also takes a limit in simulated milliseconds.
struct EventRunOptions {
    std::string source;
    std::optional<std::string> events;
    std::optional<std::string> eventsFile;
    std::optional<std::string> output;
    std::optional<std::string> maxMs;
    bool half = false;
    bool dumpTiles = false;
};

// Problems are reported as "lumora-cli COMMAND: ..." on err.
std::optional<EventRunOptions> ParseEventRunOptions(std::span<const std::string> args,
                                                    const char* command, bool takesMaxMs,
                                                    std::ostream& err);

// The script from --events or --events-file, read and parsed; empty after reporting why.
std::optional<PreviewScript> LoadEventScript(const EventRunOptions& options, const char* command,
                                             std::ostream& err);

// Prints the tile dump or writes the PNG the options ask for; the command's exit status.
int WriteScreen(TileScreen& screen, const EventRunOptions& options, const char* command,
                std::ostream& out, std::ostream& err);

}  // namespace lumora::cli
