/*
 * Checks the source text that GenerateApplicationSource builds from a design document, and how
 * RunBuildCommand reports the result. Helpers build a small design by hand: one form with one
 * button, two objects and a one-tile background bitmap. That keeps the whole expected text small
 * enough to write out exactly, with every line ending in CRLF through Lines. The other tests
 * change or extend that design and compare only the slice between two markers, found by Between. A
 * RecordingMessages attached to the document collects each message shown, so a refusal is checked
 * both by an empty result and by its exact message.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "codegen/build_command.h"
#include "codegen/source_generator.h"
#include "model/document.h"
#include "model/new_application.h"
#include "model/output_sink.h"
#include "model/records.h"
#include "model/text_encoding.h"
#include "recording_messages.h"

namespace lumora {
namespace {

using testing::RecordingMessages;

// Appends CRLF after every entry, the last included, so an empty entry adds a blank line:
// Lines({"a", ""}) gives "a\r\n\r\n".
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

// Sets all kSize by kSize pixels to 1; the whole-text test expects such a tile as sixteen lines of
// long $00000000.
TileImage ClearTile() {
    TileImage tile;
    for (int y = 0; y < TileImage::kSize; ++y) {
        for (int x = 0; x < TileImage::kSize; ++x) {
            tile.SetPixel(x, y, 1);
        }
    }
    return tile;
}

// Each form lives in its own unique_ptr, so the returned reference stays valid while later forms
// are pushed onto the vector.
CLmForm& AddForm(CLumoraDoc& doc, std::u16string name) {
    doc.forms.push_back(std::make_unique<CLmForm>());
    CLmForm& form = *doc.forms.back();
    form.name = std::move(name);
    return form;
}

// Type 1 is what the whole-text test expects under 'Object Type', and the caption is always Go. A
// button whose handler is empty gets no branch in the generated CASE.
CLmComponent& AddButton(CLmForm& form, std::u16string name, std::u16string handler) {
    form.components.push_back(std::make_unique<CLmComponent>());
    CLmComponent& c = *form.components.back();
    c.type = 1;
    c.name = std::move(name);
    c.caption = u"Go";
    c.handler = std::move(handler);
    return c;
}

// stem is copied into fileStem before it is moved into fileName, so both fields hold the same
// text; swapping these two lines would leave fileStem empty or moved-from.
void AddObject(CLumoraDoc& doc, std::int32_t resourceId, std::u16string name, std::u16string stem) {
    doc.objects.push_back(std::make_unique<CLmObject>());
    doc.objects.back()->resourceId = resourceId;
    doc.objects.back()->name = std::move(name);
    doc.objects.back()->fileStem = stem;
    doc.objects.back()->fileName = std::move(stem);
}

// A small design built by hand, so every line of its source can be written out below.
void BuildSmallDesign(CLumoraDoc& doc) {
    // The stem of this title names the application in the header and gives Demo.spin in the build
    // report.
    doc.SetTitle(u"Demo.lmd");
    // The template text is copied verbatim after the two header lines and one blank line.
    doc.templateText = u"'Start of Standard XGA Lumora code\r\n'End of standard code.\r\n";
    doc.customCode = u"PUB OnGo\r\n  return\r\n";
    doc.mainFormName = u"Main";
    doc.backgroundBitmapName = u"Back";
    doc.backgroundBitmapColor = 2;
    // Only colour 3 is set, so the colour table shows $0000A8A8 for entry 3 and $00000000 for
    // every other entry.
    doc.appColors[3] = 0x0000A8A8;
    CLmForm& main = AddForm(doc, u"Main");
    main.caption = u"Hi";
    main.top = 1;
    main.left = 2;
    main.height = 10;
    main.width = 20;
    CLmComponent& go = AddButton(main, u"GoButton", u"OnGo");
    go.top = 3;
    go.left = 4;
    go.height = 4;
    go.width = 6;
    go.textColor = 1;
    go.hotKeyIndex = 1;
    // Of these two objects, only fm is declared under OBJ in the expected text.
    AddObject(doc, 346, u"vga", u"VGA_1024x768_Tile_Driver_With_Cursor");
    AddObject(doc, 0, u"fm", u"FloatMath");
    auto back = std::make_unique<CLmBitmap>();
    back->name = u"Back";
    back->widthTiles = 1;
    back->heightTiles = 1;
    back->tileCount = 1;
    back->bitDepth = 1;
    // Its name matches backgroundBitmapName; without a bitmap of that name, generation is refused.
    back->tiles = {ClearTile()};
    doc.bitmaps.push_back(std::move(back));
}

// Records a failure when generation refuses but still returns an empty string, so the caller's
// comparison fails instead of dereferencing an empty optional.
std::string Generate(const CLumoraDoc& doc) {
    const std::optional<std::u16string> source = GenerateApplicationSource(doc);
    EXPECT_TRUE(source.has_value());
    return source ? ToUtf8(*source) : std::string();
}

// The text between two markers, markers excluded.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    const std::size_t start = text.find(from);
    if (start == std::string::npos) {
        // Returns a readable marker rather than throwing, so a failed search shows up in the
        // EXPECT_EQ output.
        return "<missing " + from + ">";
    }
    // The search for the end marker starts after the start marker, so a copy of to that appears
    // earlier is skipped.
    const std::size_t end = text.find(to, start + from.size());
    if (end == std::string::npos) {
        return "<missing " + to + ">";
    }
    // For Between("xABy", "x", "y"): start is 0, end is 3, and substr(1, 2) gives "AB".
    return text.substr(start + from.size(), end - start - from.size());
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST(GenerateApplicationSource, WholeTextOfASmallDesign) {
    CLumoraDoc doc;
    RecordingMessages messages;
    doc.AttachMessages(&messages);
    BuildSmallDesign(doc);
    // Sixteen entries, each labelled with its index and the text or graphics colour number it
    // belongs to, then the reserve line and a blank line.
    std::string colors = Lines({
        "DAT  'Application Colors Declarations",
        "vgacolors long",
        "     long $00000000' color# 0, Text color# 0",
        "     long $00000000' color# 1, Text color# 0",
        "     long $00000000' color# 2, Text color# 1",
        "     long $0000A8A8' color# 3, Text color# 1",
        "     long $00000000' color# 4, Text color# 2",
        "     long $00000000' color# 5, Text color# 2",
        "     long $00000000' color# 6, Text color# 3",
        "     long $00000000' color# 7, Text color# 3",
        "     long $00000000' color# 8, Text color# 4",
        "     long $00000000' color# 9, Text color# 4",
        "     long $00000000' color# 10, Graphics color# 0",
        "     long $00000000' color# 11, Graphics color# 1",
        "     long $00000000' color# 12, Graphics color# 2",
        "     long $00000000' color# 13, Graphics color# 3",
        "     long $00000000' color# 14, Graphics color# 4",
        "     long $00000000' color# 15, Graphics color# 5",
        "     long 7[48]  'reserve space for cursor & shadow colors",
        "",
    });
    // The whole text in order: header, template, ShowMainForm, the OBJ list, the dispatch, the
    // custom code, the colours, the form data, then the bitmap data.
    const std::string expected =
        Lines({
            "'Lumora Application: Demo",
            "'Code generated by Lumora",
            "",
            "'Start of Standard XGA Lumora code",
            "'End of standard code.",
            "",
            "",
            "PUB ShowMainForm  'Identifies Main Form and sets background info",
            "     pBackgroundBitmap:=@Back",
            "     nBackBmpXTiles:=1",
            "     nBackBmpYTiles:=1",
            "     BackBmpColor:=2",
            "     ShowForm(@Main)",
            "",
            "",
            "OBJ  'Extra objects required for application",
            "     fm : \"FloatMath\"",
            "",
            "",
            "PUB HandleLeftButtonUp(pOb)  'Calls specified left button up event handler for "
            "form objects",
            "     CASE pOb",
            "          0:  'placeholder",
            "               return",
            "",
            "          @GoButton:",
            "               OnGo",
            "PUB OnGo",
            "  return",
            "",
            "",
        }) +
        colors +
        Lines({
            "DAT   'Form Data: Main",
            "sTitleMain  byte \"Hi\",0",
            "Main  word",
            "     byte 1 'top",
            "     byte 2 'left",
            "     byte 10 'height",
            "     byte 20 'width",
            "     word @sTitleMain",
            "     byte 0 'title color",
            "     byte 14 'border color",
            "     byte 1 'text color",
            "     byte 1 'number of form objects",
            "     word @GoButton  'address of form object#1",
            "",
            "",
            "GoButton byte",
            "     byte 1 'Object Type",
            "     byte 3 'Top",
            "     byte 4 'Left",
            "     byte 4 'Height",
            "     byte 6 'Width",
            "     byte 1 'Text Color",
            "     byte 1 'Hot Key (0 for none)",
            "     byte 10 'Border color",
            "     byte \"Go\",0",
            "",
            "",
            "DAT   'Bitmap Data",
            "",
            "padding LONG 7[16]  'alignment padding for the following user defined characters ",
            "UserCharStart long",
            "DAT   'Bitmap Data: Back",
            "Back long",
        }) +
        Repeat(Lines({"     long $00000000"}), 16) + Lines({"UserCharEnd long"});
    EXPECT_EQ(Generate(doc), expected);
    // A complete design raises no message at all.
    EXPECT_TRUE(messages.shown.empty());
}

TEST(GenerateApplicationSource, WithoutUserObjectsTheDispatchFollowsAfterTwoEmptyLines) {
    CLumoraDoc doc;
    BuildSmallDesign(doc);
    // pop_back drops fm, the one object declared under OBJ, so the heading is followed by just two
    // empty lines.
    doc.objects.pop_back();
    EXPECT_NE(Generate(doc).find(Lines({"OBJ  'Extra objects required for application", "", ""}) +
                                 "PUB HandleLeftButtonUp(pOb)"),
              std::string::npos);
}

TEST(GenerateApplicationSource, WithoutHandlersOnlyThePlaceholderBranch) {
    CLumoraDoc doc;
    BuildSmallDesign(doc);
    // With its only handler cleared, the dispatch keeps just the placeholder branch.
    doc.forms[0]->components[0]->handler.clear();
    EXPECT_EQ(Between(Generate(doc), "     CASE pOb\r\n", "PUB OnGo"),
              Lines({"          0:  'placeholder", "               return", ""}));
}

TEST(GenerateApplicationSource, DispatchVisitsEveryFormInOrderAndRepeatsSharedHandlers) {
    CLumoraDoc doc;
    BuildSmallDesign(doc);
    // Silent has an empty handler and gets no branch; OnGo gets its own branch for every button
    // that uses it.
    CLmForm& other = AddForm(doc, u"Other");
    AddButton(other, u"First", u"OnGo");
    AddButton(other, u"Silent", u"");
    AddButton(other, u"Second", u"OnOther(1)");
    CLmForm& third = AddForm(doc, u"Third");
    AddButton(third, u"Third1", u"OnGo");
    const std::string text = Generate(doc);
    // Starting after return and a blank line skips the placeholder, so only the real branches are
    // compared, in form order and then in component order.
    EXPECT_EQ(Between(text, "               return\r\n\r\n", "PUB OnGo"),
              Lines({
                  "          @GoButton:",
                  "               OnGo",
                  "          @First:",
                  "               OnGo",
                  "          @Second:",
                  "               OnOther(1)",
                  "          @Third1:",
                  "               OnGo",
              }));
    // Form data follows the document's form order.
    const std::size_t main = text.find("DAT   'Form Data: Main\r\n");
    const std::size_t second = text.find("DAT   'Form Data: Other\r\n");
    const std::size_t last = text.find("DAT   'Form Data: Third\r\n");
    EXPECT_LT(main, second);
    EXPECT_LT(second, last);
    // All form data comes before the bitmap data block.
    EXPECT_LT(last, text.find("DAT   'Bitmap Data\r\n"));
    // The main form is the one shown, wherever it stands in the list.
    doc.mainFormName = u"Third";
    EXPECT_NE(Generate(doc).find("     ShowForm(@Third)\r\n"), std::string::npos);
}

TEST(GenerateApplicationSource, MissingBackgroundBitmapGeneratesNothing) {
    struct Case {
        const char* why;
        void (*damage)(CLumoraDoc&);
        std::u16string message;
    };
    // Each case leaves backgroundBitmapName with no bitmap of that name. The message puts the name
    // after two spaces, even when the name is empty.
    const Case cases[] = {
        {"no bitmaps", [](CLumoraDoc& doc) { doc.bitmaps.clear(); },
         u"Bitmap does not exist:  Back"},
        {"names compare case-sensitively",
         [](CLumoraDoc& doc) { doc.backgroundBitmapName = u"back"; },
         u"Bitmap does not exist:  back"},
        {"empty name", [](CLumoraDoc& doc) { doc.backgroundBitmapName.clear(); },
         u"Bitmap does not exist:  "},
    };
    for (const Case& c : cases) {
        // A fresh document and recorder for each case, so messages from one case cannot leak into
        // the next.
        CLumoraDoc doc;
        RecordingMessages messages;
        doc.AttachMessages(&messages);
        BuildSmallDesign(doc);
        c.damage(doc);
        EXPECT_FALSE(GenerateApplicationSource(doc).has_value()) << c.why;
        EXPECT_EQ(messages.shown, std::vector<std::u16string>{c.message}) << c.why;
    }
}

TEST(GenerateApplicationSource, ADamagedBitmapSizeGeneratesNothing) {
    struct Case {
        std::int32_t width;
        std::int32_t height;
        bool generated;
    };
    // A file may store any size beside its tiles; the text would grow with it.
    const Case cases[] = {{64, 48, true},        {65, 48, false},        {-1, 1, false},
                          {1, -1, false},        {0x7FFFFFFF, 2, false}, {0, 0x7FFFFFFF, false},
                          {0x40000000, 4, false}};
    // Here 64 by 48 passes while 65 by 48 is refused. Negative sides are refused, and so are
    // 0x40000000 by 4, whose product overflows 32 bits, and 0 by 0x7FFFFFFF, although its product
    // is zero. The tile count stays 1, so only the stored size differs.
    for (const Case& c : cases) {
        CLumoraDoc doc;
        RecordingMessages messages;
        doc.AttachMessages(&messages);
        BuildSmallDesign(doc);
        auto damaged = std::make_unique<CLmBitmap>();
        damaged->name = u"Damaged";
        damaged->widthTiles = c.width;
        damaged->heightTiles = c.height;
        damaged->tileCount = 1;
        damaged->tiles.assign(1, ClearTile());
        doc.bitmaps.push_back(std::move(damaged));
        // The damaged bitmap is not the background, yet its presence in the document alone decides
        // the outcome.
        EXPECT_EQ(GenerateApplicationSource(doc).has_value(), c.generated)
            << c.width << " x " << c.height;
        const std::vector<std::u16string> refused{
            u"Bitmap is larger than the screen and cannot be generated:  Damaged"};
        EXPECT_EQ(messages.shown, c.generated ? std::vector<std::u16string>{} : refused)
            << c.width << " x " << c.height;
    }
}

// The tile counts written come from the bitmap named as background, here 3 by 2, not from the
// first bitmap in the list.
TEST(GenerateApplicationSource, BackgroundSizeComesFromTheNamedBitmap) {
    CLumoraDoc doc;
    BuildSmallDesign(doc);
    auto wide = std::make_unique<CLmBitmap>();
    wide->name = u"Wide";
    wide->widthTiles = 3;
    wide->heightTiles = 2;
    wide->tileCount = 6;
    wide->tiles.assign(6, ClearTile());
    doc.bitmaps.push_back(std::move(wide));
    doc.backgroundBitmapName = u"Wide";
    EXPECT_EQ(Between(Generate(doc), "sets background info\r\n", "     BackBmpColor"),
              Lines({"     pBackgroundBitmap:=@Wide", "     nBackBmpXTiles:=3",
                     "     nBackBmpYTiles:=2"}));
}

TEST(GenerateApplicationSource, TabsAnywhereAreReplacedAfterOneMessage) {
    CLumoraDoc doc;
    RecordingMessages messages;
    doc.AttachMessages(&messages);
    BuildSmallDesign(doc);
    doc.forms[0]->components[0]->caption = u"a\tb";
    doc.customCode = u"PUB OnGo\r\n\treturn\r\n";
    const std::string text = Generate(doc);
    // No tab remains, neither from the caption nor from the custom code.
    EXPECT_EQ(text.find('\t'), std::string::npos);
    // `     byte "a` is twelve columns wide, so the tab takes three.
    EXPECT_NE(text.find("     byte \"a   b\",0\r\n"), std::string::npos);
    EXPECT_NE(text.find("PUB OnGo\r\n     return\r\n"), std::string::npos);
    // Tabs in two separate places still raise only one message.
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(GenerateApplicationSource, NewApplicationCarriesTheRuntimeAndNeedsNoMessage) {
    CLumoraDoc doc;
    RecordingMessages messages;
    doc.AttachMessages(&messages);
    ASSERT_TRUE(StartNewApplication(doc));
    const std::optional<std::u16string> source = GenerateApplicationSource(doc);
    ASSERT_TRUE(source.has_value());
    const std::u16string header =
        u"'Lumora Application: Untitled\r\n'Code generated by Lumora\r\n\r\n";
    EXPECT_EQ(source->substr(0, header.size()), header);
    EXPECT_EQ(source->substr(header.size(), doc.templateText.size()), doc.templateText);
    // Seven UTF-16 units: two CRLFs, then PUB, right after the template.
    EXPECT_EQ(source->substr(header.size() + doc.templateText.size(), 7), u"\r\n\r\nPUB");
    EXPECT_EQ(source->find(u'\t'), std::u16string::npos);
    EXPECT_TRUE(messages.shown.empty());
    const std::string text = ToUtf8(*source);
    // The built-in objects are the runtime's own; none is declared again.
    EXPECT_EQ(Between(text, "OBJ  'Extra objects required for application\r\n", "PUB HandleLeft"),
              "\r\n\r\n");
    // These lines come from the content StartNewApplication puts into the document.
    EXPECT_NE(text.find("Number1 long\r\n"), std::string::npos);
    EXPECT_NE(text.find("     long 3999 'max. value\r\n"), std::string::npos);
}

// Logs each OutputSink call as a string, in call order, so a test can compare the whole sequence
// at once.
class RecordingOutput : public OutputSink {
  public:
    void ClearOutput() override { calls.emplace_back(u"clear"); }
    void AddOutputLine(std::u16string_view line) override {
        calls.push_back(u"line:" + std::u16string(line));
    }
    void ScrollOutputToEnd() override { calls.emplace_back(u"scroll"); }
    std::vector<std::u16string> calls;
};

TEST(RunBuildCommand, ClearsTheOutputReportsTheFileAndHandsTheTextOn) {
    CLumoraDoc doc;
    BuildSmallDesign(doc);
    RecordingOutput output;
    // An entry made before the build shows that clear is recorded after it; the log itself is
    // never reset.
    output.calls.emplace_back(u"earlier");
    const std::optional<std::u16string> source = RunBuildCommand(doc, output);
    ASSERT_TRUE(source.has_value());
    EXPECT_EQ(*source, *GenerateApplicationSource(doc));
    // No scroll call is expected; the report line uses the title with its extension replaced by
    // .spin.
    EXPECT_EQ(output.calls, (std::vector<std::u16string>{u"earlier", u"clear",
                                                         u"line:Demo.spin successfully created."}));
}

TEST(RunBuildCommand, RefusedGenerationLeavesTheOutputAlone) {
    CLumoraDoc doc;
    RecordingMessages messages;
    doc.AttachMessages(&messages);
    BuildSmallDesign(doc);
    doc.backgroundBitmapName = u"Gone";
    RecordingOutput output;
    // When generation is refused, neither clear nor a line reaches the output, so earlier output
    // stays.
    EXPECT_FALSE(RunBuildCommand(doc, output).has_value());
    EXPECT_TRUE(output.calls.empty());
    EXPECT_EQ(messages.shown, std::vector<std::u16string>{u"Bitmap does not exist:  Gone"});
}

}  // namespace
}  // namespace lumora
