#include "designer/drag_edit.h"

#include <gtest/gtest.h>

#include <vector>

#include "designer_test_support.h"
#include "model/document_serialize.h"

namespace lumora {
namespace {

using testing::DesignerDocument;

// Form1 lies at column 8, row 5 (49 x 30 tiles); Group1 covers screen columns 12..36, rows
// 10..23; Button1 columns 26..35, rows 29..32.
constexpr TilePosition kOnButton{27, 30};
constexpr TilePosition kButtonCorner{35, 32};
constexpr TilePosition kOnForm{10, 7};
constexpr TilePosition kFormCorner{56, 34};

TilePosition Offset(TilePosition p, std::int64_t dx, std::int64_t dy) {
    return {p.column + dx, p.row + dy};
}

TEST(DragTargetTest, PressPicksWhatAClickSelectsAndResizesOnlyAtAResizableCorner) {
    DesignerDocument d;
    d.doc.AddComponent(AddTool::Text);  // Text2 at form (5, 5): screen columns 13..17, rows 10..11
    CLmComponent* text = d.doc.currentComponent;
    d.doc.currentComponent = nullptr;
    struct Case {
        TilePosition tile;
        DragKind kind;
        const CLmComponent* component;
    } cases[] = {
        {kOnButton, DragKind::Move, &d.Named(u"Button1")},
        {kButtonCorner, DragKind::Resize, &d.Named(u"Button1")},
        {{13, 20}, DragKind::Move, &d.Named(u"Group1")},
        {{36, 23}, DragKind::Resize, &d.Named(u"Group1")},
        {{17, 11}, DragKind::Move, text},  // a Text's corner moves it: Ctrl+arrows do not size it
        {{14, 10}, DragKind::Move, text},  // lying inside the group box
        {kOnForm, DragKind::Move, nullptr},
        {kFormCorner, DragKind::Resize, nullptr},
        {{7, 7}, DragKind::None, nullptr},  // left of the form
        {{64, 7}, DragKind::None, nullptr},
        {{-1, -1}, DragKind::None, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.tile.column) + "," +
                     ::testing::PrintToString(c.tile.row));
        const DragTarget target = DragTargetAt(d.doc, c.tile);
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.component, c.component);
    }
    d.doc.SelectByName(u"BitmapData1");
    EXPECT_EQ(DragTargetAt(d.doc, kOnButton).kind, DragKind::None);  // the bitmap editing view
}

// A drag ends exactly where the arrow-key nudges it stands for end, bounds included.
TEST(DragEditTest, ADragIsTheNudgesItStandsFor) {
    struct Case {
        const char* what;
        TilePosition press;
        std::int64_t dx, dy;
        const char16_t* item;  // selected for the nudges; empty: the form
        bool resize;
    } cases[] = {
        {"button three right", kOnButton, 3, 0, u"Button1", false},
        {"button far right stops at the edge", kOnButton, 40, 0, u"Button1", false},
        {"button far up and left", kOnButton, -30, -30, u"Button1", false},
        {"button down to the edge", kOnButton, 0, 9, u"Button1", false},
        {"button grows", kButtonCorner, 5, 2, u"Button1", true},
        {"button shrinks to its least", kButtonCorner, -20, -20, u"Button1", true},
        {"group box grows past the screen's bound", {36, 23}, 80, 60, u"Group1", true},
        {"form moves", kOnForm, -4, 3, u"", false},
        {"form to the screen's edge", kOnForm, 100, 100, u"", false},
        {"form narrows to its caption", kFormCorner, -39, -20, u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DesignerDocument dragged;
        DragEdit drag;
        ASSERT_TRUE(drag.Press(dragged.doc, c.press));
        // Through intermediate tiles and straight to the end: the place depends on the end only.
        EXPECT_TRUE(drag.MoveTo(dragged.doc, Offset(c.press, c.dx / 2, c.dy / 2)));
        EXPECT_TRUE(drag.MoveTo(dragged.doc, Offset(c.press, c.dx, c.dy)));
        EXPECT_EQ(drag.Kind(), c.resize ? DragKind::Resize : DragKind::Move);
        EXPECT_TRUE(drag.Finish(dragged.doc));

        DesignerDocument nudged;
        nudged.doc.SelectByName(std::u16string(c.item).empty() ? u"Form1" : c.item);
        for (std::int64_t i = 0; i < std::llabs(c.dx); ++i) {
            nudged.doc.NudgeSelection(c.dx > 0 ? ArrowKey::Right : ArrowKey::Left, c.resize);
        }
        for (std::int64_t i = 0; i < std::llabs(c.dy); ++i) {
            nudged.doc.NudgeSelection(c.dy > 0 ? ArrowKey::Down : ArrowKey::Up, c.resize);
        }
        EXPECT_TRUE(SerializeDocument(dragged.doc) == SerializeDocument(nudged.doc));
        EXPECT_EQ(dragged.doc.currentComponent,
                  std::u16string(c.item).empty() ? nullptr : &dragged.Named(c.item));
    }
}

TEST(DragEditTest, PastTheEdgeTheItemWaitsThereUntilThePointerComesBack) {
    DesignerDocument d;
    CLmComponent& button = d.Named(u"Button1");  // left 18, width 10 on a 49-wide form
    DragEdit drag;
    ASSERT_TRUE(drag.Press(d.doc, kOnButton));
    drag.MoveTo(d.doc, Offset(kOnButton, 30, 0));
    EXPECT_EQ(button.left, 39);
    drag.MoveTo(d.doc, Offset(kOnButton, 22, 0));
    EXPECT_EQ(button.left, 39);
    drag.MoveTo(d.doc, Offset(kOnButton, 20, 0));
    EXPECT_EQ(button.left, 38);
    EXPECT_EQ(drag.Label(), u"Move Button1");
}

TEST(DragEditTest, EscapeAndAReturnToTheStartLeaveTheDocumentAsItWas) {
    DesignerDocument d;
    const std::string before = SerializeDocument(d.doc);
    DragEdit drag;
    ASSERT_TRUE(drag.Press(d.doc, kFormCorner));
    drag.MoveTo(d.doc, Offset(kFormCorner, 5, 5));
    EXPECT_TRUE(d.doc.IsModified());
    EXPECT_EQ(drag.Label(), u"Resize Form1");
    drag.Cancel(d.doc);
    EXPECT_TRUE(SerializeDocument(d.doc) == before);
    EXPECT_FALSE(d.doc.IsModified());
    EXPECT_FALSE(drag.Started());

    ASSERT_TRUE(drag.Press(d.doc, kOnButton));
    drag.MoveTo(d.doc, Offset(kOnButton, 2, 0));
    drag.MoveTo(d.doc, kOnButton);
    EXPECT_TRUE(drag.Finish(d.doc));
    EXPECT_TRUE(SerializeDocument(d.doc) == before);
    EXPECT_FALSE(d.doc.IsModified());

    // A press and release on one tile is a click, not a drag.
    d.doc.currentComponent = nullptr;
    ASSERT_TRUE(drag.Press(d.doc, kOnButton));
    EXPECT_FALSE(drag.MoveTo(d.doc, kOnButton));
    EXPECT_FALSE(drag.Finish(d.doc));
    EXPECT_EQ(d.doc.currentComponent, nullptr);  // selecting stays the release's business
}

}  // namespace
}  // namespace lumora
