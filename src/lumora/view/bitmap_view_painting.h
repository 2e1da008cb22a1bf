#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

class QPainter;

namespace lumora {
class CLumoraDoc;
struct CLmBitmap;
}  // namespace lumora

namespace lumora::designer {

// The zoom of the current bitmap in a view of this size.
int BitmapViewZoom(const CLumoraDoc& doc, QSize view);

// The point the status text is computed from: the client point itself over a form, over a
// bitmap the same pixel at the least zoom the text is counted in.
QPoint StatusPoint(const CLumoraDoc& doc, QPoint client, int zoom);

// The bitmap editing view at its zoom: the composed view (five screen pixels per bitmap pixel)
// sampled once per bitmap pixel and enlarged by a whole factor, so that every pixel stays a
// square of zoom x zoom.
QImage ZoomedBitmapImage(const QImage& standard, int zoom);

// Lines along the edges of the bitmap's 16 x 16 tiles, drawn over the zoomed view.
void DrawTileGrid(QPainter& painter, QPoint origin, const CLmBitmap& bitmap, int zoom);

}  // namespace lumora::designer
