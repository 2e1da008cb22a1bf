/*
 * Checks the object tree pane against the document it shows: the outline built for a new
 * application, how rebuilds after commands keep each item's expansion and highlight the view's
 * selection, how left and right clicks select in the document, and the pane's sorting and toolbar
 * commands. The fixture reaches the pane through the FrameTest frame and flattens its QTreeWidget
 * into indented text, so a whole tree can be compared as one string list. Its Edit helper changes
 * the document through the editing session and controller, so the tree is updated the way a real
 * command would update it.
 */
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>

#include "app/document_controller.h"
#include "common/qt_text.h"
#include "designer/edit_session.h"
#include "frame_fixture.h"
#include "objecttree/object_tree_pane.h"
#include "objecttree/object_tree_widget.h"
#include "properties/property_set.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;

// Fixture over the running frame; every helper reads the live tree, so results reflect the latest
// rebuild.
class ObjectTreePaneTest : public FrameTest {
  protected:
    objecttree::ObjectTreePane& pane() { return frame().ObjectTree(); }
    QTreeWidget* tree() { return pane().Tree(); }

    // The tree as indented text, one line per item.
    QStringList Outline() {
        QStringList lines;
        // Declared as std::function so the lambda can call itself. Each level adds two spaces: the
        // root at depth 0 gives "Untitled Objects", Form1 at depth 1 gives "  Form1", Button1 at
        // depth 2 gives "    Button1".
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            lines.append(QString(depth * 2, u' ') + item->text(0));
            for (int i = 0; i < item->childCount(); ++i) {
                walk(item->child(i), depth + 1);
            }
        };
        // Each top-level item starts its own walk at depth 0, giving depth-first order.
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            walk(tree()->topLevelItem(i), 0);
        }
        return lines;
    }
    // A change made as every entry point makes one: through the session, then performed.
    void Edit(const std::function<void()>& change) {
        // Apply wraps the change as a session step labelled "Edit" and Perform carries it out; the
        // change itself reports Refresh::None, so the test adds no refresh request of its own.
        app->Controller().Perform(app->Editing().Apply(u"Edit", [&] {
            change();
            return Refresh::None;
        }));
    }
    QTreeWidgetItem* Find(const QString& text) {
        // MatchRecursive searches every depth; with duplicate texts the first hit is returned, and
        // an absent item gives nullptr so tests can assert a removal.
        const auto found = tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
};

