#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumora {

// Tab and Shift+Tab on a block of lines in the code editor. Text holds plain '\n' line breaks;
// positions count UTF-16 units.
struct LineBlockShift {
    std::size_t start = 0;  // the first line's start
    std::size_t end = 0;    // the last line's end (before its line break)
    std::u16string replacement;
};

// The lines a selection from selectionStart to selectionEnd (either order) touches; a
// selection ending at the very start of a line leaves that line out, as after selecting whole
// lines. Indenting puts columns spaces before every line that is not empty; outdenting takes up
// to columns leading spaces, or one leading tab, from each line.
LineBlockShift ShiftLineBlock(std::u16string_view text, std::size_t selectionStart,
                              std::size_t selectionEnd, bool outdent, int columns);

// Whether the selection reaches over a line break, so that Tab shifts lines instead of typing.
bool SpansLines(std::u16string_view text, std::size_t selectionStart, std::size_t selectionEnd);

}  // namespace lumora
