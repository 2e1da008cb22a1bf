/*
 * Tests preview against render: the dump of the new application after a scripted list of mouse
 * events is compared with render --new's dump, and only the tiles listed in each case may differ.
 * Tokens splits a dump into rows of words, and Differences lists the cells that disagree. Events
 * are written as move COLUMN ROW, down and up (key takes a hex code), separated by semicolons or
 * newlines. The other tests cover handler output on stderr, script errors and help text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace lumora {
namespace {

using testing::RunCli;

using Tiles = std::vector<std::vector<std::string>>;

// Words are split on any whitespace, so runs of spaces collapse, and an empty line gives an empty
// row.
Tiles Tokens(const std::string& dump) {
    Tiles rows;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> row;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            row.push_back(word);
        }
        rows.push_back(row);
    }
    return rows;
}

// The tiles where two dumps differ, as "row,column:first/second".
std::vector<std::string> Differences(const Tiles& a, const Tiles& b) {
    std::vector<std::string> differences;
    // Only the cells both dumps have are compared. Extra rows or words go unreported, so the row
    // and column counts are checked separately.
    for (std::size_t r = 0; r < a.size() && r < b.size(); ++r) {
        for (std::size_t c = 0; c < a[r].size() && c < b[r].size(); ++c) {
            if (a[r][c] != b[r][c]) {
                differences.push_back(std::to_string(r) + "," + std::to_string(c) + ":" + a[r][c] +
                                      "/" + b[r][c]);
            }
        }
    }
    return differences;
}

// EXPECT rather than ASSERT because this helper returns a value.
Tiles Rendered() {
    const auto render = RunCli({"render", "--new", "--dump-tiles"});
    EXPECT_EQ(render.exitCode, 0) << render.err;
    return Tokens(render.out);
}

// The new application: Form1 at (5, 8); its option's mark at (18, 16), its check box's at
// (21, 16), its Number Edit's digits on row 16 from column 45 (up arrows on row 14).
TEST(CliPreview, StartsAsTheRenderWithTheCursorAtTile1_1) {
    const auto result = RunCli({"preview", "--new", "--events", "", "--dump-tiles"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const Tiles tiles = Tokens(result.out);
    ASSERT_EQ(tiles.size(), 48u);
    for (const auto& row : tiles) {
        ASSERT_EQ(row.size(), 64u);
    }
    // The cursor covers two stacked tiles, rows 1 and 2 of column 1, where the background entry's
    // :8 becomes :40.
    EXPECT_EQ(Differences(Rendered(), tiles),
              (std::vector<std::string>{"1,1:b0@BitmapData1:8/b0@BitmapData1:40",
                                        "2,1:b0@BitmapData1:8/b0@BitmapData1:40"}));
}

TEST(CliPreview, ClicksChangeExactlyTheTilesTheRuntimeChanges) {
    struct Case {
        std::string script;
        std::vector<std::string> differences;
    };
    // Each case starts from a fresh --new run, so the listed cells are all its script changes.
    const Case cases[] = {
        // The option turns on; the cursor sits on its mark.
        {"move 16 18; down; up", {"18,16:g32:2/g14:35", "19,16:g33:2/g15:35"}},
        // The check box: 'X' (88), the cursor moved on to (0, 0) afterwards.
        {"move 20 21\ndown\nup\nmove 0 0",
         {"0,0:b0@BitmapData1:8/b0@BitmapData1:40", "1,0:b0@BitmapData1:8/b0@BitmapData1:40",
          "21,16:g32:2/g88:2", "22,16:g33:2/g89:2"}},
        // The tens digit up: 123 + 10 = 133, the '2' (50) becomes '3' (51, colour set 3).
        {"move 47 14;down;up;move 0 0",
         {"0,0:b0@BitmapData1:8/b0@BitmapData1:40", "1,0:b0@BitmapData1:8/b0@BitmapData1:40",
          "16,47:g50:2/g50:3", "17,47:g51:2/g51:3"}},
        // Pressed and let go off the option: nothing but the cursor moves.
        {"move 16 18; down; move 0 0; up",
         {"0,0:b0@BitmapData1:8/b0@BitmapData1:40", "1,0:b0@BitmapData1:8/b0@BitmapData1:40"}},
    };
    const Tiles rendered = Rendered();
    for (const Case& c : cases) {
        // --dump-tiles prints the screen after the whole script has run.
        const auto result = RunCli({"preview", "--new", "--events", c.script, "--dump-tiles"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(Differences(rendered, Tokens(result.out)), c.differences) << c.script;
    }
}

TEST(CliPreview, HandlerCallsGoToStderr) {
    const testing::ScratchDir dir;
    const std::string file = (dir / "go.lmd").string();
    // Writes a design whose Button1 calls OnButton1, for preview to load.
    const auto edit =
        RunCli({"edit", "--new", "--select", "Button1", "--set", "Handler=OnButton1", "-o", file});
    ASSERT_EQ(edit.exitCode, 0) << edit.err;
    // Button1 at form (24, 18), 4 x 10: screen rows 29..32, columns 26..35.
    const auto result = RunCli(
        {"preview", file, "--events", "move 30 30;down;up;move 30 40;down;up", "--dump-tiles"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "OnButton1 called\n");
    EXPECT_EQ(Tokens(result.out).size(), 48u);
}

TEST(CliPreview, BadScriptsExitWithTwoAndNameTheToken) {
    const testing::ScratchDir dir;
    const std::string longScript = (dir / "long.txt").string();
    // A script file one byte longer than 1 MiB: 1048577 semicolons.
    std::ofstream(longScript) << std::string((1 << 20) + 1, ';');
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // An unknown event word and an out-of-range key code are named in quotes. A script file that
    // is too long or missing is refused, as is a run without --events or without --dump-tiles.
    const Case cases[] = {
        {{"preview", "--new", "--events", "move 1 2; clik", "--dump-tiles"}, "'clik'"},
        {{"preview", "--new", "--events", "key 0x1000", "--dump-tiles"}, "'0x1000'"},
        {{"preview", "--new", "--events-file", longScript, "--dump-tiles"}, "longer than"},
        {{"preview", "--new", "--events-file", (dir / "none.txt").string(), "--dump-tiles"},
         "none.txt' does not exist"},
        {{"preview", "--new", "--dump-tiles"}, "--events"},
        {{"preview", "--new", "--events", "up"}, "--dump-tiles"},
    };
    for (const Case& c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // A refused script must print nothing on stdout.
        EXPECT_TRUE(result.out.empty()) << c.message;
    }
}

TEST(CliPreview, HelpDescribesTheScriptAndTheEvents) {
    const auto result = RunCli({"--help"});
    EXPECT_NE(result.out.find("preview FILE|--new"), std::string::npos) << result.out;
    // The help shows the preview usage line and quotes the handler output line as an example.
    EXPECT_NE(result.out.find("\"OnGo called\""), std::string::npos) << result.out;
}

}  // namespace
}  // namespace lumora
