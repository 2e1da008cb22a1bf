/*
 * Tests how the Object View's item list is built from a document and how its open branches survive
 * a rebuild. ObjectTreeItems flattens the document into items, each with a text, a kind, a parent
 * index and a makeVisible flag for the current item. ObjectTreeItemKey gives each item a key.
 * ExpandedObjectTreeItems uses the keys saved before a change to decide which items of the new
 * list are open. HandleTreeSelection maps a clicked item's text back onto the document's
 * selection.
 */
#include "designer/object_tree_items.h"

#include <gtest/gtest.h>

#include <functional>

#include "designer/tree_selection.h"
#include "model/document.h"
#include "model/new_application.h"

namespace lumora {
namespace {

using K = TreeItemKind;

class ObjectTreeItemsTest : public ::testing::Test {
  protected:
    // Every test starts from a new application: Form1 with six components and one bitmap, as the
    // first test lists.
    void SetUp() override { StartNewApplication(doc); }
    CLumoraDoc doc;
};

TEST_F(ObjectTreeItemsTest, NewApplicationListsFormComponentsAndBitmap) {
    // parent is the index of the parent item: -1 for the root, 0 for forms and bitmaps, 1 for
    // Form1's components. Only Number1, the current item of a new application, is marked to be
    // shown.
    const std::vector<ObjectTreeItem> expected = {
        {u"Untitled Objects", K::Application, -1, false},
        {u"Form1", K::Form, 0, false},
        {u"Button1", K::Component, 1, false},
        {u"Group1", K::Component, 1, false},
        {u"Text1", K::Component, 1, false},
        {u"Option1", K::Component, 1, false},
        {u"Check1", K::Component, 1, false},
        {u"Number1", K::Component, 1, true},
        {u"BitmapData1", K::Bitmap, 0, false},
    };
    EXPECT_EQ(ObjectTreeItems(doc), expected);
}

TEST_F(ObjectTreeItemsTest, FormsComeBeforeBitmapsAndTheCurrentItemIsShown) {
    // Form2's item comes after Form1's six components, at index 8, which moves the two bitmaps to
    // indexes 9 and 10.
    doc.AddForm();  // Form2, current with no component
    doc.AddBitmap(2, 1, 1);
    const auto items = ObjectTreeItems(doc);
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[8].text, u"Form2");
    EXPECT_EQ(items[8].parent, 0);
    EXPECT_TRUE(items[8].makeVisible);
    EXPECT_EQ(items[9].text, u"BitmapData1");
    EXPECT_EQ(items[10].text, u"BitmapData2");
    // A bitmap is shown only while no form is current.
    EXPECT_FALSE(items[10].makeVisible);
    doc.SelectByName(u"BitmapData2");
    EXPECT_TRUE(ObjectTreeItems(doc)[10].makeVisible);
}

// The keys of the expanded items, as the Object View would read them before a rebuild.
ObjectTreeExpansion OpenNow(const std::vector<ObjectTreeItem>& items,
                            const std::vector<bool>& expanded) {
    // known separates a state read from a tree from the default one passed as {} for a first
    // build, which has nothing to restore.
    ObjectTreeExpansion state;
    state.known = true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (expanded[i]) {
            state.expanded.insert(ObjectTreeItemKey(items, i));
        }
        // Only the item marked makeVisible is recorded as the selection, together with whether it
        // was open itself.
        if (items[i].makeVisible) {
            state.selected = ObjectTreeItemKey(items, i);
            state.selectedExpanded = expanded[i];
        }
    }
    return state;
}

// Lists the texts of the open items in order, so a test can compare them with a plain list of
// names.
std::vector<std::u16string> OpenNames(const std::vector<ObjectTreeItem>& items,
                                      const std::vector<bool>& expanded) {
    std::vector<std::u16string> names;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (expanded[i]) {
            names.push_back(items[i].text);
        }
    }
    return names;
}

TEST_F(ObjectTreeItemsTest, KeysTellKindsAndPathsApartAndIgnoreTheApplicationName) {
    doc.AddForm();
    // A form given the bitmap's text can still get a key of its own only if keys depend on the
    // kind or the path as well as the text; the set size below checks that every key differs.
    doc.forms[1]->name = u"BitmapData1";  // a form named like the bitmap
    auto items = ObjectTreeItems(doc);
    std::set<std::u16string> keys;
    for (std::size_t i = 0; i < items.size(); ++i) {
        keys.insert(ObjectTreeItemKey(items, i));
    }
    EXPECT_EQ(keys.size(), items.size());
    const std::u16string formKey = ObjectTreeItemKey(items, 1);
    const std::u16string rootKey = ObjectTreeItemKey(items, 0);
    // Renaming the application changes the root's text, yet the root and Form1 must keep their
    // keys, so saved expansion survives the rename.
    doc.appName = u"Renamed";
    items = ObjectTreeItems(doc);
    EXPECT_EQ(ObjectTreeItemKey(items, 1), formKey);
    EXPECT_EQ(ObjectTreeItemKey(items, 0), rootKey);
}

