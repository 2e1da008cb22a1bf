// Feeds arbitrary clipboard bytes, as any program may put them under our type, to Paste, then
// draws and generates the application. What Copy writes of an accepted record must read back
// the same, and a document with a pasted component must still save and read back.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codegen/build_command.h"
#include "designer/component_clipboard.h"
#include "fuzz_check.h"
#include "model/document.h"
#include "model/document_serialize.h"
#include "model/new_application.h"
#include "model/output_sink.h"
#include "model/records.h"
#include "model/user_messages.h"
#include "screen/form_renderer.h"
#include "screen/tile_screen.h"

namespace {

using lumora::fuzz::Check;

// Drops every message the document or the renderer shows, so a run has no dialog to wait on.
class QuietMessages : public lumora::UserMessages {
  public:
    void ShowMessage(std::u16string_view) override {}
};

// Drops the build command's output lines; only whether generation succeeds is checked.
class QuietOutput : public lumora::OutputSink {
  public:
    void ClearOutput() override {}
    void AddOutputLine(std::u16string_view) override {}
    void ScrollOutputToEnd() override {}
};

// A record is accepted when ReadComponentClip returns a value. Its first copy is the reference,
// not the input bytes: the input may be written differently, but a copy of the copy must match the
// first copy byte for byte.
void CheckCopyRoundTrip(std::string_view bytes) {
    const auto read = lumora::ReadComponentClip(bytes);
    if (!read) {
        return;
    }
    const std::string copied = lumora::CopyComponent(*read).record;
    const auto again = lumora::ReadComponentClip(copied);
    Check(again.has_value(), "what Copy writes of an accepted record is refused");
    Check(lumora::CopyComponent(*again).record == copied,
          "what Copy writes of an accepted record reads back differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckCopyRoundTrip(bytes);

    QuietMessages messages;
    lumora::CLumoraDoc doc;
    doc.AttachMessages(&messages);
    lumora::StartNewApplication(doc);
    const std::size_t before = doc.currentForm->components.size();
    const lumora::PasteOutcome outcome = lumora::PasteComponent(doc, bytes);
    // Paste must report success exactly when the current form gained one component, and failure
    // exactly when the count stayed the same.
    Check(outcome.pasted == (doc.currentForm->components.size() == before + 1),
          "Paste's outcome does not match the form");
    // A refused paste leaves the new application unchanged, so there is nothing more to check.
    if (!outcome.pasted) {
        return 0;
    }
    lumora::TileScreen screen(doc.appColors);
    lumora::RenderForm(doc, screen, messages);
    QuietOutput output;
    // An empty result from RunBuildCommand means source generation failed.
    Check(lumora::RunBuildCommand(doc, output).has_value(),
          "an application with a pasted component does not generate");

    const std::string saved = lumora::SerializeDocument(doc);
    lumora::CLumoraDoc reread;
    Check(lumora::ReadDocument(saved, reread).Succeeded(),
          "a document with a pasted component does not read back");
    // Compares the second save with the first, so any field that is lost or changed on the
    // read-back shows up here.
    Check(lumora::SerializeDocument(reread) == saved,
          "a document with a pasted component changes when saved again");
    return 0;
}
