/*
 * Runs the preview command: it parses options, loads the event script and the design, plays the
 * events on a RuntimePreview and writes the resulting screen through WriteScreen. Option and
 * script problems are usage errors; a design that fails to load or has no main form is refused.
 */
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "command.h"
#include "command_document.h"
#include "design_source.h"
#include "event_run_options.h"
#include "model/text_encoding.h"
#include "preview/preview_script.h"
#include "preview/runtime_preview.h"

namespace lumora::cli {

namespace {

constexpr const char* kUsage =
    "usage: lumora-cli preview FILE|--new (--events SCRIPT | --events-file FILE) [--half] "
    "(-o OUT.png | --dump-tiles)\n";

}  // namespace

int RunPreview(std::span<const std::string> args, CommandIo& io) {
    const std::optional<EventRunOptions> options =
        ParseEventRunOptions(args, "preview", false, io.err);
    if (!options) {
        io.err << kUsage;
        return kExitUsage;
    }
    const std::optional<PreviewScript> script = LoadEventScript(*options, "preview", io.err);
    if (!script) {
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
    // Every line PlayPreviewEvents returns goes to stderr, so stdout stays free for what
    // WriteScreen writes there.
    for (const std::u16string& event : PlayPreviewEvents(preview, script->events)) {
        io.err << ToUtf8(event) << "\n";
    }
    return WriteScreen(preview.Screen(), *options, "preview", io.out, io.err);
}

}  // namespace lumora::cli
