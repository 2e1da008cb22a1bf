/*
 * Checks HubScreenReader, which turns the screen words and colour longs a program keeps in
 * simulated hub memory into a TileScreen: a glyph and colour set per tile, the application bitmap
 * and chip image behind each image tile, and the colour table. Bitmaps builds two small bitmaps
 * and PlaceImages writes their chip images into the hub. Each test then writes screen words and
 * colour longs at fixed addresses and calls Read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "codegen/bitmap_declarations.h"
#include "simulate/hub_screen.h"

namespace lumora {
namespace {

using propeller_sim::HubMemory;

constexpr std::uint32_t kScreen = 0x2000;
constexpr std::uint32_t kColors = 0x3800;

// A 2 x 3 tile bitmap whose tiles all differ, so that each chip image is told apart.
std::vector<std::unique_ptr<CLmBitmap>> Bitmaps() {
    std::vector<std::unique_ptr<CLmBitmap>> bitmaps;
    for (const char16_t* name : {u"First", u"Pic"}) {
        auto bitmap = std::make_unique<CLmBitmap>();
        bitmap->name = name;
        bitmap->widthTiles = 2;
        bitmap->heightTiles = 3;
        bitmap->tileCount = 6;
        bitmap->tiles.resize(6);
        for (std::size_t t = 0; t < 6; ++t) {
            bitmap->tiles[t].bytes.fill(0x11);
            // Tile t gets its 0x22 byte at offset t in "First" and at t + 20 in "Pic". Offsets
            // 0..5 and 20..25 never meet, so all twelve tiles differ.
            bitmap->tiles[t].bytes[t + (name[0] == u'P' ? 20 : 0)] = 0x22;
        }
        bitmaps.push_back(std::move(bitmap));
    }
    return bitmaps;
}

void PlaceImages(HubMemory& hub, const std::vector<std::unique_ptr<CLmBitmap>>& bitmaps,
                 std::uint32_t base) {
    for (const auto& bitmap : bitmaps) {
        for (const std::uint32_t value : BitmapDataLongs(*bitmap)) {
            hub.WriteLong(base, value);
            base += 4;
        }
    }
}

TEST(HubScreenReader, TurnsScreenWordsIntoGlyphsAndTheApplicationsBitmapTiles) {
    const auto bitmaps = Bitmaps();
    // Each bitmap: 2 pair rows x 2 columns = 4 chip images; "Pic" starts at image 4.
    const std::uint32_t base = 0x1040;
    struct Case {
        std::uint16_t word;
        std::int32_t glyph;  // kBitmapGlyph for an image tile
        const CLmBitmap* bitmap;
        std::int32_t image;
        std::int32_t set;
    };
    // Font words read as 0x8000 + glyph * 64 + set, so 0x8000 + 65 * 64 + 5 gives glyph 65 in set
    // 5. Words that point into the placed images give the bitmap, chip image and set named in the
    // last three fields.
    const Case cases[] = {
        {0x8000 + 65 * 64 + 5, 65, nullptr, 0, 5},                    // font, top half of 'A'
        {0x8000 + 255 * 64 + 63, 255, nullptr, 0, 63},                // last glyph
        {0xC000 + 9, kBitmapGlyph, nullptr, 0, 9},                    // the ROM sine table
        {base + 1 * 64 + 4, kBitmapGlyph, bitmaps[0].get(), 1, 4},    // upper plane
        {base + 1 * 64 + 37, kBitmapGlyph, bitmaps[0].get(), 3, 36},  // lower, cursor on it
        {base + 2 * 64 + 2, kBitmapGlyph, bitmaps[0].get(), 4, 2},    // second pair row
        {base + 7 * 64 + 17, kBitmapGlyph, bitmaps[1].get(), 7, 16},  // "Pic", darkened
        {0x0800 + 3, kBitmapGlyph, nullptr, 0, 3},                    // not the application's
    };
    HubMemory hub;
    PlaceImages(hub, bitmaps, base);
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        // Only the first eight screen words are written and every later word stays zero, which the
        // check on tile 100 relies on.
        hub.WriteWord(kScreen + 2 * i, cases[i].word);
    }
    for (std::uint32_t i = 0; i < kColorLongCount; ++i) {
        // Colour long i holds 0x01020304 * (i + 1), so long 9 reads 0x01020304 * 10 in the check
        // below.
        hub.WriteLong(kColors + 4 * i, 0x01020304u * (i + 1));
    }
    ColorTable colors{};
    TileScreen screen(colors);
    HubScreenReader reader(bitmaps);
    reader.Read(hub, kScreen, kColors, colors, screen);

    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(screen.tileGlyphs[i], c.glyph) << "tile " << i;
        EXPECT_EQ(screen.tileColorSets[i], c.set) << "tile " << i;
        if (c.glyph == kBitmapGlyph) {
            EXPECT_EQ(screen.tileImages[i].bitmap, c.bitmap) << "tile " << i;
            EXPECT_EQ(screen.tileImages[i].image, c.image) << "tile " << i;
        }
    }
    EXPECT_EQ(colors[9], 0x01020304u * 10);
    // Screen word 0 points at RAM the application's images are not in.
    EXPECT_EQ(screen.tileGlyphs[100], kBitmapGlyph);
    EXPECT_EQ(screen.tileImages[100].bitmap, nullptr);
}

TEST(HubScreenReader, FollowsImagesMovedByARestartedProgramAndNewColours) {
    const auto bitmaps = Bitmaps();
    HubMemory hub;
    PlaceImages(hub, bitmaps, 0x1000);
    hub.WriteWord(kScreen, 0x1000 + 64 + 2);
    ColorTable colors{};
    TileScreen screen(colors);
    HubScreenReader reader(bitmaps);
    reader.Read(hub, kScreen, kColors, colors, screen);
    EXPECT_EQ(screen.tileImages[0].image, 1);

    // ClearRam wipes the first placement, so the image 4 expected below can only come from the
    // copy at 0x1400, found by the same reader on a later Read.
    hub.ClearRam();
    PlaceImages(hub, bitmaps, 0x1400);
    hub.WriteWord(kScreen, 0x1400 + 2 * 64 + 2);
    hub.WriteLong(kColors + 4, 0xAABBCCDD);
    reader.Read(hub, kScreen, kColors, colors, screen);
    EXPECT_EQ(screen.tileImages[0].bitmap, bitmaps[0].get());
    EXPECT_EQ(screen.tileImages[0].image, 4);
    EXPECT_EQ(colors[1], 0xAABBCCDDu);
    // A tile whose word stayed takes the new colours of its set.
    hub.WriteWord(kScreen + 2, 0x8000 + 32 * 64 + 1);
    reader.Read(hub, kScreen, kColors, colors, screen);
    const TileColors before = {screen.tileColors[4], screen.tileColors[5], screen.tileColors[6],
                               screen.tileColors[7]};
    hub.WriteLong(kColors + 4, 0x11223344);
    reader.Read(hub, kScreen, kColors, colors, screen);
    const TileColors after = {screen.tileColors[4], screen.tileColors[5], screen.tileColors[6],
                              screen.tileColors[7]};
    // Only colour long 1 changed between these two reads, so the new colours come from the set and
    // not from a rewritten screen word.
    EXPECT_NE(before, after);
    EXPECT_EQ(after, TileDisplayColors(0x11223344, screen.palette));
}

}  // namespace
}  // namespace lumora
