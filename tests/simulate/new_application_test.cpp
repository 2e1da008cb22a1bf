#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/source_generator.h"
#include "model/document.h"
#include "model/new_application.h"
#include "model/text_encoding.h"
#include "preview/preview_script.h"
#include "preview/runtime_preview.h"
#include "screen/tile_dump.h"
#include "simulate/simulated_app.h"
#include "simulate/simulator_build.h"
#include "test_files.h"

namespace lumora {
namespace {

const std::string kFixtures = std::string(LUMORA_FIXTURES_DIR) + "/simulator/";

// The compile seam: the new application as regenerate.sh compiled it with the bridges.
class CommittedImage : public SimulatorCompiler {
  public:
    SimulatorImage Compile(const CLumoraDoc& doc) override {
        compiledName = doc.appName;
        const std::string bytes = testing::ReadWholeFile(kFixtures + "new_application.binary");
        return {std::vector<std::uint8_t>(bytes.begin(), bytes.end()), {}};
    }
    std::u16string compiledName;
};

class NewApplicationOnTheChip : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(StartNewApplication(doc_)); }

    std::string PreviewDump(const std::string& script) {
        RuntimePreview preview(doc_);
        PlayPreviewEvents(preview, ParsePreviewScript(script).events);
        return DumpTiles(preview.Screen());
    }

    CLumoraDoc doc_;
    CommittedImage compiler_;
};

TEST_F(NewApplicationOnTheChip, TheCommittedImageIsCompiledFromTodaysGeneratedSource) {
    // When this fails the runtime or generator changed: run tests/fixtures/simulator/
    // regenerate.sh with LUMORA_CLI set.
    const std::optional<std::u16string> source = GenerateApplicationSource(doc_);
    ASSERT_TRUE(source);
    EXPECT_EQ(ToUtf8(*source), testing::ReadWholeFile(kFixtures + "new_application.spin"));
}

TEST_F(NewApplicationOnTheChip, StartUpReachesIdleWithPreviewsScreenAndOneCog) {
    SimulatedApp app(doc_, MakePropellerChip());
    ASSERT_EQ(app.CompileAndStart(compiler_), "");
    EXPECT_EQ(compiler_.compiledName, u"Untitled");
    ASSERT_EQ(app.RunUntilIdle(), "");
    EXPECT_TRUE(app.Idle());
    EXPECT_EQ(DumpTiles(app.Screen()), PreviewDump(""));
    EXPECT_EQ(app.RunningCogs(), 0x01) << "the bridges start no cog";
    EXPECT_EQ(app.ClockFrequency(), 80'000'000u);
    // Idle is a wait, not a stop: a further frame changes nothing.
    EXPECT_EQ(app.RunFor(1000.0 / 60), "");
    EXPECT_TRUE(app.Idle());
    EXPECT_EQ(DumpTiles(app.Screen()), PreviewDump(""));
}

TEST_F(NewApplicationOnTheChip, ScriptedInputGivesPreviewsScreen) {
    // The check box's "[ ]" is at row 21, columns 15..17; the option button's at row 18; the
    // number edit's up arrows at row 14, columns 45..48; the title bar at row 5.
    const char* scripts[] = {
        "move 16 21; down; up",              // check box on
        "move 16 21; down; up; down; up",    // and off again
        "move 12 18; down; up",              // option button
        "move 46 14; down; up",              // number edit up arrow
        "key 0x54",                          // a letter no hot key takes
        "move 30 6; down; move 35 9; up",    // drag the form by its title
        "move 22 29; down",                  // the OK button held down
        "move 22 29; down; move 60 40; up",  // pressed and left
        "move 63 47; move 0 0; move 63 47",  // the cursor along the screen's edges
    };
    for (const char* script : scripts) {
        SimulatedApp app(doc_, MakePropellerChip());
        ASSERT_EQ(app.CompileAndStart(compiler_), "") << script;
        for (const PreviewEvent& event : ParsePreviewScript(script).events) {
            app.Deliver(event);
        }
        ASSERT_EQ(app.RunUntilIdle(), "") << script;
        EXPECT_EQ(DumpTiles(app.Screen()), PreviewDump(script)) << script;
    }
}

TEST_F(NewApplicationOnTheChip, AClickOnTheCheckBoxTogglesIt) {
    SimulatedApp app(doc_, MakePropellerChip());
    ASSERT_EQ(app.CompileAndStart(compiler_), "");
    ASSERT_EQ(app.RunUntilIdle(), "");
    const int mark = 21 * kScreenColumns + 16;
    EXPECT_EQ(app.Screen().tileGlyphs[mark], 32);
    for (const int expected : {'X' & 0xFE, 32, 'X' & 0xFE}) {
        for (const PreviewEvent& event : ParsePreviewScript("move 16 21; down; up").events) {
            app.Deliver(event);
        }
        ASSERT_EQ(app.RunUntilIdle(), "");
        EXPECT_EQ(app.Screen().tileGlyphs[mark], expected);
        EXPECT_EQ(app.Screen().tileGlyphs[mark + kScreenColumns], expected + 1);
    }
    // Restart boots the same image afresh: the box is clear again.
    ASSERT_EQ(app.Restart(), "");
    ASSERT_EQ(app.RunUntilIdle(), "");
    EXPECT_EQ(app.Screen().tileGlyphs[mark], 32);
}

TEST_F(NewApplicationOnTheChip, ACompileErrorOrARefusedImageIsTheReason) {
    struct Failing : SimulatorCompiler {
        SimulatorImage result;
        SimulatorImage Compile(const CLumoraDoc&) override { return result; }
    };
    Failing compileError;
    compileError.result.error = "compile error: Expected PUB or PRI";
    SimulatedApp app(doc_, MakePropellerChip());
    EXPECT_EQ(app.CompileAndStart(compileError), "compile error: Expected PUB or PRI");
    EXPECT_FALSE(app.Running());

    Failing damaged;
    const std::string bytes = testing::ReadWholeFile(kFixtures + "new_application.binary");
    damaged.result.bytes.assign(bytes.begin(), bytes.end());
    damaged.result.bytes[5] ^= 0x01;  // the checksum no longer adds up
    const std::string refused = app.CompileAndStart(damaged);
    EXPECT_EQ(refused.rfind("the image was refused: ", 0), 0u) << refused;
    EXPECT_FALSE(app.Running());
}

}  // namespace
}  // namespace lumora
