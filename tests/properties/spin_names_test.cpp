/*
 * Checks the naming rules applied when Name or Handler changes through ChangeProperty, and the
 * helpers NameInUse and SpinNameRefusal called directly. A name must hold only letters, digits and
 * underscores, must not be a reserved word, and must not match the name of another form, component
 * or bitmap, ignoring case. A handler also must not begin with a digit. A refusal shows its reason
 * as the first message and leaves the shown entry as it was. The last test checks that a document
 * already holding such names still serializes and reads back.
 */
#include "properties/spin_names.h"

#include <gtest/gtest.h>

#include <string>

#include "model/document_serialize.h"
#include "model/records.h"
#include "model/text_encoding.h"
#include "properties/property_change.h"
#include "property_test_support.h"

namespace lumora {
namespace {

using testing::NewApplication;

// Each case runs on an application that also has Form2, a button named Button9, and bitmaps
// BitmapData2 and BitmapDataSky, so a clash with a form, a component and a bitmap can each be
// tried.
TEST(SpinNames, RenamesAndHandlersMustBeSymbolsNoOtherItemHas) {
    const struct {
        const char16_t* select;
        const char16_t* entry;
        const char16_t* text;
        const char16_t* refusal;  // null: accepted
    } cases[] = {
        {u"Button1", u"Name", u"Button_2b", nullptr},
        {u"Button1", u"Name", u"Button1", nullptr},  // its own name
        {u"Button1", u"Name", u"Button-2",
         u"Name may only contain letters, digits and underscores"},
        {u"Button1", u"Name", u"Button 2", u"Object name may not contain whitespace"},
        {u"Button1", u"Name", u"ButtonÄ", u"Name may only contain letters, digits and underscores"},
        {u"Button1", u"Name", u"Button9", u"Name already in use:  Button9"},
        {u"Form1", u"Name", u"Form2", u"Name already in use:  Form2"},
        {u"Form1", u"Name", u"Form.1", u"Name may only contain letters, digits and underscores"},
        {u"BitmapData1", u"Name", u"BitmapData2", u"Name already in use:  BitmapData2"},
        // Spin does not tell case apart.
        {u"BitmapData1", u"Name", u"BitmapDataSKY", u"Name already in use:  BitmapDataSKY"},
        {u"Button1", u"Handler", u"OnGo_2", nullptr},
        {u"Button1", u"Handler", u"", nullptr},
        {u"Button1", u"Handler", u"2Go", u"Name may not begin with a digit"},
        {u"Button1", u"Handler", u"On-Go",
         u"Name may only contain letters, digits and underscores"},
        {u"Button1", u"Handler", u"repeat", u"Name is a Spin reserved word:  repeat"},
        {u"Button1", u"Handler", u"Form1", u"Name already in use:  Form1"},
        {u"Button1", u"Handler", u"on go", u"Function name may not contain whitespace"},
    };
    for (const auto& c : cases) {
        NewApplication app;
        app.doc.AddForm();  // Form2
        app.doc.AddComponent(AddTool::Button);
        // The button is renamed directly, bypassing the checks under test.
        app.doc.currentComponent->name = u"Button9";
        app.doc.AddBitmap(1, 1, 1);  // BitmapData2
        app.doc.AddBitmap(1, 1, 1);
        app.doc.bitmaps.back()->name = u"BitmapDataSky";
        app.doc.SelectByName(c.select);
        // before keeps the shown text, so a refused change can be proved to have left it
        // untouched.
        const std::u16string before = testing::Shown(app.doc, c.entry);
        // Clears any messages from setup, so only those of this change are checked.
        app.messages.shown.clear();

        const PropertyChangeResult result = ChangeProperty(app.doc, c.entry, c.text);
        // The trace is set after the call but still labels every expectation that follows in this
        // iteration.
        SCOPED_TRACE(ToUtf8(std::u16string(c.select) + u" " + c.entry + u" = " + c.text));
        if (c.refusal == nullptr) {
            // An unchanged value is not even a change.
            EXPECT_NE(result.outcome, ChangeOutcome::Rejected);
            EXPECT_TRUE(app.messages.shown.empty());
            EXPECT_EQ(testing::Shown(app.doc, c.entry), c.text);
        } else {
            EXPECT_EQ(result.outcome, ChangeOutcome::Rejected);
            ASSERT_FALSE(app.messages.shown.empty());
            // front is the reason; further messages may follow it.
            EXPECT_EQ(app.messages.shown.front(), c.refusal);
            EXPECT_EQ(testing::Shown(app.doc, c.entry), before);
        }
    }
}

TEST(SpinNames, ImportImageRefusesTheSameNames) {
    NewApplication app;
    app.doc.SelectByName(u"Button1");
    // Matching ignores case, so BUTTON1 clashes with Button1.
    EXPECT_TRUE(NameInUse(app.doc, u"BUTTON1", nullptr));
    // The third argument points at a name to skip, so an item's own name does not count as in use.
    EXPECT_FALSE(NameInUse(app.doc, u"Button1", &app.doc.currentComponent->name));
    EXPECT_EQ(SpinNameRefusal(app.doc, u"BitmapData-x", nullptr),
              u"Name may only contain letters, digits and underscores");
    EXPECT_EQ(SpinNameRefusal(app.doc, u"form1", nullptr), u"Name already in use:  form1");
    // An acceptable name gives an empty optional.
    EXPECT_FALSE(SpinNameRefusal(app.doc, u"BitmapData7", nullptr).has_value());
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

// Reading a document does not apply the naming rules: a hyphen in a component name, a space in a
// handler and two forms named Form1 all survive SerializeDocument and ReadDocument.
TEST(SpinNames, FilesThatAlreadyHoldSuchNamesStillOpen) {
    testing::NewApplication app;
    app.doc.SelectByName(u"Button1");
    app.doc.currentComponent->name = u"Text-2";
    app.doc.currentComponent->handler = u"On Go";
    app.doc.AddForm();
    app.doc.forms.back()->name = u"Form1";
    const std::string bytes = SerializeDocument(app.doc);

    CLumoraDoc reopened;
    EXPECT_TRUE(ReadDocument(bytes, reopened).Succeeded());
    EXPECT_EQ(reopened.forms.front()->components.front()->name, u"Text-2");
    EXPECT_EQ(reopened.forms.back()->name, u"Form1");
}

}  // namespace
}  // namespace lumora
