/*
 * Tests that values typed into the properties grid go through the document's rules and come back
 * as the text the grid shows, the messages raised and the refreshes asked for. EditFixture starts
 * a new application in a CLumoraDoc with a recording message sink. It routes the pane's edits
 * through a DocumentController and EditSession, collects every Refresh the pane requests, and
 * snapshots the object tree's names whenever the controller asks for a rebuild. Each test selects
 * an item and fills the grid, drives an editor through helpers or direct Qt events, then compares
 * document fields, shown text, messages and the collected signals.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "app/document_controller.h"
#include "app/properties_wiring.h"
#include "designer/edit_session.h"
#include "grid_test_support.h"
#include "model/records.h"
#include "model/text_encoding.h"
#include "propertiespane/properties_pane.h"

namespace lumora {
namespace {

using testing::OpenEditor;
using testing::Shown;
using testing::TypeInto;

struct EditFixture : ::testing::Test {
    // The pane is declared after doc, editing and controller, so all three exist when it is built.
    // Messages are attached before the new application starts, so anything shown from then on
    // lands in messages.shown.
    EditFixture() : pane(doc) {
        doc.AttachMessages(&messages);
        StartNewApplication(doc);
        // Every request is appended in order, so a test can compare the whole vector: one accepted
        // edit that only redraws yields exactly {Refresh::Render}.
        QObject::connect(&pane, &ui::PropertiesPane::viewRefreshRequested,
                         [this](Refresh refresh) { refreshes.push_back(refresh); });
        // Each edit is one step of the session, as in the frame; the tree names what a rebuild
        // would show.
        shell::RecordPropertyEdits(pane, controller);
        QObject::connect(&controller, &app::DocumentController::objectTreeRefreshRequested,
                         [this](bool rebuild) {
                             // Only a rebuild request snapshots the names and counts; a plain
                             // refresh (false) leaves treeNames and treeRebuilds as they were.
                             if (rebuild) {
                                 RecordTreeNames();
                             }
                         });
        pane.resize(300, 500);
        pane.show();
    }
    // Clearing the modified flag after the fill makes IsModified() afterwards reflect only the
    // edit under test, not the selection or the new application.
    void SelectAndFill(std::u16string_view name) {
        doc.SelectByName(name);
        pane.FillPropertyGrid();
        doc.SetModifiedFlag(false);
    }
    ui::PropertyGrid& grid() { return *pane.Grid(); }
    // Flattens the document in order, each form's name followed by its components' names, so a
    // test can look for a new name and the absence of the old one.
    void RecordTreeNames() {
        treeNames.clear();
        for (const auto& form : doc.forms) {
            treeNames.push_back(form->name);
            for (const auto& component : form->components) {
                treeNames.push_back(component->name);
            }
        }
        ++treeRebuilds;
    }

    CLumoraDoc doc;
    testing::RecordingMessages messages;
    EditSession editing{doc};
    app::DocumentController controller{doc, editing};
    std::vector<std::u16string> treeNames;
    int treeRebuilds = 0;
    ui::PropertiesPane pane;
    std::vector<Refresh> refreshes;
};

// Two bad inputs in a row: text that is not a number, then a number out of range. Each raises its
// own message and leaves both the grid and the stored value unchanged.
TEST_F(EditFixture, ARejectedValueShowsTheMessageAndPutsTheOldValueBack) {
    SelectAndFill(u"Button1");
    const QString before = Shown(grid(), "Top");
    TypeInto(grid(), "Top", "abc");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], u"Enter an integer.");
    EXPECT_EQ(Shown(grid(), "Top"), before);
    // The stored field, printed as decimal text, must still equal what the grid shows, so the
    // rejection did not change the model behind the grid.
    EXPECT_EQ(testing::Q(DecimalText(doc.currentComponent->top)), before);
    EXPECT_TRUE(refreshes.empty());

    TypeInto(grid(), "Top", "999");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1], u"Value outside limits!");
    EXPECT_EQ(Shown(grid(), "Top"), before);
    // Rejected values still leave the document marked modified, unlike retyping the shown text,
    // which the Escape test shows reaches no rule.
    EXPECT_TRUE(doc.IsModified());
}

// " 7xyz" is accepted as 7: the leading blank and trailing letters do not cause a rejection, and
// the grid then shows the stored "7" rather than the typed text.
TEST_F(EditFixture, AnAcceptedValueIsShownAsStoredAndRendersTheForm) {
    SelectAndFill(u"Button1");
    TypeInto(grid(), "Top", " 7xyz");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(doc.currentComponent->top, 7);
    EXPECT_EQ(Shown(grid(), "Top"), "7");
    EXPECT_EQ(refreshes, std::vector<Refresh>{Refresh::Render});
    // The changed value is marked.
    EXPECT_TRUE(grid().EntryItem("Top")->font(1).bold());
    EXPECT_FALSE(grid().EntryItem("Left")->font(1).bold());
}

// A valid rename rebuilds the tree exactly once. The follow-up "Text1" breaks the Button prefix
// rule, so the name stays ButtonOk and no second rebuild happens.
TEST_F(EditFixture, RenamingAComponentRenamesItsTreeItem) {
    SelectAndFill(u"Button1");
    TypeInto(grid(), "Name", "ButtonOk");
    EXPECT_EQ(doc.currentComponent->name, u"ButtonOk");
    EXPECT_EQ(Shown(grid(), "Name"), "ButtonOk");
    EXPECT_EQ(treeRebuilds, 1);
    EXPECT_NE(std::find(treeNames.begin(), treeNames.end(), u"ButtonOk"), treeNames.end());
    EXPECT_EQ(std::find(treeNames.begin(), treeNames.end(), u"Button1"), treeNames.end());

    TypeInto(grid(), "Name", "Text1");
    EXPECT_EQ(messages.shown.back(), u"Object name must begin with Button");
    EXPECT_EQ(Shown(grid(), "Name"), "ButtonOk");
    EXPECT_EQ(treeRebuilds, 1);
}

// Value 80 with a maximum of 100; lowering the maximum to 50 drags the value down to 50. Because
// another entry changed too, the grid is refilled instead of edited in place, and there is still
// just one Render refresh.
TEST_F(EditFixture, AMaximumBelowTheInitialValueRefillsTheGridWithTheClampedValue) {
    doc.SelectByName(u"Form1");
    doc.AddComponent(AddTool::NumberEdit);
    doc.currentComponent->value = 80;
    doc.currentComponent->maxValue = 100;
    pane.FillPropertyGrid();
    QTreeWidgetItem* before = grid().EntryItem("Init. Value");
    ASSERT_EQ(before->text(1), "80");
    TypeInto(grid(), "Max. Value", "50");
    EXPECT_EQ(doc.currentComponent->value, 50);
    EXPECT_EQ(Shown(grid(), "Init. Value"), "50");
    EXPECT_EQ(Shown(grid(), "Max. Value"), "50");
    // A refill starts from the new values: nothing is marked as changed.
    EXPECT_FALSE(grid().EntryItem("Init. Value")->font(1).bold());
    EXPECT_EQ(refreshes, std::vector<Refresh>{Refresh::Render});
}

// Escape closes the editor without committing, so the caption keeps its old text.
TEST_F(EditFixture, EscapeCancelsAndTheSameTextSendsNothing) {
    SelectAndFill(u"Form1");
    const std::u16string caption = doc.currentForm->caption;
    TypeInto(grid(), "Caption", "Changed", Qt::Key_Escape);
    EXPECT_EQ(doc.currentForm->caption, caption);
    EXPECT_EQ(Shown(grid(), "Caption"), testing::Q(caption));

    // The same text as shown reaches no rule: even the rules that mark the document on
    // every change leave it unmarked, and nothing is redrawn.
    TypeInto(grid(), "Top", Shown(grid(), "Top"));
    TypeInto(grid(), "Name", Shown(grid(), "Name"));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(refreshes.empty());
}

// Sets the text directly, then delivers a focus-out event as if the user clicked elsewhere; losing
// focus alone must store the caption.
TEST_F(EditFixture, LeavingTheFieldCommitsTheEdit) {
    SelectAndFill(u"Form1");
    auto* edit = qobject_cast<QLineEdit*>(OpenEditor(grid(), "Caption"));
    ASSERT_NE(edit, nullptr);
    edit->setText("Main Window");
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(doc.currentForm->caption, u"Main Window");
    EXPECT_EQ(Shown(grid(), "Caption"), "Main Window");
}

// A check box's Value is a True/False list. Index 0 is "True" and is stored as 1.
TEST_F(EditFixture, ChoosingABooleanOrAHandlerCommitsAtOnce) {
    doc.SelectByName(u"Form1");
    doc.AddComponent(AddTool::CheckBox);
    pane.FillPropertyGrid();
    auto* value = qobject_cast<QComboBox*>(OpenEditor(grid(), "Value"));
    ASSERT_NE(value, nullptr);
    value->setCurrentIndex(0);
    // activated is emitted by hand because setCurrentIndex alone does not emit it; the grid
    // commits on activated.
    emit value->activated(0);
    EXPECT_EQ(doc.currentComponent->value, 1);
    EXPECT_EQ(Shown(grid(), "Value"), "True");

    SelectAndFill(u"Button1");
    auto* handler = qobject_cast<QComboBox*>(OpenEditor(grid(), "Handler"));
    ASSERT_NE(handler, nullptr);
    const int suggestion = handler->findText("OnButton1");
    ASSERT_GE(suggestion, 0);
    handler->setCurrentIndex(suggestion);
    emit handler->activated(suggestion);
    // Choosing a handler also appends a PUB stub of that name, framed by CRLF pairs, to the end of
    // the custom code.
    EXPECT_EQ(doc.currentComponent->handler, u"OnButton1");
    EXPECT_TRUE(doc.customCode.ends_with(u"\r\nPUB OnButton1\r\n\r\n"));

    // A typed handler with a blank is refused and the old one shown again.
    handler = qobject_cast<QComboBox*>(OpenEditor(grid(), "Handler"));
    ASSERT_NE(handler, nullptr);
    handler->lineEdit()->setText("Do It");
    QTest::keyClick(handler->lineEdit(), Qt::Key_Return);
    // Lets events queued by the Return key run before the message and the shown value are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(messages.shown.back(), u"Function name may not contain whitespace");
    EXPECT_EQ(Shown(grid(), "Handler"), "OnButton1");
}

// Opening the handler's drop-down must not close the editor, whichever of the three openers is
// used. Afterwards Escape must leave the chosen handler unchanged.
TEST_F(EditFixture, TheHandlerListOpensWhenTheHandlerIsOneOfItsChoices) {
    SelectAndFill(u"Button1");
    auto* handler = qobject_cast<QComboBox*>(OpenEditor(grid(), "Handler"));
    ASSERT_NE(handler, nullptr);
    const int suggestion = handler->findText("OnButton1");
    ASSERT_GE(suggestion, 0);
    handler->setCurrentIndex(suggestion);
    emit handler->activated(suggestion);
    ASSERT_EQ(doc.currentComponent->handler, u"OnButton1");
    // Refills so the editor opens on a stored handler that is one of the list's own items, the
    // case under test.
    pane.FillPropertyGrid();
    // The list opening takes the focus from the typed text, which is where it went wrong.
    QApplication::setActiveWindow(&pane);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));

    enum class Opener { Arrow, AltDown, F4 };
    // Each pass reopens the editor and focuses its line edit, so all three openers start from the
    // same focus state.
    for (Opener opener : {Opener::Arrow, Opener::AltDown, Opener::F4}) {
        handler = qobject_cast<QComboBox*>(OpenEditor(grid(), "Handler"));
        ASSERT_NE(handler, nullptr);
        ASSERT_EQ(handler->currentText(), "OnButton1");
        handler->lineEdit()->setFocus();
        ASSERT_TRUE(handler->lineEdit()->hasFocus());
        switch (opener) {
            case Opener::Arrow: {
                // The arrow's position comes from the current style, with editable set to match
                // this combo, so the click lands on the arrow under any style.
                QStyleOptionComboBox option;
                option.initFrom(handler);
                option.editable = true;
                const QRect arrow = handler->style()->subControlRect(
                    QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, handler);
                QTest::mouseClick(handler, Qt::LeftButton, {}, arrow.center());
                break;
            }
            case Opener::AltDown:
                QTest::keyClick(handler->lineEdit(), Qt::Key_Down, Qt::AltModifier);
                break;
            case Opener::F4:
                QTest::keyClick(handler->lineEdit(), Qt::Key_F4);
                break;
        }
        QCoreApplication::processEvents();
        QTreeWidget* tree = grid().Tree();
        // The editor still being the cell's index widget shows the grid did not close it when
        // focus moved to the popup.
        QWidget* editor = tree->indexWidget(tree->indexFromItem(grid().EntryItem("Handler"), 1));
        EXPECT_EQ(editor, handler) << "editor closed, opener " << static_cast<int>(opener);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(handler->view()->isVisible()) << static_cast<int>(opener);
        handler->hidePopup();
        QTest::keyClick(handler->lineEdit(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(doc.currentComponent->handler, u"OnButton1");
    }
}

// A bitmap colour edit asks only for a Repaint, not a Render.
TEST_F(EditFixture, ABitmapColourChangeAsksForARepaint) {
    SelectAndFill(u"BitmapData1");
    TypeInto(grid(), "Color#", "2");
    EXPECT_EQ(doc.currentBitmap->color, 2);
    EXPECT_EQ(refreshes, std::vector<Refresh>{Refresh::Repaint});
}

}  // namespace
}  // namespace lumora
