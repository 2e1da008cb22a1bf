// Feeds arbitrary event scripts to the preview, as `preview --events-file` reads them, and plays
// what parses on a new application. A script is read whole or refused, within its bounds, and
// the mouse stays on the screen whatever the events say.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "model/document.h"
#include "model/new_application.h"
#include "preview/preview_script.h"
#include "preview/runtime_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using lumora::fuzz::Check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lumora::PreviewScript script = lumora::ParsePreviewScript(text);
    Check(script.events.size() <= lumora::kMaxScriptEvents, "a script holds too many events");
    if (!script.error.empty()) {
        Check(script.error.size() <= 256 + 2 * text.size(), "an error quotes more than the script");
        return 0;
    }
    for (const lumora::PreviewEvent& event : script.events) {
        if (event.kind == lumora::PreviewEvent::Kind::Key) {
            Check(event.a >= 0 && event.a <= lumora::kMaxKeyCode, "a key code out of range");
        }
    }
    static lumora::CLumoraDoc* doc = [] {
        auto* made = new lumora::CLumoraDoc;
        lumora::StartNewApplication(*made);
        return made;
    }();
    lumora::RuntimePreview preview(*doc);
    lumora::PlayPreviewEvents(preview, script.events);
    Check(preview.MouseColumn() >= 0 && preview.MouseColumn() <= 63 && preview.MouseRow() >= 0 &&
              preview.MouseRow() <= 47,
          "the mouse left the screen");
    return 0;
}
