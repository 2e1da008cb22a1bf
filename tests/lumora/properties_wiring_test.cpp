/*
 * Tests how the properties dock is wired into the frame: its grid shows the properties of the
 * document's selection, is refilled once per tree click and per new document, renames tree items
 * when a name is edited, asks the view to render after an edit, and the add bitmap, settings and
 * colors commands open their dialogs without changing the document when cancelled. Grid contents
 * are checked against the property set the core builds for the same document.
 */
#include <QDockWidget>
#include <QSignalSpy>
#include <QTimer>

#include "app/document_controller.h"
#include "frame_fixture.h"
#include "objecttree/object_tree_pane.h"
#include "objecttree/object_tree_widget.h"
#include "properties/property_set.h"
#include "propertiespane/add_bitmap_dialog.h"
#include "propertiespane/colors_dialog.h"
#include "propertiespane/grid_test_support.h"
#include "propertiespane/properties_pane.h"
#include "propertiespane/settings_dialog.h"

namespace lumora::testing {
namespace {

using namespace lumora::cmd;

// Fixture over the running frame, with the dock's grid and the object tree at hand.
class PropertiesWiringTest : public FrameTest {
  protected:
    ui::PropertiesPane* pane() { return PropertiesContent(); }
    ui::PropertyGrid& grid() { return *pane()->Grid(); }
    QTreeWidget* tree() { return frame().ObjectTree().Tree(); }
    // The entries the grid shows against the core's set for the document's selection.
    void ExpectGridShowsTheCoresSet() {
        std::vector<std::pair<QString, QString>> expected;
        for (const PropertyGroup& group : BuildPropertySet(doc()).groups) {
            for (const PropertyEntry& entry : group.entries) {
                expected.emplace_back(Q(entry.name), Q(DisplayText(entry.value)));
            }
        }
        std::vector<std::pair<QString, QString>> shown;
        for (const ShownEntry& entry : ReadGrid(grid())) {
            shown.emplace_back(entry.name, entry.value);
        }
        EXPECT_EQ(shown, expected);
    }
};

TEST_F(PropertiesWiringTest, TheDockShowsTheCurrentFormAndFollowsTreeSelectionAndNewDocuments) {
    ASSERT_NE(pane(), nullptr);
    // A new application starts on Form1 with its last component selected.
    ASSERT_NE(doc().currentForm, nullptr);
    EXPECT_EQ(doc().currentForm->name, u"Form1");
    EXPECT_EQ(Shown(grid(), "Name"), Q(SelectedItemName(doc())));
    ExpectGridShowsTheCoresSet();

    // Each tree click moves the grid to the clicked item, including a component with its own
    // entries and a bitmap.
    ClickTreeItem("Form1");
    EXPECT_EQ(Shown(grid(), "Name"), "Form1");
    ExpectGridShowsTheCoresSet();

    ClickTreeItem("Number1");
    ASSERT_NE(doc().currentComponent, nullptr);
    EXPECT_EQ(doc().currentComponent->name, u"Number1");
    EXPECT_EQ(Shown(grid(), "Name"), "Number1");
    EXPECT_NE(grid().EntryItem("Max. Value"), nullptr);
    ExpectGridShowsTheCoresSet();

    ClickTreeItem("BitmapData1");
    EXPECT_EQ(Shown(grid(), "Name"), "BitmapData1");
    ExpectGridShowsTheCoresSet();

    // A new document is shown from its own current form, not the old selection.
    ClickTreeItem("Button1");
    ASSERT_EQ(Shown(grid(), "Name"), "Button1");
    // Answering No to the save prompt lets File New discard the edited document without blocking.
    dialogs.saveAnswer = SaveAnswer::No;
    Trigger(kFileNew);
    EXPECT_EQ(Shown(grid(), "Name"), Q(SelectedItemName(doc())));
    EXPECT_NE(Shown(grid(), "Name"), "Button1");
    ExpectGridShowsTheCoresSet();
}

TEST_F(PropertiesWiringTest, ATreeClickAndANewDocumentFillTheGridOnce) {
    QSignalSpy fills(pane(), &ui::PropertiesPane::gridFilled);
    // Each click changes the selection (Form1 is selected at the start).
    const char* items[] = {"Number1", "BitmapData1", "Button1", "Form1"};
    for (const char* item : items) {
        fills.clear();
        ClickTreeItem(item);
        EXPECT_EQ(fills.count(), 1) << item;
    }
    fills.clear();
    dialogs.saveAnswer = SaveAnswer::No;
    Trigger(kFileNew);
    EXPECT_EQ(fills.count(), 1);
}

TEST_F(PropertiesWiringTest, RenamingAComponentRenamesItsTreeItem) {
    ClickTreeItem("Button1");
    // The name edit reaches the component and renames its tree item in place.
    TypeInto(grid(), "Name", "ButtonOk");
    EXPECT_EQ(doc().currentComponent->name, u"ButtonOk");
    EXPECT_NE(TreeItem("ButtonOk"), nullptr);
    EXPECT_EQ(TreeItem("Button1"), nullptr);
    EXPECT_EQ(Shown(grid(), "Name"), "ButtonOk");

    // A refused name leaves the tree as it was.
    TypeInto(grid(), "Name", "Text1");
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back(), u"Object name must begin with Button");
    EXPECT_NE(TreeItem("ButtonOk"), nullptr);
    EXPECT_EQ(TreeItem("Text1")->parent(), TreeItem("Form1"));
}

TEST_F(PropertiesWiringTest, AnEditAsksTheFramesViewToRender) {
    std::vector<Refresh> refreshes;
    // Collects every refresh request sent after the click, which the clear below discards.
    QObject::connect(&app->Controller(), &app::DocumentController::viewRefreshRequested,
                     [&](Refresh refresh) { refreshes.push_back(refresh); });
    ClickTreeItem("Button1");
    refreshes.clear();
    TypeInto(grid(), "Top", "7");
    EXPECT_EQ(doc().currentComponent->top, 7);
    // One refresh for the edit: the render, with the command states the session asks for.
    EXPECT_EQ(refreshes, std::vector<Refresh>{Refresh::Render | Refresh::Commands});
}

TEST_F(PropertiesWiringTest, TheViewsCommandsRefillTheGrid) {
    Trigger(kAddButton);
    ASSERT_EQ(doc().currentComponent->name, u"Button2");
    EXPECT_EQ(Shown(grid(), "Name"), "Button2");
    Trigger(kAddForm);
    EXPECT_EQ(Shown(grid(), "Name"), Q(SelectedItemName(doc())));
    ExpectGridShowsTheCoresSet();
}

// Answers the modal dialog a command opens with Cancel, noting what it was.
template <typename Dialog>
bool OpensAndCancels(QAction* action) {
    bool seen = false;
    // The zero timer fires inside the dialog's modal loop; it checks the active modal widget's
    // type and sends Escape to whatever modal is open, so trigger returns even when the type is
    // wrong.
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            QTest::keyClick(modal, Qt::Key_Escape);
        }
    });
    action->trigger();
    return seen;
}

TEST_F(PropertiesWiringTest, TheDialogCommandsOpenTheirDialogsAndCancelChangesNothing) {
    for (int id : {kAddBitmap, kSettings, kColors}) {
        // Command states are refreshed before each enabled check.
        frame().Commands().UpdateAll();
        EXPECT_TRUE(command(id)->isEnabled()) << id;
    }
    // Snapshots of the colors and the bitmap count to compare after the three cancels.
    const auto colors = doc().appColors;
    const std::size_t bitmaps = doc().bitmaps.size();
    EXPECT_TRUE(OpensAndCancels<ui::AddBitmapDialog>(command(kAddBitmap)));
    EXPECT_TRUE(OpensAndCancels<ui::SettingsDialog>(command(kSettings)));
    EXPECT_TRUE(OpensAndCancels<ui::AppColorsDialog>(command(kColors)));
    EXPECT_EQ(doc().bitmaps.size(), bitmaps);
    EXPECT_EQ(doc().appColors, colors);
    EXPECT_FALSE(doc().IsModified());
}

}  // namespace
}  // namespace lumora::testing
