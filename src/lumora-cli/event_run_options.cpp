/*
 * Handles the arguments that preview and simulate share. ParseEventRunOptions scans them through
 * ScanDesignAndOptions and then checks how they combine; LoadEventScript takes the script inline
 * or from a file of bounded size; WriteScreen prints the tile dump or writes the PNG. Every
 * problem is reported as "lumora-cli COMMAND: ..." on err.
 */
#include "event_run_options.h"

#include <ostream>
#include <vector>

#include "argument_scanner.h"
#include "command.h"
#include "model/checked_file.h"
#include "model/document_file.h"
#include "png_writer.h"
#include "screen/glyph_sheet.h"
#include "screen/rom_font.h"
#include "screen/screen_compositor.h"
#include "screen/tile_dump.h"

namespace lumora::cli {

std::optional<EventRunOptions> ParseEventRunOptions(std::span<const std::string> args,
                                                    const char* command, bool takesMaxMs,
                                                    std::ostream& err) {
    EventRunOptions options;
    // The tables point into options; they are used only during the scan, before options is
    // returned.
    std::vector<ValueOption> values = {{"--events", &options.events},
                                       {"--events-file", &options.eventsFile},
                                       {"-o", &options.output}};
    // Without this entry --max-ms is an unknown argument, so preview refuses it.
    if (takesMaxMs) {
        values.push_back({"--max-ms", &options.maxMs});
    }
    const FlagOption flags[] = {{"--half", &options.half}, {"--dump-tiles", &options.dumpTiles}};
    if (!ScanDesignAndOptions(args, values, flags, options.source, command, err)) {
        return std::nullopt;
    }
    // Only the first problem found is reported: with both --events and --events-file and neither
    // -o nor --dump-tiles, only the events problem is printed.
    const char* problem = nullptr;
    if (options.source.empty()) {
        problem = "FILE or --new is required";
    } else if (options.events.has_value() == options.eventsFile.has_value()) {
        problem = "give exactly one of --events SCRIPT and --events-file FILE";
    } else if (options.output.has_value() == options.dumpTiles) {
        problem = "give exactly one of -o OUT.png and --dump-tiles";
    } else if (options.half && options.dumpTiles) {
        problem = "--half applies to -o OUT.png";
    }
    if (problem != nullptr) {
        err << "lumora-cli " << command << ": " << problem << "\n";
        return std::nullopt;
    }
    return options;
}

std::optional<PreviewScript> LoadEventScript(const EventRunOptions& options, const char* command,
                                             std::ostream& err) {
    std::string text;
    if (options.eventsFile) {
        // At most one byte more than a script may hold, so that a longer file is refused.
        FileRead read = ReadRegularFilePrefix(*options.eventsFile, kMaxScriptBytes);
        if (!read.ok()) {
            err << "lumora-cli " << command << ": " << FileReadMessage(*options.eventsFile, read)
                << "\n";
            return std::nullopt;
        }
        text = std::move(read.bytes);
    } else {
        // Parsing required exactly one event source, so events is set whenever eventsFile is not.
        text = *options.events;
    }
    PreviewScript script = ParsePreviewScript(text);
    // A non-empty error means the script did not parse.
    if (!script.error.empty()) {
        err << "lumora-cli " << command << ": " << script.error << "\n";
        return std::nullopt;
    }
    return script;
}

int WriteScreen(TileScreen& screen, const EventRunOptions& options, const char* command,
                std::ostream& out, std::ostream& err) {
    if (options.dumpTiles) {
        out << DumpTiles(screen);
        return kExitOk;
    }
    // Parsing ensured output is set whenever dumpTiles is false.
    const GlyphSheet sheet(BuiltInFont());
    ScreenCompositor compositor;
    std::string error;
    if (!WritePng(compositor.Compose(screen, sheet, options.half), *options.output, error)) {
        err << "lumora-cli " << command << ": " << error << "\n";
        return kExitRefused;
    }
    return kExitOk;
}

}  // namespace lumora::cli
