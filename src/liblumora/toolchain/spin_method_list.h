#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// One PUB or PRI header of a Spin text, as the code editor's function list shows it.
struct SpinMethodEntry {
    std::u16string name;
    std::size_t headerStart = 0;  // where the header's line begins
    std::size_t position = 0;     // just after the header line's LF (the text's end without one)
};

// The headers in text order. A line (up to its LF) counts when, trimmed of white space, its
// first four characters are "PUB " or "PRI " in any case; the name runs from there up to the
// first blank, '|', ':', '(', '\'', tab, CR or LF.
std::vector<SpinMethodEntry> ListSpinMethods(std::u16string_view text);

// The caret positions a jump to an entry passes through, so that some lines before and after
// the target come into view; the last one is the target, clamped to the text.
std::array<std::size_t, 3> MethodJumpSteps(std::size_t position, std::size_t textLength);

// The entry whose method holds the caret (the last header starting at or before it).
std::optional<std::size_t> MethodAtPosition(const std::vector<SpinMethodEntry>& methods,
                                            std::size_t caret);

// Where showing a method by name lands: the first line whose text (at most 200 characters,
// leading white space removed, upper case) begins with PUB or PRI and contains the name in
// upper case becomes the first visible line; otherwise the caret goes just after the first
// exact occurrence of the name; otherwise nothing moves.
struct MethodShowTarget {
    std::optional<std::size_t> firstVisibleLine;  // 0-based line, split at LF
    std::optional<std::size_t> lineStart;         // where that line begins
    std::optional<std::size_t> caret;             // just after the name when no header matched
};
MethodShowTarget FindMethodToShow(std::u16string_view text, std::u16string_view name);

}  // namespace lumora
