#pragma once

#include <QString>

#include "properties/image_to_bitmap.h"

namespace lumora::imagefile {

// Reads a PNG, BMP or JPEG file, told apart by its contents, and scales it for import. The size
// the file states is checked before its pixels are decoded; a failure comes back as the
// problem, with no pixels.
ScaledImage ReadImageForImport(const QString& path);

}  // namespace lumora::imagefile
