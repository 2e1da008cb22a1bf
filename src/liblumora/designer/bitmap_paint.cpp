/*
 * Maps view points to bitmap pixels and paints strokes into the current bitmap. BitmapZoomFor
 * picks the largest whole zoom that fits the view, and ZoomedContentExtent and AtStandardZoom
 * convert between the zoomed view and kMinBitmapZoom content. A BitmapStroke runs Press, any
 * number of MoveTo calls, then Finish: Press records the pressed spot and the value opposite the
 * pixel there, the first MoveTo that leaves the spot paints it, and each move paints every pixel
 * on the line from the last spot. While a form is current, strokes do nothing.
 */
#include "designer/bitmap_paint.h"

#include <algorithm>
#include <cstdlib>

#include "model/document.h"
#include "model/records.h"

namespace lumora {

namespace {

constexpr std::int64_t kTilePixels = TileImage::kSize;

}  // namespace

int BitmapZoomFor(int viewWidth, int viewHeight, const CLmBitmap& bitmap) {
    const std::int64_t width = std::int64_t{bitmap.widthTiles} * kTilePixels;
    const std::int64_t height = std::int64_t{bitmap.heightTiles} * kTilePixels;
    // An empty bitmap or view gives the minimum zoom instead of dividing by zero.
    if (width <= 0 || height <= 0 || viewWidth <= 0 || viewHeight <= 0) {
        return kMinBitmapZoom;
    }
    // The smaller whole ratio, clamped into the zoom range; e.g. a 400 by 300 view on a 64 by 32
    // bitmap gives min(6, 9) = 6.
    const std::int64_t fits = std::min(viewWidth / width, viewHeight / height);
    return static_cast<int>(std::clamp<std::int64_t>(fits, kMinBitmapZoom, kMaxBitmapZoom));
}

ViewExtent ZoomedContentExtent(const CLumoraDoc& doc, int zoom) {
    ViewExtent extent = ContentExtent(doc);
    if (doc.currentForm == nullptr) {
        // Bitmap view only: the extent is given at kMinBitmapZoom, so dividing by it first and
        // then multiplying rescales it to zoom.
        extent.width = extent.width / kMinBitmapZoom * zoom;
        extent.height = extent.height / kMinBitmapZoom * zoom;
    }
    return extent;
}

// zoom is raised to at least 1 so FloorDiv never divides by zero; FloorDiv keeps points left of or
// above the origin in negative pixels instead of rounding them to pixel 0. The result is the
// centre of that pixel at kMinBitmapZoom.
ContentPoint AtStandardZoom(ContentPoint point, int zoom) {
    zoom = std::max(zoom, 1);
    return {FloorDiv(point.x, zoom) * kMinBitmapZoom + kMinBitmapZoom / 2,
            FloorDiv(point.y, zoom) * kMinBitmapZoom + kMinBitmapZoom / 2};
}

BitmapStroke::Spot BitmapStroke::SpotAt(ContentPoint point) {
    const BitmapPixel pixel = BitmapPixelAt(point);
    return {pixel.tileColumn * kTilePixels + pixel.x, pixel.tileRow * kTilePixels + pixel.y};
}

// Returns whether a pixel changed: a spot outside the bitmap, a missing image or a pixel already
// at value returns false, so the caller marks the document modified only on a real change.
bool BitmapStroke::Paint(CLmBitmap& bitmap, Spot spot, int value) {
    if (spot.x < 0 || spot.y < 0 || spot.x >= std::int64_t{bitmap.widthTiles} * kTilePixels ||
        spot.y >= std::int64_t{bitmap.heightTiles} * kTilePixels) {
        return false;
    }
    // Images are stored row by row, widthTiles per row.
    const std::int64_t image = (spot.y / kTilePixels) * bitmap.widthTiles + spot.x / kTilePixels;
    if (image >= static_cast<std::int64_t>(bitmap.tiles.size())) {
        return false;  // a damaged file may list fewer images than its size needs
    }
    TileImage& tile = bitmap.tiles[static_cast<std::size_t>(image)];
    const int x = static_cast<int>(spot.x % kTilePixels);
    const int y = static_cast<int>(spot.y % kTilePixels);
    if (tile.Pixel(x, y) == value) {
        return false;
    }
    tile.SetPixel(x, y, value);
    return true;
}

void BitmapStroke::Press(const CLumoraDoc& doc, ContentPoint point) {
    Finish();
    const CLmBitmap* bitmap = doc.currentBitmap;
    if (doc.currentForm != nullptr || bitmap == nullptr) {
        return;
    }
    const Spot spot = SpotAt(point);
    pressed_ = spot;
    last_ = spot;
    const BitmapPixel pixel = BitmapPixelAt(point);
    const std::int64_t image = pixel.tileRow * bitmap->widthTiles + pixel.tileColumn;
    int was = 0;
    // The pixel is read only when it lies inside the bitmap and its image exists; otherwise it
    // counts as clear and the stroke paints 1.
    if (spot.x >= 0 && spot.y >= 0 && pixel.tileColumn < bitmap->widthTiles &&
        pixel.tileRow < bitmap->heightTiles &&
        image < static_cast<std::int64_t>(bitmap->tiles.size())) {
        was = bitmap->tiles[static_cast<std::size_t>(image)].Pixel(pixel.x, pixel.y) != 0 ? 1 : 0;
    }
    value_ = was == 0 ? 1 : 0;
}

Refresh BitmapStroke::MoveTo(CLumoraDoc& doc, ContentPoint point) {
    CLmBitmap* bitmap = doc.currentBitmap;
    if (!pressed_ || bitmap == nullptr || doc.currentForm != nullptr) {
        return Refresh::None;
    }
    const Spot to = SpotAt(point);
    if (to == last_) {
        return Refresh::None;
    }
    bool changed = false;
    // The pressed spot is painted only once the pointer moves off it, so a press and release
    // without moving changes nothing.
    if (!started_) {
        started_ = true;
        changed = Paint(*bitmap, *pressed_, value_);
    }
    // Every pixel on the line from the last one, so that a fast move leaves no gaps.
    const std::int64_t dx = std::llabs(to.x - last_.x);
    const std::int64_t dy = -std::llabs(to.y - last_.y);
    const std::int64_t sx = last_.x < to.x ? 1 : -1;
    const std::int64_t sy = last_.y < to.y ? 1 : -1;
    std::int64_t error = dx + dy;
    Spot at = last_;
    // Bounded by the bitmap view: points from far outside it are not walked pixel by pixel.
    for (int steps = 0; steps < 4 * kMaxBitmapExtent && !(at == to); ++steps) {
        const std::int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            at.y += sy;
        }
        changed = Paint(*bitmap, at, value_) || changed;
    }
    // last_ moves to the target even when the step bound ended the walk early, so the next move
    // starts from where the pointer is.
    last_ = to;
    if (!changed) {
        return Refresh::None;
    }
    doc.SetModifiedFlag(true);
    return Refresh::Repaint;
}

// Clears the pressed spot so MoveTo does nothing until the next Press; Press calls it first, so a
// new stroke never inherits the old one's state.
void BitmapStroke::Finish() {
    pressed_.reset();
    started_ = false;
}

}  // namespace lumora
