/*
 * Checks the line-by-line Spin highlighter. It tests which spans of one line come back as tokens
 * of which kind, and how an unclosed brace comment carries its depth and doc flag into the next
 * line's scan through SpinLineState. Rows compare as plain strings built by Spans and S.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolchain/spin_syntax.h"

namespace lumora {
namespace {

using K = SpinTokenKind;

// "text:kind" for every token, so a table row reads like the line it checks.
std::vector<std::string> Spans(std::u16string_view line, SpinLineState state = {}) {
    // Token offsets index the given line, and each token's text is narrowed char by char, which
    // suits the ASCII rows here.
    std::vector<std::string> spans;
    for (const SpinToken& token : ScanSpinLine(line, state).tokens) {
        const std::u16string_view text = line.substr(token.start, token.length);
        std::string entry(text.begin(), text.end());
        entry += ':';
        entry += std::to_string(static_cast<int>(token.kind));
        spans.push_back(entry);
    }
    return spans;
}

// Builds the same "text:kind" form for an expected token, so table rows compare equal with Spans
// output.
std::string S(const char* text, K kind) {
    return std::string(text) + ':' + std::to_string(static_cast<int>(kind));
}

TEST(SpinSyntax, TokensOfOneLine) {
    struct Case {
        const char16_t* line;
        std::vector<std::string> spans;
    };
    // Identifiers and operators produce no token, so each row lists only keywords, numbers,
    // strings, comments and assembly words. The last two rows show that a word after a dot, digits
    // glued to letters, and bare radix marks are not highlighted.
    const std::vector<Case> cases = {
        {u"PUB Start | i", {S("PUB", K::BlockKeyword)}},
        {u"con", {S("con", K::BlockKeyword)}},
        {u"  PUB x", {}},  // a section keyword opens a section only in the first column
        {u"  repeat while x < 10",
         {S("repeat", K::Keyword), S("while", K::Keyword), S("10", K::Number)}},
        {u"x := $FF_00 + %1010 + %%0123 + 1_000 + 1.5e-3",
         {S("$FF_00", K::Number), S("%1010", K::Number), S("%%0123", K::Number),
          S("1_000", K::Number), S("1.5e-3", K::Number)}},
        {u"x := y // 3 ' the rest", {S("3", K::Number), S("' the rest", K::Comment)}},
        {u"'' doc", {S("'' doc", K::DocComment)}},
        {u"str := string(\"it's {here}\") ' c",
         {S("string", K::Keyword), S("\"it's {here}\"", K::String), S("' c", K::Comment)}},
        {u"s := \"open", {S("\"open", K::String)}},
        {u"a { b } c {{ d }} e", {S("{ b }", K::Comment), S("{{ d }}", K::DocComment)}},
        {u"{ a { nested } still }x", {S("{ a { nested } still }", K::Comment)}},
        {u":loop  if_nz  mov  t, #5 wc",
         {S("if_nz", K::Pasm), S("mov", K::Pasm), S("5", K::Number), S("wc", K::Pasm)}},
        {u"vga.repeat x3D 3D", {}},
        {u"$ % %% $g", {}},
    };
    for (const Case& c : cases) {
        const std::u16string_view line(c.line);
        EXPECT_EQ(Spans(line), c.spans) << std::string(line.begin(), line.end());
    }
}

TEST(SpinSyntax, BlockCommentsCarryOverLines) {
    SpinLineScan first = ScanSpinLine(u"x := 1 { starts", {});
    EXPECT_EQ(first.end.braceDepth, 1);
    // With depth 1 carried in, the whole 14-character line is one comment token: the inner braces
    // open and close and leave depth 1, and PUB inside is not a keyword.
    SpinLineScan inner = ScanSpinLine(u"{ deeper } PUB", first.end);
    EXPECT_EQ(inner.end.braceDepth, 1);
    ASSERT_EQ(inner.tokens.size(), 1u);
    EXPECT_EQ(inner.tokens[0].length, 14u);
    SpinLineScan closing = ScanSpinLine(u"ends } repeat", inner.end);
    // Closing the last brace restores the default state, and scanning resumes, so repeat after it
    // is a keyword again.
    EXPECT_EQ(closing.end, SpinLineState{});
    EXPECT_EQ(Spans(u"ends } repeat", inner.end),
              (std::vector<std::string>{S("ends }", K::Comment), S("repeat", K::Keyword)}));

    // A single close brace does not end a comment opened with two, so inDocComment stays set.
    SpinLineScan doc = ScanSpinLine(u"{{ doc } still", {});
    EXPECT_TRUE(doc.end.inDocComment);
    EXPECT_EQ(Spans(u"more }} CON", doc.end),
              (std::vector<std::string>{S("more }}", K::DocComment)}));

    // Encoding must round-trip each state, including a nonzero depth and the doc flag on its own.
    for (const SpinLineState state :
         {SpinLineState{}, SpinLineState{3, false}, SpinLineState{0, true}}) {
        EXPECT_EQ(DecodeSpinLineState(EncodeSpinLineState(state)), state);
    }
    EXPECT_EQ(DecodeSpinLineState(-1), SpinLineState{});  // a line never scanned
}

}  // namespace
}  // namespace lumora
