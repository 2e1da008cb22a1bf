#include <QSignalSpy>

#include <functional>

#include "app/document_controller.h"
#include "frame_fixture.h"
#include "objecttree/object_tree_pane.h"
#include "objecttree/object_tree_widget.h"
#include "propertiespane/grid_test_support.h"
#include "propertiespane/properties_pane.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;

// Each way into a change, and how often the panes show it: one refresh per change, so no pane
// renders, rebuilds or refills twice for one user action.
class RefreshCountsTest : public FrameTest {
  protected:
    ui::PropertiesPane* pane() {
        return qobject_cast<ui::PropertiesPane*>(frame().Pane(shell::kPropertiesPaneId)->widget());
    }
    void ClickTreeItem(const QString& text) {
        QTreeWidget* tree = frame().ObjectTree().Tree();
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        tree->scrollToItem(found.front());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(found.front()).center());
    }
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
    std::function<void(RefreshCountsTest&)> setup;
    std::function<void(RefreshCountsTest&)> action;
    Counts expected;
};

TEST_F(RefreshCountsTest, EachChangeReachesEachPaneOnce) {
    auto& t = *this;
    const Case cases[] = {
        {"Object View click", [](auto&) {}, [](auto& f) { f.ClickTreeItem("Button1"); }, {1, 0, 1}},
        {"add a button", [](auto&) {}, [](auto& f) { f.Trigger(kAddButton); }, {1, 1, 1}},
        {"undo an add",
         [](auto& f) { f.Trigger(kAddButton); },
         [](auto& f) { f.Trigger(kEditUndo); },
         {1, 1, 1}},
        {"redo an add",
         [](auto& f) {
             f.Trigger(kAddButton);
             f.Trigger(kEditUndo);
         },
         [](auto& f) { f.Trigger(kEditRedo); },
         {1, 1, 1}},
        {"delete in the view",
         [](auto& f) { f.ClickTreeItem("Button1"); },
         [](auto& f) { f.PressInView(Qt::Key_Delete); },
         {1, 1, 1}},
        {"nudge in the view",
         [](auto& f) { f.ClickTreeItem("Button1"); },
         [](auto& f) { f.PressInView(Qt::Key_Right); },
         {1, 0, 1}},
        {"grid edit that moves",
         [](auto& f) { f.ClickTreeItem("Button1"); },
         [](auto& f) { TypeInto(*f.pane()->Grid(), "Top", "7"); },
         {1, 0, 0}},
        {"grid edit that refills",
         [](auto& f) { f.ClickTreeItem("Number1"); },
         [](auto& f) { TypeInto(*f.pane()->Grid(), "Min. Value", "5"); },
         {1, 0, 1}},
        {"grid rename",
         [](auto& f) { f.ClickTreeItem("Button1"); },
         [](auto& f) { TypeInto(*f.pane()->Grid(), "Name", "ButtonOk"); },
         {0, 1, 0}},
        {"new document",
         [](auto& f) { f.dialogs.saveAnswer = SaveAnswer::No; },
         [](auto& f) { f.Trigger(kFileNew); },
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch();
        c.setup(t);
        int renders = 0;
        const QMetaObject::Connection counting = QObject::connect(
            &app->Controller(), &app::DocumentController::viewRefreshRequested,
            [&renders](Refresh refresh) { renders += Includes(refresh, Refresh::Render) ? 1 : 0; });
        QSignalSpy rebuilds(&frame().ObjectTree(), &objecttree::ObjectTreePane::rebuilt);
        QSignalSpy fills(pane(), &ui::PropertiesPane::gridFilled);
        QSignalSpy commandUpdates(&frame().Commands(), &shell::CommandTable::updated);
        c.action(t);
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
