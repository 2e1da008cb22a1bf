/*
 * Tests the Home ribbon commands against a fixture document. Each command is called with the
 * document, or with a view state, and the test checks its ViewResponse: which refreshes it asks
 * for and whether it focuses the view. It also checks the changes the command made to the model.
 * The fixture supplies Form1(), Named(), a tree recorder that counts rebuilds, and the recorded
 * messages. Commands that need a form must do nothing while a bitmap is the current item.
 */
#include "designer/home_commands.h"

#include <gtest/gtest.h>

#include "designer_test_support.h"
#include "model/component_type.h"

namespace lumora {
namespace {

using testing::DesignerDocument;

// Mixing DesignerDocument into the fixture lets each test reach doc, tree, messages, Form1() and
// Named() directly, with a fresh document per test.
class HomeCommandsTest : public ::testing::Test, protected DesignerDocument {};

TEST_F(HomeCommandsTest, AddCommandsAddTheirTypeInRibbonOrder) {
    const ComponentType expected[] = {ComponentType::Button,    ComponentType::Text,
                                      ComponentType::Bitmap,    ComponentType::OptionButton,
                                      ComponentType::GroupBox,  ComponentType::CheckBox,
                                      ComponentType::NumberEdit};
    // Ids 180 to 186 map in order onto the expected array through id - 180, so id 183 must add an
    // OptionButton and id 186 a NumberEdit.
    for (int id = 180; id <= 186; ++id) {
        const std::size_t count = Form1().components.size();
        // tree.Run wraps the command so any Object View rebuild it causes is counted; seven adds
        // must give exactly seven rebuilds.
        const ViewResponse response = tree.Run([&] { return AddComponentCommand(doc, id); });
        ASSERT_EQ(Form1().components.size(), count + 1) << id;
        // The component stores its type as an int, hence the cast of the expected enum value.
        EXPECT_EQ(Form1().components.back()->type, static_cast<int>(expected[id - 180]));
        EXPECT_EQ(doc.currentComponent, Form1().components.back().get());
        EXPECT_EQ(response.refresh, Refresh::Render | Refresh::RefillGrid);
        EXPECT_TRUE(response.focusView);
    }
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(tree.rebuilds, 7);
}

TEST_F(HomeCommandsTest, AddAndCutNeedAForm) {
    // With a bitmap current there is no current form, so every add and the cut must answer None
    // and leave the document unmodified.
    doc.SelectByName(u"BitmapData1");
    for (int id = 180; id <= 186; ++id) {
        EXPECT_EQ(AddComponentCommand(doc, id).refresh, Refresh::None);
    }
    EXPECT_EQ(CutCommand(doc).refresh, Refresh::None);
    // Id 187, one past the add range, is checked too and must change nothing either.
    EXPECT_EQ(AddComponentCommand(doc, 187).refresh, Refresh::None);
    EXPECT_EQ(doc.bitmaps.size(), 1u);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(HomeCommandsTest, CutDeletesTheComponentThenRefusesTheMainForm) {
    doc.currentComponent = &Named(u"Button1");
    // Cutting Button1 leaves five components, one fewer than the fixture's six; the second cut
    // must be refused with exactly one message.
    EXPECT_EQ(CutCommand(doc).refresh, Refresh::RefillGrid | Refresh::Render);
    EXPECT_EQ(Form1().components.size(), 5u);
    CutCommand(doc);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], u"Cannot delete the main form");
}

TEST_F(HomeCommandsTest, AddFormShowsTheNewFormAndItsExtent) {
    doc.SelectByName(u"BitmapData1");
    const ViewResponse response = AddFormCommand(doc);
    EXPECT_EQ(response.refresh, Refresh::RefillGrid | Refresh::Render);
    ASSERT_EQ(doc.forms.size(), 2u);
    EXPECT_EQ(doc.currentForm, doc.forms[1].get());
    // After the new form becomes current, the content extent the view scrolls over must be 1024 by
    // 768.
    EXPECT_EQ(ContentExtent(doc), (ViewExtent{1024, 768}));
}

TEST_F(HomeCommandsTest, SettingsAndColorsRenderOnlyWithAForm) {
    // With Form1 current the change must be rendered again; with only a bitmap current a Repaint
    // is enough.
    EXPECT_EQ(AfterSettingsOrColors(doc).refresh, Refresh::Render);
    doc.SelectByName(u"BitmapData1");
    EXPECT_EQ(AfterSettingsOrColors(doc).refresh, Refresh::Repaint);
}

TEST_F(HomeCommandsTest, HalfSizeTogglesOnEachUse) {
    ViewState state;
    EXPECT_EQ(ToggleHalfSize(state).refresh, Refresh::Repaint);
    EXPECT_TRUE(state.zoomHalf);
    ToggleHalfSize(state);
    EXPECT_FALSE(state.zoomHalf);
}

TEST_F(HomeCommandsTest, HandlerCodeExpandsTabsAfterOneMessage) {
    // Each tab becomes five spaces, so the two tabs before y turn into ten; the change is
    // announced by one message and marks the document modified.
    HandlerCodeAccepted(doc, u"PUB A\r\n\tx := 1\r\n\t\ty := 2\r\n");
    EXPECT_EQ(doc.customCode, u"PUB A\r\n     x := 1\r\n          y := 2\r\n");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(doc.IsModified());

    // Accepting text that is already expanded must neither mark the document modified nor show a
    // second message.
    doc.SetModifiedFlag(false);
    HandlerCodeAccepted(doc, doc.customCode);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
}  // namespace lumora