TEST_F(ObjectTreePaneTest, NewApplicationShowsItsItemsWithNumber1Visible) {
    // A new application gives nine lines: the root, one form with six components, and one bitmap
    // beside the form.
    EXPECT_EQ(Outline(),
              (QStringList{"Untitled Objects", "  Form1", "    Button1", "    Group1", "    Text1",
                           "    Option1", "    Check1", "    Number1", "  BitmapData1"}));
    // The root alone is bold; the form below it is not.
    QTreeWidgetItem* root = tree()->topLevelItem(0);
    EXPECT_TRUE(root->font(0).bold());
    EXPECT_FALSE(Find("Form1")->font(0).bold());
    // Each item carries an integer under Qt::UserRole; these four values are checked as they
    // stand.
    EXPECT_EQ(root->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(Find("Form1")->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(Find("Number1")->data(0, Qt::UserRole).toInt(), 5);
    EXPECT_EQ(Find("BitmapData1")->data(0, Qt::UserRole).toInt(), 7);
    EXPECT_FALSE(Find("Number1")->icon(0).isNull());
    // The form starts open so its components are visible.
    EXPECT_TRUE(Find("Form1")->isExpanded());
    // The view's selection is highlighted.
    ASSERT_EQ(tree()->selectedItems().size(), 1);
    // The single highlighted row names whatever the document reports as selected, converted to Qt
    // text.
    EXPECT_EQ(tree()->selectedItems().front()->text(0),
              ToQt(std::u16string(SelectedItemName(doc()))));
}

// The highlight follows the view's selection, and what the user opened or closed stays so
// through the commands that rebuild the tree.
TEST_F(ObjectTreePaneTest, RebuildsKeepTheExpansionAndHighlightTheSelection) {
    // Gives the one highlighted item's text, or "(N items)" otherwise, so a wrong selection count
    // shows as a readable mismatch.
    const auto highlighted = [this] {
        const auto items = tree()->selectedItems();
        return items.size() == 1 ? items.front()->text(0)
                                 : QStringLiteral("(%1 items)").arg(items.size());
    };
    // Adding a form selects the new one, and the existing form's expansion survives the rebuild.
    Trigger(kAddForm);
    EXPECT_EQ(highlighted(), "Form2");
    EXPECT_TRUE(Find("Form1")->isExpanded());

    // A click at the centre of the row's visual rect selects that component in the document.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      tree()->visualItemRect(Find("Button1")).center());
    ASSERT_EQ(doc().currentComponent->name, u"Button1");
    EXPECT_EQ(highlighted(), "Button1");
    // The Delete key in the view.
    QWidget* view = frame().CentralView();
    // The Delete key goes to the central view, which needs focus to receive it.
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Delete);
    // The deleted component leaves the tree and the highlight falls back to its form.
    EXPECT_EQ(Find("Button1"), nullptr);
    EXPECT_TRUE(Find("Form1")->isExpanded());
    EXPECT_EQ(highlighted(), "Form1");
    // Undo brings the component back and highlights it again.
    Trigger(kEditUndo);
    ASSERT_NE(Find("Button1"), nullptr);
    EXPECT_TRUE(Find("Form1")->isExpanded());
    EXPECT_EQ(highlighted(), "Button1");

    // Closed by the user with the selection elsewhere: cutting that form leaves it closed.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      tree()->visualItemRect(Find("Form2")).center());
    // Form1 is collapsed by hand while Form2 is selected, so the cut below must not reopen it even
    // though Form1 becomes highlighted.
    Find("Form1")->setExpanded(false);
    Trigger(kEditCut);
    EXPECT_EQ(Find("Form2"), nullptr);
    EXPECT_EQ(highlighted(), "Form1");
    EXPECT_FALSE(Find("Form1")->isExpanded());
    // The root stays open through the cut.
    EXPECT_TRUE(tree()->topLevelItem(0)->isExpanded());

    // A renamed form keeps its state.
    Find("Form1")->setExpanded(true);
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      tree()->visualItemRect(Find("Form1")).center());
    // Renaming the current form still finds its expanded state, though the item's text changes
    // from Form1 to Start.
    Edit([this] { doc().currentForm->name = u"Start"; });
    ASSERT_NE(Find("Start"), nullptr);
    EXPECT_TRUE(Find("Start")->isExpanded());
    EXPECT_EQ(highlighted(), "Start");
}

TEST_F(ObjectTreePaneTest, TreeFollowsAnAddADeleteAndARename) {
    Edit([this] { doc().AddComponent(AddTool::Button); });
    EXPECT_EQ(Outline().mid(7, 3), (QStringList{"    Number1", "    Button2", "  BitmapData1"}));
    Edit([this] { doc().DeleteSelection(); });
    EXPECT_FALSE(Outline().contains("    Button2"));
    // Deleting the new, selected button brings the outline back to its nine lines.
    EXPECT_EQ(Outline().size(), 9);
    // components[2] is Text1, the third child of Form1, which sits at outline index 4 (root 0,
    // Form1 1, Button1 2, Group1 3).
    Edit([this] { doc().forms[0]->components[2]->name = u"TextWelcome"; });
    EXPECT_EQ(Outline()[4], "    TextWelcome");
    Edit([this] { doc().AddBitmap(1, 1, 1); });
    // AddBitmap appends the next bitmap as the last line.
    EXPECT_EQ(Outline().back(), "  BitmapData2");
}

