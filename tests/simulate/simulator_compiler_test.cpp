/*
 * Checks ToolchainSimulatorCompiler, which builds the document through the Propellent library
 * behind the BuildSeams (output, messages, loader and scratch directory). It returns either the
 * saved image's bytes or a reason with no bytes. ImageSavingLoader hands out an
 * ImageSavingPropellent that, besides the fake's own recording, writes imageBytes of 0x5A wherever
 * the build asks to save. The tests then compare the bytes read back and what the fake script
 * recorded: settings, calls and the files present at compile time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "../toolchain/build_fakes.h"
#include "model/document.h"
#include "model/new_application.h"
#include "recording_messages.h"
#include "simulate/simulator_build.h"
#include "test_files.h"

namespace lumora {
namespace {

using testing::FakePropellentScript;

// The simulator's driver bridges live in the simulator subfolder of this directory, and
// numbers.spin sits at its top.
const std::string kBridges = std::string(LUMORA_FIXTURES_DIR) + "/../../resources/spin/";

// The fake library, saving an image of `imageBytes` bytes where the build asks.
class ImageSavingPropellent : public testing::FakePropellent {
  public:
    ImageSavingPropellent(FakePropellentScript& script, std::size_t imageBytes)
        : FakePropellent(script), script_(script), imageBytes_(imageBytes) {}
    bool SaveImage(const std::filesystem::path& path) override {
        // The base class records the call first. The file is written even when the script says
        // saving fails, so a failed save still leaves a file behind.
        FakePropellent::SaveImage(path);
        std::ofstream(path, std::ios::binary) << std::string(imageBytes_, '\x5A');
        return script_.saveImageWorks;
    }

  private:
    FakePropellentScript& script_;
    std::size_t imageBytes_;
};

class ImageSavingLoader : public PropellentLoader {
  public:
    ImageSavingLoader(FakePropellentScript& script, std::size_t imageBytes)
        : script_(script), imageBytes_(imageBytes) {}
    LoadedPropellent Load() override {
        if (script_.status != PropellentLoadStatus::kLoaded) {
            // Any status other than loaded gives no library object.
            return {script_.status, nullptr};
        }
        return {PropellentLoadStatus::kLoaded,
                std::make_unique<ImageSavingPropellent>(script_, imageBytes_)};
    }

  private:
    FakePropellentScript& script_;
    std::size_t imageBytes_;
};

TEST(ToolchainSimulatorCompiler, CompilesWithTheBridgesWithoutLoadingTheChip) {
    CLumoraDoc doc;
    ASSERT_TRUE(StartNewApplication(doc));
    FakePropellentScript script;
    ImageSavingLoader loader(script, 4840);
    testing::RecordingOutput output;
    testing::RecordingMessages messages;
    testing::ScratchDir temporary;
    BuildSeams seams{output, messages, loader, temporary};
    ToolchainSimulatorCompiler compiler(seams,
                                        ToolchainSettings{"/opt/openspin", "", "", false, ""});

    const SimulatorImage image = compiler.Compile(doc);
    EXPECT_EQ(image.error, "");
    // The image is exactly the file the fake saved: 4840 bytes of 0x5A.
    EXPECT_EQ(image.bytes, std::vector<std::uint8_t>(4840, 0x5A));
    EXPECT_EQ(script.lastSettings.compilerPath, "/opt/openspin");
    // No Download call is made, so the chip is never loaded.
    EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "Download"), 0);
    for (const char* bridged :
         {"VGA_1024x768_Tile_Driver_With_Cursor.spin", "mouse.spin", "Keyboard.spin"}) {
        // Each driver is swapped for its simulator bridge, while numbers.spin is the ordinary
        // copy.
        EXPECT_EQ(script.filesAtCompile[bridged],
                  testing::ReadWholeFile(kBridges + "simulator/" + bridged))
            << bridged;
    }
    EXPECT_EQ(script.filesAtCompile["numbers.spin"],
              testing::ReadWholeFile(kBridges + "numbers.spin"));
    EXPECT_NE(
        std::find(output.events.begin(), output.events.end(), "Propellent compilation successful."),
        output.events.end());
}

TEST(ToolchainSimulatorCompiler, SaysWhyThereIsNoImage) {
    struct Case {
        const char* name;
        PropellentLoadStatus status;
        bool compileFails;
        bool saveWorks;
        std::size_t imageBytes;
        std::string error;
    };
    const Case cases[] = {
        {"compile error", PropellentLoadStatus::kLoaded, true, true, 64,
         "compile error: Expected PUB or PRI"},
        {"no library", PropellentLoadStatus::kLoadFailed, false, true, 64,
         "the propellent library could not be loaded"},
        {"not saved", PropellentLoadStatus::kLoaded, false, false, 64,
         "the compiled image could not be saved"},
        {"larger than the hub", PropellentLoadStatus::kLoaded, false, true, 0x8001,
         "the compiled image is larger than the hub's RAM"},
    };
    for (const Case& c : cases) {
        CLumoraDoc doc;
        ASSERT_TRUE(StartNewApplication(doc));
        FakePropellentScript script;
        script.status = c.status;
        script.saveImageWorks = c.saveWorks;
        if (c.compileFails) {
            script.compileError = CompileError{"<source>", 0, 1, "Expected PUB or PRI"};
        }
        ImageSavingLoader loader(script, c.imageBytes);
        testing::RecordingOutput output;
        testing::RecordingMessages messages;
        testing::ScratchDir temporary;
        BuildSeams seams{output, messages, loader, temporary};
        ToolchainSimulatorCompiler compiler(seams, ToolchainSettings{});
        const SimulatorImage image = compiler.Compile(doc);
        EXPECT_EQ(image.error, c.error) << c.name;
        // Every failure leaves the bytes empty, including the unsaved case, whose fake still wrote
        // a file.
        EXPECT_TRUE(image.bytes.empty()) << c.name;
    }
}

}  // namespace
}  // namespace lumora
