#include <QCursor>

#include "designer/command_ids.h"
#include "model/document_serialize.h"
#include "view_fixture.h"

namespace lumora::testing {
namespace {

// Form1 lies at screen column 8, row 5 (49 x 30 tiles); Button1 at form (18, 24), 10 x 4 tiles,
// so on screen columns 26..35 and rows 29..32.
class ViewDragTest : public ViewTest {
  protected:
    void Press(QPoint at) { QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, at); }
    void DragMove(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), Port()->mapToGlobal(QPointF(at)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Port(), &move);
    }
    void Release(QPoint at) { QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, at); }
    // Press, a few moves on the way and release, as a hand does it.
    void Drag(QPoint from, QPoint to) {
        Press(from);
        DragMove(from + QPoint(2, 1));
        DragMove((from + to) / 2);
        DragMove(to);
        Release(to);
    }
    Qt::CursorShape Shape() { return Port()->cursor().shape(); }
};

TEST_F(ViewDragTest, AButtonDraggedThreeTilesMovesThreeAndStopsAtTheFormsEdgeAsArrowsDo) {
    CLmComponent& button = Named(u"Button1");
    Drag(Tile(27, 30), Tile(30, 30));
    EXPECT_EQ(button.left, 21);
    EXPECT_EQ(button.top, 24);
    EXPECT_EQ(doc.currentComponent, &button);  // the dragged item is selected
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(view.History().UndoSteps(), 1u);
    EXPECT_EQ(view.History().UndoLabel(), u"Move Button1");

    // Far past the right edge and the bottom: where the arrow keys stop, 39 + 10 = 49 wide.
    Drag(Tile(30, 30), Tile(63, 47));
    EXPECT_EQ(button.left, 39);
    EXPECT_EQ(button.top, 26);  // 26 + 4 = 30 high
    CLumoraDoc nudged;
    StartNewApplication(nudged);
    nudged.SelectByName(u"Button1");
    for (int i = 0; i < 40; ++i) {
        nudged.NudgeSelection(ArrowKey::Right, false);
        nudged.NudgeSelection(ArrowKey::Down, false);
    }
    EXPECT_EQ(button.left, nudged.currentComponent->left);
    EXPECT_EQ(button.top, nudged.currentComponent->top);
    EXPECT_EQ(view.History().UndoSteps(), 2u);  // one drag, one step
}

TEST_F(ViewDragTest, TheCornerResizesAndHalfSizeDragsByHalfSizeTiles) {
    CLmComponent& button = Named(u"Button1");
    Drag(Tile(35, 32), Tile(37, 33));
    EXPECT_EQ(button.width, 12);
    EXPECT_EQ(button.height, 5);
    EXPECT_EQ(button.left, 18);
    EXPECT_EQ(view.History().UndoLabel(), u"Resize Button1");

    view.RunCommand(cmd::kViewFormsHalf);
    // At half size a tile is 8 pixels: the button's first tile is at (26 * 8, 29 * 8).
    Drag(QPoint(26 * 8 + 4, 29 * 8 + 4), QPoint(24 * 8 + 4, 29 * 8 + 4));
    EXPECT_EQ(button.left, 16);
}

TEST_F(ViewDragTest, EscapePutsTheItemBackAndTheReleaseThenDoesNothing) {
    const std::string before = SerializeDocument(doc);
    Press(Tile(10, 7));  // the form, away from its components
    DragMove(Tile(14, 9));
    EXPECT_EQ(Form1().left, 12);
    QTest::keyPress(&view, Qt::Key_Escape);
    EXPECT_EQ(Form1().left, 8);
    Release(Tile(14, 9));
    EXPECT_TRUE(SerializeDocument(doc) == before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.History().UndoSteps(), 0u);
}

