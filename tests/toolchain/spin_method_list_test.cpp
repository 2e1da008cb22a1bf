/*
 * Checks the method scanner for Spin source text. It covers which lines count as PUB or PRI
 * headers and the name each one yields, the offsets each entry records, the clamped window of jump
 * offsets, the lookup from a caret offset to its method, and the search that picks a line and a
 * caret for showing a method by name. Expected offsets are found with find on the same literal
 * text, so they move with the literals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolchain/spin_method_list.h"

namespace lumora {
namespace {

// One table row holds the source text and the names ListSpinMethods must return, in order; an
// empty vector means no line counts as a header.
struct HeaderCase {
    const char16_t* text;
    std::vector<std::u16string> names;
};

// The rows cover keywords in any case, a name ended by a bar, colon, parenthesis, quote, blank or
// tab, leading indentation, keywords after code or inside comments, words that only begin with PUB
// or PRI, and text without a final line end.
TEST(SpinMethodList, HeaderRule) {
    const std::vector<HeaderCase> cases = {
        {u"PUB Start\r\n", {u"Start"}},
        {u"pub start\r\npri Helper\r\n", {u"start", u"Helper"}},
        {u"PuB Mixed\r\n", {u"Mixed"}},
        {u"PUB  Two\r\n", {u""}},  // the name starts right after the keyword's blank
        {u"PUB Locals|a,b\r\n", {u"Locals"}},
        {u"PUB Result : r\r\n", {u"Result"}},
        {u"PUB Result:r\r\n", {u"Result"}},
        {u"PUB Params(a, b)\r\n", {u"Params"}},
        {u"PUB Quoted'comment\r\n", {u"Quoted"}},
        {u"PUB Spaced 'comment\r\n", {u"Spaced"}},
        {u"PUB Tabbed\tx\r\n", {u"Tabbed"}},
        {u"   \tPRI Indented   \r\n", {u"Indented"}},
        {u"x := 1 ' PUB Later\r\n  a PUB Later\r\n", {}},
        {u"'PUB Commented\r\n' PRI Commented\r\n{PUB Block}\r\n", {}},
        {u"PUBLIC\r\nPUB\r\nPRIVATE x\r\nPUB\tTab\r\n", {}},
        {u"PUB NoLineEnd", {u"NoLineEnd"}},
        {u"", {}},
    };
    for (const HeaderCase& c : cases) {
        std::vector<std::u16string> names;
        for (const SpinMethodEntry& entry : ListSpinMethods(c.text)) {
            names.push_back(entry.name);
        }
        // The UTF-16 text is narrowed char by char for the failure message, which reads correctly
        // only because every row is ASCII.
        EXPECT_EQ(names, c.names) << std::string(c.text,
                                                 c.text + std::u16string_view(c.text).size());
    }
}

TEST(SpinMethodList, PositionsFollowTheHeaderLinesLineFeed) {
    // headerStart is where the header line begins, indentation included; position is just after
    // that line's LF, so for "PUB A\r\n" it is the start of "  return".
    const std::u16string text = u"CON\r\n  x = 1\r\nPUB A\r\n  return\r\n\r\n  PRI B | t\r\nPUB C";
    const std::vector<SpinMethodEntry> methods = ListSpinMethods(text);
    ASSERT_EQ(methods.size(), 3u);
    EXPECT_EQ(methods[0].headerStart, text.find(u"PUB A"));
    EXPECT_EQ(methods[0].position, text.find(u"  return"));
    EXPECT_EQ(methods[1].headerStart, text.find(u"  PRI B"));
    EXPECT_EQ(methods[1].position, text.find(u"PUB C"));
    // The last line has no LF: its entry points at the text's end.
    EXPECT_EQ(methods[2].position, text.size());

    // Without CR the same lines give the same line starts (the editor holds LF only).
    const std::u16string lf = u"PUB A\n  x\nPRI B\n";
    const std::vector<SpinMethodEntry> lfMethods = ListSpinMethods(lf);
    ASSERT_EQ(lfMethods.size(), 2u);
    // "PUB A\n" is six characters, so the next line begins at offset 6.
    EXPECT_EQ(lfMethods[0].position, 6u);
    EXPECT_EQ(lfMethods[1].position, lf.size());
}

TEST(SpinMethodList, JumpStepsStayInsideTheText) {
    using Steps = std::array<std::size_t, 3>;
    // The rows show the three values are the offset minus 10, the offset plus 10, and the offset
    // itself, each clamped to 0 and the length; 4 gives 0, 14, 4, and 120 with length 100 gives
    // 90, 100, 100.
    EXPECT_EQ(MethodJumpSteps(50, 100), (Steps{40, 60, 50}));
    EXPECT_EQ(MethodJumpSteps(4, 100), (Steps{0, 14, 4}));
    EXPECT_EQ(MethodJumpSteps(95, 100), (Steps{85, 100, 95}));
    EXPECT_EQ(MethodJumpSteps(120, 100), (Steps{90, 100, 100}));
}

TEST(SpinMethodList, MethodAtPositionIsTheLastHeaderAtOrBeforeTheCaret) {
    const std::u16string text = u"CON\r\nPUB A\r\n  x\r\nPRI B\r\n  y\r\n";
    const auto methods = ListSpinMethods(text);
    // Offset 0 lies in the CON line before any header, so there is no method; an empty list gives
    // nullopt for any offset.
    EXPECT_EQ(MethodAtPosition(methods, 0), std::nullopt);
    EXPECT_EQ(MethodAtPosition(methods, text.find(u"PUB A")), 0u);
    EXPECT_EQ(MethodAtPosition(methods, text.find(u"  x")), 0u);
    // Offsets are compared against headerStart, so two characters into the PRI B header already
    // belong to method 1.
    EXPECT_EQ(MethodAtPosition(methods, text.find(u"PRI B") + 2), 1u);
    EXPECT_EQ(MethodAtPosition(methods, text.size()), 1u);
    EXPECT_EQ(MethodAtPosition({}, 5), std::nullopt);
}

TEST(SpinMethodList, ShowingAMethodByName) {
    const std::u16string text =
        u"'Custom code mentions Click here\r\n"
        u"PUB OnButtonClickLater\r\n"
        u"  return\r\n"
        u"  pub  onbutton1 ' lower case and two blanks still match\r\n"
        u"PUB OnButton1\r\n"
        u"  DoSomething\r\n";
    // firstVisibleLine is a zero-based line index into text, and caret is expected only for names
    // that appear in no header line.
    struct Case {
        const char16_t* name;
        std::optional<std::size_t> line;
        std::optional<std::size_t> caret;
    };
    const std::u16string_view view(text);
    const std::vector<Case> cases = {
        // Inside an earlier, longer header: that header wins.
        {u"OnButtonClick", 1, std::nullopt},
        // Compared in upper case, after leading white space; no blank needed after PUB.
        {u"OnButton1", 3, std::nullopt},
        // In no header line: just after its first exact occurrence.
        {u"DoSomething", std::nullopt, view.find(u"DoSomething") + 11},
        {u"Click here", std::nullopt, view.find(u"Click here") + 10},
        // Nowhere: nothing moves.
        {u"Missing", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const MethodShowTarget target = FindMethodToShow(text, c.name);
        const std::string label(c.name, c.name + std::u16string_view(c.name).size());
        EXPECT_EQ(target.firstVisibleLine, c.line) << label;
        EXPECT_EQ(target.caret, c.caret) << label;
        if (c.line) {
            EXPECT_EQ(target.lineStart,
                      view.find(*c.line == 1 ? u"PUB OnButtonClickLater" : u"  pub  onbutton1"))
                << label;
        }
    }
}

// The name sits after 200 x characters, beyond what is read of that header line, so no header
// matches; the fallback caret then lands right after the first occurrence, on that same long line.
TEST(SpinMethodList, ShowingOnlyReadsTheFirst200CharactersOfALine) {
    std::u16string text = u"PUB ";
    text.append(200, u'x');
    text.append(u"Target\r\nPUB Other\r\n  Target\r\n");
    const MethodShowTarget target = FindMethodToShow(text, u"Target");
    EXPECT_EQ(target.firstVisibleLine, std::nullopt);
    EXPECT_EQ(target.caret, text.find(u"Target") + 6);
}

}  // namespace
}  // namespace lumora
