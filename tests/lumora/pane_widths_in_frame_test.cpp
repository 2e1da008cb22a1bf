#include <QDockWidget>
#include <QTest>

#include "frame_fixture.h"

namespace lumora::testing {
namespace {

class PaneWidthsInFrame : public FrameTest {
  protected:
    QDockWidget* objectView() { return frame().Pane(shell::kObjectViewPaneId); }
    QDockWidget* properties() { return frame().Pane(shell::kPropertiesPaneId); }
    // Resizes the window and lets the layout and any restoring run.
    void ResizeTo(int width) {
        frame().resize(width, 800);
        QTest::qWait(50);
    }
    void ExpectSensibleWidths(const char* when) {
        // A loaded machine may take a while to lay the window out again.
        const bool settled = QTest::qWaitFor(
            [this] { return objectView()->width() >= 160 && properties()->width() >= 240; }, 2000);
        EXPECT_TRUE(settled) << when;
        EXPECT_GE(objectView()->width(), 160) << when;
        EXPECT_GE(properties()->width(), 240) << when;
    }
};

TEST_F(PaneWidthsInFrame, PanesWidenAgainWhenTheWindowHasRoom) {
    ResizeTo(1400);
    ExpectSensibleWidths("at first");
    ResizeTo(frame().minimumSizeHint().width());
    // The squeeze this guards against.
    ASSERT_LT(objectView()->width() + properties()->width(), 160 + 240);
    ResizeTo(1400);
    ExpectSensibleWidths("after widening");

    // A narrow layout stored by a squeezed window widens on the next run.
    ResizeTo(frame().minimumSizeHint().width());
    CloseAndRelaunch();
    ResizeTo(1400);
    ExpectSensibleWidths("after a restart");
}

TEST_F(PaneWidthsInFrame, AUsersNarrowPaneStaysUntilTheWindowIsWidened) {
    ResizeTo(1400);
    frame().resizeDocks({objectView()}, {100}, Qt::Horizontal);
    QTest::qWait(50);
    EXPECT_LT(objectView()->width(), 160);
    ResizeTo(1200);  // narrower: nothing is given back
    EXPECT_LT(objectView()->width(), 160);
}

}  // namespace
}  // namespace lumora::testing