TEST_F(ViewDragTest, AClickWithoutMovementStillSelectsOnRelease) {
    Press(Tile(27, 30));
    DragMove(Tile(27, 30) + QPoint(1, 1));     // a tremble inside the tile
    EXPECT_EQ(doc.currentComponent, nullptr);  // nothing on the press
    Release(Tile(27, 30) + QPoint(1, 1));
    EXPECT_EQ(doc.currentComponent, &Named(u"Button1"));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.History().UndoSteps(), 0u);

    // And a double click still toggles an option button once.
    CLmComponent& option = Named(u"Option1");
    const QPoint on = Tile(8 + option.left, 5 + option.top);
    const std::int32_t value = option.value;
    DoubleClick(on);
    EXPECT_NE(option.value, value);
    EXPECT_EQ(view.History().UndoLabel(), u"Toggle Option1");
}

TEST_F(ViewDragTest, ThePointerShowsMoveAndResizeShapes) {
    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {
        {Tile(27, 30), Qt::SizeAllCursor},    // on Button1
        {Tile(35, 32), Qt::SizeFDiagCursor},  // its bottom-right tile
        {Tile(10, 7), Qt::SizeAllCursor},     // the form
        {Tile(56, 34), Qt::SizeFDiagCursor},  // the form's corner
        {Tile(60, 40), Qt::ArrowCursor},      // beside the form
    };
    for (const auto& c : cases) {
        MoveTo(c.at);
        EXPECT_EQ(Shape(), c.shape) << c.at.x() << "," << c.at.y();
    }
}

}  // namespace
}  // namespace lumora::testing

namespace lumora::testing {
namespace {

TEST_F(ViewTest, DialogsAndTheCodeEditorAreOneStepEachACancelLeavesNone) {
    designer::HomeDialogs dialogs;
    const std::string start = SerializeDocument(doc);
    // A cancelled dialog that wrote nothing: no step.
    dialogs.settings = [](QWidget*, CLumoraDoc&) { return false; };
    view.SetHomeDialogs(dialogs);
    view.RunCommand(cmd::kSettings);
    EXPECT_FALSE(view.History().CanUndo());

    dialogs.settings = [](QWidget*, CLumoraDoc& d) {
        d.backgroundBitmapColor = 3;
        return true;
    };
    view.SetHomeDialogs(dialogs);
    view.RunCommand(cmd::kSettings);
    EXPECT_EQ(view.History().UndoLabel(), u"Change Settings");

    // A double click on Button1 makes a handler stub and opens the editor, accepted here: one
    // step for both.
    editor.answer = std::u16string(u"edited code");
    DoubleClick(Tile(27, 30));
    EXPECT_EQ(doc.customCode, u"edited code");
    EXPECT_EQ(Named(u"Button1").handler, u"OnButton1");
    EXPECT_EQ(view.History().UndoLabel(), u"Edit OnButton1");
    EXPECT_EQ(view.History().UndoSteps(), 2u);

    ASSERT_TRUE(view.RunCommand(cmd::kEditUndo));
    EXPECT_TRUE(Named(u"Button1").handler.empty());
    ASSERT_TRUE(view.RunCommand(cmd::kEditUndo));
    EXPECT_TRUE(SerializeDocument(doc) == start);
    EXPECT_FALSE(view.RunCommand(cmd::kEditUndo));  // nothing left: disabled
    ASSERT_TRUE(view.RunCommand(cmd::kEditRedo));
    EXPECT_EQ(doc.backgroundBitmapColor, 3);
}

}  // namespace
}  // namespace lumora::testing

namespace lumora::testing {
namespace {

TEST_F(ViewTest, HeldArrowKeysOnOneItemAreOneUndoStep) {
    CLmComponent& button = Named(u"Button1");
    Click(Tile(27, 30));
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&view, Qt::Key_Right);
    }
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(button.left, 21);
    EXPECT_EQ(view.History().UndoSteps(), 1u);
    EXPECT_EQ(view.History().UndoLabel(), u"Move Button1");
    Click(Tile(10, 8));  // the form
    QTest::keyClick(&view, Qt::Key_Left);
    EXPECT_EQ(view.History().UndoSteps(), 2u);
    ASSERT_TRUE(view.RunCommand(cmd::kEditUndo));
    ASSERT_TRUE(view.RunCommand(cmd::kEditUndo));
    // Undo loads the document anew: the button is a new object.
    EXPECT_EQ(Named(u"Button1").left, 18);
    EXPECT_EQ(Named(u"Button1").top, 24);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace lumora::testing