TEST_F(ObjectTreePaneTest, ClickingAnItemSelectsItInTheDocument) {
    QSignalSpy refreshes(&app->Controller(), &app::DocumentController::viewRefreshRequested);
    // Reads the first argument of the most recent viewRefreshRequested emission as a Refresh
    // value.
    const auto last = [&refreshes] { return refreshes.back().front().value<Refresh>(); };
    const QRect bitmapRow = tree()->visualItemRect(Find("BitmapData1"));
    // A bitmap click clears the current form, makes the first bitmap current and sends exactly one
    // refresh that includes a repaint.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, bitmapRow.center());
    EXPECT_EQ(doc().currentForm, nullptr);
    EXPECT_EQ(doc().currentBitmap, doc().bitmaps[0].get());
    ASSERT_EQ(refreshes.count(), 1);
    EXPECT_TRUE(Includes(last(), Refresh::Repaint));

    // A form click makes that form current with no component, and the refresh includes a render.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      tree()->visualItemRect(Find("Form1")).center());
    EXPECT_EQ(doc().currentForm, doc().forms[0].get());
    EXPECT_EQ(doc().currentComponent, nullptr);
    EXPECT_TRUE(Includes(last(), Refresh::Render));

    // A click on the root leaves the current form as it was and does not mark the document
    // modified.
    QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                      tree()->visualItemRect(tree()->topLevelItem(0)).center());
    EXPECT_EQ(doc().currentForm, doc().forms[0].get());
    EXPECT_FALSE(doc().IsModified());
}

TEST_F(ObjectTreePaneTest, RightClickSelectsThenOpensTheSortingMenu) {
    QStringList seen;
    // The zero timer fires once the popup's own event loop runs; it records the menu's captions
    // and closes it so sendEvent can return.
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                seen.append(action->text());
            }
            menu->close();
        }
    });
    const QPoint at = tree()->visualItemRect(Find("Check1")).center();
    // A mouse-reason context event at the Check1 row, with the matching global position, sent
    // straight to the viewport.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, tree()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree()->viewport(), &event);
    // The right click selected Check1 before the menu opened.
    EXPECT_EQ(doc().currentComponent->name, u"Check1");
    EXPECT_EQ(seen, (QStringList{"&Sort Alphabeticaly", "Sort by &Type", "Sort by Acc&ess",
                                 "Group by t&ype"}));

    // Grouping by type is the initial choice; choosing sort by type checks it and unchecks
    // grouping, so the choices are exclusive.
    EXPECT_EQ(pane().SortingChoice(), kTreeGroupByType);
    pane().PaneCommand(kTreeSortByType)->trigger();
    EXPECT_EQ(pane().SortingChoice(), kTreeSortByType);
    EXPECT_TRUE(pane().PaneCommand(kTreeSortByType)->isChecked());
    EXPECT_FALSE(pane().PaneCommand(kTreeGroupByType)->isChecked());
    // The order stays the model's.
    EXPECT_EQ(Outline()[2], "    Button1");
}

TEST_F(ObjectTreePaneTest, ToolbarOnlyNewFormActsAndSaysSo) {
    QList<int> ids;
    // Each toolbar action carries its command id as data; the loop collects them in toolbar order
    // and checks that only kTreeNewFolder is enabled and that every action has an icon.
    for (QAction* action : pane().ToolBar()->actions()) {
        ids.append(action->data().toInt());
        EXPECT_EQ(action->isEnabled(), action->data().toInt() == kTreeNewFolder);
        EXPECT_FALSE(action->icon().isNull());
    }
    EXPECT_EQ(ids, (QList<int>{144, 143, 32772, 32773, 32774}));
    // The enabled action only reports a notice, recorded by the test's dialogs.
    pane().PaneCommand(kTreeNewFolder)->trigger();
    EXPECT_EQ(dialogs.notices, QStringList{"New Form (one day)..."});
}

}  // namespace
}  // namespace lumora::testing
