#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>

#include "properties/image_to_bitmap.h"

namespace lumora::imagefile {

// Reads a PNG, BMP or JPEG file, told apart by its contents, and scales it for import. Only a
// regular file up to kMaxInputFileBytes is read (a pipe or a device is refused without
// blocking); the size the image states is checked before its pixels are decoded. A failure
// comes back as the problem, with no pixels.
ScaledImage ReadImageForImport(const QString& path);
// The same for a path as the system spells it, so that names which are not UTF-8 pass through.
ScaledImage ReadImageFileForImport(const std::filesystem::path& path);
// The same for a file's bytes already in memory.
ScaledImage ReadImageBytesForImport(const QByteArray& bytes);

}  // namespace lumora::imagefile
