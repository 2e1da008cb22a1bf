#include "image_file_reader.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace lumora::imagefile {

namespace {

ScaledImage Refused(ImageProblem problem) {
    ScaledImage refused;
    refused.problem = problem;
    return refused;
}

}  // namespace

ScaledImage ReadImageForImport(const QString& path) {
    const QFileInfo info(path);
    if (info.isFile() && info.size() == 0) {
        return Refused(ImageProblem::Empty);
    }
    QImageReader reader(path);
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
