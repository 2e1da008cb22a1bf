// Feeds arbitrary file bytes to the image import through Qt's readers. A refused image has no
// pixels; an accepted one is no larger than an import shows and shades into whole tiles.

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "image_file_reader.h"
#include "properties/image_to_bitmap.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The JPEG reader is a plugin, found through the application object.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using lumora::fuzz::Check;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const lumora::ScaledImage scaled = lumora::imagefile::ReadImageBytesForImport(bytes);
    if (!scaled.Ok()) {
        Check(scaled.luminance.empty(), "a refused image carries pixels");
        return 0;
    }
    Check(scaled.width > 0 && scaled.height > 0 && scaled.width <= lumora::kMaxImportPixels &&
              scaled.height <= lumora::kMaxImportPixels,
          "an accepted image is larger than an import shows");
    Check(scaled.luminance.size() == static_cast<std::size_t>(scaled.width) * scaled.height,
          "the pixels do not match the size");
    for (const std::int16_t value : scaled.luminance) {
        Check(value >= lumora::ScaledImage::kGround && value <= 255, "a luminance out of range");
    }
    Check(lumora::CheckImageSize(scaled.sourceWidth, scaled.sourceHeight) ==
              lumora::ImageProblem::None,
          "an image beyond the size limits was decoded");
    const lumora::ImportedBitmap bitmap = lumora::ShadeImage(scaled, lumora::ImageConversion{});
    Check(bitmap.Ok(), "an accepted image does not shade");
    Check(bitmap.tiles.size() == static_cast<std::size_t>(bitmap.widthTiles) *
                                     static_cast<std::size_t>(bitmap.heightTiles),
          "the tiles do not match the bitmap's size");
    return 0;
}
