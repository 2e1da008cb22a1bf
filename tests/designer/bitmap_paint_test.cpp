#include "designer/bitmap_paint.h"

#include <gtest/gtest.h>

#include <string>

#include "model/document.h"
#include "model/new_application.h"
#include "model/records.h"

namespace lumora {
namespace {

// The centre of bitmap pixel (x, y) at five screen pixels per bitmap pixel.
ContentPoint At(std::int64_t x, std::int64_t y) {
    return {x * 5 + 2, y * 5 + 2};
}

struct StrokeTest : ::testing::Test {
    StrokeTest() {
        StartNewApplication(doc);
        doc.SelectByName(u"BitmapData1");
        bitmap = doc.currentBitmap;
        doc.SetModifiedFlag(false);
    }
    bool Set(int x, int y) const {
        const TileImage& tile =
            bitmap->tiles[static_cast<std::size_t>((y / 16) * bitmap->widthTiles + x / 16)];
        return tile.Pixel(x % 16, y % 16) != 0;
    }
    // One character per pixel of row y from column 0, '#' set.
    std::string Row(int y, int width) const {
        std::string row;
        for (int x = 0; x < width; ++x) {
            row.push_back(Set(x, y) ? '#' : '.');
        }
        return row;
    }
    void Clear() {
        for (TileImage& tile : bitmap->tiles) {
            tile = TileImage{};
        }
    }

    CLumoraDoc doc;
    CLmBitmap* bitmap = nullptr;
    BitmapStroke stroke;
};

TEST_F(StrokeTest, TheFirstPixelsNewValueIsPaintedAlongTheDrag) {
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(doc.currentForm, nullptr);
    Clear();
    stroke.Press(doc, At(1, 2));
    EXPECT_EQ(stroke.MoveTo(doc, {At(1, 2).x + 1, At(1, 2).y}), Refresh::None);  // same pixel
    EXPECT_FALSE(stroke.Started());
    EXPECT_EQ(Row(2, 12), "............");

    // One long move leaves no gap; moving back over set pixels keeps them set.
    EXPECT_EQ(stroke.MoveTo(doc, At(9, 2)), Refresh::Repaint);
    EXPECT_TRUE(stroke.Started());
    EXPECT_EQ(Row(2, 12), ".#########..");
    EXPECT_EQ(stroke.MoveTo(doc, At(3, 2)), Refresh::None);
    EXPECT_EQ(stroke.MoveTo(doc, At(5, 4)), Refresh::Repaint);
    EXPECT_EQ(Row(3, 12), "....#.......");
    EXPECT_EQ(Row(4, 12), ".....#......");
    EXPECT_TRUE(doc.IsModified());
    stroke.Finish();

    // Pressing a set pixel clears along the drag; the part of a move outside the bitmap paints
    // nothing.
    stroke.Press(doc, At(5, 2));
    EXPECT_EQ(stroke.MoveTo(doc, At(7, 2)), Refresh::Repaint);
    EXPECT_EQ(Row(2, 12), ".####...##..");
    stroke.MoveTo(doc, At(-30, 2));
    EXPECT_EQ(Row(2, 12), "........##..");
    stroke.Finish();
    EXPECT_FALSE(stroke.Pressed());
    EXPECT_EQ(stroke.MoveTo(doc, At(1, 1)), Refresh::None);  // no press, no paint
    EXPECT_EQ(Row(1, 12), "............");
}

TEST_F(StrokeTest, NothingIsPaintedWhileAFormIsShown) {
    doc.SelectByName(u"Form1");
    stroke.Press(doc, At(0, 0));
    EXPECT_FALSE(stroke.Pressed());
    EXPECT_EQ(stroke.MoveTo(doc, At(4, 0)), Refresh::None);
}

TEST(BitmapZoom, FollowsTheViewKeepingFiveAsTheLeast) {
    CLmBitmap bitmap;
    struct Case {
        int widthTiles, heightTiles, viewWidth, viewHeight, zoom;
    };
    const Case cases[] = {
        {1, 1, 800, 600, 37},   {2, 1, 1000, 500, 31}, {10, 10, 800, 600, 5},
        {1, 1, 4000, 4000, 40}, {1, 1, 0, 600, 5},     {0, 0, 800, 600, 5},
    };
    for (const Case& c : cases) {
        bitmap.widthTiles = c.widthTiles;
        bitmap.heightTiles = c.heightTiles;
        EXPECT_EQ(BitmapZoomFor(c.viewWidth, c.viewHeight, bitmap), c.zoom)
            << c.widthTiles << "x" << c.heightTiles << " in " << c.viewWidth << "x" << c.viewHeight;
    }
    // The same bitmap pixel at any zoom.
    EXPECT_EQ(BitmapPixelAt(AtStandardZoom({25, 9}, 10)), BitmapPixelAt(At(2, 0)));
    EXPECT_EQ(BitmapPixelAt(AtStandardZoom({-1, 0}, 10)), BitmapPixelAt(At(-1, 0)));
}

}  // namespace
}  // namespace lumora
