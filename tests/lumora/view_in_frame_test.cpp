/*
 * Checks the designer view inside the main frame. It fills the central area and follows frame
 * commands triggered by numeric id. When a bitmap is selected it becomes a zoomed pixel editor
 * that is painted by dragging. It reports the pointer's tile in a status pane and draws a new
 * document from scratch. The tests rely on the fixture's starting document containing Button1,
 * Form1 and BitmapData1.
 */
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>
#include <string>

#include "frame_fixture.h"
#include "model/records.h"
#include "screen/form_renderer.h"
#include "screen/tile_screen.h"
#include "shell/main_frame.h"
#include "view/lumora_view.h"

namespace lumora {
namespace {

using testing::FrameTest;

// Dereferences the cast without a check; the first test asserts that it is not null.
designer::CLumoraView& View(shell::MainFrame& frame) {
    return *qobject_cast<designer::CLumoraView*>(frame.CentralView());
}

TEST_F(FrameTest, TheViewFillsTheMiddleAndTakesTheHomeCommands) {
    ASSERT_NE(qobject_cast<designer::CLumoraView*>(frame().CentralView()), nullptr);
    Trigger(180);
    EXPECT_EQ(doc().currentComponent->name, u"Button2");
    EXPECT_TRUE(doc().IsModified());

    Trigger(32786);
    EXPECT_TRUE(command(32786)->isChecked());
    EXPECT_TRUE(View(frame()).ZoomHalf());

    // Showing a bitmap through the Object View disables the form commands.
    doc().SelectByName(u"BitmapData1");
    // Applies the new selection to the view and the grid together, by combining both refresh
    // flags.
    View(frame()).Perform(Refresh::Repaint | Refresh::RefillGrid);
    for (int id : {180, 186, 57635, 32786}) {
        EXPECT_FALSE(command(id)->isEnabled()) << id;
    }
    for (int id : {190, 32791, 57609}) {
        EXPECT_TRUE(command(id)->isEnabled()) << id;
    }
}

// For a move, the button that changed is NoButton; a press or release changes LeftButton. The
// buttons argument is the held state, so a release passes NoButton.
void SendMouse(QWidget* port, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), port->mapToGlobal(QPointF(at)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(port, &event);
}

TEST_F(FrameTest, ABitmapIsZoomedToTheViewGriddedAndPaintedByDragging) {
    designer::CLumoraView& view = View(frame());
    doc().SelectByName(u"BitmapData1");
    ASSERT_NE(doc().currentBitmap, nullptr);
    for (TileImage& tile : doc().currentBitmap->tiles) {
        // Clears every tile, so each pixel checked below starts unset.
        tile = TileImage{};
    }
    view.Perform(Refresh::Repaint | Refresh::RefillGrid);
    QWidget* port = view.viewport();
    const int zoom = view.BitmapZoom();
    ASSERT_GE(zoom, 5);
    // A one-tile bitmap fills the view as far as whole pixels allow.
    EXPECT_EQ(zoom, std::min(40, std::min(port->width(), port->height()) / 16));
    EXPECT_GT(zoom, 5) << "the view is " << port->width() << " x " << port->height();
    // Gives the centre of bitmap pixel (x, y) in view coordinates. With zoom 25, pixel (1, 2) is
    // at (37, 62).
    auto centre = [zoom](int x, int y) { return QPoint(x * zoom + zoom / 2, y * zoom + zoom / 2); };

    // Drag from pixel (1, 2) to (6, 2), then down to (6, 4): one stroke.
    SendMouse(port, QEvent::MouseButtonPress, centre(1, 2), Qt::LeftButton);
    SendMouse(port, QEvent::MouseMove, centre(6, 2), Qt::LeftButton);
    SendMouse(port, QEvent::MouseMove, centre(6, 4), Qt::LeftButton);
    SendMouse(port, QEvent::MouseButtonRelease, centre(6, 4), Qt::NoButton);
    // Undo loads the document again: the bitmap is looked up anew each time.
    auto row = [this](int y) {
        std::string text;
        const CLmBitmap* shown = doc().currentBitmap;
        // Reads the first eight pixels of one row of tile 0 as '#' or '.'. The result is empty if
        // no bitmap is current.
        for (int x = 0; x < 8 && shown != nullptr; ++x) {
            text.push_back(shown->tiles[0].Pixel(x, y) != 0 ? '#' : '.');
        }
        return text;
    };
    // The stroke sets every pixel it passes: x 1 to 6 on row 2, then x 6 on rows 3 and 4.
    EXPECT_EQ(row(2), ".######.");
    EXPECT_EQ(row(3), "......#.");
    EXPECT_EQ(row(4), "......#.");
    EXPECT_TRUE(doc().IsModified());

    // What the view shows: the set pixel light, the tile's edge in the grid's grey.
    const QImage shown = port->grab().toImage();
    const QRgb light = shown.pixel(centre(3, 2));
    const QRgb dark = shown.pixel(centre(3, 8));
    EXPECT_NE(light, dark);
    // A point half a zoom step minus one to the right is still inside the same pixel's cell, so no
    // grid line is drawn within a pixel.
    EXPECT_EQ(shown.pixel(centre(3, 8) + QPoint(zoom / 2 - 1, 0)), dark);  // one pixel's width
    // The grey line at y = zoom * 8 + 1 reaches both the left edge and the last column, x = 16 *
    // zoom - 1.
    EXPECT_EQ(shown.pixel(0, zoom * 8 + 1), qRgb(128, 128, 128));
    EXPECT_EQ(shown.pixel(16 * zoom - 1, zoom * 8 + 1), qRgb(128, 128, 128));

    // One Undo takes the whole stroke back; a click without a drag still toggles one pixel.
    frame().Commands().UpdateAll();
    Trigger(57643);
    EXPECT_EQ(row(2), "........");
    EXPECT_EQ(row(4), "........");
    // A press and release at the same point with no move still toggles one pixel.
    SendMouse(port, QEvent::MouseButtonPress, centre(2, 5), Qt::LeftButton);
    SendMouse(port, QEvent::MouseButtonRelease, centre(2, 5), Qt::NoButton);
    EXPECT_EQ(row(5), "..#.....");
}

TEST_F(FrameTest, PointerPositionGoesToStatusPane120) {
    QWidget* port = View(frame()).viewport();
    // Viewport point (131, 83) is in view tile (8, 5), which the status pane reports as (0,0),
    // relative to the form.
    const QPointF at(8 * 16 + 3, 5 * 16 + 3);  // Form1's top-left tile
    QMouseEvent move(QEvent::MouseMove, at, port->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(port, &move);
    EXPECT_EQ(frame().StatusPane(shell::kStatusReadyPaneId)->text(), QStringLiteral("(0,0)"));
}

TEST_F(FrameTest, ANewDocumentIsShownFromTheStart) {
    Trigger(180);
    Trigger(190);
    doc().SetModifiedFlag(false);
    Trigger(57600);
    EXPECT_EQ(doc().forms.size(), 1u);
    EXPECT_EQ(doc().currentComponent, nullptr);
    // The view's glyphs must equal a fresh TileScreen rendered from the new document with its
    // colours, so nothing from the earlier drawing is left.
    EXPECT_EQ(View(frame()).Screen().tileGlyphs, [this] {
        TileScreen fresh(doc().appColors);
        RenderForm(doc(), fresh, *doc().Messages());
        return fresh.tileGlyphs;
    }());
}

}  // namespace
}  // namespace lumora
