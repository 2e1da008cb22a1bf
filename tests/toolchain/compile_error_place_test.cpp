/*
 * Checks how LocateCompileError maps a compiler's error record onto a generated application source
 * and the document parts behind it. The fixture builds a document with custom code, a Text
 * component and four objects. Their code mixes tabs, bare CR and LF, and a byte-order mark, and
 * the document is paired with a fixed source whose fifth line stands for the custom code. Each
 * case gives a record's file, start and length, then expects a kind, a file-and-column label, the
 * line's text, a selection in the editor's own text, and whether that text is read-only.
 * ErrorPlaceLines is then checked for the message lines a place turns into.
 */
#include "toolchain/compile_error_place.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "codegen/source_generator.h"
#include "model/component_type.h"
#include "model/document.h"
#include "model/new_application.h"
#include "model/records.h"
#include "model/text_encoding.h"

namespace lumora {
namespace {

// A generated source around custom code whose tab the generator expanded to five columns.
constexpr std::u16string_view kSource =
    u"'head\r\n"
    u"PUB HandleLeftButtonUp(pOb)\r\n"
    u"     return\r\n"
    u"PUB A\r\n"
    u"     retrun\r\n"
    u"Text-2  byte 2\r\n";

class ErrorPlaceTest : public ::testing::Test {
  protected:
    ErrorPlaceTest() {
        // Starts from a fresh application so that forms has a first form to receive the Text
        // component.
        StartNewApplication(doc_);
        doc_.appName = u"App";
        doc_.customCode = u"PUB A\r\n\tretrun\r\n";
        auto text = std::make_unique<CLmComponent>();
        text->type = static_cast<std::int32_t>(ComponentType::Text);
        text->name = u"Text-2";
        doc_.forms.front()->components.push_back(std::move(text));
        AddObject(0, u"servo", u"PUB go\r\n\tfoo(\r\n");
        AddObject(0, u"mixed", u"PUB a\r\n  \t x := zz\r\n");
        AddObject(0, u"bare", u"PUB a\rfoo\nbar");
        // A driver as stored: its byte-order mark is part of the code.
        AddObject(347, u"drv", u"\uFEFF'' x\r\nPUB y\r\n  bad\r\n");
    }
    void AddObject(std::int32_t resource, std::u16string stem, std::u16string code) {
        auto object = std::make_unique<CLmObject>();
        object->resourceId = resource;
        // The name gets the Obj suffix while the stem stays bare, so the cases can tell the file
        // label (servo.spin) from the object name (servoObj).
        object->name = stem + u"Obj";
        object->fileStem = std::move(stem);
        object->code = std::move(code);
        doc_.objects.push_back(std::move(object));
    }