// Each step changes the document the way a command does, between two rebuilds.
TEST_F(ObjectTreeItemsTest, ARebuildKeepsWhatWasOpen) {
    // With Button1 selected and no saved state, the first build opens the root and Form1, the path
    // down to the selection.
    doc.AddForm();  // Form2, selected
    doc.SelectByName(u"Button1");
    auto items = ObjectTreeItems(doc);
    std::vector<bool> open = ExpandedObjectTreeItems(items, {});
    EXPECT_EQ(OpenNames(items, open), (std::vector<std::u16string>{u"Untitled Objects", u"Form1"}));

    const struct {
        const char* what;
        std::function<void()> change;
        std::function<void(std::vector<bool>&, const std::vector<ObjectTreeItem>&)> userOpens;
        std::vector<std::u16string> expected;
    } steps[] = {
        {"the user opens Form2, a component of Form1 is deleted",
         [&] { doc.DeleteSelection(); },
         [](std::vector<bool>& o, const auto& its) {
             // OR-ing opens Form2 and leaves every other item as it was.
             for (std::size_t i = 0; i < its.size(); ++i) {
                 o[i] = o[i] || its[i].text == u"Form2";
             }
         },
         {u"Untitled Objects", u"Form1", u"Form2"}},
        {"the user closes Form1 and the root; Form2 is selected",
         [&] { doc.SelectByName(u"Form2"); },
         [](std::vector<bool>& o, const auto& its) {
             // AND-ing keeps Form2 open, since it was open, and closes every other item, the root
             // and Form1 included.
             for (std::size_t i = 0; i < its.size(); ++i) {
                 o[i] = o[i] && its[i].text == u"Form2";
             }
         },
         // The root holds the selection, so it opens again; Form1 stays closed.
         {u"Untitled Objects", u"Form2"}},
        {"the selected open form is renamed",
         [&] { doc.forms[1]->name = u"Main"; },
         nullptr,
         {u"Untitled Objects", u"Main"}},
        {"a form that was never open and is selected stays closed",
         [&] { doc.SelectByName(u"Form1"); },
         nullptr,
         {u"Untitled Objects", u"Main"}},
    };
    for (const auto& step : steps) {
        // userOpens edits the flags of the old list, as the user would between two commands.
        if (step.userOpens) {
            step.userOpens(open, items);
        }
        // The keys are read before the change, because the change may rename or remove the items
        // they describe.
        const ObjectTreeExpansion before = OpenNow(items, open);
        step.change();
        items = ObjectTreeItems(doc);
        // In the last two steps the renamed Form2 stays open as Main. Form1 was never open, so
        // selecting it leaves it closed.
        open = ExpandedObjectTreeItems(items, before);
        EXPECT_EQ(OpenNames(items, open), step.expected) << step.what;
    }
}

TEST_F(ObjectTreeItemsTest, ImageStripPositions) {
    // Each kind's position in the tree's image strip: application 0, form 1, component 5, bitmap
    // 7.
    EXPECT_EQ(TreeImageIndex(K::Application), 0);
    EXPECT_EQ(TreeImageIndex(K::Form), 1);
    EXPECT_EQ(TreeImageIndex(K::Component), 5);
    EXPECT_EQ(TreeImageIndex(K::Bitmap), 7);
}

TEST_F(ObjectTreeItemsTest, TreeSelectionSelectsByNameAndAsksForTheRightRefresh) {
    // Selecting the bitmap by name clears the current form, so the response asks for Repaint and
    // RefillGrid but not Render.
    Refresh r = HandleTreeSelection(doc, u"BitmapData1");
    EXPECT_EQ(doc.currentForm, nullptr);
    EXPECT_EQ(doc.currentBitmap, doc.bitmaps[0].get());
    EXPECT_TRUE(Includes(r, Refresh::Repaint));
    EXPECT_TRUE(Includes(r, Refresh::RefillGrid));
    EXPECT_FALSE(Includes(r, Refresh::Render));

    r = HandleTreeSelection(doc, u"Form1");
    EXPECT_EQ(doc.currentForm, doc.forms[0].get());
    EXPECT_EQ(doc.currentComponent, nullptr);
    EXPECT_TRUE(Includes(r, Refresh::Render));

    HandleTreeSelection(doc, u"Text1");
    const CLmComponent* text = doc.currentComponent;
    // Selecting the root by its text keeps the current component and does not mark the document
    // modified.
    HandleTreeSelection(doc, u"Untitled Objects");
    EXPECT_EQ(doc.currentComponent, text);
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace lumora
