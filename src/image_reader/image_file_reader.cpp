/*
 * Turns a path or a byte array into a scaled image for import, or into the one problem that
 * stopped it. Each path form narrows to the next: the QString is encoded to the system's spelling,
 * the file is read whole under a byte limit, and the bytes pass format and size checks before
 * ScaleImage gets RGBA pixels. Every refusal goes through Refused, so a failure carries only its
 * problem on an otherwise default ScaledImage.
 */
#include "image_file_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include "model/checked_file.h"

namespace lumora::imagefile {

namespace {

ScaledImage Refused(ImageProblem problem) {
    ScaledImage refused;
    refused.problem = problem;
    return refused;
}

}  // namespace

ScaledImage ReadImageForImport(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    return ReadImageFileForImport(std::filesystem::path(native.toStdString()));
}

ScaledImage ReadImageFileForImport(const std::filesystem::path& path) {
    const FileRead read = ReadRegularFile(path, kMaxInputFileBytes);
    // TooLarge is picked out before the general failure test, so a file over the limit is reported
    // as too large rather than unreadable.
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
    // The format is taken from the content alone and lower-cased, so the comparison below does not
    // depend on the file name or on the case the reader reports.
    const QByteArray format = reader.format().toLower();
    if (format.isEmpty()) {
        return Refused(ImageProblem::Unreadable);
    }
    if (format != "png" && format != "bmp" && format != "jpeg" && format != "jpg") {
        return Refused(ImageProblem::NotSupported);
    }
    // The stated size comes from the header without decoding pixels, so an oversized image is
    // refused before read() allocates it. An invalid size (the header states none) leaves the
    // check to the decoded image below.
    const QSize stated = reader.size();
    if (stated.isValid()) {
        const ImageProblem problem = CheckImageSize(stated.width(), stated.height());
        if (problem != ImageProblem::None) {
            return Refused(problem);
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return Refused(ImageProblem::Unreadable);
    }
    // Checked again on the decoded image, since a header may state no size or one that differs
    // from what was decoded.
    const ImageProblem problem = CheckImageSize(image.width(), image.height());
    if (problem != ImageProblem::None) {
        return Refused(problem);
    }
    // One pixel layout for ScaleImage, whatever the file held; the conversion can fail and leave a
    // null image.
    image.convertTo(QImage::Format_RGBA8888);
    if (image.isNull()) {
        return Refused(ImageProblem::Unreadable);
    }
    // The source borrows image's bits and passes bytesPerLine as the row stride; image stays alive
    // until ScaleImage returns.
    const SourceImage source{image.width(),
                             image.height(),
                             image.bytesPerLine(),
                             SourcePixels::Rgba8888,
                             {image.constBits(), static_cast<std::size_t>(image.sizeInBytes())}};
    return ScaleImage(source);
}

}  // namespace lumora::imagefile