    CLumoraDoc doc_;
};

TEST_F(ErrorPlaceTest, RecordsBecomeLinesColumnsAndEditorSelections) {
    const AppBuild build(doc_, std::u16string(kSource));
    const struct {
        const char* name;
        CompileError error;  // start and length count CR LF as one, a tab as eight
        ErrorTextKind kind;
        const char* where;  // FILE(LINE:COL)
        const char* lineText;
        // For the generated line the selection is in the source itself: offset 64 plus one for
        // each of the five CR LF pairs before it gives 69.
        std::size_t selectionStart;
        // For drv, record offset 13 leaves out the byte-order mark, while editor index 16 counts
        // the mark, both CR LF pairs as two units each, and the two spaces.
        std::size_t selectionLength;
        std::int32_t textLine;
        bool readOnly;
        const char* objectName;
    } cases[] = {
        // The custom code's own tab, not the source's five spaces, is selected.
        {"custom code",
         {"/tmp/x/App.spin", 57, 6, ""},
         ErrorTextKind::kCustomCode,
         "App.spin(5:6)",
         "     retrun",
         8,
         6,
         2,
         false,
         ""},
        {"user object",
         {"/tmp/x/servo.spin", 15, 3, ""},
         ErrorTextKind::kUserObject,
         "servo.spin(2:9)",
         "        foo(",
         9,
         3,
         2,
         false,
         "servoObj"},
        // Two spaces and a tab reach column 8, as OpenSpin counts (it said 15 for zz).
        {"tab after spaces",
         {"mixed.spin", 22, 2, ""},
         ErrorTextKind::kUserObject,
         "mixed.spin(2:15)",
         "         x := zz",
         16,
         2,
         2,
         false,
         "mixedObj"},
        {"CR and LF alone",
         {"bare.spin", 10, 3, ""},
         ErrorTextKind::kUserObject,
         "bare.spin(3:1)",
         "bar",
         10,
         3,
         3,
         false,
         "bareObj"},
        {"driver",
         {"/tmp/x/drv.spin", 13, 3, ""},
         ErrorTextKind::kDriverObject,
         "drv.spin(3:3)",
         "  bad",
         16,
         3,
         3,
         true,
         "drvObj"},
        {"generated",
         {"/tmp/x/App.spin", 64, 6, ""},
         ErrorTextKind::kGeneratedSource,
         "App.spin(6:1)",
         "Text-2  byte 2",
         69,
         6,
         6,
         true,
         ""},
    };
    for (const auto& c : cases) {
        // Labels each failure with its case name, since all cases share one set of assertions.
        SCOPED_TRACE(c.name);
        const std::optional<ErrorPlace> place = LocateCompileError(c.error, build);
        // ASSERT ends the whole test on a missing place, so later cases are not reached.
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(place->kind, c.kind);
        EXPECT_EQ(ToUtf8(place->fileName) + "(" + std::to_string(place->line) + ":" +
                      std::to_string(place->column) + ")",
                  c.where);
        EXPECT_EQ(ToUtf8(place->lineText), c.lineText);
        EXPECT_EQ(place->selectionStart, c.selectionStart);
        EXPECT_EQ(place->selectionLength, c.selectionLength);
        EXPECT_EQ(place->textLine, c.textLine);
        EXPECT_EQ(place->readOnly, c.readOnly);
        EXPECT_EQ(ToUtf8(place->objectName), c.objectName);
    }
}

TEST_F(ErrorPlaceTest, GeneratedTextNamesTheItemBehindIt) {
    const AppBuild build(doc_, std::u16string(kSource));
    const std::optional<ErrorPlace> place =
        LocateCompileError({"App.spin", 64, 6, "Expected an instruction or variable"}, build);
    ASSERT_TRUE(place.has_value());
    ASSERT_TRUE(place->cause.has_value());
    EXPECT_EQ(*place->cause, (DesignItemText{u"component Text-2", u"Name", u"Text-2"}));
    // With a cause, ErrorPlaceLines gives three lines: the label with the message, the line's
    // text, and where the text came from.
    EXPECT_EQ(ErrorPlaceLines(*place, u"Expected an instruction or variable"),
              (std::vector<std::u16string>{
                  u"App.spin(6:1) : error : Expected an instruction or variable", u"Text-2  byte 2",
                  u"In generated text, from the Name of component Text-2."}));

    // A build made without the design can still point at the line, but names nothing.
    const AppBuild bare(doc_.appName, std::u16string(kSource), doc_.objects);
    // Offset 57 is the custom-code line in the full build, but without the design it is reported
    // as generated source with no cause.
    const std::optional<ErrorPlace> unnamed = LocateCompileError({"App.spin", 57, 6, ""}, bare);
    ASSERT_TRUE(unnamed.has_value());
    EXPECT_EQ(unnamed->kind, ErrorTextKind::kGeneratedSource);
    EXPECT_FALSE(unnamed->cause.has_value());
}

TEST_F(ErrorPlaceTest, RecordsThatPointNowhereGiveNoPlace) {
    const AppBuild build(doc_, std::u16string(kSource));
    // The cases are no file at all, a file that is neither the application nor one of its objects,
    // a zero-length record at offset 0, and a negative start.
    for (const CompileError& error : {CompileError{"", 0, 0, "No Spin compiler found."},
                                      CompileError{"/lib/Other.spin", 4, 2, "x"},
                                      CompileError{"App.spin", 0, 0, "Cannot find object"},
                                      CompileError{"App.spin", -5, 2, "x"}}) {
        EXPECT_FALSE(LocateCompileError(error, build).has_value()) << error.file;
    }
}

TEST_F(ErrorPlaceTest, CustomCodeIsFoundInTheRealGeneratedSource) {
    // Without components, the generated source holds only what the new application and the custom
    // code produce.
    doc_.forms.front()->components.clear();
    doc_.customCode = u"PUB OnGo\r\n\tx := 1\r\n\t\tretrun\r\n";
    const std::optional<std::u16string> source = GenerateApplicationSource(doc_);
    ASSERT_TRUE(source.has_value());
    const std::size_t at = source->find(u"retrun");
    ASSERT_NE(at, std::u16string::npos);
    // The record counts CR LF as one character; the generated text holds no tab.
    std::int32_t start = 0;
    // Skipping each LF turns the source index at into the record's offset.
    for (std::size_t i = 0; i < at; ++i) {
        start += (*source)[i] == u'\n' ? 0 : 1;
    }
    const AppBuild build(doc_, *source);
    const std::optional<ErrorPlace> place = LocateCompileError({"App.spin", start, 6, ""}, build);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->kind, ErrorTextKind::kCustomCode);
    EXPECT_EQ(place->selectionStart, doc_.customCode.find(u"retrun"));
    EXPECT_EQ(place->selectionLength, 6u);
    EXPECT_EQ(place->textLine, 3);
    // The last message line counts lines from 1 within customCode, not within the source.
    EXPECT_EQ(ErrorPlaceLines(*place, u"m").back(), u"In the custom code, line 3.");
}

}  // namespace
}  // namespace lumora
