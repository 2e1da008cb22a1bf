#include "png_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <filesystem>
#include <string_view>

#include "model/checked_file.h"
#include "screen/screen_compositor.h"

namespace lumora::cli {

bool WritePng(const PixelBuffer& buffer, const std::string& path, std::string& error) {
    // The buffer's 0xFFRRGGBB pixels are QImage's RGB32 layout; the image only borrows them.
    const QImage image(reinterpret_cast<const uchar*>(buffer.pixels.data()), buffer.width,
                       buffer.height, static_cast<qsizetype>(buffer.width) * 4,
                       QImage::Format_RGB32);
    // Encoded in memory and then written like a save, so a full disk never leaves a cut PNG in
    // place of the previous one; the name goes to the system as given, not through QString.
    QByteArray encoded;
    QBuffer device(&encoded);
    if (!device.open(QIODevice::WriteOnly) || !image.save(&device, "PNG")) {
        error = "cannot encode the PNG image for '" + path + "'";
        return false;
    }
    const FileWrite written = ReplaceFile(
        std::filesystem::path(path),
        std::string_view(encoded.constData(), static_cast<std::size_t>(encoded.size())));
    if (!written.ok()) {
        error = FileWriteMessage(std::filesystem::path(path), written);
        return false;
    }
    return true;
}

}  // namespace lumora::cli
