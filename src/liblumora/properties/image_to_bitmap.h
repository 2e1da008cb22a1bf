#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/tile_image.h"
#include "properties/refresh.h"

namespace lumora {

class CLumoraDoc;

// A decoded image handed over by a caller that read it from a file: rows top first, stride bytes
// apart. Nothing about it is trusted.
enum class SourcePixels : std::uint8_t { Gray8, Rgba8888 };

struct SourceImage {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t stride = 0;
    SourcePixels format = SourcePixels::Rgba8888;
    std::span<const std::uint8_t> bytes;
};

// Larger images are refused before anyone decodes or allocates them.
inline constexpr std::int64_t kMaxImageSide = 16384;
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;
// The largest bitmap the add-bitmap dialog creates is 10 x 10 tiles.
inline constexpr std::int32_t kMaxImportTiles = 10;
inline constexpr std::int32_t kMaxImportPixels = kMaxImportTiles * TileImage::kSize;

inline constexpr int kDefaultImportThreshold = 128;
inline constexpr int kMaxImportThreshold = 255;

// Threshold: a pixel at least as bright as the threshold is set. Dither: an 8 x 8 ordered
// dither, the threshold moving its middle grey. Opaque: every mostly opaque pixel is set,
// whatever its colour, so that a dark icon on a transparent ground keeps its shape. Set pixels
// are the ones a pixel click turns on, which the designer draws light on a dark ground in a new
// bitmap's colours.
enum class BitmapShading : std::uint8_t { Threshold, Dither, Opaque };

struct ImageConversion {
    BitmapShading shading = BitmapShading::Threshold;
    int threshold = kDefaultImportThreshold;  // 0..255
    // Threshold and Dither set the dark pixels instead of the bright ones. Transparent pixels
    // and the padding to whole tiles stay clear either way.
    bool invert = false;
};

enum class ImageProblem : std::uint8_t {
    None,
    Unreadable,    // the caller could not decode the file
    NotSupported,  // a file of a kind other than PNG, BMP and JPEG
    Empty,
    TooLarge,
    Incomplete,  // fewer bytes than the size and stride need
    BadThreshold,
};

// A bitmap of whole tiles made from an image.
struct ImportedBitmap {
    ImageProblem problem = ImageProblem::None;
    std::int32_t widthTiles = 0;
    std::int32_t heightTiles = 0;
    std::int32_t pixelWidth = 0;  // the image's size after scaling, within the tiles
    std::int32_t pixelHeight = 0;
    std::vector<TileImage> tiles;  // row-major, as a bitmap holds them

    bool Ok() const { return problem == ImageProblem::None; }
    // x, y in pixels of the whole bitmap, top-left first; outside it counts as clear.
    bool PixelSet(std::int64_t x, std::int64_t y) const;
};

// Whether an image of this size may be imported; callers ask before decoding.
ImageProblem CheckImageSize(std::int64_t width, std::int64_t height);

// The size an image is shown at: as it is when it fits 10 x 10 tiles, else scaled down keeping
// its proportions until its longer side is 160 pixels.
struct ScaledImageSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
ScaledImageSize ImportedImageSize(std::int64_t width, std::int64_t height);

// The image at the size it is shown at, one luminance 0..255 per pixel, row by row; kGround
// where the pixel is mostly transparent.
struct ScaledImage {
    static constexpr std::int16_t kGround = -1;
    ImageProblem problem = ImageProblem::None;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::int16_t> luminance;
    std::int64_t sourceWidth = 0;  // the image's own size
    std::int64_t sourceHeight = 0;

    bool Ok() const { return problem == ImageProblem::None; }
};

// Scales down by area averages, so that a dialog shades the same pixels again cheaply.
ScaledImage ScaleImage(const SourceImage& image);
// Whether any pixel of the scaled image counts as transparent ground.
bool HasTransparentPixels(const ScaledImage& image);
// Mostly transparent pixels stay clear, as the ground of a new bitmap.
ImportedBitmap ShadeImage(const ScaledImage& image, const ImageConversion& conversion);
ImportedBitmap ConvertImage(const SourceImage& image, const ImageConversion& conversion);

// The message for a problem with the named file ("Cannot read the image file:  " + file ...).
std::u16string ImageProblemMessage(ImageProblem problem, std::u16string_view fileName);

// The name an imported bitmap gets when none is given: the add-bitmap rule's next name, skipping
// names that items renamed by the user already hold.
std::u16string NextImportedBitmapName(const CLumoraDoc& doc);

// A name given for the imported bitmap passes the rename rule of bitmaps and names no other
// form, component or bitmap: generated code needs unique labels. Refusals are shown.
bool CheckImportedBitmapName(const CLumoraDoc& doc, std::u16string_view name);

// Adds the bitmap under the given name, or under the next free name the add-bitmap rule gives
// when name is empty, and selects it for editing. Nothing changes when the name is refused or
// the bitmap is not a good one. Returns the view's refresh, nothing when nothing was added.
std::optional<Refresh> AddImportedBitmap(CLumoraDoc& doc, const ImportedBitmap& bitmap,
                                         std::u16string_view name);

// What the import dialog's OK hands to its command: the bitmap and the name typed (empty for
// the next free one).
struct ImageImport {
    ImportedBitmap bitmap;
    std::u16string name;
};

}  // namespace lumora
