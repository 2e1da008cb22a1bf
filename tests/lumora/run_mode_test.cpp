/*
 * Drives the frame's run mode from end to end through its commands. Toggling kRunMode hides the
 * design view and shows a RunView that holds a RuntimePreview built from the document; it also
 * disables the editing commands and panes. Toggling it again drops the preview and brings the
 * design back. Before each run the tests take the serialized document, the modified flag and a
 * tile dump, and they compare them afterwards, so whatever the running preview changes must stay
 * in its own state. Mouse input goes through ClickTile, which maps a tile to a widget position,
 * and keys go straight to the RunView.
 */
#include <QDockWidget>
#include <QLabel>
#include <QMouseEvent>

#include "frame_fixture.h"
#include "model/archive_writer.h"
#include "model/records.h"
#include "preview/runtime_preview.h"
#include "screen/tile_dump.h"
#include "shell/output_pane.h"
#include "view/lumora_view.h"
#include "view/run_view.h"

namespace lumora {
namespace {

using testing::FrameTest;

// Serializes the whole document so that a later call can be compared byte for byte; any change
// that the run leaks back into the model shows up as a difference.
std::string Bytes(const CLumoraDoc& doc) {
    ArchiveWriter writer;
    doc.Serialize(writer);
    return std::string(writer.Bytes());
}

void SendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    // A release reports no held buttons, as a real one does. A move or a press reports the given
    // button as held, so the move in ClickTile reports none.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Sends a move, then a press, then a release at the point RunView gives for the tile, so the
// pointer is over the tile before the press, as with a real click.
void ClickTile(designer::RunView& run, int column, int row) {
    const QPointF at = run.PositionOf(column, row);
    SendMouse(&run, QEvent::MouseMove, at, Qt::NoButton);
    SendMouse(&run, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(&run, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

// The new application's Form1 at (5, 8): Option1's mark at screen (18, 16), its caption from
// column 19; Check1's mark at (21, 16).
TEST_F(FrameTest, RunModeRunsTheMainFormAndLeavesTheDesignAsItWas) {
    auto* view = qobject_cast<designer::CLumoraView*>(frame().CentralView());
    ASSERT_NE(view, nullptr);
    auto* run = frame().findChild<designer::RunView*>();
    ASSERT_NE(run, nullptr);
    CLmForm& form = *doc().forms.front();
    // Component 3 is Option1, as the currentComponent check after the run shows; giving it a
    // handler makes the click below write a line to the output pane.
    form.components[3]->handler = u"OnOption1";
    form.components[4]->hotKeyIndex = 1;  // 'T' of "Test Check Box"
    doc().SelectByName(u"Option1");
    // The design is rendered before its tile dump is taken, so the dump compared after the run is
    // of a drawn screen.
    view->Perform(Refresh::Render | Refresh::Repaint);
    const std::string bytes = Bytes(doc());
    const bool modified = doc().IsModified();
    const std::string design = DumpTiles(view->Screen());
    ASSERT_FALSE(command(cmd::kRunMode)->isChecked());
    EXPECT_EQ(command(cmd::kRunMode)->shortcut(), QKeySequence(Qt::Key_F5));

    Trigger(cmd::kRunMode);
    EXPECT_TRUE(command(cmd::kRunMode)->isChecked());
    EXPECT_TRUE(run->isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(frame().StatusPane(shell::kStatusModePaneId)->text(), QStringLiteral("Run Mode"));
    // These are design commands that must be off while running; each failure prints the id that
    // broke.
    for (int id : {180, 186, 190, 191, 57635, cmd::kEditUndo, cmd::kFileNew, cmd::kFileOpen,
                   cmd::kColors, cmd::kViewFormsHalf}) {
        EXPECT_FALSE(command(id)->isEnabled()) << id;
    }
    for (int id : {cmd::kRunMode, cmd::kBuildApp, cmd::kViewOutput, cmd::kAppAbout}) {
        EXPECT_TRUE(command(id)->isEnabled()) << id;
    }
    EXPECT_FALSE(frame().Pane(shell::kPropertiesPaneId)->widget()->isEnabled());
    EXPECT_FALSE(frame().Pane(shell::kObjectViewPaneId)->widget()->isEnabled());

    RuntimePreview& preview = *run->Preview();
    EXPECT_EQ(preview.CurrentFormName(), u"Form1");
    // copy() detaches the pixels, so later repaints of the run view cannot alter this snapshot.
    const QImage before = run->ContentImage().copy();
    // Column 22 of row 18 lies on Option1's caption, not on its mark at column 16, and the click
    // still sets the option. The mark is read at 18 * 64 + 16 because a tile row is 64 entries
    // long.
    ClickTile(*run, 22, 18);
    EXPECT_EQ(preview.Screen().tileGlyphs[18 * 64 + 16], 14);  // the option's mark
    EXPECT_EQ(preview.Component(u"Option1")->value, 0xFF);
    const QImage after = run->ContentImage().copy();
    // At 16 pixels a tile, the compared rectangle starts at pixel (256, 288), which is tile (16,
    // 18), and it is one tile wide and two tiles high.
    EXPECT_NE(before.copy(16 * 16, 18 * 16, 16, 32), after.copy(16 * 16, 18 * 16, 16, 32));
    EXPECT_EQ(frame().Output().Lines().back(), QStringLiteral("OnOption1 called"));

    // The keyboard feeds hot keys.
    QTest::keyClick(run, Qt::Key_T);
    // The T key reaches Check1 through the hot key index set before the run; it checks the box and
    // changes its mark at row 21, column 16.
    EXPECT_EQ(preview.Component(u"Check1")->value, 0xFF);
    EXPECT_EQ(preview.Screen().tileGlyphs[21 * 64 + 16], 88);

    Trigger(cmd::kRunMode);
    EXPECT_FALSE(command(cmd::kRunMode)->isChecked());
    EXPECT_EQ(run->Preview(), nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(run->isVisible());
    // Every snapshot taken before the run must match. The preview worked on its own copy, so the
    // model's Option1 still has value 0 and the selection is unchanged.
    EXPECT_EQ(Bytes(doc()), bytes);
    EXPECT_EQ(doc().IsModified(), modified);
    EXPECT_EQ(doc().currentComponent, form.components[3].get());
    EXPECT_EQ(form.components[3]->value, 0);
    EXPECT_EQ(DumpTiles(view->Screen()), design);
    EXPECT_EQ(frame().StatusPane(shell::kStatusModePaneId)->text(), QStringLiteral("Edit Mode"));
    // Design commands disabled during the run are enabled again.
    for (int id : {180, 190, 57635, cmd::kColors}) {
        EXPECT_TRUE(command(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(frame().Pane(shell::kPropertiesPaneId)->widget()->isEnabled());
}

TEST_F(FrameTest, EachRunStartsAfreshFromTheDocument) {
    auto* run = frame().findChild<designer::RunView*>();
    ASSERT_NE(run, nullptr);
    Trigger(cmd::kRunMode);
    ClickTile(*run, 22, 18);
    EXPECT_EQ(run->Preview()->Component(u"Option1")->value, 0xFF);
    // Stopping and starting again builds a fresh preview from the unchanged document. The option
    // clicked in the first run is therefore clear again, and the mouse column is back at 1 rather
    // than 22.
    Trigger(cmd::kRunMode);
    Trigger(cmd::kRunMode);
    EXPECT_EQ(run->Preview()->Component(u"Option1")->value, 0);
    EXPECT_EQ(run->Preview()->MouseColumn(), 1);
}

TEST_F(FrameTest, RunKeyCodesAreTheKeyboardDriversCodes) {
    using designer::RunView;
    // A plain letter gives its character code (0x61 for 'a'). Shift adds 0x100 to the code of the
    // key (0x41 for 'A' gives 0x141; Down gives 0x1C3), Control adds 0x200 (Ctrl+A gives 0x261),
    // and Left is 0xC0. A lone modifier and a character such as à give 0.
    EXPECT_EQ(RunView::KeyCode(Qt::Key_A, QStringLiteral("a"), Qt::NoModifier), 0x61);
    EXPECT_EQ(RunView::KeyCode(Qt::Key_A, QStringLiteral("A"), Qt::ShiftModifier), 0x141);
    EXPECT_EQ(RunView::KeyCode(Qt::Key_Left, QString(), Qt::NoModifier), 0xC0);
    EXPECT_EQ(RunView::KeyCode(Qt::Key_Down, QString(), Qt::ShiftModifier), 0x1C3);
    EXPECT_EQ(RunView::KeyCode(Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier), 0x0D);
    EXPECT_EQ(RunView::KeyCode(Qt::Key_Shift, QString(), Qt::ShiftModifier), 0);
    EXPECT_EQ(RunView::KeyCode(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier), 0x261);
    EXPECT_EQ(RunView::KeyCode(Qt::Key_Agrave, QStringLiteral("\u00e0"), Qt::NoModifier), 0);
}

TEST_F(FrameTest, RunModeShowsTheDesignersZoomAndEndsWithTheDocument) {
    auto* run = frame().findChild<designer::RunView*>();
    ASSERT_NE(run, nullptr);
    // The forms are switched to half size before the run, so RunView has to take its zoom from the
    // design view.
    Trigger(cmd::kViewFormsHalf);
    Trigger(cmd::kRunMode);
    // Half size: tile (22, 18) lies at 8-pixel tiles.
    EXPECT_LT(run->PositionOf(22, 18).x(), 22 * 8 + 8);
    ClickTile(*run, 22, 18);
    EXPECT_EQ(run->Preview()->Component(u"Option1")->value, 0xFF);

    // A document replaced while running (a dropped file) ends the run.
    emit frame().documentReplaced();
    EXPECT_EQ(run->Preview(), nullptr);
    EXPECT_FALSE(command(cmd::kRunMode)->isChecked());
    EXPECT_TRUE(command(180)->isEnabled());
}

}  // namespace
}  // namespace lumora
