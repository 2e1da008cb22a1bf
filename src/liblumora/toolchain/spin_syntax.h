#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace lumora {

// What the code editor colours in a line of Spin.
enum class SpinTokenKind {
    BlockKeyword,  // CON VAR OBJ PUB PRI DAT opening a section
    Keyword,       // Spin statements, operators written as words, built-in names
    Pasm,          // assembly instructions, conditions and effects
    Number,        // $hex, %binary, %%quaternary, decimal and float
    String,
    Comment,     // ' and { }
    DocComment,  // '' and {{ }}
};

struct SpinToken {
    std::size_t start = 0;
    std::size_t length = 0;
    SpinTokenKind kind = SpinTokenKind::Keyword;
};

// Carried from one line to the next: inside a { } comment (with its nesting depth) or a {{ }}
// comment.
struct SpinLineState {
    int braceDepth = 0;
    bool inDocComment = false;
    bool operator==(const SpinLineState&) const = default;
};

struct SpinLineScan {
    std::vector<SpinToken> tokens;
    SpinLineState end;
};

// The coloured spans of one line (without its line end), given the state the previous line
// ended in.
SpinLineScan ScanSpinLine(std::u16string_view line, SpinLineState start);

// A word the Spin compiler keeps for itself (a block name, a Spin or assembly word), in any case.
bool IsSpinReservedWord(std::u16string_view word);

// The state as a small integer for the editor's per-line storage, and back.
int EncodeSpinLineState(SpinLineState state);
SpinLineState DecodeSpinLineState(int value);

}  // namespace lumora
