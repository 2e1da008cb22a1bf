/*
 * Exercises three dialog helpers against a fresh NewApplication document: the Add Bitmap check and
 * the add that follows it, the Settings dialog's open and apply pair, and what a double-click does
 * to the selection. Each dialog first checks or builds choices without writing to the document. A
 * second step then writes into the document and returns the Refresh the view needs. Messages are
 * collected in app.messages, and SessionTreeRebuilds counts the tree rebuilds made inside a
 * wrapped call. Refusals must leave the document, its counters and its modified flag as they were.
 */
#include <gtest/gtest.h>

#include "model/records.h"
#include "properties/add_bitmap_rules.h"
#include "properties/double_click_actions.h"
#include "properties/settings_rules.h"
#include "property_test_support.h"
#include "session_tree_rebuilds.h"

namespace lumora {
namespace {

using testing::NewApplication;
using testing::SessionTreeRebuilds;

TEST(AddBitmapRules, EachFieldMustHoldAWholeNumberFromOneToTen) {
    struct Case {
        std::u16string width;
        std::u16string height;
        std::u16string message;  // empty when accepted
        AddBitmapField focus;
    };
    // kRange is shown for text that parses but falls outside 1..10. "Enter an integer." is shown
    // for empty text or text with extra characters such as "2x". Surrounding spaces, as in " 1 ",
    // still parse.
    const std::u16string kRange = u"Enter an integer between 1 and 10.";
    const Case cases[] = {
        {u"10", u"10", u"", AddBitmapField::None},
        {u" 1 ", u"1", u"", AddBitmapField::None},
        {u"11", u"1", kRange, AddBitmapField::Width},
        {u"0", u"1", kRange, AddBitmapField::Width},
        {u"-1", u"1", kRange, AddBitmapField::Width},
        {u"", u"1", u"Enter an integer.", AddBitmapField::Width},
        {u"2x", u"1", u"Enter an integer.", AddBitmapField::Width},
        {u"3", u"", u"Enter an integer.", AddBitmapField::Height},
        {u"3", u"11", kRange, AddBitmapField::Height},
        // The width is checked first; only its message shows.
        {u"abc", u"99", u"Enter an integer.", AddBitmapField::Width},
    };
    // A fresh application per case means app.messages holds only this case's message.
    for (const Case& c : cases) {
        NewApplication app;
        AddBitmapValues values;
        values.widthText = c.width;
        values.heightText = c.height;
        const AddBitmapCheck check = CheckAddBitmapValues(app.doc, values);
        EXPECT_EQ(check.accepted, c.message.empty());
        // On a refusal, focus names the field the dialog should return to; on acceptance it is
        // None.
        EXPECT_EQ(check.focus, c.focus);
        if (c.message.empty()) {
            EXPECT_TRUE(app.messages.shown.empty());
        } else {
            EXPECT_EQ(app.messages.shown, std::vector<std::u16string>{c.message});
        }
        // The check alone never touches the document.
        EXPECT_EQ(app.doc.bitmaps.size(), 1u);
        EXPECT_FALSE(app.doc.IsModified());
    }
}

TEST(AddBitmapRules, OkAddsAOneBitBitmapWhileTheFormStaysShown) {
    NewApplication app;
    SessionTreeRebuilds tree(app.doc);
    // These defaults are what the dialog opens with: a one-by-one bitmap of type 0.
    const AddBitmapValues defaults;
    EXPECT_EQ(defaults.widthText, u"1");
    EXPECT_EQ(defaults.heightText, u"1");
    EXPECT_EQ(defaults.bitmapType, 0);
    EXPECT_FALSE(IsBitmapTypeChoosable(1));

    AddBitmapValues values;
    values.widthText = u"10";
    values.heightText = u"10";
    values.bitmapType = 1;  // the disabled button cannot give a 2-bit bitmap
    const AddBitmapCheck check = CheckAddBitmapValues(app.doc, values);
    ASSERT_TRUE(check.accepted);
    // tree.Run wraps the call so that exactly one tree rebuild can be expected from the add.
    EXPECT_EQ(tree.Run([&] { return AddBitmapAfterOk(app.doc, check); }), Refresh::Repaint);
    ASSERT_EQ(app.doc.bitmaps.size(), 2u);
    const CLmBitmap& added = *app.doc.bitmaps.back();
    EXPECT_EQ(added.name, u"BitmapData2");
    EXPECT_EQ(added.bitDepth, 1);
    EXPECT_EQ(added.color, 4);
    // A 10 x 10 tile bitmap holds 100 tiles, each starting as an empty TileImage.
    EXPECT_EQ(added.tiles.size(), 100u);
    EXPECT_EQ(added.tiles.front(), TileImage{});
    // The added bitmap becomes current while Form1 stays the current form. An imported bitmap, by
    // contrast, clears the form and the component.
    EXPECT_EQ(app.doc.currentBitmap, &added);
    EXPECT_EQ(app.doc.currentForm->name, u"Form1");
    EXPECT_TRUE(app.doc.IsModified());
    EXPECT_EQ(tree.rebuilds, 1);
}

TEST(AddBitmapRules, ARefusedOrCancelledDialogUsesUpNoNumber) {
    NewApplication app;
    AddBitmapValues bad;
    bad.widthText = u"11";
    // A refused check passed on to AddBitmapAfterOk adds nothing and returns None.
    EXPECT_EQ(AddBitmapAfterOk(app.doc, CheckAddBitmapValues(app.doc, bad)), Refresh::None);
    // The counter stays at 1, so the next accepted add still gets BitmapData2.
    EXPECT_EQ(app.doc.bitmapCounter, 1);
    const AddBitmapCheck good = CheckAddBitmapValues(app.doc, AddBitmapValues{});
    AddBitmapAfterOk(app.doc, good);
    EXPECT_EQ(app.doc.bitmaps.back()->name, u"BitmapData2");
}

TEST(SettingsRules, ListsKeepDocumentOrderAndSelectTheExactName) {
    NewApplication app;
    // Nine more forms make ten, and Form10 is a name that begins with Form1.
    for (int i = 0; i < 9; ++i) {
        app.doc.AddForm();  // Form2 .. Form10
    }
    app.doc.AddBitmap(1, 1, 1);
    app.doc.forms[3]->name = u"FormA";  // out of alphabetical order
    app.doc.backgroundBitmapColor = 3;
    const SettingsChoices choices = OpenSettings(app.doc);
    ASSERT_EQ(choices.mainForm.entries.size(), 10u);
    EXPECT_EQ(choices.mainForm.entries[3], u"FormA");
    EXPECT_EQ(choices.mainForm.entries[9], u"Form10");
    // Selection matches the whole name, so Form10, though it starts with Form1, is not chosen.
    EXPECT_EQ(choices.mainForm.selected, 0u);  // Form1, not Form10
    EXPECT_EQ(choices.backgroundBitmap.entries,
              (std::vector<std::u16string>{u"BitmapData1", u"BitmapData2"}));
    EXPECT_EQ(choices.backgroundBitmap.selected, 0u);
    EXPECT_EQ(choices.backgroundColor.entries,
              (std::vector<std::u16string>{u"0", u"1", u"2", u"3", u"4", u"5"}));
    EXPECT_EQ(choices.backgroundColor.selected, 3u);

    // A name or colour that matches no entry leaves selected empty rather than falling back to
    // index 0.
    app.doc.mainFormName = u"Gone";
    app.doc.backgroundBitmapColor = 9;
    const SettingsChoices stale = OpenSettings(app.doc);
    EXPECT_FALSE(stale.mainForm.selected.has_value());
    EXPECT_FALSE(stale.backgroundColor.selected.has_value());
}

TEST(SettingsRules, OkWritesTheSelectedEntries) {
    NewApplication app;
    app.doc.AddForm();
    app.doc.AddBitmap(1, 1, 1);

    // OK without changes leaves all three settings, and the modified flag, alone.
    app.doc.SetModifiedFlag(false);
    // The flag was cleared just above, after AddForm and AddBitmap, so a false result afterwards
    // shows that ApplySettings wrote nothing.
    EXPECT_EQ(ApplySettings(app.doc, OpenSettings(app.doc)), Refresh::Render);
    EXPECT_EQ(app.doc.mainFormName, u"Form1");
    EXPECT_EQ(app.doc.backgroundBitmapName, u"BitmapData1");
    EXPECT_EQ(app.doc.backgroundBitmapColor, 4);
    EXPECT_FALSE(app.doc.IsModified());

    // Fresh choices are indexed in document order: index 1 is Form2 in one list and BitmapData2 in
    // the other.
    SettingsChoices choices = OpenSettings(app.doc);
    choices.mainForm.selected = 1;
    choices.backgroundBitmap.selected = 1;
    choices.backgroundColor.selected = 5;
    ApplySettings(app.doc, choices);
    EXPECT_EQ(app.doc.mainFormName, u"Form2");
    EXPECT_EQ(app.doc.backgroundBitmapName, u"BitmapData2");
    EXPECT_EQ(app.doc.backgroundBitmapColor, 5);
    // A changed setting would be lost on closing unless the document is marked.
    EXPECT_TRUE(app.doc.IsModified());

    // A list without a selection keeps its setting.
    choices.mainForm.selected.reset();
    // Index 7 of a two-entry list is treated like no selection, so the bitmap name is kept.
    choices.backgroundBitmap.selected = 7;  // past the end
    choices.backgroundColor.selected.reset();
    ApplySettings(app.doc, choices);
    EXPECT_EQ(app.doc.mainFormName, u"Form2");
    EXPECT_EQ(app.doc.backgroundBitmapName, u"BitmapData2");
    EXPECT_EQ(app.doc.backgroundBitmapColor, 5);

    // In the bitmap editing view there is no form to render.
    app.doc.SelectByName(u"BitmapData1");
    // With a bitmap shown the refresh is Repaint instead of the Render seen above.
    EXPECT_EQ(ApplySettings(app.doc, OpenSettings(app.doc)), Refresh::Repaint);
}

TEST(DoubleClickActions, AButtonWithoutAHandlerGetsOneAndItsStub) {
    NewApplication app;
    app.doc.SelectByName(u"Button1");
    const std::u16string original = app.doc.customCode;
    DoubleClickResult result = DoubleClickSelection(app.doc);
    // The generated handler name is "On" followed by the component's name.
    EXPECT_EQ(app.doc.currentComponent->handler, u"OnButton1");
    // The stub goes at the end of the custom code: a CRLF, the PUB line, then an empty line.
    EXPECT_EQ(app.doc.customCode, original + u"\r\nPUB OnButton1\r\n\r\n");
    // RefillGrid is returned because the grid's handler entry now shows a new value.
    EXPECT_EQ(result.refresh, Refresh::RefillGrid);
    EXPECT_TRUE(result.openCodeEditor);
    EXPECT_EQ(result.handlerToShow, u"OnButton1");
    EXPECT_TRUE(app.doc.IsModified());

    // With a handler the editor opens on it and nothing is appended.
    app.doc.SetModifiedFlag(false);
    // The flag was cleared first, so the false below shows that the second double-click wrote
    // nothing.
    result = DoubleClickSelection(app.doc);
    EXPECT_EQ(app.doc.customCode, original + u"\r\nPUB OnButton1\r\n\r\n");
    EXPECT_EQ(result.refresh, Refresh::None);
    EXPECT_TRUE(result.openCodeEditor);
    EXPECT_EQ(result.handlerToShow, u"OnButton1");
    EXPECT_FALSE(app.doc.IsModified());
    EXPECT_TRUE(app.messages.shown.empty());
}

TEST(DoubleClickActions, OptionsAndCheckBoxesToggleAndOthersDoNothing) {
    NewApplication app;
    for (std::u16string_view name : {u"Option1", u"Check1"}) {
        app.doc.SelectByName(name);
        // Any non-zero value toggles to 0, and 0 toggles to 1, as the second double-click checks.
        app.doc.currentComponent->value = 5;
        DoubleClickResult result = DoubleClickSelection(app.doc);
        EXPECT_EQ(app.doc.currentComponent->value, 0);
        // The value appears both in the grid and on the form, so both refreshes are asked for.
        EXPECT_EQ(result.refresh, Refresh::RefillGrid | Refresh::Render);
        EXPECT_FALSE(result.openCodeEditor);
        DoubleClickSelection(app.doc);
        EXPECT_EQ(app.doc.currentComponent->value, 1);
    }
    // These selections have no double-click action. The flag is cleared before each one so that
    // any write would show.
    for (std::u16string_view name : {u"Text1", u"Group1", u"Number1", u"Form1"}) {
        app.doc.SelectByName(name);
        app.doc.SetModifiedFlag(false);
        const std::u16string code = app.doc.customCode;
        const DoubleClickResult result = DoubleClickSelection(app.doc);
        EXPECT_EQ(result.refresh, Refresh::None);
        EXPECT_FALSE(result.openCodeEditor);
        EXPECT_FALSE(app.doc.IsModified());
        EXPECT_EQ(app.doc.customCode, code);
    }
}

}  // namespace
}  // namespace lumora
