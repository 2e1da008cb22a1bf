#include "designer/component_clipboard.h"

#include <gtest/gtest.h>

#include "designer_test_support.h"
#include "model/archive_writer.h"
#include "model/document_serialize.h"

namespace lumora {
namespace {

using testing::DesignerDocument;

TEST(ComponentClipboardTest, EachTypePastesAsAFreshlyNamedCopyBesideItsOriginal) {
    struct Case {
        AddTool tool;
        const char16_t* pastedName;
    } cases[] = {
        {AddTool::Button, u"Button3"},     {AddTool::Text, u"Text3"},
        {AddTool::Bitmap, u"Bitmap2"},     {AddTool::OptionButton, u"Option3"},
        {AddTool::GroupBox, u"Group3"},    {AddTool::CheckBox, u"Check3"},
        {AddTool::NumberEdit, u"Number3"},
    };
    for (const Case& c : cases) {
        DesignerDocument d;
        d.doc.AddComponent(c.tool);
        CLmComponent& original = *d.doc.currentComponent;
        original.handler = u"OnSomething";
        original.maxValue = 77;  // kept after the records in the file, and on the clipboard
        original.group = 3;
        const std::optional<ComponentClip> clip = CopySelection(d.doc);
        ASSERT_TRUE(clip.has_value());
        EXPECT_NE(clip->spinText.find(original.name), std::u16string::npos);
        EXPECT_NE(clip->spinText.find(u"Object Type"), std::u16string::npos);

        const std::int32_t id = d.doc.nextComponentId;
        const PasteOutcome outcome =
            d.tree.Run([&] { return PasteComponent(d.doc, clip->record); });
        ASSERT_TRUE(outcome.pasted);
        EXPECT_TRUE(Includes(outcome.refresh, Refresh::Render));
        const CLmComponent& pasted = *d.doc.currentComponent;
        EXPECT_EQ(pasted.name, c.pastedName);
        EXPECT_EQ(pasted.id, id);
        EXPECT_EQ(d.doc.nextComponentId, id + 1);
        EXPECT_EQ(pasted.type, original.type);
        EXPECT_EQ(pasted.caption, original.caption);
        EXPECT_EQ(pasted.handler, u"OnSomething");
        EXPECT_EQ(pasted.maxValue, 77);
        EXPECT_EQ(pasted.group, 3);
        EXPECT_EQ(pasted.width, original.width);
        // One tile down and right, as it would lie exactly on its original.
        EXPECT_EQ(pasted.left, original.left + 1);
        EXPECT_EQ(pasted.top, original.top + 1);
        EXPECT_TRUE(d.doc.IsModified());
        EXPECT_EQ(d.tree.rebuilds, 1);
        // Pasting again steps past both.
        ASSERT_TRUE(PasteComponent(d.doc, clip->record).pasted);
        EXPECT_EQ(d.doc.currentComponent->left, original.left + 2);
    }
}

TEST(ComponentClipboardTest, APasteIntoASmallerFormIsFittedInside) {
    DesignerDocument d;
    d.doc.SelectByName(u"Button1");  // 10 x 4 at left 18, top 24
    const ComponentClip clip = *CopySelection(d.doc);
    d.doc.AddForm();  // 40 x 25
    ASSERT_TRUE(PasteComponent(d.doc, clip.record).pasted);
    const CLmComponent& c = *d.doc.currentComponent;
    EXPECT_EQ(d.doc.currentForm, d.doc.forms.back().get());
    EXPECT_EQ(c.left, 18);
    EXPECT_EQ(c.top, 21);  // 25 - 4
}

TEST(ComponentClipboardTest, UnusableDataIsRefusedWithAMessageAndChangesNothing) {
    DesignerDocument d;
    d.doc.SelectByName(u"Button1");
    const std::string good = CopySelection(d.doc)->record;
    const auto withType = [](std::int32_t type, std::int32_t width) {
        CLmComponent c;
        c.type = type;
        c.width = width;
        c.height = 2;
        return CopyComponent(c).record;
    };
    std::string hugeString = good.substr(0, 4);
    ArchiveWriter ar;
    ar.WriteByte(0xFF);  // a string header announcing far more than follows
    ar.WriteWord(0xFFFE);
    ar.WriteByte(0xFF);
    ar.WriteWord(0xFFFF);
    ar.WriteUInt32(0x7FFFFFFF);
    hugeString.append(ar.Bytes());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"another tag", "XXXX" + good.substr(4)},
        {"cut short", good.substr(0, good.size() - 3)},
        {"a byte too many", good + "!"},
        {"type 9", withType(9, 4)},
        {"no width", withType(1, 0)},
        {"wider than the screen", withType(1, 65)},
        {"a string longer than the data", hugeString},
        {"too large", good + std::string(kMaxComponentClipBytes, '\0')},
    };
    const std::string before = SerializeDocument(d.doc);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.messages.shown.clear();
        EXPECT_FALSE(PasteComponent(d.doc, c.bytes).pasted);
        ASSERT_EQ(d.messages.shown.size(), 1u);
        EXPECT_EQ(d.messages.shown[0], kUnusableClipMessage);
        EXPECT_TRUE(SerializeDocument(d.doc) == before);
    }
    EXPECT_FALSE(d.doc.IsModified());
}

TEST(ComponentClipboardTest, ABitmapThisApplicationLacksIsRefusedAsTheGridRefusesIt) {
    DesignerDocument d;
    d.doc.AddComponent(AddTool::Bitmap);
    d.doc.currentComponent->caption = u"Elsewhere";
    const ComponentClip clip = *CopySelection(d.doc);
    const std::string before = SerializeDocument(d.doc);
    EXPECT_FALSE(PasteComponent(d.doc, clip.record).pasted);
    ASSERT_EQ(d.messages.shown.size(), 1u);
    EXPECT_EQ(d.messages.shown[0], u"Bitmap does not exist:  Elsewhere");
    EXPECT_TRUE(SerializeDocument(d.doc) == before);

    d.doc.SelectByName(u"Form1");
    EXPECT_FALSE(CopySelection(d.doc).has_value());  // the form itself is not copied
}

}  // namespace
}  // namespace lumora

namespace lumora {
namespace {

TEST(ComponentClipboardTest, APastedHandlerGetsItsStubOnceWhereTheCodeLacksIt) {
    DesignerDocument d;
    d.doc.AddComponent(AddTool::Button);
    d.doc.currentComponent->handler = u"OnPasted";
    const std::optional<ComponentClip> clip = CopySelection(d.doc);
    ASSERT_TRUE(clip.has_value());
    const auto stubs = [&] {
        std::size_t count = 0;
        for (std::size_t at = d.doc.customCode.find(u"PUB OnPasted"); at != std::u16string::npos;
             at = d.doc.customCode.find(u"PUB OnPasted", at + 1)) {
            ++count;
        }
        return count;
    };
    ASSERT_EQ(stubs(), 0u);
    ASSERT_TRUE(PasteComponent(d.doc, clip->record).pasted);
    EXPECT_EQ(stubs(), 1u);
    ASSERT_TRUE(PasteComponent(d.doc, clip->record).pasted);
    EXPECT_EQ(stubs(), 1u);

    // A method of that name in another case is the same method to Spin.
    DesignerDocument other;
    other.doc.customCode += u"\r\npri onpasted | x\r\n";
    const std::u16string code = other.doc.customCode;
    ASSERT_TRUE(PasteComponent(other.doc, clip->record).pasted);
    EXPECT_EQ(other.doc.customCode, code);
}

}  // namespace
}  // namespace lumora
