#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "argument_scanner.h"
#include "command.h"
#include "command_document.h"
#include "design_source.h"
#include "model/checked_file.h"
#include "model/text_encoding.h"
#include "png_writer.h"
#include "preview/preview_script.h"
#include "preview/runtime_preview.h"
#include "screen/glyph_sheet.h"
#include "screen/rom_font.h"
#include "screen/screen_compositor.h"
#include "screen/tile_dump.h"

namespace lumora::cli {

namespace {

constexpr const char* kUsage =
    "usage: lumora-cli preview FILE|--new (--events SCRIPT | --events-file FILE) [--half] "
    "(-o OUT.png | --dump-tiles)\n";

struct Options {
    std::string source;
    std::optional<std::string> events;
    std::optional<std::string> eventsFile;
    std::optional<std::string> output;
    bool half = false;
    bool dumpTiles = false;
};

std::optional<Options> ParseOptions(std::span<const std::string> args, std::ostream& err) {
    Options options;
    ArgumentScanner scanner(args);
    while (const std::string* next = scanner.Next()) {
        const std::string& arg = *next;
        bool ok = true;
        if (arg == "--events") {
            ok = scanner.TakeValue(options.events);
        } else if (arg == "--events-file") {
            ok = scanner.TakeValue(options.eventsFile);
        } else if (arg == "-o") {
            ok = scanner.TakeValue(options.output);
        } else if (arg == "--half") {
            options.half = true;
        } else if (arg == "--dump-tiles") {
            options.dumpTiles = true;
        } else if (options.source.empty() && IsSourceArgument(arg)) {
            options.source = arg;
        } else {
            ok = false;
        }
        if (!ok) {
            err << "lumora-cli preview: unexpected or incomplete argument '" << arg << "'\n";
            return std::nullopt;
        }
    }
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
        err << "lumora-cli preview: " << problem << "\n";
        return std::nullopt;
    }
    return options;
}

// At most one byte more than a script may hold, so that a longer file is refused, not cut.
std::optional<std::string> ReadScriptFile(const std::string& path, std::ostream& err) {
    FileRead read = ReadRegularFilePrefix(path, kMaxScriptBytes);
    if (!read.ok()) {
        err << "lumora-cli preview: " << FileReadMessage(path, read) << "\n";
        return std::nullopt;
    }
    return std::move(read.bytes);
}

}  // namespace

int RunPreview(std::span<const std::string> args, CommandIo& io) {
    const std::optional<Options> options = ParseOptions(args, io.err);
    if (!options) {
        io.err << kUsage;
        return kExitUsage;
    }
    std::string text;
    if (options->eventsFile) {
        std::optional<std::string> read = ReadScriptFile(*options->eventsFile, io.err);
        if (!read) {
            return kExitUsage;
        }
        text = std::move(*read);
    } else {
        text = *options->events;
    }
    const PreviewScript script = ParsePreviewScript(text);
    if (!script.error.empty()) {
        io.err << "lumora-cli preview: " << script.error << "\n";
        return kExitUsage;
    }

    CommandDocument doc(io.err);
    if (!LoadDesign(options->source, doc)) {
        return kExitRefused;
    }
    RuntimePreview preview(doc);
    if (preview.CurrentFormName().empty()) {
        io.err << "lumora-cli preview: the application has no main form\n";
        return kExitRefused;
    }
    for (const std::u16string& event : PlayPreviewEvents(preview, script.events)) {
        io.err << ToUtf8(event) << "\n";
    }
    if (options->dumpTiles) {
        io.out << DumpTiles(preview.Screen());
        return kExitOk;
    }
    const GlyphSheet sheet(BuiltInFont());
    ScreenCompositor compositor;
    std::string error;
    if (!WritePng(compositor.Compose(preview.Screen(), sheet, options->half), *options->output,
                  error)) {
        io.err << "lumora-cli preview: " << error << "\n";
        return kExitRefused;
    }
    return kExitOk;
}

}  // namespace lumora::cli
