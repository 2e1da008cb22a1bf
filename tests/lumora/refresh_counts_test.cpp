/*
 * Counts, for each way into a change, how many renders, object tree rebuilds and property grid
 * fills one user action causes. Each Case runs after a fresh Launch: its setup first, then the
 * counters are attached and only its action is measured. Renders are counted from the controller's
 * viewRefreshRequested whenever the Refresh includes Render, while rebuilds and fills are counted
 * by QSignalSpy. Every action must also update the command table at least once.
 */
#include <QSignalSpy>

#include <functional>

#include "app/document_controller.h"
#include "frame_fixture.h"
#include "propertiespane/grid_test_support.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;

// Each way into a change, and how often the panes show it: one refresh per change, so no pane
// renders, rebuilds or refills twice for one user action.
class RefreshCountsTest : public FrameTest {
  protected:
    ui::PropertiesPane* pane() { return PropertiesContent(); }
    void PressInView(Qt::Key key) {
        QWidget* view = frame().CentralView();
        view->setFocus();
        QTest::keyClick(view, key);
    }
};

struct Counts {
    int renders;
    int treeRebuilds;
    int gridFills;
};

struct Case {
    const char* name;
    std::function<void()> setup;
    std::function<void()> action;
    Counts expected;
};

TEST_F(RefreshCountsTest, EachChangeReachesEachPaneOnce) {
    // Expected counts are {renders, rebuilds, fills}. A grid edit that moves a component only
    // renders, a rename only rebuilds the tree, and an edit whose clamp refills the grid renders
    // and fills once.
    const Case cases[] = {
        {"Object View click", [] {}, [this] { ClickTreeItem("Button1"); }, {1, 0, 1}},
        {"add a button", [] {}, [this] { Trigger(kAddButton); }, {1, 1, 1}},
        {"undo an add", [this] { Trigger(kAddButton); }, [this] { Trigger(kEditUndo); }, {1, 1, 1}},
        {"redo an add",
         [this] {
             Trigger(kAddButton);
             Trigger(kEditUndo);
         },
         [this] { Trigger(kEditRedo); },
         {1, 1, 1}},
        {"delete in the view",
         [this] { ClickTreeItem("Button1"); },
         [this] { PressInView(Qt::Key_Delete); },
         {1, 1, 1}},
        {"nudge in the view",
         [this] { ClickTreeItem("Button1"); },
         [this] { PressInView(Qt::Key_Right); },
         {1, 0, 1}},
        {"grid edit that moves",
         [this] { ClickTreeItem("Button1"); },
         [this] { TypeInto(*pane()->Grid(), "Top", "7"); },
         {1, 0, 0}},
        {"grid edit that refills",
         [this] {
             ClickTreeItem("Number1");
             doc().currentComponent->value = 80;
             doc().currentComponent->maxValue = 100;
         },
         [this] { TypeInto(*pane()->Grid(), "Max. Value", "50"); },
         {1, 0, 1}},
        {"grid rename",
         [this] { ClickTreeItem("Button1"); },
         [this] { TypeInto(*pane()->Grid(), "Name", "ButtonOk"); },
         {0, 1, 0}},
        {"new document",
         [this] { dialogs.saveAnswer = SaveAnswer::No; },
         [this] { Trigger(kFileNew); },
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Launching per case keeps one case's document and panes from affecting the next.
        Launch();
        c.setup();
        int renders = 0;
        // Connected after setup, so refreshes caused by the setup are not counted.
        const QMetaObject::Connection counting = QObject::connect(
            &app->Controller(), &app::DocumentController::viewRefreshRequested,
            [&renders](Refresh refresh) { renders += Includes(refresh, Refresh::Render) ? 1 : 0; });
        QSignalSpy rebuilds(&frame().ObjectTree(), &objecttree::ObjectTreePane::rebuilt);
        QSignalSpy fills(pane(), &ui::PropertiesPane::gridFilled);
        QSignalSpy commandUpdates(&frame().Commands(), &shell::CommandTable::updated);
        c.action();
        // The lambda holds a reference to this iteration's renders, so it must be disconnected
        // before that variable goes out of scope.
        QObject::disconnect(counting);
        EXPECT_EQ(renders, c.expected.renders);
        EXPECT_EQ(rebuilds.count(), c.expected.treeRebuilds);
        EXPECT_EQ(fills.count(), c.expected.gridFills);
        // After every change the commands are asked again.
        EXPECT_GE(commandUpdates.count(), 1);
    }
}

}  // namespace
}  // namespace lumora::testing
