/*
 * Tests keyboard and mouse handling in the properties grid with Button1 selected. GridKeysFixture
 * fills and shows the pane and waits until it is exposed, so clicks at computed cell positions hit
 * real rows. EditorOf looks up the widget open in an entry's value column, AnyEditorOpen scans
 * every item for one, and CellCenter gives the click point of a cell. The tests open editors with
 * Enter or clicks and then check which row is current and that typing reaches no other editor.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "grid_test_support.h"
#include "propertiespane/properties_pane.h"
#include "propertiespane/property_value_delegate.h"

namespace lumora {
namespace {

using testing::Shown;
using testing::TypeInto;

struct GridKeysFixture : ::testing::Test {
    GridKeysFixture() : pane(doc) {
        doc.AttachMessages(&messages);
        StartNewApplication(doc);
        doc.SelectByName(u"Button1");
        pane.FillPropertyGrid();
        pane.resize(300, 500);
        pane.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&pane));
    }
    ui::PropertyGrid& grid() { return *pane.Grid(); }
    QTreeWidget* tree() { return grid().Tree(); }
    // Column 1 holds values; a null result means no editor is open on that entry.
    QWidget* EditorOf(const QString& name) {
        return tree()->indexWidget(tree()->indexFromItem(grid().EntryItem(name), 1));
    }
    bool AnyEditorOpen() {
        for (QTreeWidgetItemIterator it(tree()); *it != nullptr; ++it) {
            if (tree()->indexWidget(tree()->indexFromItem(*it, 1)) != nullptr) {
                return true;
            }
        }
        return false;
    }
    QPoint CellCenter(const QString& name, int column) {
        return tree()->visualRect(tree()->indexFromItem(grid().EntryItem(name), column)).center();
    }

    CLumoraDoc doc;
    testing::RecordingMessages messages;
    ui::PropertiesPane pane;
};

TEST_F(GridKeysFixture, EnterOnASelectedRowEditsItsValue) {
    // Covers both Return and keypad Enter, which Qt reports as Key_Enter with KeypadModifier.
    for (const bool onKeypad : {false, true}) {
        tree()->setCurrentItem(grid().EntryItem("Caption"), 0);
        tree()->setFocus();
        QTest::keyClick(tree(), onKeypad ? Qt::Key_Enter : Qt::Key_Return,
                        onKeypad ? Qt::KeypadModifier : Qt::NoModifier);
        auto* edit = qobject_cast<QLineEdit*>(EditorOf("Caption"));
        ASSERT_NE(edit, nullptr) << onKeypad;
        EXPECT_EQ(edit->text(), Shown(grid(), "Caption"));
        // Escape closes the editor and processEvents finishes the close, so the next pass opens a
        // fresh one.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    // A read-only row has nothing to edit.
    tree()->setCurrentItem(grid().EntryItem("Type"), 0);
    QTest::keyClick(tree(), Qt::Key_Return);
    EXPECT_EQ(EditorOf("Type"), nullptr);
    EXPECT_FALSE(AnyEditorOpen());
}

// After one click on a read-only row, typing must not reach the row edited before.
TEST_F(GridKeysFixture, AClickOnAReadOnlyRowSelectsIt) {
    const QString caption = Shown(grid(), "Caption");
    // Clicks both the name and the value column of the read-only Type row after opening the
    // Caption editor.
    for (const int column : {0, 1}) {
        SCOPED_TRACE(column);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, CellCenter("Caption", 1));
        ASSERT_NE(EditorOf("Caption"), nullptr);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, CellCenter("Type", column));
        QCoreApplication::processEvents();
        EXPECT_EQ(tree()->currentItem(), grid().EntryItem("Type"));
        EXPECT_TRUE(grid().EntryItem("Type")->isSelected());
        EXPECT_EQ(grid().DescriptionTitle(), "Type");
        // Typing into whatever now holds focus must open no editor and change neither the shown
        // nor the stored caption.
        QTest::keyClicks(QApplication::focusWidget(), "zz");
        QCoreApplication::processEvents();
        EXPECT_EQ(EditorOf("Caption"), nullptr);
        EXPECT_FALSE(AnyEditorOpen());
        EXPECT_EQ(Shown(grid(), "Caption"), caption);
        EXPECT_EQ(doc.currentComponent->caption, caption.toStdU16String());
    }
}

// A longer caption widens the button, so Width changes at once and is marked bold. A rename
// changes the handler suggestion from OnButton1 to OnButtonGo.
TEST_F(GridKeysFixture, ValuesAChangeForcesShowAtOnce) {
    const QString width = Shown(grid(), "Width");
    TypeInto(grid(), "Caption", "A caption far wider than the button");
    EXPECT_NE(Shown(grid(), "Width"), width);
    EXPECT_EQ(Shown(grid(), "Width"), QString::number(doc.currentComponent->width));
    EXPECT_TRUE(grid().EntryItem("Width")->font(1).bold());

    TypeInto(grid(), "Name", "ButtonGo");
    ASSERT_EQ(doc.currentComponent->name, u"ButtonGo");
    auto* combo = qobject_cast<QComboBox*>(testing::OpenEditor(grid(), "Handler"));
    ASSERT_NE(combo, nullptr);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        items << combo->itemText(i);
    }
    EXPECT_TRUE(items.contains("OnButtonGo")) << items.join(',').toStdString();
    EXPECT_FALSE(items.contains("OnButton1")) << items.join(',').toStdString();
}

}  // namespace
}  // namespace lumora
