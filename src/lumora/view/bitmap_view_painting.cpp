/*
 * Helpers for the bitmap editing view: choosing its zoom, mapping the pointer to the point the
 * status text uses, enlarging the composed bitmap image, and drawing the tile grid over it. The
 * composed image arrives at kMinBitmapZoom screen pixels per bitmap pixel. ZoomedBitmapImage
 * samples it back down to one pixel per bitmap pixel and scales it up to the view's zoom, and
 * DrawTileGrid draws over that result at the same origin and zoom.
 */
#include "view/bitmap_view_painting.h"

#include <QPainter>

#include <algorithm>

#include "designer/bitmap_paint.h"
#include "model/document.h"
#include "model/records.h"

namespace lumora::designer {

int BitmapViewZoom(const CLumoraDoc& doc, QSize view) {
    // With no current bitmap the least zoom is used, so callers always get a usable factor.
    return doc.currentBitmap != nullptr
               ? BitmapZoomFor(view.width(), view.height(), *doc.currentBitmap)
               : kMinBitmapZoom;
}

QPoint StatusPoint(const CLumoraDoc& doc, QPoint client, int zoom) {
    // Form coordinates are not zoomed; only bitmap points are scaled back.
    if (doc.currentForm != nullptr) {
        return client;
    }
    const ContentPoint point = AtStandardZoom({client.x(), client.y()}, zoom);
    return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

QImage ZoomedBitmapImage(const QImage& standard, int zoom) {
    // Integer division drops any partial block at the right or bottom edge; an image smaller than
    // one block in either direction yields a null image.
    const int width = standard.width() / kMinBitmapZoom;
    const int height = standard.height() / kMinBitmapZoom;
    if (width <= 0 || height <= 0) {
        return {};
    }
    QImage pixels(width, height, QImage::Format_RGB32);
    // Each bitmap pixel is read from the centre of its block, e.g. block x = 3 reads column 3 *
    // kMinBitmapZoom + kMinBitmapZoom / 2.
    constexpr int kMiddle = kMinBitmapZoom / 2;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = standard.pixel(x * kMinBitmapZoom + kMiddle, y * kMinBitmapZoom + kMiddle);
        }
    }
    // FastTransformation copies nearest pixels instead of blending them, so each bitmap pixel
    // stays a solid zoom x zoom square.
    return pixels.scaled(width * zoom, height * zoom, Qt::IgnoreAspectRatio,
                         Qt::FastTransformation);
}

void DrawTileGrid(QPainter& painter, QPoint origin, const CLmBitmap& bitmap, int zoom) {
    // Side of one tile in view pixels at this zoom.
    const int tile = TileImage::kSize * zoom;
    // The clamp keeps negative sizes at zero and caps the line count at what kMaxBitmapExtent can
    // hold, so a damaged size cannot drive huge loops.
    const int columns = std::clamp(bitmap.widthTiles, 0, kMaxBitmapExtent / tile + 1);
    const int rows = std::clamp(bitmap.heightTiles, 0, kMaxBitmapExtent / tile + 1);
    if (columns == 0 || rows == 0) {
        return;
    }
    painter.save();
    painter.translate(origin);
    // Mid grey shows on the set (light) and the clear (dark) pixels alike.
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    for (int c = 0; c <= columns; ++c) {
        // The closing line is pulled in by one pixel so that it lies inside the drawn area: with 2
        // columns and a tile of 80 pixels the lines fall at 0, 80 and 159.
        const int x = std::min(c * tile, columns * tile - 1);
        painter.drawLine(x, 0, x, rows * tile - 1);
    }
    for (int r = 0; r <= rows; ++r) {
        const int y = std::min(r * tile, rows * tile - 1);
        painter.drawLine(0, y, columns * tile - 1, y);
    }
    painter.restore();
}

}  // namespace lumora::designer
