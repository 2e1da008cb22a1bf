/*
 * Tests the import command, which turns PNG, BMP and JPEG images into one-bit tile bitmaps in a
 * design. The options covered are threshold, dither, invert, opaque, name and into, along with the
 * refusals. Each result is checked by reopening the written design in a CLumoraDoc, through
 * Opened, and probing single pixels with ExpectPixels. One test also draws the bitmap the way the
 * designer view does and renders it to a PNG. The scene fixture, as the probes read it, has a
 * white ground, a black square at (4, 2), a grey band around x 20 and transparent columns from x
 * 30.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/records.h"
#include "recording_messages.h"
#include "run_cli.h"
#include "screen/screen_compositor.h"
#include "screen/tile_screen.h"

namespace lumora {
namespace {

using testing::RunCli;

std::string Fixture(const std::string& name) {
    return std::string(LUMORA_FIXTURES_DIR) + "/images/" + name;
}

// Declared before messages, doc is destroyed after it, so the destructor detaches the recorder
// while both still exist.
struct Opened {
    CLumoraDoc doc;
    testing::RecordingMessages messages;
    explicit Opened(const std::filesystem::path& path) {
        doc.AttachMessages(&messages);
        // A failed open is recorded without ending the test; the following ASSERT on the bitmap
        // count then stops it.
        EXPECT_TRUE(doc.OnOpenDocument(path)) << path;
    }
    ~Opened() { doc.AttachMessages(nullptr); }
};

// Tiles are 16 by 16 pixels, stored row by row, widthTiles per row. With 3 tiles across, pixel
// (20, 5) is tile 0 * 3 + 1 = 1, at (4, 5) inside it. tiles.at throws for a probe outside the tile
// grid.
bool PixelSet(const CLmBitmap& bitmap, int x, int y) {
    const int index = (y / 16) * bitmap.widthTiles + x / 16;
    return bitmap.tiles.at(static_cast<std::size_t>(index)).Pixel(x % 16, y % 16) != 0;
}

// One expected pixel: its coordinates and whether it should be set.
struct Probe {
    int x, y;
    bool set;
};

void ExpectPixels(const CLmBitmap& bitmap, std::initializer_list<Probe> probes,
                  const std::string& what) {
    for (const Probe& p : probes) {
        EXPECT_EQ(PixelSet(bitmap, p.x, p.y), p.set) << what << " at " << p.x << ", " << p.y;
    }
}

// Reads four bytes at the offset as a big-endian number. At offsets 16 and 20 of a PNG these are
// the IHDR width and height, after the 8-byte signature, the chunk length and the chunk type.
std::uint32_t PngSide(const std::string& png, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(png.at(at))) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(png.at(at + 1))) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(png.at(at + 2))) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(png.at(at + 3)));
}

TEST(CliImport, APngBecomesTilesThatRenderAsTheDesignerShowsThem) {
    const testing::ScratchDir dir;
    const auto out = dir / "scene.lmd";
    const auto result = RunCli({"import", Fixture("scene.png"), "-o", out.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // 40 by 20 pixels need 3 by 2 tiles, since 40 / 16 rounds up to 3 and 20 / 16 to 2.
    EXPECT_EQ(result.out, "BitmapData2: 3 x 2 tiles (40 x 20 pixels)\n");

    Opened opened(out);
    // The new design already holds one bitmap, so the import is the second and last.
    ASSERT_EQ(opened.doc.bitmaps.size(), 2u);
    const CLmBitmap& bitmap = *opened.doc.bitmaps.back();
    EXPECT_EQ(bitmap.name, u"BitmapData2");
    EXPECT_EQ(bitmap.widthTiles, 3);
    EXPECT_EQ(bitmap.heightTiles, 2);
    EXPECT_EQ(bitmap.bitDepth, 1);
    // White set, the black square and the grey band clear, transparent columns and the tile
    // space beyond the image clear.
    ExpectPixels(bitmap,
                 {{0, 0, true},
                  {3, 2, true},
                  {4, 2, false},
                  {11, 9, false},
                  {12, 9, true},
                  {11, 10, true},
                  {20, 5, false},
                  {23, 19, false},
                  {29, 0, true},
                  {30, 0, false},
                  {39, 19, false},
                  {0, 19, true},
                  {0, 20, false},
                  {47, 31, false}},
                 "default");

    // As the designer's bitmap view draws it: set pixels light grey, clear ones dark blue.
    const TileScreen palette(opened.doc.appColors);
    // The probes assume five view pixels per bitmap pixel, so bitmap pixel (4, 2) of the black
    // square lands at view (22, 12).
    const PixelBuffer view =
        ComposeBitmapView(bitmap, opened.doc.appColors, palette.palette, 240, 160);
    EXPECT_EQ(view.At(2, 2), PackRgb(170, 170, 170));
    EXPECT_EQ(view.At(4 * 5 + 2, 2 * 5 + 2), PackRgb(0, 0, 170));

    const auto png = dir / "scene.png";
    const auto render =
        RunCli({"render", out.string(), "--bitmap", "BitmapData2", "-o", png.string()});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    const std::string rendered = testing::ReadWholeFile(png);
    ASSERT_GT(rendered.size(), 24u);
    EXPECT_EQ(rendered.substr(1, 3), "PNG");
    // A single bitmap still renders to a full 1024 by 768 screen.
    EXPECT_EQ(PngSide(rendered, 16), 1024u);
    EXPECT_EQ(PngSide(rendered, 20), 768u);
    const auto blank = dir / "blank.png";
    ASSERT_EQ(RunCli({"render", "--new", "--bitmap", "BitmapData1", "-o", blank.string()}).exitCode,
              0);
    // A blank bitmap renders differently, so the PNG above really shows the imported pixels.
    EXPECT_NE(testing::ReadWholeFile(blank), rendered);
}

TEST(CliImport, ThresholdDitherNameAndIntoShapeTheResult) {
    const testing::ScratchDir dir;
    // The first import sets the threshold; the second adds a dithered copy into that design, under
    // a chosen name.
    const auto first = dir / "first.lmd";
    ASSERT_EQ(RunCli({"import", Fixture("scene.png"), "-o", first.string(), "--threshold", "100"})
                  .exitCode,
              0);
    const auto second = dir / "second.lmd";
    const auto result = RunCli({"import", Fixture("scene.png"), "--into", first.string(), "-o",
                                second.string(), "--dither", "--name", "BitmapDataScene"});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    Opened opened(second);
    // The base bitmap, the thresholded import (named automatically) and the dithered one, in that
    // order.
    ASSERT_EQ(opened.doc.bitmaps.size(), 3u);
    const CLmBitmap& thresholded = *opened.doc.bitmaps[1];
    const CLmBitmap& dithered = *opened.doc.bitmaps[2];
    EXPECT_EQ(thresholded.name, u"BitmapData2");
    EXPECT_EQ(dithered.name, u"BitmapDataScene");
    // Grey 100 is set from threshold 100 on; dithered it alternates along the pattern.
    ExpectPixels(thresholded, {{20, 5, true}, {4, 2, false}, {30, 0, false}}, "threshold 100");
    // (20, 0) set and (21, 0) clear are neighbours in the grey band, so dithering alternates where
    // a plain threshold would give one value.
    ExpectPixels(dithered,
                 {{20, 0, true}, {21, 0, false}, {0, 0, true}, {4, 2, false}, {30, 0, false}},
                 "dither");
}

TEST(CliImport, InvertAndOpaqueDecideByDarknessOrByOpacity) {
    const testing::ScratchDir dir;
    struct Case {
        const char* option;
        std::initializer_list<Probe> probes;
    };
    // White ground, black square at (4, 2), grey band at x 20, transparent from x 30 on.
    const Case cases[] = {
        {"--invert", {{0, 0, false}, {4, 2, true}, {20, 5, true}, {30, 0, false}, {0, 20, false}}},
        {"--opaque", {{0, 0, true}, {4, 2, true}, {20, 5, true}, {30, 0, false}, {47, 31, false}}},
    };
    for (const Case& c : cases) {
        // Adding 2 to the option skips its leading dashes, giving invert.lmd and opaque.lmd.
        const auto out = dir / (std::string(c.option + 2) + ".lmd");
        const auto result = RunCli({"import", Fixture("scene.png"), c.option, "-o", out.string()});
        ASSERT_EQ(result.exitCode, 0) << c.option << ": " << result.err;
        Opened opened(out);
        ASSERT_EQ(opened.doc.bitmaps.size(), 2u);
        ExpectPixels(*opened.doc.bitmaps.back(), c.probes, c.option);
    }
}

TEST(CliImport, BmpAndJpegFilesAreReadToo) {
    const testing::ScratchDir dir;
    struct Case {
        std::string image;
        int widthTiles;
        std::initializer_list<Probe> probes;
    };
    // Both fixtures are 2 tiles wide and 1 tile high. The probes check which side of each image
    // comes out clear and which comes out set.
    const Case cases[] = {
        {"thirds.bmp",
         2,
         {{0, 0, false}, {7, 7, false}, {8, 0, true}, {23, 7, true}, {24, 0, false}}},
        {"halves.jpg", 2, {{2, 2, false}, {12, 12, false}, {19, 2, true}, {30, 13, true}}},
    };
    for (const Case& c : cases) {
        const auto out = dir / (c.image + ".lmd");
        const auto result = RunCli({"import", Fixture(c.image), "-o", out.string()});
        ASSERT_EQ(result.exitCode, 0) << c.image << ": " << result.err;
        Opened opened(out);
        const CLmBitmap& bitmap = *opened.doc.bitmaps.back();
        EXPECT_EQ(bitmap.widthTiles, c.widthTiles) << c.image;
        EXPECT_EQ(bitmap.heightTiles, 1) << c.image;
        ExpectPixels(bitmap, c.probes, c.image);
    }
}

TEST(CliImport, BadImagesAndArgumentsWriteNothing) {
    const testing::ScratchDir dir;
    const auto empty = dir / "empty.png";
    // An empty file made by flushing a fresh stream.
    std::ofstream(empty, std::ios::binary).flush();
    const auto text = dir / "text.png";
    std::ofstream(text, std::ios::binary) << "not an image";
    const auto svg = dir / "picture.svg";
    std::ofstream(svg, std::ios::binary)
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>";
    const std::string scene = Fixture("scene.png");
    const std::string out = (dir / "out.lmd").string();
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    // Exit 1 covers unreadable, empty, unsupported or oversized images and name clashes; exit 2
    // covers bad or conflicting arguments. --opaque cannot be combined with --dither, --invert or
    // --threshold.
    const Case cases[] = {
        {{"import", empty.string(), "-o", out}, 1, "The image has no pixels:  "},
        {{"import", text.string(), "-o", out}, 1, "Cannot read the image file:  "},
        {{"import", (dir / "missing.png").string(), "-o", out}, 1, "Cannot read the image file:  "},
        {{"import", svg.string(), "-o", out},
         1,
         "Only PNG, BMP and JPEG images can be imported:  "},
        {{"import", Fixture("huge_header.png"), "-o", out},
         1,
         "The image is too large to import:  "},
        {{"import", scene, "-o", out, "--name", "Logo"},
         1,
         "Bitmap name must begin with 'BitmapData'"},
        {{"import", scene, "-o", out, "--name", "BitmapData1"},
         1,
         "Name already in use:  BitmapData1"},
        {{"import", scene, "-o", out, "--into", (dir / "missing.lmd").string()}, 1, ""},
        {{"import", scene}, 2, "-o FILE.lmd"},
        {{"import", "-o", out}, 2, "IMAGE"},
        {{"import", scene, "-o", out, "--threshold", "256"}, 2, "0 to 255"},
        {{"import", scene, "-o", out, "--threshold", "12x"}, 2, "0 to 255"},
        {{"import", scene, "-o", out, "--bogus"}, 2, "--bogus"},
        {{"import", scene, "-o", out, "--opaque", "--dither"}, 2, "--opaque excludes"},
        {{"import", scene, "-o", out, "--invert", "--opaque"}, 2, "--opaque excludes"},
        {{"import", scene, "-o", out, "--opaque", "--threshold", "9"}, 2, "--opaque excludes"},
    };
    for (const Case& c : cases) {
        const auto result = RunCli(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.args[1] << " " << c.args.back();
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Every refusal must say something, even where no message text is checked.
        EXPECT_FALSE(result.err.empty());
        // Every case names the same output, so its absence shows that no refused import wrote a
        // design.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.args[1] << " " << c.args.back();
    }
}

}  // namespace
}  // namespace lumora
