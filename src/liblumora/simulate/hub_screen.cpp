/*
 * Turns the program's screen words and colour longs in hub RAM into TileScreen updates. The
 * constructor joins every bitmap's generated longs into one reference run and records where each
 * bitmap's chip images start in it. FindImages later finds that run in RAM at a 64-byte boundary,
 * and WriteTile maps an image address back to a bitmap tile through those records. lastWords_ and
 * imageBase_ persist between Read calls, so only changed tiles are rewritten; Reset clears both
 * for a new program.
 */
#include "simulate/hub_screen.h"

#include "codegen/bitmap_declarations.h"

namespace lumora {

using propeller_sim::HubMemory;

namespace {

// Each glyph or chip image spans 64 bytes (16 longs); this is the unit of a screen word's address.
constexpr std::uint32_t kImageBytes = 64;
// The ROM font: 256 glyph tiles from the start of ROM; the math tables follow.
constexpr std::uint32_t kFontStart = HubMemory::kRamSize;
// There are 256 glyphs of 64 bytes each, so the font covers 16 KB starting at the end of RAM.
constexpr std::uint32_t kFontEnd = kFontStart + 256 * kImageBytes;

}  // namespace

HubScreenReader::HubScreenReader(const std::vector<std::unique_ptr<CLmBitmap>>& bitmaps)
    : lastWords_(kScreenTiles, -1) {
    for (const auto& bitmap : bitmaps) {
        // A bitmap larger than the screen is never generated, so no program holds it.
        if (bitmap->widthTiles < 0 || bitmap->heightTiles < 0 ||
            std::int64_t{bitmap->widthTiles} * bitmap->heightTiles > kScreenTiles) {
            // Stops at the first oversized or malformed bitmap, so no later bitmap is placed
            // either.
            break;
        }
        const std::vector<std::uint32_t> longs = BitmapDataLongs(*bitmap);
        // Sixteen longs make one chip image: a bitmap that generates 48 longs contributes 3
        // images.
        const auto images = static_cast<std::uint32_t>(longs.size() / 16);
        // firstImage is the number of images already collected, so image numbers run on
        // continuously across bitmaps.
        placed_.push_back(
            {bitmap.get(), static_cast<std::uint32_t>(imageLongs_.size() / 16), images});
        imageLongs_.insert(imageLongs_.end(), longs.begin(), longs.end());
    }
}

void HubScreenReader::Reset() {
    imageBase_.reset();
    // -1 never equals a 16-bit word, so every tile is rewritten on the next Read.
    lastWords_.assign(kScreenTiles, -1);
}

void HubScreenReader::Read(const HubMemory& hub, std::uint32_t screenAddress,
                           std::uint32_t colorAddress, ColorTable& colors, TileScreen& screen) {
    bool colorsChanged = false;
    for (int i = 0; i < kColorLongCount; ++i) {
        const std::uint32_t value = hub.ReadLong(colorAddress + 4 * static_cast<std::uint32_t>(i));
        if (colors[static_cast<std::size_t>(i)] != value) {
            colors[static_cast<std::size_t>(i)] = value;
            colorsChanged = true;
        }
    }
    // If the program has overwritten or moved the images, the cached base is dropped and every
    // tile is redrawn, so image tiles are mapped again.
    if (imageBase_ && !ImagesAt(hub, *imageBase_)) {
        imageBase_.reset();
        lastWords_.assign(kScreenTiles, -1);
    }
    for (int i = 0; i < kScreenTiles; ++i) {
        const std::uint16_t word = hub.ReadWord(screenAddress + 2 * static_cast<std::uint32_t>(i));
        // A changed word is rewritten in full; an unchanged tile is only recoloured, and only when
        // some colour long changed.
        if (lastWords_[static_cast<std::size_t>(i)] != word) {
            lastWords_[static_cast<std::size_t>(i)] = word;
            WriteTile(hub, i, word, screen);
        } else if (colorsChanged) {
            screen.UpdateTileColors(i);
        }
    }
}

void HubScreenReader::WriteTile(const HubMemory& hub, int index, std::uint16_t word,
                                TileScreen& screen) {
    const std::int64_t row = index / kScreenColumns;
    const std::int64_t column = index % kScreenColumns;
    // Bits 15..6 hold the image address and bits 5..0 the colour set: word 0x8045 gives address
    // 0x8040 and set 5.
    const std::uint32_t address = word & 0xFFC0u;
    const std::int64_t set = word & 0x3F;
    if (address >= kFontStart && address < kFontEnd) {
        // The glyph index is the 64-byte offset into the font.
        screen.SetGlyphTile(row, column,
                            static_cast<std::int32_t>((address - kFontStart) / kImageBytes), set);
        return;
    }
    if (!imageBase_) {
        // The image search waits until the first tile that does not point at the font, and its
        // result is reused until ImagesAt fails.
        imageBase_ = FindImages(hub);
    }
    // An application image must lie at or after the found run and below the start of ROM.
    if (imageBase_ && address >= *imageBase_ && address < kFontStart) {
        const std::uint32_t image = (address - *imageBase_) / kImageBytes;
        for (const Placed& p : placed_) {
            if (image >= p.firstImage && image < p.firstImage + p.images) {
                // A chip image holds a row pair: the colour set's low bit picks the upper or
                // the lower tile, which the tile screen keeps as images of their own.
                const std::uint32_t k = image - p.firstImage;
                const auto width = static_cast<std::uint32_t>(p.bitmap->widthTiles);
                // With width 3 and k = 4: pair 1, column 1, so tile (2·1 + plane)·3 + 1 is 7 for
                // plane 0 or 10 for plane 1.
                const std::uint32_t pair = k / width;
                const std::uint32_t plane = static_cast<std::uint32_t>(set) & 1u;
                const auto tile = static_cast<std::int32_t>((2 * pair + plane) * width + k % width);
                // The low bit has already chosen the row, so it is cleared from the colour set
                // passed on.
                screen.SetImageTile(row, column, {p.bitmap, tile}, set & ~std::int64_t{1});
                return;
            }
        }
    }
    // An image the application does not hold (other RAM, the ROM's tables): blank in its
    // colours.
    screen.SetImageTile(row, column, {}, set);
}

bool HubScreenReader::ImagesAt(const HubMemory& hub, std::uint32_t base) const {
    // Rejects a base where the run would spill past the end of RAM.
    if (base + 4 * imageLongs_.size() > HubMemory::kRamSize) {
        return false;
    }
    for (std::size_t i = 0; i < imageLongs_.size(); ++i) {
        if (hub.ReadLong(base + 4 * static_cast<std::uint32_t>(i)) != imageLongs_[i]) {
            return false;
        }
    }
    return true;
}

std::optional<std::uint32_t> HubScreenReader::FindImages(const HubMemory& hub) {
    // An empty run would match at base 0, so no search is made.
    if (imageLongs_.empty()) {
        return std::nullopt;
    }
    // Only 64-byte boundaries are tried, and the lowest match wins.
    for (std::uint32_t base = 0; base < HubMemory::kRamSize; base += kImageBytes) {
        if (ImagesAt(hub, base)) {
            return base;
        }
    }
    return std::nullopt;
}

}  // namespace lumora
