/*
 * Tests render: the exact tile entries at known spots of the new application's dump, the PNG sizes
 * of each output mode, that the main form is shown by default, checking and use of a ROM font
 * file, and the refusal of bad argument sets. Dump entries are read as rows[row][column]. Plain
 * dump entries have the form gGLYPH:COLOURS, and background entries bN@BITMAP:VALUE.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/document_serialize.h"
#include "model/new_application.h"
#include "model/text_encoding.h"
#include "run_cli.h"

namespace lumora {
namespace {

using testing::RunCli;

// Splits on single spaces, unlike preview's tokenizer, so a double space yields an empty word and
// breaks the 64-per-row count. When no space remains, substr from start to npos takes the rest, so
// "a b" gives "a" and "b".
std::vector<std::vector<std::string>> Tokens(const std::string& dump) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> row;
        std::size_t start = 0;
        for (;;) {
            const std::size_t space = line.find(' ', start);
            row.push_back(line.substr(start, space - start));
            if (space == std::string::npos) {
                break;
            }
            start = space + 1;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(CliRender, DumpTilesOfTheNewApplication) {
    const auto result = RunCli({"render", "--new", "--dump-tiles"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto rows = Tokens(result.out);
    ASSERT_EQ(rows.size(), 48u);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 64u);
    }
    // The top-left tile shows the background bitmap.
    EXPECT_EQ(rows[0][0], "b0@BitmapData1:8");
    // Main form at (5, 8), 30 x 49: title row 5, "New Form" from column 8 + 1 + 40 / 2 = 29.
    EXPECT_EQ(rows[5][29], "g78:0");   // 'N'
    EXPECT_EQ(rows[6][29], "g79:0");   // its lower half
    EXPECT_EQ(rows[5][30], "g100:1");  // 'e' (101) is odd
    EXPECT_EQ(rows[7][8], "g0:14");    // border top-left corner, border colour 4
    EXPECT_EQ(rows[7][9], "g12:14");
    EXPECT_EQ(rows[34][56], "g9:14");             // bottom-right corner at row 7 + 28 - 1
    EXPECT_EQ(rows[8][57], "b0@BitmapData1:24");  // right shadow
    // OK button at (29, 26): caption "OK" on row 30 from column 30, text colour 1.
    EXPECT_EQ(rows[30][30], "g78:3");
    EXPECT_EQ(rows[30][31], "g74:3");
    EXPECT_EQ(rows[29][26], "g0:10");
}

TEST(CliRender, WritesPngsOfFormsAndBitmaps) {
    const testing::ScratchDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string file;
    };
    const Case cases[] = {
        {{"render", "--new", "-o"}, "full.png"},
        {{"render", "--new", "--half", "-o"}, "half.png"},
        {{"render", "--new", "--form", "Form1", "-o"}, "form1.png"},
        {{"render", "--new", "--bitmap", "BitmapData1", "-o"}, "bitmap.png"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back((dir / c.file).string());
        const auto result = RunCli(args);
        EXPECT_EQ(result.exitCode, 0) << c.file << ": " << result.err;
        const std::string png = testing::ReadWholeFile(dir / c.file);
        ASSERT_GT(png.size(), 24u) << c.file;
        EXPECT_EQ(png.substr(1, 3), "PNG");
        // IHDR width and height, big-endian.
        auto be32 = [&](std::size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) |
                   static_cast<unsigned char>(png[at + 3]);
        };
        // Every mode, --half and a single bitmap included, yields a 1024 by 768 image.
        EXPECT_EQ(be32(16), 1024) << c.file;
        EXPECT_EQ(be32(20), 768) << c.file;
    }
}

TEST(CliRender, WithoutFormShowsTheMainFormNotTheFirstOne) {
    const testing::ScratchDir dir;
    CLumoraDoc doc;
    // Builds the design in process, with a second form made the main one.
    ASSERT_TRUE(StartNewApplication(doc));
    doc.AddForm();
    ASSERT_EQ(doc.forms.size(), 2u);
    const std::string second = ToUtf8(doc.forms[1]->name);
    doc.mainFormName = doc.forms[1]->name;
    // The current form is set to the first so the test can tell the main form from the one the
    // editor last had open.
    doc.currentForm = doc.forms[0].get();
    doc.currentComponent = nullptr;
    const auto path = dir / "two.lmd";
    // Written with SerializeDocument, as a saved design file would be.
    std::ofstream(path, std::ios::binary) << SerializeDocument(doc);

    const auto byDefault = RunCli({"render", path.string(), "--dump-tiles"});
    const auto mainForm = RunCli({"render", path.string(), "--form", second, "--dump-tiles"});
    const auto firstForm = RunCli({"render", path.string(), "--form", "Form1", "--dump-tiles"});
    ASSERT_EQ(byDefault.exitCode, 0) << byDefault.err;
    ASSERT_EQ(firstForm.exitCode, 0) << firstForm.err;
    // The default dump is the main form's, and it differs from Form1's.
    EXPECT_EQ(byDefault.out, mainForm.out);
    EXPECT_NE(byDefault.out, firstForm.out);
}

TEST(CliRender, RomFontFileIsCheckedAndUsed) {
    const testing::ScratchDir dir;
    const auto bad = dir / "bad.rom";
    // 1000 bytes is a size the tool refuses and quotes in its message; no PNG is written.
    std::ofstream(bad, std::ios::binary) << std::string(1000, '\0');
    auto result =
        RunCli({"render", "--new", "--rom-font", bad.string(), "-o", (dir / "x.png").string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("1000 bytes"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));

    // An all-zero font shows every glyph pixel in colour byte 0 of its set.
    const auto blank = dir / "blank.rom";
    // 32768 zero bytes is accepted as a font file.
    std::ofstream(blank, std::ios::binary) << std::string(32768, '\0');
    result = RunCli(
        {"render", "--new", "--rom-font", blank.string(), "-o", (dir / "blank.png").string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const auto normal = RunCli({"render", "--new", "-o", (dir / "normal.png").string()});
    EXPECT_EQ(normal.exitCode, 0);
    // The PNG differs from one made with the built-in font, so the given font was used.
    EXPECT_NE(testing::ReadWholeFile(dir / "blank.png"),
              testing::ReadWholeFile(dir / "normal.png"));
}

TEST(CliRender, RefusesBadArguments) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // Exit 2 covers argument errors: no input, no output mode, both --dump-tiles and -o, both
    // --form and --bitmap, --bitmap with --dump-tiles, a missing value and an unknown option. Exit
    // 1 covers a form or bitmap the design lacks.
    const Case cases[] = {
        {{"render"}, 2},
        {{"render", "--new"}, 2},
        {{"render", "--new", "--dump-tiles", "-o", "x.png"}, 2},
        {{"render", "--new", "--form", "A", "--bitmap", "B", "--dump-tiles"}, 2},
        {{"render", "--new", "--bitmap", "BitmapData1", "--dump-tiles"}, 2},
        {{"render", "--new", "--form"}, 2},
        {{"render", "--new", "--bogus", "--dump-tiles"}, 2},
        {{"render", "--new", "--form", "NoSuchForm", "--dump-tiles"}, 1},
        {{"render", "--new", "--bitmap", "NoSuchBitmap", "-o", "/nonexistent/x.png"}, 1},
    };
    for (const Case& c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args.back() << ": " << result.err;
        EXPECT_FALSE(result.err.empty());
    }
}

}  // namespace
}  // namespace lumora
