/*
 * Drives the image import path. ConvertImage takes a SourceImage view and an ImageConversion and
 * returns an ImportedBitmap of 16-pixel tiles, or a problem code with no tiles. AddImportedBitmap
 * then puts a converted bitmap into a document under a generated or given name. OwnedImage and
 * Gray build images whose bytes outlive the view, Convert applies threshold shading, and SetPixels
 * counts set pixels over whole tiles. The conversion tests cover threshold, inverted, dithered and
 * opacity shading, shrinking to ten tiles a side, tile byte layout and refusal of bad input; the
 * fixture tests cover naming and selection.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/new_application.h"
#include "model/records.h"
#include "properties/image_to_bitmap.h"
#include "recording_messages.h"
#include "session_tree_rebuilds.h"

namespace lumora {
namespace {

// A test image that owns its bytes.
struct OwnedImage {
    std::int64_t width = 0;
    std::int64_t height = 0;
    SourcePixels format = SourcePixels::Gray8;
    std::vector<std::uint8_t> bytes;

    // A Gray8 pixel is one byte; the only other format used here, Rgba8888, is four.
    std::int64_t BytesPerPixel() const { return format == SourcePixels::Gray8 ? 1 : 4; }
    // Rows are packed, so the stride is width times bytes per pixel. The view spans bytes, so the
    // OwnedImage must outlive it.
    SourceImage View() const { return {width, height, width * BytesPerPixel(), format, bytes}; }
};

// Bytes are filled row by row, with x running fastest, from shade(x, y) cast to a byte.
template <typename Shade>
OwnedImage Gray(std::int64_t width, std::int64_t height, Shade shade) {
    OwnedImage image{width, height, SourcePixels::Gray8, {}};
    image.bytes.reserve(static_cast<std::size_t>(width * height));
    for (std::int64_t y = 0; y < height; ++y) {
        for (std::int64_t x = 0; x < width; ++x) {
            image.bytes.push_back(static_cast<std::uint8_t>(shade(x, y)));
        }
    }
    return image;
}

// With no arguments this is plain threshold shading at kDefaultImportThreshold.
ImportedBitmap Convert(const OwnedImage& image, int threshold = kDefaultImportThreshold,
                       BitmapShading shading = BitmapShading::Threshold) {
    return ConvertImage(image.View(), {shading, threshold});
}

// The count covers whole tiles, padding included, so a set padding pixel would show up.
int SetPixels(const ImportedBitmap& bitmap) {
    int set = 0;
    for (int y = 0; y < bitmap.heightTiles * 16; ++y) {
        for (int x = 0; x < bitmap.widthTiles * 16; ++x) {
            set += bitmap.PixelSet(x, y) ? 1 : 0;
        }
    }
    return set;
}

TEST(ImageToBitmap, ThresholdSetsPixelsAtLeastAsBrightAsIt) {
    // RGBA: black, dark grey 127, grey 128, white, red (luminance 76), green (150),
    // transparent white, half-transparent black.
    OwnedImage image{8, 1, SourcePixels::Rgba8888, {}};
    // Each pixel is four bytes: R, G, B, then alpha.
    image.bytes = {0,   0, 0, 255, 127, 127, 127, 255, 128, 128, 128, 255, 255, 255, 255, 255,
                   255, 0, 0, 255, 0,   255, 0,   255, 255, 255, 255, 0,   0,   0,   0,   128};
    struct Case {
        int threshold;
        std::string expected;  // one character per pixel, '#' set
    };
    // At 0, every pixel except the transparent white is set, so alpha 0 never sets a pixel while
    // alpha 128 still counts. At 76 the red pixel (luminance 76) is set; at 77 it drops out.
    const Case cases[] = {
        {128, "..##.#.."}, {0, "######.#"}, {255, "...#...."}, {76, ".#####.."}, {77, ".###.#.."},
    };
    for (const Case& c : cases) {
        const ImportedBitmap bitmap = Convert(image, c.threshold);
        // An 8 x 1 image fits in a single tile.
        ASSERT_TRUE(bitmap.Ok()) << c.threshold;
        EXPECT_EQ(bitmap.widthTiles, 1);
        EXPECT_EQ(bitmap.heightTiles, 1);
        std::string shown;
        for (int x = 0; x < 8; ++x) {
            shown.push_back(bitmap.PixelSet(x, 0) ? '#' : '.');
        }
        EXPECT_EQ(shown, c.expected) << "threshold " << c.threshold;
    }
}

TEST(ImageToBitmap, ADarkIconOnATransparentGroundKeepsItsShapeInvertedOrByOpacity) {
    // 20 x 6 pixels (two tiles wide): a black 4 x 4 square and a black dot on transparent
    // white; "#" marks the icon.
    const std::vector<std::string> icon = {
        "....................", ".####...............", ".####.........#.....",
        ".####...............", ".####...............", "....................",
    };
    OwnedImage image{20, 6, SourcePixels::Rgba8888, {}};
    for (const std::string& row : icon) {
        for (char c : row) {
            // The icon is opaque black and the ground is fully transparent white.
            const std::uint8_t level = c == '#' ? 0 : 255;
            const std::uint8_t alpha = c == '#' ? 255 : 0;
            image.bytes.insert(image.bytes.end(), {level, level, level, alpha});
        }
    }
    struct Case {
        ImageConversion conversion;
        bool iconSet;
        const char* name;
    };
    // Plain threshold leaves the black icon clear. Inverted threshold and inverted dither set it.
    // Opaque sets it at both thresholds.
    const Case cases[] = {
        {{BitmapShading::Threshold, 128, false}, false, "threshold"},
        {{BitmapShading::Threshold, 128, true}, true, "threshold inverted"},
        {{BitmapShading::Dither, 128, true}, true, "dither inverted"},
        {{BitmapShading::Opaque, 128, false}, true, "opaque"},
        {{BitmapShading::Opaque, 0, false}, true, "opaque ignores brightness"},
    };
    for (const Case& c : cases) {
        const ImportedBitmap bitmap = ConvertImage(image.View(), c.conversion);
        ASSERT_TRUE(bitmap.Ok()) << c.name;
        // 20 pixels need two 16-pixel tiles, so the loops cover the full 32 x 16 area.
        ASSERT_EQ(bitmap.widthTiles, 2) << c.name;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Transparent ground and the padding to whole tiles stay clear.
                const bool inIcon = y < 6 && x < 20 && icon[y][x] == '#';
                EXPECT_EQ(bitmap.PixelSet(x, y), inIcon && c.iconSet)
                    << c.name << " at " << x << ", " << y;
            }
        }
    }
    // The scaled RGBA icon keeps its alpha-0 pixels; a Gray8 image has none.
    EXPECT_TRUE(HasTransparentPixels(ScaleImage(image.View())));
    EXPECT_FALSE(HasTransparentPixels(ScaleImage(Gray(4, 4, [](auto, auto) { return 0; }).View())));
}

TEST(ImageToBitmap, InvertSetsTheDarkPixelsOfAnOpaqueImage) {
    const OwnedImage ramp = Gray(4, 1, [](auto x, auto) { return x * 80; });  // 0 80 160 240
    const ImportedBitmap bright = ConvertImage(ramp.View(), {BitmapShading::Threshold, 128});
    // The third field inverts, so 0 and 80, which lie below 128, are set instead.
    const ImportedBitmap dark = ConvertImage(ramp.View(), {BitmapShading::Threshold, 128, true});
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(bright.PixelSet(x, 0), x >= 2) << x;
        EXPECT_EQ(dark.PixelSet(x, 0), x < 2) << x;
    }
    EXPECT_FALSE(dark.PixelSet(4, 0));  // padding
}

TEST(ImageToBitmap, SizeIsRoundedUpToTilesInTheStoredTileLayout) {
    // 17 x 33 rounds up to 2 x 3 tiles: 17 / 16 and 33 / 16, both rounded up.
    const ImportedBitmap bitmap = Convert(Gray(17, 33, [](auto, auto) { return 255; }));
    ASSERT_TRUE(bitmap.Ok());
    EXPECT_EQ(bitmap.pixelWidth, 17);
    EXPECT_EQ(bitmap.pixelHeight, 33);
    EXPECT_EQ(bitmap.widthTiles, 2);
    EXPECT_EQ(bitmap.heightTiles, 3);
    ASSERT_EQ(bitmap.tiles.size(), 6u);
    // Only the 17 x 33 real pixels are set; the padding to 32 x 48 stays clear.
    EXPECT_EQ(SetPixels(bitmap), 17 * 33);
    EXPECT_TRUE(bitmap.PixelSet(16, 32));
    EXPECT_FALSE(bitmap.PixelSet(17, 0));
    EXPECT_FALSE(bitmap.PixelSet(0, 33));
    // Pixel (16, 32) is the top-left pixel of tile row 2, column 1: bottom row stored first, the
    // left pixel of a pair in the high nibble.
    TileImage expected;
    // Tiles are stored row by row, so tile row 2, column 1 with two tiles per row is index 2 * 2 +
    // 1 = 5.
    expected.bytes[15 * 8] = 0x10;
    EXPECT_EQ(bitmap.tiles[5], expected);
    // The last pixel of the top row of tile 0 is x 15: the low nibble of byte 7 of row 15.
    EXPECT_EQ(bitmap.tiles[0].bytes[15 * 8 + 7], 0x11);
}

// The longer side shrinks to 160 pixels (ten tiles) and the other scales with it. The cases match
// rounding to nearest, with at least one pixel kept: 1000 x 990 gives 158.4, so 158; 1000 x 999
// gives 159.84, so 160; 480 x 100 gives 33.3, so 33 pixels in 3 tiles; 16384 x 1 keeps 1 row.
TEST(ImageToBitmap, LargeImagesShrinkToTenTilesKeepingProportions) {
    struct Case {
        std::int64_t width, height;
        std::int32_t pixelWidth, pixelHeight, widthTiles, heightTiles;
    };
    const Case cases[] = {
        {160, 160, 160, 160, 10, 10},  {161, 161, 160, 160, 10, 10}, {800, 400, 160, 80, 10, 5},
        {100, 1000, 16, 160, 1, 10},   {16384, 1, 160, 1, 10, 1},    {1000, 999, 160, 160, 10, 10},
        {1000, 990, 160, 158, 10, 10}, {480, 100, 160, 33, 10, 3},
    };
    for (const Case& c : cases) {
        const ImportedBitmap bitmap =
            Convert(Gray(c.width, c.height, [](auto, auto) { return 0; }));
        ASSERT_TRUE(bitmap.Ok()) << c.width << " x " << c.height;
        EXPECT_EQ(bitmap.pixelWidth, c.pixelWidth) << c.width << " x " << c.height;
        EXPECT_EQ(bitmap.pixelHeight, c.pixelHeight) << c.width << " x " << c.height;
        EXPECT_EQ(bitmap.widthTiles, c.widthTiles) << c.width << " x " << c.height;
        EXPECT_EQ(bitmap.heightTiles, c.heightTiles) << c.width << " x " << c.height;
    }
}

TEST(ImageToBitmap, ScalingDownAveragesAreasAndKeepsThePictureInPlace) {
    // Left half black, right half white, a white 100 x 100 square near the bottom left.
    const OwnedImage halves = Gray(800, 400, [](std::int64_t x, std::int64_t y) {
        return x >= 400 || (x >= 50 && x < 150 && y >= 250 && y < 350) ? 255 : 0;
    });
    // 800 x 400 shrinks by 5 to 160 x 80. The black half becomes x 0..79, and the square (x
    // 50..149, y 250..349) becomes x 10..29, y 50..69. The probes sit on each side of every edge,
    // and (160, 0) and (0, 80) lie just outside the picture.
    const ImportedBitmap bitmap = Convert(halves);
    ASSERT_TRUE(bitmap.Ok());
    struct Probe {
        int x, y;
        bool set;
    };
    const Probe probes[] = {{0, 0, false},   {79, 40, false}, {80, 40, true},  {159, 79, true},
                            {10, 50, true},  {29, 69, true},  {9, 50, false},  {10, 49, false},
                            {30, 69, false}, {29, 70, false}, {160, 0, false}, {0, 80, false}};
    for (const Probe& p : probes) {
        EXPECT_EQ(bitmap.PixelSet(p.x, p.y), p.set) << p.x << ", " << p.y;
    }

    // Alternating columns of 0 and 200 average to 100, which a sampling scaler never shows.
    const OwnedImage stripes =
        Gray(320, 320, [](std::int64_t x, std::int64_t) { return x % 2 == 0 ? 0 : 200; });
    // 320 shrinks to 160, so each output pixel averages one 0 and one 200 to 100. Threshold 100
    // sets all 160 x 160 pixels; 101 sets none.
    EXPECT_EQ(SetPixels(Convert(stripes, 100)), 160 * 160);
    EXPECT_EQ(SetPixels(Convert(stripes, 101)), 0);
}

TEST(ImageToBitmap, DitherSpreadsGreysOverAnOrderedPattern) {
    struct Case {
        int shade;
        int threshold;
        int setOf256;
    };
    // Over one 16 x 16 tile, shade 128 at threshold 128 sets half the pixels and shade 64 sets 64.
    // Raising the threshold to 200 leaves 56. Shade 255 sets all 256 pixels, even at threshold 0.
    const Case cases[] = {{128, 128, 128}, {0, 128, 0},   {255, 128, 256},
                          {128, 200, 56},  {64, 128, 64}, {255, 0, 256}};
    for (const Case& c : cases) {
        const ImportedBitmap bitmap = Convert(Gray(16, 16, [&](auto, auto) { return c.shade; }),
                                              c.threshold, BitmapShading::Dither);
        ASSERT_TRUE(bitmap.Ok());
        EXPECT_EQ(SetPixels(bitmap), c.setOf256) << c.shade << " at " << c.threshold;
    }
    // Mid grey: the pattern's first cells, and the same pattern eight pixels on.
    const ImportedBitmap grey =
        Convert(Gray(16, 16, [](auto, auto) { return 128; }), 128, BitmapShading::Dither);
    EXPECT_TRUE(grey.PixelSet(0, 0));
    EXPECT_FALSE(grey.PixelSet(1, 0));
    EXPECT_FALSE(grey.PixelSet(0, 1));
    EXPECT_TRUE(grey.PixelSet(1, 1));
    // (8, 8) repeats (0, 0), so the pattern repeats every eight pixels both ways.
    EXPECT_TRUE(grey.PixelSet(8, 8));
    EXPECT_FALSE(grey.PixelSet(9, 8));
    // The same grey a threshold would set everywhere.
    EXPECT_EQ(SetPixels(Convert(Gray(16, 16, [](auto, auto) { return 128; }))), 256);
}

TEST(ImageToBitmap, BadImagesAndThresholdsAreRefusedBeforeAnyWork) {
    const std::vector<std::uint8_t> bytes(128, 0);
    // 128 zero bytes; the cases view all of them or a prefix.
    const std::span<const std::uint8_t> all(bytes);
    // Cases built with kHuge must be refused by their size checks, not carried into the work.
    constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* what;
        SourceImage image;
        int threshold;
        ImageProblem problem;
    };
    const Case cases[] = {
        {"no width", {0, 4, 4, SourcePixels::Gray8, all}, 128, ImageProblem::Empty},
        {"negative height", {4, -1, 4, SourcePixels::Gray8, all}, 128, ImageProblem::Empty},
        {"too wide",
         {kMaxImageSide + 1, 1, kHuge, SourcePixels::Gray8, all},
         128,
         ImageProblem::TooLarge},
        {"too many pixels",
         {10000, 10000, 10000, SourcePixels::Gray8, all},
         128,
         ImageProblem::TooLarge},
        {"huge both ways",
         {kHuge, kHuge, kHuge, SourcePixels::Gray8, all},
         128,
         ImageProblem::TooLarge},
        {"stride below a row",
         {4, 4, 15, SourcePixels::Rgba8888, all},
         128,
         ImageProblem::Incomplete},
        {"one byte short",
         {4, 4, 16, SourcePixels::Rgba8888, all.first(63)},
         128,
         ImageProblem::Incomplete},
        {"stride past the data",
         {4, 2, kHuge, SourcePixels::Gray8, all.first(64)},
         128,
         ImageProblem::Incomplete},
        {"negative stride", {4, 2, -4, SourcePixels::Gray8, all}, 128, ImageProblem::Incomplete},
        {"threshold below", {4, 4, 4, SourcePixels::Gray8, all}, -1, ImageProblem::BadThreshold},
        {"threshold above", {4, 4, 4, SourcePixels::Gray8, all}, 256, ImageProblem::BadThreshold},
    };
    for (const Case& c : cases) {
        const ImportedBitmap bitmap =
            ConvertImage(c.image, {BitmapShading::Threshold, c.threshold});
        // Every refusal leaves no tiles and a zero tile width.
        EXPECT_EQ(bitmap.problem, c.problem) << c.what;
        EXPECT_TRUE(bitmap.tiles.empty()) << c.what;
        EXPECT_EQ(bitmap.widthTiles, 0) << c.what;
    }
    // The last row needs only its pixels, not a whole stride.
    const SourceImage tight{4, 4, 20, SourcePixels::Rgba8888, all.first(3 * 20 + 16)};
    // {} is the default ImageConversion.
    EXPECT_TRUE(ConvertImage(tight, {}).Ok());
    // The message has two spaces before the file name.
    EXPECT_EQ(ImageProblemMessage(ImageProblem::Unreadable, u"a.png"),
              u"Cannot read the image file:  a.png");
}

struct ImportIntoDocument : ::testing::Test {
    ImportIntoDocument() {
        // Messages are attached before StartNewApplication, so anything it reports is recorded.
        doc.AttachMessages(&messages);
        StartNewApplication(doc);
        // Clearing the flag lets each test see only its own change.
        doc.SetModifiedFlag(false);
        // 20 x 40 pixels with the left 10 columns white gives 2 x 3 tiles.
        bitmap =
            Convert(Gray(20, 40, [](std::int64_t x, std::int64_t) { return x < 10 ? 255 : 0; }));
    }
    // The destructor body runs before any member is destroyed, so doc stops pointing at messages
    // while messages still exists.
    ~ImportIntoDocument() override { doc.AttachMessages(nullptr); }
    CLumoraDoc doc;
    testing::RecordingMessages messages;
    // tree is declared after doc, so doc is already built when tree is constructed with it.
    testing::SessionTreeRebuilds tree{doc};
    ImportedBitmap bitmap;
};

TEST_F(ImportIntoDocument, AddsAFreshlyNamedBitmapAndSelectsIt) {
    const std::optional<Refresh> refresh =
        tree.Run([&] { return AddImportedBitmap(doc, bitmap, u""); });
    ASSERT_TRUE(refresh.has_value());
    EXPECT_TRUE(Includes(*refresh, Refresh::Repaint));
    EXPECT_TRUE(Includes(*refresh, Refresh::RefillGrid));
    ASSERT_EQ(doc.bitmaps.size(), 2u);
    const CLmBitmap& added = *doc.bitmaps.back();
    EXPECT_EQ(added.name, u"BitmapData2");
    // The counter now matches the number used in the name.
    EXPECT_EQ(doc.bitmapCounter, 2);
    EXPECT_EQ(added.widthTiles, 2);
    EXPECT_EQ(added.heightTiles, 3);
    EXPECT_EQ(added.tileCount, 6);
    EXPECT_EQ(added.bitDepth, 1);
    EXPECT_EQ(added.color, 4);
    EXPECT_EQ(added.tiles, bitmap.tiles);
    // Importing selects the bitmap alone, clearing the current form and component.
    EXPECT_EQ(doc.currentForm, nullptr);
    EXPECT_EQ(doc.currentComponent, nullptr);
    EXPECT_EQ(doc.currentBitmap, &added);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(tree.rebuilds, 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ImportIntoDocument, TheGeneratedNameSkipsNamesGivenByRenaming) {
    // Names held by a bitmap or a component both count, so with BitmapData2 and BitmapData3 taken
    // the next free name is BitmapData4.
    doc.bitmaps.front()->name = u"BitmapData2";
    doc.forms.front()->components.front()->name = u"BitmapData3";
    EXPECT_EQ(NextImportedBitmapName(doc), u"BitmapData4");
    ASSERT_TRUE(AddImportedBitmap(doc, bitmap, u"").has_value());
    EXPECT_EQ(doc.bitmaps.back()->name, u"BitmapData4");
    // The counter jumps to the number actually used.
    EXPECT_EQ(doc.bitmapCounter, 4);
}

TEST_F(ImportIntoDocument, AGivenNameFollowsTheBitmapNameRules) {
    ASSERT_TRUE(AddImportedBitmap(doc, bitmap, u"BitmapDataLogo").has_value());
    EXPECT_EQ(doc.bitmaps.back()->name, u"BitmapDataLogo");
    doc.SetModifiedFlag(false);
    // The flag and messages are reset so the refusals below start clean.
    messages.shown.clear();

    struct Case {
        std::u16string name;
        std::u16string message;
    };
    // The cases are, in order: a missing prefix (twice), whitespace, and two names already in use,
    // one of them the bitmap added just above.
    const Case cases[] = {
        {u"Logo", u"Bitmap name must begin with 'BitmapData'"},
        {u"Form1", u"Bitmap name must begin with 'BitmapData'"},
        {u"BitmapData Logo", u"Bitmap name may not contain whitespace"},
        {u"BitmapData1", u"Name already in use:  BitmapData1"},
        {u"BitmapDataLogo", u"Name already in use:  BitmapDataLogo"},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        const std::int32_t counter = doc.bitmapCounter;
        EXPECT_FALSE(AddImportedBitmap(doc, bitmap, c.name).has_value());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0], c.message);
        EXPECT_EQ(doc.bitmaps.size(), 2u);
        // A refused name uses up no number.
        EXPECT_EQ(doc.bitmapCounter, counter);
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(ImportIntoDocument, AFailedConversionAddsNothing) {
    ImportedBitmap bad;
    // Only the problem code is set; there are no tiles.
    bad.problem = ImageProblem::Empty;
    EXPECT_FALSE(AddImportedBitmap(doc, bad, u"").has_value());
    ImportedBitmap inconsistent = bitmap;
    // Five tiles against 2 x 3 tile dimensions make the bitmap inconsistent, and it is refused.
    inconsistent.tiles.pop_back();
    EXPECT_FALSE(AddImportedBitmap(doc, inconsistent, u"").has_value());
    EXPECT_EQ(doc.bitmaps.size(), 1u);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace lumora
