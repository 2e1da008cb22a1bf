#include "codegen/bitmap_declarations.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "codegen/spin_text.h"

namespace lumora {

namespace {

// The bits a row's byte (two pixels, the left one in the high nibble) gives an upper tile: bit 0
// for the left pixel and bit 2 for the right one, each set when that pixel's value is even. The
// lower tile's bits are these shifted up by one.
std::uint32_t EvenPixelBits(std::uint8_t pair) {
    const std::uint32_t inverted = ~static_cast<std::uint32_t>(pair);
    return ((inverted >> 4) & 1u) | ((inverted & 1u) << 2);
}

// A bitmap whose fields disagree with its tile list (only a damaged file gives one) still gets
// the layout its size promises; tiles that are not there are written clear.
const TileImage* TileAt(const CLmBitmap& bitmap, std::int64_t index) {
    const std::int64_t available =
        std::min<std::int64_t>(bitmap.tileCount, static_cast<std::int64_t>(bitmap.tiles.size()));
    if (index < 0 || index >= available) {
        return nullptr;
    }
    return &bitmap.tiles[static_cast<std::size_t>(index)];
}

// Each byte value as its two upper-case hexadecimal digits.
constexpr std::array<std::array<char16_t, 2>, 256> kHexPairs = [] {
    constexpr std::u16string_view kDigits = u"0123456789ABCDEF";
    std::array<std::array<char16_t, 2>, 256> pairs{};
    for (std::size_t b = 0; b < pairs.size(); ++b) {
        pairs[b] = {kDigits[b >> 4], kDigits[b & 0xF]};
    }
    return pairs;
}();

// One image's sixteen lines, formed in one buffer and appended whole.
void AppendTileImage(std::u16string& out, const TileImage* upper, const TileImage* lower) {
    static constexpr std::u16string_view kPrefix = u"     long $";
    constexpr std::size_t kLineLength = kPrefix.size() + 8 + kLineEnd.size();
    std::array<char16_t, kLineLength * TileImage::kSize> lines{};
    char16_t* at = lines.data();
    for (int y = 0; y < TileImage::kSize; ++y) {
        const std::uint32_t row = TilePairRow(upper, lower, y);
        at = std::copy(kPrefix.begin(), kPrefix.end(), at);
        for (int shift = 24; shift >= 0; shift -= 8) {
            at = std::copy_n(kHexPairs[(row >> shift) & 0xFFu].data(), 2, at);
        }
        at = std::copy(kLineEnd.begin(), kLineEnd.end(), at);
    }
    out.append(lines.data(), lines.size());
}

void AppendBitmap(std::u16string& out, const CLmBitmap& bitmap) {
    out += u"DAT   'Bitmap Data: ";
    out += bitmap.name;
    out += kLineEnd;
    out += bitmap.name;
    out += u" long";
    out += kLineEnd;
    const std::int64_t w = bitmap.widthTiles;
    const std::int64_t h = bitmap.heightTiles;
    for (std::int64_t r = 0; r < h; r += 2) {
        for (std::int64_t x = 0; x < w; ++x) {
            const TileImage* upper = TileAt(bitmap, r * w + x);
            const TileImage* lower = TileAt(bitmap, (r + 1) * w + x);
            AppendTileImage(out, upper, lower);
        }
    }
}

}  // namespace

std::uint32_t TilePairRow(const TileImage* upper, const TileImage* lower, int y) {
    const auto first = static_cast<std::size_t>(TileImage::ByteIndex(0, y));
    std::uint32_t row = 0;
    if (upper != nullptr) {
        for (std::size_t i = 0; i < TileImage::kSize / 2; ++i) {
            row |= EvenPixelBits(upper->bytes[first + i]) << (4 * i);
        }
    }
    if (lower != nullptr) {
        for (std::size_t i = 0; i < TileImage::kSize / 2; ++i) {
            row |= EvenPixelBits(lower->bytes[first + i]) << (4 * i + 1);
        }
    }
    return row;
}

std::vector<std::uint32_t> BitmapDataLongs(const CLmBitmap& bitmap) {
    std::vector<std::uint32_t> longs;
    const std::int64_t w = bitmap.widthTiles;
    const std::int64_t h = bitmap.heightTiles;
    for (std::int64_t r = 0; r < h; r += 2) {
        for (std::int64_t x = 0; x < w; ++x) {
            const TileImage* upper = TileAt(bitmap, r * w + x);
            const TileImage* lower = TileAt(bitmap, (r + 1) * w + x);
            for (int y = 0; y < TileImage::kSize; ++y) {
                longs.push_back(TilePairRow(upper, lower, y));
            }
        }
    }
    return longs;
}

void AppendBitmapDeclarations(std::u16string& out,
                              const std::vector<std::unique_ptr<CLmBitmap>>& bitmaps) {
    AppendLine(out, u"DAT   'Bitmap Data");
    out += kLineEnd;
    AppendLine(out,
               u"padding LONG 7[16]  'alignment padding for the following user defined "
               u"characters ");
    AppendLine(out, u"UserCharStart long");
    for (const auto& bitmap : bitmaps) {
        AppendBitmap(out, *bitmap);
    }
    AppendLine(out, u"UserCharEnd long");
}

}  // namespace lumora
