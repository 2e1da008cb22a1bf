#include "image_file_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdint>

#include "model/checked_file.h"

namespace lumora::imagefile {

namespace {

ScaledImage Refused(ImageProblem problem) {
    ScaledImage refused;
    refused.problem = problem;
    return refused;
}

std::uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// Qt reads a BMP whose pixel rows end early as complete, padding it with black, so a file of a
// few dozen bytes could make it decode a picture of many megapixels. An uncompressed BMP must
// hold every row it states.
bool UncompressedBmpIsCut(const QByteArray& bytes) {
    constexpr qsizetype kInfoHeaderEnd = 34;
    if (bytes.size() < kInfoHeaderEnd || LittleEndian(bytes, 14, 4) < 40) {
        return false;
    }
    const std::uint32_t compression = LittleEndian(bytes, 30, 4);
    if (compression != 0 && compression != 3) {  // RGB and bit fields are stored row by row
        return false;
    }
    const std::int64_t width = static_cast<std::int32_t>(LittleEndian(bytes, 18, 4));
    const std::int64_t height = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));
    const std::int64_t bits = LittleEndian(bytes, 28, 2);
    if (CheckImageSize(width, height < 0 ? -height : height) != ImageProblem::None) {
        return false;  // refused for its size anyway
    }
    const std::int64_t rowBytes = (width * bits + 31) / 32 * 4;
    const std::int64_t needed =
        std::int64_t{LittleEndian(bytes, 10, 4)} + rowBytes * (height < 0 ? -height : height);
    return bytes.size() < needed;
}

}  // namespace

ScaledImage ReadImageForImport(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    return ReadImageFileForImport(std::filesystem::path(native.toStdString()));
}

ScaledImage ReadImageFileForImport(const std::filesystem::path& path) {
    const FileRead read = ReadRegularFile(path, kMaxInputFileBytes);
    if (read.problem == FileReadProblem::TooLarge) {
        return Refused(ImageProblem::TooLarge);
    }
    if (!read.ok()) {
        return Refused(ImageProblem::Unreadable);
    }
    return ReadImageBytesForImport(
        QByteArray(read.bytes.data(), static_cast<qsizetype>(read.bytes.size())));
}

ScaledImage ReadImageBytesForImport(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        return Refused(ImageProblem::Empty);
    }
    QBuffer device;
    device.setData(bytes);
    if (!device.open(QIODevice::ReadOnly)) {
        return Refused(ImageProblem::Unreadable);
    }
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty()) {
        return Refused(ImageProblem::Unreadable);
    }
    if (format != "png" && format != "bmp" && format != "jpeg" && format != "jpg") {
        return Refused(ImageProblem::NotSupported);
    }
    const QSize stated = reader.size();
    if (stated.isValid()) {
        const ImageProblem problem = CheckImageSize(stated.width(), stated.height());
        if (problem != ImageProblem::None) {
            return Refused(problem);
        }
    }
    // Even run-length coding gives at most 255 pixels for two bytes; more stated pixels than
    // that can only be left to the reader to make up.
    constexpr std::int64_t kMaxBmpPixelsPerByte = 128;
    const std::int64_t statedPixels =
        stated.isValid() ? std::int64_t{stated.width()} * stated.height() : 0;
    if (format == "bmp" &&
        (UncompressedBmpIsCut(bytes) || statedPixels > kMaxBmpPixelsPerByte * bytes.size())) {
        return Refused(ImageProblem::Incomplete);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return Refused(ImageProblem::Unreadable);
    }
    const ImageProblem problem = CheckImageSize(image.width(), image.height());
    if (problem != ImageProblem::None) {
        return Refused(problem);
    }
    image.convertTo(QImage::Format_RGBA8888);
    if (image.isNull()) {
        return Refused(ImageProblem::Unreadable);
    }
    const SourceImage source{image.width(),
                             image.height(),
                             image.bytesPerLine(),
                             SourcePixels::Rgba8888,
                             {image.constBits(), static_cast<std::size_t>(image.sizeInBytes())}};
    return ScaleImage(source);
}

}  // namespace lumora::imagefile
