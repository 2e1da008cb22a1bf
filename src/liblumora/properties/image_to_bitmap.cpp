/*
 * Turns a decoded image into a bitmap of whole tiles. CheckLayout first proves that the size,
 * stride and byte count hold together. ScaleImage then averages pixel areas into a luminance grid
 * no larger than the import limit, marking mostly transparent cells as kGround, and ShadeImage
 * sets tile pixels by threshold, dither or opacity. AddImportedBitmap checks the result, names it
 * from the typed text or the document's bitmap counter, appends it and selects it.
 */
#include "properties/image_to_bitmap.h"

#include <algorithm>
#include <array>

#include "model/document.h"
#include "model/records.h"
#include "model/text_encoding.h"
#include "properties/spin_names.h"

namespace lumora {

namespace {

constexpr std::array<std::array<int, 8>, 8> kBayer8 = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Luminance weights (Rec. 601) times 1000, so that sums stay whole numbers.
constexpr std::int64_t kRedWeight = 299;
constexpr std::int64_t kGreenWeight = 587;
constexpr std::int64_t kBlueWeight = 114;
constexpr std::int64_t kWeightSum = kRedWeight + kGreenWeight + kBlueWeight;

std::int64_t BytesPerPixel(SourcePixels format) {
    return format == SourcePixels::Gray8 ? 1 : 4;
}

// The last row needs only rowBytes, and each earlier row needs a full stride, so the requirement
// is (height - 1) * stride + rowBytes. For example, width 3 RGBA gives rowBytes 12; with stride 16
// and height 2, 28 bytes pass ((28 - 12) / 16 = 1) and 27 fail.
ImageProblem CheckLayout(const SourceImage& image) {
    const ImageProblem size = CheckImageSize(image.width, image.height);
    if (size != ImageProblem::None) {
        return size;
    }
    const std::int64_t rowBytes = image.width * BytesPerPixel(image.format);
    // This also keeps stride at least rowBytes, which is at least 1, so the division below never
    // divides by zero.
    if (image.stride < rowBytes) {
        return ImageProblem::Incomplete;
    }
    // The stride is unbounded: compare by division so that no product overflows.
    const auto available = static_cast<std::int64_t>(image.bytes.size());
    if (available < rowBytes || (available - rowBytes) / image.stride < image.height - 1) {
        return ImageProblem::Incomplete;
    }
    return ImageProblem::None;
}

// Output cell boundaries: cell i covers source [Edge(i), Edge(i + 1)); every cell gets at least
// one source pixel because the image is only ever scaled down.
std::int64_t Edge(std::int64_t cell, std::int64_t sourceSize, std::int64_t cells) {
    return cell * sourceSize / cells;
}

// In Dither mode a cell with table level L needs luminance of at least 4L + 2 at the default
// threshold of 128. A threshold of 100 lowers every cutoff by 28, and 160 raises every cutoff by
// 32.
bool DecideBright(std::int64_t luminance, int threshold, BitmapShading shading, std::int64_t x,
                  std::int64_t y) {
    if (shading == BitmapShading::Threshold) {
        return luminance >= threshold;
    }
    const int level = kBayer8[static_cast<std::size_t>(y % 8)][static_cast<std::size_t>(x % 8)];
    return luminance >= 4 * level + 2 + (threshold - kDefaultImportThreshold);
}

// Transparent ground is never set, and Opaque sets everything else. Otherwise brightness is
// flipped by invert: with invert on, Threshold 128 and luminance 40, DecideBright is false, which
// differs from true, so the pixel is set.
bool DecideSet(std::int16_t luminance, const ImageConversion& conversion, std::int64_t x,
               std::int64_t y) {
    if (luminance == ScaledImage::kGround) {
        return false;
    }
    if (conversion.shading == BitmapShading::Opaque) {
        return true;
    }
    return DecideBright(luminance, conversion.threshold, conversion.shading, x, y) !=
           conversion.invert;
}

std::u16string WithName(std::u16string_view text, std::u16string_view name) {
    std::u16string message;
    message.reserve(text.size() + name.size());
    message.append(text);
    message.append(name);
    return message;
}

// The counter travels with the name so that a caller can store it in the document only when it
// actually uses this name.
struct FreeName {
    std::u16string name;
    std::int32_t counter = 0;
};

FreeName NextFreeName(const CLumoraDoc& doc) {
    // Each item blocks at most one number, so one more try than there are names finds one.
    std::size_t names = doc.bitmaps.size();
    for (const auto& form : doc.forms) {
        names += 1 + form->components.size();
    }
    FreeName free;
    free.counter = doc.bitmapCounter;
    // Each try advances the counter through NextCounterValue and builds BitmapData followed by the
    // number. The first name that NameInUse rejects for no item ends the search.
    for (std::size_t tries = 0; tries <= names; ++tries) {
        free.counter = NextCounterValue(free.counter);
        free.name = u"BitmapData";
        free.name.append(DecimalText(free.counter));
        if (!NameInUse(doc, free.name, nullptr)) {
            break;
        }
    }
    return free;
}

}  // namespace

// The bounds are whole tiles, not pixelWidth, so padding pixels are read from the tiles. The index
// check answers clear when tiles holds fewer than widthTiles * heightTiles entries.
bool ImportedBitmap::PixelSet(std::int64_t x, std::int64_t y) const {
    if (x < 0 || y < 0 || x >= std::int64_t{widthTiles} * TileImage::kSize ||
        y >= std::int64_t{heightTiles} * TileImage::kSize) {
        return false;
    }
    const std::int64_t index = (y / TileImage::kSize) * widthTiles + x / TileImage::kSize;
    if (index >= static_cast<std::int64_t>(tiles.size())) {
        return false;
    }
    return tiles[static_cast<std::size_t>(index)].Pixel(
               static_cast<int>(x % TileImage::kSize), static_cast<int>(y % TileImage::kSize)) != 0;
}

ImageProblem CheckImageSize(std::int64_t width, std::int64_t height) {
    // Non-positive sides are reported as Empty before any size limit is tested.
    if (width <= 0 || height <= 0) {
        return ImageProblem::Empty;
    }
    // The product is formed only after both sides pass the side limit, so it stays within 2^28 and
    // cannot overflow int64.
    if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels) {
        return ImageProblem::TooLarge;
    }
    return ImageProblem::None;
}

