#pragma once

#include <cstdint>
#include <optional>

#include "designer/view_geometry.h"
#include "properties/refresh.h"

namespace lumora {

class CLumoraDoc;
struct CLmBitmap;

// The bitmap editing view magnifies each bitmap pixel to zoom x zoom screen pixels: five at
// least, more while the whole bitmap still fits the view.
inline constexpr int kMinBitmapZoom = 5;
inline constexpr int kMaxBitmapZoom = 40;
int BitmapZoomFor(int viewWidth, int viewHeight, const CLmBitmap& bitmap);

// The view's scrollable extent with the bitmap at this zoom (a form is never zoomed).
ViewExtent ZoomedContentExtent(const CLumoraDoc& doc, int zoom);

// A point of the view's content at the given zoom, as the click rules (five screen pixels per
// bitmap pixel) see it: the middle of the same bitmap pixel.
ContentPoint AtStandardZoom(ContentPoint point, int zoom);

// Press and drag over a bitmap: the pressed pixel's new value (the opposite of what it was) is
// painted on every pixel the pointer passes, without gaps between two moves. A press released
// on its own pixel stays a click, which the release rule toggles.
class BitmapStroke {
  public:
    void Press(const CLumoraDoc& doc, ContentPoint point);
    // Starts the stroke once the pointer leaves the pressed pixel; Repaint when pixels changed.
    Refresh MoveTo(CLumoraDoc& doc, ContentPoint point);
    bool Pressed() const { return pressed_.has_value(); }
    bool Started() const { return started_; }
    void Finish();

  private:
    struct Spot {
        std::int64_t x = 0;  // bitmap pixels from the bitmap's top-left corner
        std::int64_t y = 0;
        friend bool operator==(const Spot&, const Spot&) = default;
    };
    static Spot SpotAt(ContentPoint point);
    static bool Paint(CLmBitmap& bitmap, Spot spot, int value);

    std::optional<Spot> pressed_;
    Spot last_;
    int value_ = 1;
    bool started_ = false;
};

}  // namespace lumora
