/*
 * Runs the generate command: it parses its options, loads the design and generates the
 * application's source as UTF-16. Without -o the source is written to stdout as UTF-8; with -o the
 * file is replaced whole, in UTF-16LE, or in UTF-8 with --utf8.
 */
#include <optional>
#include <ostream>
#include <string>

#include "codegen/source_generator.h"
#include "command.h"
#include "command_document.h"
#include "design_source.h"
#include "model/document.h"
#include "model/document_file.h"
#include "model/text_encoding.h"

namespace lumora::cli {

namespace {

constexpr const char* kGenerateUsage =
    "usage: lumora-cli generate FILE|--new [-o OUT.spin] [--utf8]";

struct GenerateOptions {
    std::string source;
    std::optional<std::string> outPath;
    bool utf8 = false;
};

std::optional<GenerateOptions> ParseOptions(std::span<const std::string> args) {
    GenerateOptions options;
    bool haveSource = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-o") {
            // Refuses a second -o, a missing value or an empty one.
            if (options.outPath || i + 1 >= args.size() || args[i + 1].empty()) {
                return std::nullopt;
            }
            options.outPath = args[++i];
        } else if (arg == "--utf8") {
            // A repeated --utf8 is refused, like every repeated option here.
            if (options.utf8) {
                return std::nullopt;
            }
            options.utf8 = true;
        } else if (!haveSource && (arg == "--new" || arg.rfind("-", 0) != 0)) {
            options.source = arg;
            haveSource = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveSource) {
        return std::nullopt;
    }
    return options;
}

}  // namespace

int RunGenerate(std::span<const std::string> args, CommandIo& io) {
    const std::optional<GenerateOptions> options = ParseOptions(args);
    if (!options) {
        io.err << kGenerateUsage << "\n";
        return kExitUsage;
    }
    CommandDocument doc(io.err);
    if (!LoadDesign(options->source, doc)) {
        return kExitRefused;
    }
    const std::optional<std::u16string> source = GenerateApplicationSource(doc);
    if (!source) {
        return kExitRefused;
    }
    // Without -o, --utf8 changes nothing: stdout is always UTF-8.
    if (!options->outPath) {
        io.out << ToUtf8(*source);
        io.out.flush();
        // The stream state after the flush decides the exit code, so a failed write to stdout
        // exits as refused.
        return io.out ? kExitOk : kExitRefused;
    }
    std::string bytes;
    if (options->utf8) {
        bytes = ToUtf8(*source);
    } else {
        AppendUtf16Le(*source, bytes);
    }
    // Replaced whole, so a failed write never leaves a truncated file behind.
    const FileWrite written = ReplaceFile(*options->outPath, bytes);
    if (!written.ok()) {
        io.err << "lumora-cli: " << FileWriteMessage(*options->outPath, written) << "\n";
        return kExitRefused;
    }
    // stderr, as every message: with -o, stdout stays empty.
    io.err << *options->outPath << " successfully created.\n";
    return kExitOk;
}

}  // namespace lumora::cli