// A refused size gives {0, 0}. Otherwise each side is scaled by kMaxImportPixels / longer and
// rounded to nearest: 320 x 100 becomes 160 x 50.
ScaledImageSize ImportedImageSize(std::int64_t width, std::int64_t height) {
    if (CheckImageSize(width, height) != ImageProblem::None) {
        return {};
    }
    const std::int64_t longer = std::max(width, height);
    if (longer <= kMaxImportPixels) {
        return {static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    }
    auto scaled = [longer](std::int64_t side) {
        const std::int64_t rounded = (side * kMaxImportPixels + longer / 2) / longer;
        // The clamp keeps thin images visible: 16384 x 1 rounds its short side to 0, which is
        // raised to 1.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(rounded, 1, kMaxImportPixels));
    };
    return {scaled(width), scaled(height)};
}

ScaledImage ScaleImage(const SourceImage& image) {
    ScaledImage result;
    // No byte is read until the layout check passes, so every row pointer below stays inside
    // bytes.
    result.problem = CheckLayout(image);
    if (!result.Ok()) {
        return result;
    }
    const ScaledImageSize size = ImportedImageSize(image.width, image.height);
    result.width = size.width;
    result.height = size.height;
    result.sourceWidth = image.width;
    result.sourceHeight = image.height;
    result.luminance.assign(static_cast<std::size_t>(size.width) * size.height,
                            ScaledImage::kGround);

    const std::int64_t outWidth = size.width;
    const std::int64_t outHeight = size.height;
    // Maps each source column to its output column once, so that the inner loop does no division
    // per pixel.
    std::vector<std::int32_t> cellOfColumn(static_cast<std::size_t>(image.width));
    for (std::int64_t cell = 0; cell < outWidth; ++cell) {
        const std::int64_t end = Edge(cell + 1, image.width, outWidth);
        for (std::int64_t x = Edge(cell, image.width, outWidth); x < end; ++x) {
            cellOfColumn[static_cast<std::size_t>(x)] = static_cast<std::int32_t>(cell);
        }
    }
    // Per output cell of one output row: pixels, alpha sum and alpha-weighted luminance sum.
    std::vector<std::int64_t> count(static_cast<std::size_t>(outWidth));
    std::vector<std::int64_t> alpha(static_cast<std::size_t>(outWidth));
    std::vector<std::int64_t> light(static_cast<std::size_t>(outWidth));
    const std::int64_t bytesPerPixel = BytesPerPixel(image.format);

    for (std::int64_t outY = 0; outY < outHeight; ++outY) {
        std::fill(count.begin(), count.end(), 0);
        std::fill(alpha.begin(), alpha.end(), 0);
        std::fill(light.begin(), light.end(), 0);
        const std::int64_t rowEnd = Edge(outY + 1, image.height, outHeight);
        for (std::int64_t y = Edge(outY, image.height, outHeight); y < rowEnd; ++y) {
            const std::uint8_t* row = image.bytes.data() + y * image.stride;
            for (std::int64_t x = 0; x < image.width; ++x) {
                const std::uint8_t* p = row + x * bytesPerPixel;
                std::int64_t a = 255;
                std::int64_t lum = 0;
                if (image.format == SourcePixels::Gray8) {
                    // Grey is scaled by the full weight sum so that it sits on the same 0..255000
                    // scale as the weighted RGB sum, and it counts as fully opaque.
                    lum = p[0] * kWeightSum;
                } else {
                    lum = p[0] * kRedWeight + p[1] * kGreenWeight + p[2] * kBlueWeight;
                    a = p[3];
                }
                const auto cell =
                    static_cast<std::size_t>(cellOfColumn[static_cast<std::size_t>(x)]);
                count[cell] += 1;
                alpha[cell] += a;
                // Luminance is weighted by alpha, so transparent pixels add nothing to the
                // brightness. The sums stay far below the int64 range even for a cell of
                // kMaxImagePixels pixels.
                light[cell] += lum * a;
            }
        }
        for (std::int64_t outX = 0; outX < outWidth; ++outX) {
            const auto cell = static_cast<std::size_t>(outX);
            // A cell stays kGround when its mean alpha is below 127.5. Because count is at least
            // 1, any cell that passes has alpha above 0, so the divisor is never zero.
            if (2 * alpha[cell] < 255 * count[cell]) {
                continue;  // mostly transparent
            }
            const std::int64_t divisor = alpha[cell] * kWeightSum;
            // The result is the rounded alpha-weighted mean. For example, one opaque white pixel
            // (luminance 255000) and one fully transparent black pixel give 255 * 255000 * 255 /
            // (255 * 1000) = 255, so the transparent half does not darken the cell.
            result.luminance[static_cast<std::size_t>(outY * outWidth + outX)] =
                static_cast<std::int16_t>((light[cell] + divisor / 2) / divisor);
        }
    }
    return result;
}

bool HasTransparentPixels(const ScaledImage& image) {
    return std::find(image.luminance.begin(), image.luminance.end(), ScaledImage::kGround) !=
           image.luminance.end();
}

ImportedBitmap ShadeImage(const ScaledImage& image, const ImageConversion& conversion) {
    ImportedBitmap result;
    // The threshold is tested before the image's own problem, so BadThreshold wins over any
    // scaling failure.
    if (conversion.threshold < 0 || conversion.threshold > kMaxImportThreshold) {
        result.problem = ImageProblem::BadThreshold;
        return result;
    }
    result.problem = image.problem;
    if (!result.Ok()) {
        return result;
    }
    // The scaled image is checked again, since any caller may pass one. A size beyond the tile
    // limit, or a luminance vector of the wrong length, counts as Incomplete.
    if (image.width < 1 || image.height < 1 || image.width > kMaxImportPixels ||
        image.height > kMaxImportPixels ||
        image.luminance.size() != static_cast<std::size_t>(image.width) * image.height) {
        result.problem = ImageProblem::Incomplete;
        return result;
    }
    result.pixelWidth = image.width;
    result.pixelHeight = image.height;
    // Counts are rounded up to whole tiles, so a width of one pixel more than TileImage::kSize
    // needs two tiles.
    result.widthTiles = (image.width + TileImage::kSize - 1) / TileImage::kSize;
    result.heightTiles = (image.height + TileImage::kSize - 1) / TileImage::kSize;
    result.tiles.assign(static_cast<std::size_t>(result.widthTiles) * result.heightTiles,
                        TileImage{});
    for (std::int32_t y = 0; y < image.height; ++y) {
        for (std::int32_t x = 0; x < image.width; ++x) {
            const std::int16_t luminance =
                image.luminance[static_cast<std::size_t>(y) * image.width + x];
            if (!DecideSet(luminance, conversion, x, y)) {
                continue;
            }
            TileImage& tile = result.tiles[static_cast<std::size_t>(
                (y / TileImage::kSize) * result.widthTiles + x / TileImage::kSize)];
            // Only set pixels are written; every other pixel keeps what TileImage{} holds.
            tile.SetPixel(x % TileImage::kSize, y % TileImage::kSize, 1);
        }
    }
    return result;
}

ImportedBitmap ConvertImage(const SourceImage& image, const ImageConversion& conversion) {
    // The threshold is checked before scaling so that a bad threshold costs no pass over the
    // image.
    if (conversion.threshold < 0 || conversion.threshold > kMaxImportThreshold) {
        ImportedBitmap refused;
        refused.problem = ImageProblem::BadThreshold;
        return refused;
    }
    return ShadeImage(ScaleImage(image), conversion);
}

std::u16string ImageProblemMessage(ImageProblem problem, std::u16string_view fileName) {
    switch (problem) {
        case ImageProblem::None:
            return {};
        case ImageProblem::Unreadable:
            return WithName(u"Cannot read the image file:  ", fileName);
        case ImageProblem::NotSupported:
            return WithName(u"Only PNG, BMP and JPEG images can be imported:  ", fileName);
        case ImageProblem::Empty:
            return WithName(u"The image has no pixels:  ", fileName);
        case ImageProblem::TooLarge:
            return WithName(u"The image is too large to import:  ", fileName);
        case ImageProblem::Incomplete:
            return WithName(u"The image data is incomplete:  ", fileName);
        case ImageProblem::BadThreshold:
            // This is the only message that omits the file name. Values outside the enum fall
            // through to an empty text.
            return u"Threshold must be in the range from 0 to 255";
    }
    return {};
}

std::u16string NextImportedBitmapName(const CLumoraDoc& doc) {
    return NextFreeName(doc).name;
}

bool CheckImportedBitmapName(const CLumoraDoc& doc, std::u16string_view name) {
    // The same texts as a rename of a bitmap in the grid.
    if (!name.starts_with(u"BitmapData")) {
        doc.ShowMessage(u"Bitmap name must begin with 'BitmapData'");
        return false;
    }
    // The checks run in a fixed order and stop at the first failure, so only one message is shown.
    // SpinNameRefusal gets nullptr because a new bitmap has no old name to exempt.
    if (name.find_first_of(u" \r\n\t") != std::u16string_view::npos) {
        doc.ShowMessage(u"Bitmap name may not contain whitespace");
        return false;
    }
    if (const std::optional<std::u16string> refusal = SpinNameRefusal(doc, name, nullptr)) {
        doc.ShowMessage(*refusal);
        return false;
    }
    return true;
}

std::optional<Refresh> AddImportedBitmap(CLumoraDoc& doc, const ImportedBitmap& bitmap,
                                         std::u16string_view name) {
    // Tile counts must lie within 1..kMaxImportTiles and match the tile vector's length, or the
    // document is left untouched.
    if (!bitmap.Ok() || bitmap.widthTiles < 1 || bitmap.heightTiles < 1 ||
        bitmap.widthTiles > kMaxImportTiles || bitmap.heightTiles > kMaxImportTiles ||
        bitmap.tiles.size() != static_cast<std::size_t>(bitmap.widthTiles) * bitmap.heightTiles) {
        return std::nullopt;
    }
    if (!name.empty() && !CheckImportedBitmapName(doc, name)) {
        return std::nullopt;
    }
    // The free name is taken from the document as it is before AddBitmap runs.
    const FreeName free = NextFreeName(doc);
    const std::size_t before = doc.bitmaps.size();
    doc.AddBitmap(bitmap.widthTiles, bitmap.heightTiles, 1);
    // If AddBitmap did not append exactly one bitmap, nothing further is changed, the counter
    // included.
    if (doc.bitmaps.size() != before + 1) {
        return std::nullopt;
    }
    CLmBitmap& added = *doc.bitmaps.back();
    added.tiles = bitmap.tiles;
    if (!name.empty()) {
        added.name = std::u16string(name);
    } else {
        added.name = free.name;
        // The counter advances only when the generated name is used; a typed name leaves it as it
        // was.
        doc.bitmapCounter = free.counter;
    }
    // Clearing the form and component makes ChangeProperty route later edits to the bitmap rule
    // set.
    doc.currentForm = nullptr;
    doc.currentComponent = nullptr;
    doc.currentBitmap = &added;
    doc.SetModifiedFlag(true);
    return Refresh::Repaint | Refresh::RefillGrid;
}

}  // namespace lumora
