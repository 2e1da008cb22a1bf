/*
 * Checks the follow-up effects that ChangeProperty applies beyond storing the edited value, and
 * the refusals that leave a document as it was. Each test starts a fresh NewApplication and picks
 * an item with SelectByName or AddComponent. It then calls ChangeProperty with an entry label and
 * its new text, and inspects the returned outcome and refresh flags along with the document
 * fields, the shown messages and customCode. SessionTreeRebuilds wraps a call in Run to count how
 * often that call rebuilt the session tree.
 */
#include <gtest/gtest.h>

#include "model/records.h"
#include "properties/handler_stub.h"
#include "properties/property_change.h"
#include "property_test_support.h"
#include "session_tree_rebuilds.h"

namespace lumora {
namespace {

using testing::NewApplication;
using testing::SessionTreeRebuilds;
using testing::Shown;

// From the table: Text takes the caption length (12 characters give 12, 2 give 2). Option buttons
// and check boxes take four more than the length (4 to 8, 11 to 15). Buttons and group boxes take
// three more (21 to 24, 19 to 22) but never less than before: Short gives 5+3=8 and the empty
// caption gives 3, both below 12, so 12 stays.
TEST(PropertyFollowUps, WidthFollowsANewCaptionByType) {
    struct Case {
        AddTool tool;
        std::int32_t widthBefore;
        std::u16string caption;
        std::int32_t widthAfter;
    };
    const Case cases[] = {
        {AddTool::Text, 5, u"Hello, world", 12},
        {AddTool::Text, 5, u"Hi", 2},
        {AddTool::OptionButton, 11, u"Fast", 8},
        {AddTool::CheckBox, 10, u"Remember me", 15},
        // Buttons and group boxes only ever widen.
        {AddTool::Button, 12, u"A much longer caption", 24},
        {AddTool::Button, 12, u"Short", 12},
        {AddTool::GroupBox, 12, u"Settings of the app", 22},
        {AddTool::GroupBox, 12, u"", 12},
    };
    for (const Case& c : cases) {
        // A fresh application for each case, so widthBefore is the default width of a newly added
        // component of that type.
        NewApplication app;
        app.doc.AddComponent(c.tool);
        // The loop stops here if a default differs, since the expected width of buttons and group
        // boxes depends on the starting width.
        ASSERT_EQ(app.doc.currentComponent->width, c.widthBefore);
        const auto result = ChangeProperty(app.doc, u"Caption", c.caption);
        EXPECT_EQ(result.outcome, ChangeOutcome::Accepted);
        // A caption change only asks for a render; the grid is not refilled.
        EXPECT_EQ(result.refresh, Refresh::Render);
        EXPECT_EQ(app.doc.currentComponent->caption, c.caption);
        // The tool number in the failure output tells which case failed, as the loop has no other
        // trace.
        EXPECT_EQ(app.doc.currentComponent->width, c.widthAfter) << static_cast<int>(c.tool);
    }
    // The followed width is not tested against the form.
    NewApplication app;
    app.doc.SelectByName(u"Text1");
    ChangeProperty(app.doc, u"Caption", std::u16string(80, u'x'));
    // 80 characters give width 80 without any check against the size of the form.
    EXPECT_EQ(app.doc.currentComponent->width, 80);
}

// Renaming the form named by mainFormName, or the bitmap named by backgroundBitmapName, rewrites
// that setting; renaming any other form or bitmap leaves it alone.
TEST(PropertyFollowUps, RenamingTheStartUpFormOrBackgroundBitmapMovesTheSetting) {
    NewApplication app;
    // tree counts the session tree rebuilds that happen inside each Run call.
    SessionTreeRebuilds tree(app.doc);
    app.doc.SelectByName(u"Form1");
    ASSERT_EQ(tree.Run([&] { return ChangeProperty(app.doc, u"Name", u"FormMain").outcome; }),
              ChangeOutcome::Accepted);
    EXPECT_EQ(app.doc.mainFormName, u"FormMain");
    // The accepted rename rebuilds the tree exactly once.
    EXPECT_EQ(tree.rebuilds, 1);

    // The rename after AddForm applies to the new form, so the start-up setting must stay
    // FormMain.
    app.doc.AddForm();
    ASSERT_EQ(ChangeProperty(app.doc, u"Name", u"FormOther").outcome, ChangeOutcome::Accepted);
    EXPECT_EQ(app.doc.mainFormName, u"FormMain");

    app.doc.AddComponent(AddTool::Bitmap);  // draws BitmapData1
    app.doc.SelectByName(u"BitmapData1");
    ASSERT_EQ(ChangeProperty(app.doc, u"Name", u"BitmapDataSky").outcome, ChangeOutcome::Accepted);
    EXPECT_EQ(app.doc.backgroundBitmapName, u"BitmapDataSky");
    // The bitmap record itself carries the new name as well as the setting.
    EXPECT_EQ(app.doc.bitmaps.front()->name, u"BitmapDataSky");
    // Components drawing the bitmap follow it, or the build would not find it.
    EXPECT_EQ(app.doc.forms.back()->components.back()->caption, u"BitmapDataSky");

    // AddBitmap creates BitmapData2, which is not the background, so renaming it must not move
    // backgroundBitmapName.
    app.doc.AddBitmap(1, 1, 1);
    app.doc.SelectByName(u"BitmapData2");
    ASSERT_EQ(ChangeProperty(app.doc, u"Name", u"BitmapDataTwo").outcome, ChangeOutcome::Accepted);
    EXPECT_EQ(app.doc.backgroundBitmapName, u"BitmapDataSky");

    // A rejected rename does not touch the tree.
    const int rebuilds = tree.rebuilds;
    // Sky is refused, and the rebuild count taken just before must be the same afterwards.
    EXPECT_EQ(tree.Run([&] { return ChangeProperty(app.doc, u"Name", u"Sky").outcome; }),
              ChangeOutcome::Rejected);
    EXPECT_EQ(tree.rebuilds, rebuilds);
}

// Renaming a component keeps its handler; only the suggested handler name changes.
TEST(PropertyFollowUps, ComponentRenameKeepsTheHandler) {
    NewApplication app;
    SessionTreeRebuilds tree(app.doc);
    app.doc.SelectByName(u"Button1");
    // The handler is set directly rather than through ChangeProperty, so no stub is appended to
    // customCode.
    app.doc.currentComponent->handler = u"OnButton1";
    ASSERT_EQ(tree.Run([&] { return ChangeProperty(app.doc, u"Name", u"ButtonOk").outcome; }),
              ChangeOutcome::Accepted);
    EXPECT_EQ(app.doc.currentComponent->handler, u"OnButton1");
    EXPECT_EQ(tree.rebuilds, 1);
    // The suggestion follows the name at the next fill.
    const PropertySet set = BuildPropertySet(app.doc);
    // The options are the empty handler, the current handler, and the suggestion built from the
    // new name: On followed by ButtonOk.
    EXPECT_EQ(set.Find(u"Handler")->options,
              (std::vector<std::u16string>{u"", u"OnButton1", u"OnButtonOk"}));
}

TEST(PropertyFollowUps, SourceTakesTheBitmapsSize) {
    NewApplication app;
    // Creates BitmapData2 with width 3 and height 2; the Source change copies that size onto the
    // bitmap component.
    app.doc.AddBitmap(3, 2, 1);
    app.doc.SelectByName(u"Form1");
    app.doc.AddComponent(AddTool::Bitmap);
    const auto result = ChangeProperty(app.doc, u"Source", u"BitmapData2");
    EXPECT_EQ(result.outcome, ChangeOutcome::Accepted);
    EXPECT_EQ(result.refresh, Refresh::Render);
    EXPECT_EQ(app.doc.currentComponent->caption, u"BitmapData2");
    EXPECT_EQ(app.doc.currentComponent->width, 3);
    EXPECT_EQ(app.doc.currentComponent->height, 2);

    // An unknown source keeps the old one and its size.
    EXPECT_EQ(ChangeProperty(app.doc, u"Source", u"BitmapData9").outcome, ChangeOutcome::Rejected);
    EXPECT_EQ(app.doc.currentComponent->caption, u"BitmapData2");
    EXPECT_EQ(app.doc.currentComponent->width, 3);
    // The refusal names the missing bitmap in the shown message.
    EXPECT_EQ(app.messages.shown.back(), u"Bitmap does not exist:  BitmapData9");
}

TEST(PropertyFollowUps, ANewLimitClampsTheInitialValueAndRefillsTheGrid) {
    NewApplication app;
    app.doc.AddComponent(AddTool::NumberEdit);
    CLmComponent& n = *app.doc.currentComponent;
    // Limits 0 to 100 with initial value 80; these fields are set directly, bypassing the checks.
    n.minValue = 0, n.maxValue = 100, n.value = 80;

    // 0 equals minValue and is refused, so the maximum must stay strictly above the minimum.
    EXPECT_EQ(ChangeProperty(app.doc, u"Max. Value", u"0").outcome, ChangeOutcome::Rejected);
    auto result = ChangeProperty(app.doc, u"Max. Value", u"50");
    EXPECT_EQ(result.outcome, ChangeOutcome::Accepted);
    // Clamping value 80 down to 50 changes a second grid entry, so the grid is refilled as well as
    // rendered.
    EXPECT_EQ(result.refresh, Refresh::RefillGrid | Refresh::Render);
    EXPECT_EQ(n.maxValue, 50);
    EXPECT_EQ(n.value, 50);
    EXPECT_EQ(Shown(app.doc, u"Init. Value"), u"50");

    // A limit that keeps the value in range changes nothing else and refills nothing.
    result = ChangeProperty(app.doc, u"Max. Value", u"60");
    // 60 leaves value 50 inside 0 to 60, so only the limit changes and Refresh::None comes back.
    EXPECT_EQ(result.refresh, Refresh::None);
    EXPECT_EQ(n.value, 50);

    // Raising the minimum to 55 pulls value 50 up to 55, which again refills the grid.
    result = ChangeProperty(app.doc, u"Min. Value", u"55");
    EXPECT_EQ(result.refresh, Refresh::RefillGrid | Refresh::Render);
    EXPECT_EQ(n.value, 55);
    // 60 equals maxValue and is refused, the mirror of the check on the maximum.
    EXPECT_EQ(ChangeProperty(app.doc, u"Min. Value", u"60").outcome, ChangeOutcome::Rejected);
    EXPECT_EQ(n.minValue, 55);

    // The initial value must lie within both limits, inclusive.
    EXPECT_EQ(ChangeProperty(app.doc, u"Init. Value", u"60").outcome, ChangeOutcome::Accepted);
    // 60 equals the maximum and is accepted; 61 lies above it.
    EXPECT_EQ(ChangeProperty(app.doc, u"Init. Value", u"61").outcome, ChangeOutcome::Rejected);
}

TEST(PropertyFollowUps, HandlerChangesAppendStubsAndWarnAboutTheOldOne) {
    NewApplication app;
    app.doc.SelectByName(u"Button1");
    // original holds the code before any stub, so each expected text is built by appending to it.
    const std::u16string original = app.doc.customCode;

    // From none to a name: no message, one stub.
    ASSERT_EQ(ChangeProperty(app.doc, u"Handler", u"OnButton1").outcome, ChangeOutcome::Accepted);
    EXPECT_TRUE(app.messages.shown.empty());
    // One stub is appended at the end of customCode: a line break, the PUB line, then two line
    // breaks.
    EXPECT_EQ(app.doc.customCode, original + u"\r\nPUB OnButton1\r\n\r\n");

    // From one name to another: the removal notice, and the old method stays.
    ASSERT_EQ(ChangeProperty(app.doc, u"Handler", u"DoIt").outcome, ChangeOutcome::Accepted);
    // Comparing the whole vector proves that exactly one message was shown.
    EXPECT_EQ(app.messages.shown,
              std::vector<std::u16string>{u"Previous handler code may require manual removal:  "
                                          u"OnButton1"});
    EXPECT_EQ(app.doc.customCode,
              original + u"\r\nPUB OnButton1\r\n\r\n" + u"\r\nPUB DoIt\r\n\r\n");
    EXPECT_EQ(app.doc.currentComponent->handler, u"DoIt");

    // To the empty handler: the notice again, and no stub.
    const std::u16string code = app.doc.customCode;
    const auto result = ChangeProperty(app.doc, u"Handler", u"");
    EXPECT_EQ(result.outcome, ChangeOutcome::Accepted);
    // Clearing the handler requests no refresh, yet the document still counts as modified.
    EXPECT_EQ(result.refresh, Refresh::None);
    EXPECT_EQ(app.messages.shown.back(),
              u"Previous handler code may require manual removal:  DoIt");
    EXPECT_EQ(app.doc.customCode, code);
    EXPECT_TRUE(app.doc.currentComponent->handler.empty());
    EXPECT_TRUE(app.doc.IsModified());
}

TEST(PropertyFollowUps, OptionValueLeavesTheOtherOptionsOfItsGroup) {
    NewApplication app;
    app.doc.SelectByName(u"Option1");
    // Option1 joins group 1 and is turned on before a second option button is added to the same
    // group.
    app.doc.currentComponent->group = 1;
    app.doc.currentComponent->value = 1;
    app.doc.AddComponent(AddTool::OptionButton);
    app.doc.currentComponent->group = 1;
    const auto result = ChangeProperty(app.doc, u"Value", u"True");
    EXPECT_EQ(result.refresh, Refresh::Render);
    // Turning the new option on leaves Option1 at 1 as well, so both options of group 1 end up on.
    EXPECT_EQ(app.doc.currentComponent->value, 1);
    app.doc.SelectByName(u"Option1");
    EXPECT_EQ(app.doc.currentComponent->value, 1);
    // False turns Option1 off without touching the other option.
    EXPECT_EQ(ChangeProperty(app.doc, u"Value", u"False").outcome, ChangeOutcome::Accepted);
    EXPECT_EQ(app.doc.currentComponent->value, 0);
}

// Every case must leave the document unmodified, show no message, keep customCode and return
// Refresh::None.
TEST(PropertyChange, ChangesTheGridCannotSendChangeNothing) {
    struct Case {
        std::u16string select;
        std::u16string entry;
        std::u16string text;
        ChangeOutcome outcome;
    };
    const Case cases[] = {
        {u"Text1", u"Width", u"9", ChangeOutcome::NoSuchEntry},  // Text has no Width entry
        {u"Number1", u"Caption", u"x", ChangeOutcome::NoSuchEntry},
        {u"Form1", u"Bogus", u"1", ChangeOutcome::NoSuchEntry},
        {u"Form1", u"Type", u"Button", ChangeOutcome::ReadOnly},
        {u"BitmapData1", u"Width", u"32", ChangeOutcome::ReadOnly},
        {u"Option1", u"Value", u"true", ChangeOutcome::NotABoolean},
        {u"Option1", u"Value", u"1", ChangeOutcome::NotABoolean},
        // The grid sends nothing when the text is what the entry already shows.
        {u"Form1", u"Top", u"5", ChangeOutcome::Unchanged},
        {u"Button1", u"Handler", u"", ChangeOutcome::Unchanged},
        {u"Option1", u"Value", u"False", ChangeOutcome::Unchanged},
    };
    for (const Case& c : cases) {
        NewApplication app;
        app.doc.SelectByName(c.select);
        const std::u16string code = app.doc.customCode;
        const auto result = ChangeProperty(app.doc, c.entry, c.text);
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.refresh, Refresh::None);
        EXPECT_FALSE(app.doc.IsModified());
        EXPECT_TRUE(app.messages.shown.empty());
        EXPECT_EQ(app.doc.customCode, code);
    }
    // Text that reads as the same number is still a change, as in the grid.
    NewApplication app;
    app.doc.SelectByName(u"Form1");
    // Unchanged compares the text with the shown text: 05 differs from 5 and is accepted, although
    // both read as the number 5.
    EXPECT_EQ(ChangeProperty(app.doc, u"Top", u"05").outcome, ChangeOutcome::Accepted);
    EXPECT_TRUE(app.doc.IsModified());
}

TEST(PropertyChange, AComponentOfUnknownTypeCannotBeEdited) {
    NewApplication app;
    app.doc.SelectByName(u"Button1");
    // Type 0 matches no known component type.
    app.doc.currentComponent->type = 0;
    // Name becomes read-only and other entries such as Top vanish, so the name stays Button1.
    EXPECT_EQ(ChangeProperty(app.doc, u"Name", u"Anything").outcome, ChangeOutcome::ReadOnly);
    EXPECT_EQ(ChangeProperty(app.doc, u"Top", u"1").outcome, ChangeOutcome::NoSuchEntry);
    EXPECT_EQ(app.doc.currentComponent->name, u"Button1");
}

TEST(HandlerStub, IsALineBreakThePubLineAndTwoLineBreaks) {
    // SuggestedHandlerName puts On before the component name.
    EXPECT_EQ(HandlerStub(u"OnButton1"), u"\r\nPUB OnButton1\r\n\r\n");
    CLmComponent button;
    button.name = u"ButtonGo";
    EXPECT_EQ(SuggestedHandlerName(button), u"OnButtonGo");
}

}  // namespace
}  // namespace lumora
