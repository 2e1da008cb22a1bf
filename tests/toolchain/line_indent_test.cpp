/*
 * Checks ShiftLineBlock, which indents or outdents every line a selection touches by a given
 * width, and SpansLines, which tells whether a selection crosses a line break.
 */
#include "toolchain/line_indent.h"

#include <gtest/gtest.h>

#include <string>

namespace lumora {
namespace {

// Splices the replacement over start up to end, so each case can compare the whole resulting text.
std::u16string Apply(std::u16string_view text, const LineBlockShift& shift) {
    std::u16string result(text.substr(0, shift.start));
    result += shift.replacement;
    result += text.substr(shift.end);
    return result;
}

TEST(LineIndent, TabAndShiftTabShiftTheSelectedLines) {
    const std::u16string text = u"PUB A\n  x := 1\n\n\ty := 2\n      z\nlast";
    struct Case {
        std::size_t from, to;
        bool outdent;
        std::u16string expected;
        const char* what;
    };
    const Case cases[] = {
        {2, 10, false, u"     PUB A\n       x := 1\n\n\ty := 2\n      z\nlast", "two lines in"},
        {10, 2, false, u"     PUB A\n       x := 1\n\n\ty := 2\n      z\nlast", "backwards"},
        {0, 16, false, u"     PUB A\n       x := 1\n\n\ty := 2\n      z\nlast",
         "ends at a line start: that line stays, the empty one too"},
        {6, 31, true, u"PUB A\nx := 1\n\ny := 2\n z\nlast", "out: spaces, one tab, at most five"},
        {0, 5, true, u"PUB A\n  x := 1\n\n\ty := 2\n      z\nlast", "nothing to take"},
        {26, 36, false, u"PUB A\n  x := 1\n\n\ty := 2\n           z\n     last", "up to the end"},
    };
    for (const Case& c : cases) {
        // With width 5, indenting adds five spaces, and outdenting takes up to five spaces or one
        // tab, so the six spaces before z leave one.
        const LineBlockShift shift = ShiftLineBlock(text, c.from, c.to, c.outdent, 5);
        EXPECT_EQ(Apply(text, shift), c.expected) << c.what;
    }
    // The block runs from the first line's start to the last line's end.
    const LineBlockShift block = ShiftLineBlock(text, 8, 10, false, 5);
    EXPECT_EQ(block.start, 6u);
    EXPECT_EQ(block.end, 14u);
    // Positions past the end are held to it.
    EXPECT_EQ(Apply(text, ShiftLineBlock(text, 40, 400, true, 5)), text);
}

TEST(LineIndent, OnlyASelectionOverALineBreakSpansLines) {
    const std::u16string text = u"ab\ncd";
    // Offsets 0 to 2 cover ab but stop just before the break at 2.
    EXPECT_FALSE(SpansLines(text, 0, 2));
    EXPECT_FALSE(SpansLines(text, 1, 1));
    EXPECT_TRUE(SpansLines(text, 1, 4));
    EXPECT_TRUE(SpansLines(text, 4, 1));
    // 99 is held to the end, 5, and nothing between 4 and 5 is a break.
    EXPECT_FALSE(SpansLines(text, 4, 99));
}

}  // namespace
}  // namespace lumora
