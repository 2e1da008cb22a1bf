/*
 * Tests what PropertiesPane shows and how its widgets behave. It checks that every kind of
 * selectable item lists exactly the entries of BuildPropertySet, in grid order and with the same
 * values and descriptions. It also checks which entries open which editor, the alphabetical and
 * expand-all toolbar actions, the pane's stacking and focus proxies, and that the grid font tracks
 * the menu font. PaneFixture starts a new application and shows the pane. Select and kSelections
 * pick the item each case covers, and ReadGrid reads back each shown row for comparison.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "grid_test_support.h"
#include "properties/property_order.h"
#include "propertiespane/properties_pane.h"

namespace lumora {
namespace {

using testing::OpenEditor;
using testing::Q;
using testing::ReadGrid;
using testing::ShownEntry;

struct PaneFixture : ::testing::Test {
    PaneFixture() : pane(doc) {
        doc.AttachMessages(&messages);
        StartNewApplication(doc);
        pane.resize(300, 500);
        pane.show();
    }
    CLumoraDoc doc;
    testing::RecordingMessages messages;
    ui::PropertiesPane pane;
};

// Selects the item a case shows: a new component of the tool on Form1, Form1, or the bitmap.
enum class Item { Bitmap, Form, Tool };

struct SelectionCase {
    const char* label;
    Item item;
    AddTool tool = AddTool::Button;
};

// Leaves the case's item selected. The Tool case adds its component to Form1, so the new component
// becomes the current one.
void Select(CLumoraDoc& doc, const SelectionCase& c) {
    switch (c.item) {
        case Item::Bitmap:
            // The added bitmap is selected by the name BitmapData2.
            doc.AddBitmap(3, 2, 1);
            doc.SelectByName(u"BitmapData2");
            break;
        case Item::Form:
            doc.SelectByName(u"Form1");
            break;
        case Item::Tool:
            doc.SelectByName(u"Form1");
            doc.AddComponent(c.tool);
            break;
    }
}

// The tool defaults to Button, so the bitmap and form rows need not name one.
const SelectionCase kSelections[] = {
    {"bitmap", Item::Bitmap},
    {"form", Item::Form},
    {"button", Item::Tool, AddTool::Button},
    {"text", Item::Tool, AddTool::Text},
    {"bitmap component", Item::Tool, AddTool::Bitmap},
    {"option button", Item::Tool, AddTool::OptionButton},
    {"group box", Item::Tool, AddTool::GroupBox},
    {"check box", Item::Tool, AddTool::CheckBox},
    {"number edit", Item::Tool, AddTool::NumberEdit},
};

TEST_F(PaneFixture, GridShowsTheCoresSetForEveryKindOfItem) {
    // All cases share one document, so items added by earlier cases remain. Each case only depends
    // on its own selection and on the set built for that selection.
    for (const SelectionCase& c : kSelections) {
        SCOPED_TRACE(c.label);
        Select(doc, c);
        pane.FillPropertyGrid();
        // The expected rows come from the same core set the pane reads: one row per entry, in
        // group order. A row is editable exactly when the entry is not read-only, and the
        // description title is the entry's own name.
        const PropertySet set = BuildPropertySet(doc);
        std::vector<ShownEntry> expected;
        for (const PropertyGroup& group : set.groups) {
            for (const PropertyEntry& entry : group.entries) {
                expected.push_back({Q(group.name), Q(entry.name), Q(DisplayText(entry.value)),
                                    !entry.readOnly, Q(entry.name), Q(entry.description)});
            }
        }
        const std::vector<ShownEntry> shown = ReadGrid(*pane.Grid());
        // Asserting the count first keeps the indexed loop below inside both vectors.
        ASSERT_EQ(shown.size(), expected.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(expected[i].name.toStdString());
            EXPECT_EQ(shown[i].group, expected[i].group);
            EXPECT_EQ(shown[i].name, expected[i].name);
            EXPECT_EQ(shown[i].value, expected[i].value);
            EXPECT_EQ(shown[i].editable, expected[i].editable);
            EXPECT_EQ(shown[i].descriptionTitle, expected[i].descriptionTitle);
            EXPECT_EQ(shown[i].descriptionText, expected[i].descriptionText);
        }
        // Two expanded groups, no column header.
        QTreeWidget* tree = pane.Grid()->Tree();
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), "Details");
        EXPECT_EQ(tree->topLevelItem(1)->text(0), "Appearance");
        EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
        EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
        EXPECT_TRUE(tree->isHeaderHidden());
    }
}

// For the selected bitmap, Width and Height are shown as 48 and 32, and Type, Width and Height
// open no editor at all. Color# opens a line edit.
TEST_F(PaneFixture, ReadOnlyEntriesOpenNoEditorAndTheBitmapShowsPixels) {
    Select(doc, kSelections[0]);
    pane.FillPropertyGrid();
    EXPECT_EQ(testing::Shown(*pane.Grid(), "Width"), "48");
    EXPECT_EQ(testing::Shown(*pane.Grid(), "Height"), "32");
    for (const char* name : {"Type", "Width", "Height"}) {
        EXPECT_EQ(OpenEditor(*pane.Grid(), name), nullptr) << name;
    }
    EXPECT_NE(qobject_cast<QLineEdit*>(OpenEditor(*pane.Grid(), "Color#")), nullptr);
}

// A boolean entry opens a non-editable two-item combo, True then False. Letters typed into it
// select nothing, and after Escape the stored False is shown with no message.
TEST_F(PaneFixture, ABooleanEntryIsAFixedTrueFalseList) {
    doc.SelectByName(u"Form1");
    doc.AddComponent(AddTool::CheckBox);
    pane.FillPropertyGrid();
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(*pane.Grid(), "Value"));
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->lineEdit(), nullptr);
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "True");
    EXPECT_EQ(combo->itemText(1), "False");
    // Typed letters become no value.
    QTest::keyClicks(combo, "xyz");
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_EQ(testing::Shown(*pane.Grid(), "Value"), "False");
    EXPECT_TRUE(messages.shown.empty());
}

// The handler combo is editable. Its items are a blank, the current handler, then the suggestion
// built from the component name, and it opens on the current handler.
TEST_F(PaneFixture, TheHandlerIsAnEditableListOfItsSuggestions) {
    doc.SelectByName(u"Button1");
    doc.currentComponent->handler = u"DoIt";
    pane.FillPropertyGrid();
    auto* combo = qobject_cast<QComboBox*>(OpenEditor(*pane.Grid(), "Handler"));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    EXPECT_EQ(items, (QStringList{"", "DoIt", "OnButton1"}));
    EXPECT_EQ(combo->currentText(), "DoIt");
}

// Checking the toggle flattens the grid: no row has a group. The rows follow AlphabeticalEntries,
// where "#Digits" comes first because '#' sorts before letters.
TEST_F(PaneFixture, TheAlphabeticalToggleReordersAndShowsPressed) {
    doc.SelectByName(u"Form1");
    doc.AddComponent(AddTool::NumberEdit);
    pane.FillPropertyGrid();
    QAction* toggle = pane.AlphabeticalAction();
    auto* button = qobject_cast<QToolButton*>(pane.ToolBar()->widgetForAction(toggle));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isChecked());

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(button->isChecked());
    QStringList shownNames;
    for (const ShownEntry& entry : ReadGrid(*pane.Grid())) {
        EXPECT_TRUE(entry.group.isEmpty());
        shownNames << entry.name;
    }
    QStringList expected;
    const PropertySet set = BuildPropertySet(doc);
    for (const PropertyEntry* entry : AlphabeticalEntries(set)) {
        expected << Q(entry->name);
    }
    EXPECT_EQ(shownNames, expected);
    EXPECT_EQ(shownNames.first(), "#Digits");

    // A fill keeps the order the user chose.
    pane.FillPropertyGrid();
    EXPECT_EQ(pane.Grid()->Tree()->topLevelItem(0)->text(0), "#Digits");

    // Unchecking restores the grouped view, whose first top-level item is the Details group.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isChecked());
    EXPECT_EQ(pane.Grid()->Tree()->topLevelItem(0)->text(0), "Details");
}

TEST_F(PaneFixture, ExpandAllOpensCollapsedGroups) {
    doc.SelectByName(u"Form1");
    pane.FillPropertyGrid();
    QTreeWidget* tree = pane.Grid()->Tree();
    tree->topLevelItem(1)->setExpanded(false);
    pane.ExpandAllAction()->trigger();
    EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
}

// The object list holds one item. It sits above the toolbar, which sits above the grid. Focus
// given to the pane goes to the grid and from there to its tree.
TEST_F(PaneFixture, PaneStacksTheListTheToolbarAndTheGrid) {
    ASSERT_EQ(pane.ObjectList()->count(), 1);
    EXPECT_EQ(pane.ObjectList()->currentText(), "Properties Window");
    EXPECT_LT(pane.ObjectList()->geometry().top(), pane.ToolBar()->geometry().top());
    EXPECT_LT(pane.ToolBar()->geometry().top(), pane.Grid()->geometry().top());
    EXPECT_EQ(pane.focusProxy(), pane.Grid());
    EXPECT_EQ(pane.Grid()->focusProxy(), pane.Grid()->Tree());
}

TEST_F(PaneFixture, TheGridFontFollowsTheMenuFont) {
    const QFont before = QApplication::font("QMenu");
    QFont menu = QApplication::font();
    menu.setPointSize(17);
    menu.setItalic(true);
    // Changing only the QMenu font and sending ApplicationFontChange straight to the pane must
    // give the grid that size and italic style.
    QApplication::setFont(menu, "QMenu");
    QEvent change(QEvent::ApplicationFontChange);
    QApplication::sendEvent(&pane, &change);
    EXPECT_EQ(pane.Grid()->font().pointSize(), 17);
    EXPECT_TRUE(pane.Grid()->font().italic());
    // Restores the menu font even after a failed EXPECT, so later tests see the original font.
    QApplication::setFont(before, "QMenu");
}

}  // namespace
}  // namespace lumora
