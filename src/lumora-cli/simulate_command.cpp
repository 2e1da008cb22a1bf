/*
 * Runs the simulate command. After the option, limit and script checks, it loads the design,
 * compiles it with the installed Propellent library into a SimulatedApp, runs until idle, delivers
 * the scripted events, runs until idle again and writes the screen. Each stage returns failure
 * text that is empty on success; any text skips the later stages and refuses the run.
 */
#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "command.h"
#include "command_document.h"
#include "design_source.h"
#include "event_run_options.h"
#include "installed_propellent.h"
#include "simulate/simulated_app.h"
#include "simulate/simulator_build.h"
#include "stream_messages.h"

namespace lumora::cli {

namespace {

constexpr const char* kUsage =
    "usage: lumora-cli simulate FILE|--new (--events SCRIPT | --events-file FILE) [--half] "
    "(-o OUT.png | --dump-tiles) [--max-ms N]\n";

// An hour of simulated time is far beyond any wait for input, and keeps the run bounded.
constexpr std::uint32_t kMaxIdleLimitMs = 3'600'000;

// Without --max-ms the default limit applies. The text must parse whole as a decimal from 1 to
// kMaxIdleLimitMs, so "50ms", "0" and "3600001" are rejected, and from_chars rejects values past
// uint32.
std::optional<std::uint32_t> ParseLimit(const std::optional<std::string>& text) {
    if (!text) {
        return kDefaultIdleLimitMs;
    }
    std::uint32_t value = 0;
    const char* end = text->data() + text->size();
    const auto [at, ec] = std::from_chars(text->data(), end, value);
    if (ec != std::errc() || at != end || value == 0 || value > kMaxIdleLimitMs) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int RunSimulate(std::span<const std::string> args, CommandIo& io) {
    const std::optional<EventRunOptions> options =
        ParseEventRunOptions(args, "simulate", true, io.err);
    if (!options) {
        io.err << kUsage;
        return kExitUsage;
    }
    const std::optional<std::uint32_t> limitMs = ParseLimit(options->maxMs);
    if (!limitMs) {
        io.err << "lumora-cli simulate: --max-ms takes a number of milliseconds from 1 to "
               << kMaxIdleLimitMs << "\n";
        return kExitUsage;
    }
    const std::optional<PreviewScript> script = LoadEventScript(*options, "simulate", io.err);
    if (!script) {
        return kExitUsage;
    }
    CommandDocument doc(io.err);
    if (!LoadDesign(options->source, doc)) {
        return kExitRefused;
    }

    // The build's lines go to stderr: stdout may carry the tile dump.
    BuildOutput output(io.err, io.err);
    StreamMessages messages(io.err);
    // With no known install path, Loader() hands the build the NoLibrary loader, so the compile
    // sees a load failure.
    InstalledPropellent propellent;
    BuildSeams seams{output, messages, propellent.Loader()};
    ToolchainSimulatorCompiler compiler(seams, ToolchainSettings{});
    SimulatedApp app(doc, MakePropellerChip());
    // The first idle run lets the program start before any scripted event arrives; each of the two
    // runs gets the full limit.
    std::string failed = app.CompileAndStart(compiler);
    if (failed.empty()) {
        failed = app.RunUntilIdle(*limitMs);
    }
    if (failed.empty()) {
        for (const PreviewEvent& event : script->events) {
            app.Deliver(event);
        }
        failed = app.RunUntilIdle(*limitMs);
    }
    if (!failed.empty()) {
        io.err << "lumora-cli simulate: " << failed << "\n";
        return kExitRefused;
    }
    return WriteScreen(app.Screen(), *options, "simulate", io.out, io.err);
}

}  // namespace lumora::cli
