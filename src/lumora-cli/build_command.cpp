/*
 * Runs the build command: it parses its own options, loads the design, generates the Spin source
 * while echoing the generator's output to stdout, then builds through AppBuild. Output lines go to
 * stdout and messages to stderr through the seams, and loading goes through the installed
 * propellent library. The exit code is kExitUsage for bad arguments and kExitRefused for any later
 * failure.
 */
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "codegen/build_command.h"
#include "command.h"
#include "command_document.h"
#include "design_source.h"
#include "installed_propellent.h"
#include "model/text_encoding.h"
#include "stream_messages.h"
#include "stream_output.h"
#include "toolchain/app_build.h"
#include "toolchain/propellent_library.h"
#include "toolchain/stand_in_drivers.h"

namespace lumora::cli {

namespace {

constexpr const char* kBuildUsage =
    "usage: lumora-cli build FILE|--new [--compile-only] [--port DEV] [--eeprom] "
    "[--library DIR] [-o OUT.binary]";

struct BuildOptions {
    std::string source;
    bool compileOnly = false;
    bool eeprom = false;
    std::optional<std::string> port;
    std::optional<std::string> library;
    std::optional<std::string> imageOut;
};

// Refuses a repeat of the option, a missing value or an empty one. On success i moves onto the
// value: with args ["-o", "a.binary"] and i = 0, value becomes "a.binary", i becomes 1 and the
// loop's ++i goes on at 2.
bool TakeValue(std::span<const std::string> args, std::size_t& i,
               std::optional<std::string>& value) {
    if (value || i + 1 >= args.size() || args[i + 1].empty()) {
        return false;
    }
    value = args[++i];
    return true;
}

std::optional<BuildOptions> ParseOptions(std::span<const std::string> args) {
    BuildOptions options;
    bool haveSource = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool ok = true;
        if (arg == "-o") {
            ok = TakeValue(args, i, options.imageOut);
        } else if (arg == "--port") {
            ok = TakeValue(args, i, options.port);
        } else if (arg == "--library") {
            ok = TakeValue(args, i, options.library);
        } else if (arg == "--compile-only" && !options.compileOnly) {
            options.compileOnly = true;
        } else if (arg == "--eeprom" && !options.eeprom) {
            options.eeprom = true;
        } else if (!haveSource && (arg == "--new" || arg.rfind("-", 0) != 0)) {
            options.source = arg;
            haveSource = true;
        } else {
            ok = false;
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    // Options alone are not enough: the design is required.
    if (!haveSource) {
        return std::nullopt;
    }
    return options;
}

}  // namespace

int RunBuild(std::span<const std::string> args, CommandIo& io) {
    const std::optional<BuildOptions> options = ParseOptions(args);
    if (!options) {
        io.err << kBuildUsage << "\n";
        return kExitUsage;
    }
    CommandDocument doc(io.err);
    if (!LoadDesign(options->source, doc)) {
        return kExitRefused;
    }
    StreamOutput generated(io.out);
    const std::optional<std::u16string> source = RunBuildCommand(doc, generated);
    if (!source) {
        return kExitRefused;
    }

    // propellent and the seams are locals, so they live until ProgramPropellerRam has returned.
    const AppBuild build(doc, *source);
    BuildOutput output(io.out, io.err);
    StreamMessages messages(io.err);
    InstalledPropellent propellent;
    BuildSeams seams{output, messages, propellent.Loader()};

    ProgramOptions program;
    // Without --port or --library the settings get empty strings.
    program.download = !options->compileOnly;
    program.settings.serialPort = options->port.value_or("");
    program.settings.loadToEeprom = options->eeprom;
    program.settings.libraryFolder = options->library.value_or("");
    if (options->imageOut) {
        // The image path is made absolute against the current folder here, before the build runs.
        program.imageOut = std::filesystem::absolute(*options->imageOut);
    }
    const ProgramResult result = build.ProgramPropellerRam(seams, program);
    if (result.imageSize) {
        io.out << "Program size: " << *result.imageSize << " bytes.\n";
    }
    // The searched location is printed only when the library failed to load and a path is known.
    if (result.outcome == ProgramOutcome::kDllFailedToLoad && propellent.Path()) {
        io.err << "lumora-cli: the propellent library was looked for at "
               << propellent.Path()->string() << "\n";
    }
    io.out.flush();
    // The flush comes before returning, so the program lines are out even on failure.
    return result.Succeeded() ? kExitOk : kExitRefused;
}

}  // namespace lumora::cli
