#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codegen/source_generator.h"
#include "handler_application.h"
#include "preview/preview_script.h"
#include "preview/runtime_preview.h"
#include "screen/tile_dump.h"
#include "simulate/simulated_app.h"

namespace lumora {
namespace {

const std::string kFixtures = std::string(LUMORA_FIXTURES_DIR) + "/simulator/";

class HandlerImage : public SimulatorCompiler {
  public:
    SimulatorImage Compile(const CLumoraDoc&) override {
        const std::string bytes = testing::ReadWholeFile(kFixtures + "handler_application.binary");
        return {std::vector<std::uint8_t>(bytes.begin(), bytes.end()), {}};
    }
};

// The characters of the screen's text rows: a font tile shows glyph + (set & 1); image tiles
// read as '.'.
std::string ScreenText(const TileScreen& screen) {
    std::string text;
    for (int r = 0; r < kScreenRows; ++r) {
        for (int c = 0; c < kScreenColumns; ++c) {
            const int i = r * kScreenColumns + c;
            const std::int32_t glyph = screen.tileGlyphs[i];
            text += glyph < 0 ? '.' : static_cast<char>(glyph + (screen.tileColorSets[i] & 1));
        }
        text += '\n';
    }
    return text;
}

// Row `row` of a tile dump.
std::string DumpRow(const std::string& dump, int row) {
    std::size_t at = 0;
    for (int r = 0; r < row; ++r) {
        at = dump.find('\n', at) + 1;
    }
    return dump.substr(at, dump.find('\n', at) - at);
}

void Click(SimulatedApp& app, const char* script) {
    for (const PreviewEvent& event : ParsePreviewScript(script).events) {
        app.Deliver(event);
    }
    ASSERT_EQ(app.RunUntilIdle(), "") << script;
}

TEST(HandlerApplicationOnTheChip, TheCommittedImageIsCompiledFromTodaysGeneratedSource) {
    CLumoraDoc doc;
    testing::BuildHandlerApplication(doc);
    const std::optional<std::u16string> source = GenerateApplicationSource(doc);
    ASSERT_TRUE(source);
    EXPECT_EQ(ToUtf8(*source), testing::ReadWholeFile(kFixtures + "handler_application.spin"));
}

TEST(HandlerApplicationOnTheChip, TheHandlerRunsWithTheUserObjectsPasmCog) {
    CLumoraDoc doc;
    testing::BuildHandlerApplication(doc);
    HandlerImage compiler;
    SimulatedApp app(doc, MakePropellerChip());
    ASSERT_EQ(app.CompileAndStart(compiler), "");
    ASSERT_EQ(app.RunUntilIdle(), "");
    EXPECT_EQ(app.RunningCogs(), 0x03) << "the Spin cog and the ticker's PASM cog";
    const std::string started = DumpTiles(app.Screen());
    EXPECT_NE(ScreenText(app.Screen()).find("0123"), std::string::npos);

    // The OK button (row 29, columns 26..35): preview only notes the call.
    const char* ok = "move 28 30; down; up";
    RuntimePreview preview(doc);
    EXPECT_EQ(PlayPreviewEvents(preview, ParsePreviewScript(ok).events),
              std::vector<std::u16string>{u"OnGo called"});
    Click(app, ok);
    const std::string shown = ScreenText(app.Screen());
    EXPECT_NE(shown.find("Handler"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Handler code ran"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("0123"), std::string::npos) << "the number edit took the PASM count";
    EXPECT_NE(DumpTiles(app.Screen()), DumpTiles(preview.Screen()));

    // The message box's OK (its top 10, left 15; the button 8 rows, 10 columns in) brings the
    // form back as it was but for the new number, once the mouse is back where it started.
    Click(app, "move 28 19; down; up; move 1 1");
    const std::string back = DumpTiles(app.Screen());
    EXPECT_EQ(ScreenText(app.Screen()).find("Handler code ran"), std::string::npos);
    for (int row = 0; row < kScreenRows; ++row) {
        if (row != 16 && row != 17) {  // the number edit's digits
            EXPECT_EQ(DumpRow(back, row), DumpRow(started, row)) << "row " << row;
        }
    }
    EXPECT_NE(DumpRow(back, 16), DumpRow(started, 16));
}

}  // namespace
}  // namespace lumora
