/*
 * Builds the document into a RAM image for the simulator, with each driver object's code replaced
 * by the matching bridge source embedded in the program. Compile generates the application source,
 * creates a temporary build directory and compiles copies of the objects through AppBuild without
 * downloading. It then reads the resulting image back. Each failure along the way becomes a
 * message in SimulatorImage::error. The document's own objects are not modified; only the copies
 * carry the bridge code.
 */
#include "simulate/simulator_build.h"

#include <span>

#include "codegen/source_generator.h"
#include "model/document.h"
#include "model/document_file.h"
#include "model/resource_texts.h"
#include "model/text_encoding.h"
#include "toolchain/action_directory.h"

namespace lumora::embedded {
// The embedded bridge sources, held as UTF-16LE bytes and decoded by SimulatorBridgeText.
extern const std::span<const unsigned char> vgaBridge;
extern const std::span<const unsigned char> mouseBridge;
extern const std::span<const unsigned char> keyboardBridge;
}  // namespace lumora::embedded

namespace lumora {

namespace {

// A hub image is at most the chip's 32 KB; anything longer is not an image.
constexpr std::size_t kMaxImageBytes = 0x8000;

// Uses the compiler's own message when there is one; otherwise the outcome picks a broader reason,
// and any outcome not named here is reported as unwritten build files.
std::string NotCompiledReason(const ProgramResult& compiled) {
    if (compiled.error) {
        return "compile error: " + compiled.error->message;
    }
    switch (compiled.outcome) {
        case ProgramOutcome::kDllFailedToLoad:
        case ProgramOutcome::kDllFailure:
            return "the propellent library could not be loaded";
        case ProgramOutcome::kImageNotSaved:
            return "the compiled image could not be saved";
        default:
            return "the build files could not be written";
    }
}

}  // namespace

std::u16string SimulatorBridgeText(const CLmObject& object) {
    // Chooses by resource id: only the three driver ids get a bridge, and every other object gets
    // an empty text and keeps its code.
    switch (static_cast<ResourceId>(object.resourceId)) {
        case ResourceId::VgaDriver:
            return DecodeUtf16Le(embedded::vgaBridge);
        case ResourceId::MouseDriver:
            return DecodeUtf16Le(embedded::mouseBridge);
        case ResourceId::KeyboardDriver:
            return DecodeUtf16Le(embedded::keyboardBridge);
        default:
            return {};
    }
}

std::vector<std::unique_ptr<CLmObject>> SimulatorObjects(
    const std::vector<std::unique_ptr<CLmObject>>& objects) {
    std::vector<std::unique_ptr<CLmObject>> copies;
    copies.reserve(objects.size());
    for (const auto& object : objects) {
        // Each object is copied so the document keeps its real drivers; an empty bridge text
        // leaves the copy's code unchanged.
        auto copy = std::make_unique<CLmObject>(*object);
        std::u16string bridge = SimulatorBridgeText(*object);
        if (!bridge.empty()) {
            copy->code = std::move(bridge);
        }
        copies.push_back(std::move(copy));
    }
    return copies;
}

SimulatorImage ToolchainSimulatorCompiler::Compile(const CLumoraDoc& doc) {
    SimulatorImage result;
    const std::optional<std::u16string> source = GenerateApplicationSource(doc);
    if (!source) {
        result.error = "the application's source could not be generated";
        return result;
    }
    const std::optional<ActionDirectory> directory =
        ActionDirectory::Create(seams_.temporaryParent);
    if (!directory) {
        result.error = "cannot create a build directory in " + seams_.temporaryParent.string();
        return result;
    }
    const AppBuild build(doc.appName, *source, SimulatorObjects(doc.objects));
    ProgramOptions options;
    options.settings = settings_;
    // Only the image file is wanted; nothing is sent to a chip.
    options.download = false;
    options.imageOut = directory->Path() / "simulator.binary";
    const ProgramResult compiled = build.ProgramPropellerRam(seams_, options);
    if (!compiled.Succeeded()) {
        result.error = NotCompiledReason(compiled);
        return result;
    }
    std::optional<std::string> bytes = ReadFileBytes(*options.imageOut, kMaxImageBytes);
    // An unreadable file and one over 32 KB get different messages; an image of exactly 32 KB is
    // accepted.
    if (!bytes || bytes->size() > kMaxImageBytes) {
        result.error = bytes ? "the compiled image is larger than the hub's RAM"
                             : "the compiled image could not be read";
        return result;
    }
    // The error field stays empty here, and CompileAndStart treats that as success.
    result.bytes.assign(bytes->begin(), bytes->end());
    return result;
}

}  // namespace lumora
