/*
 * Computes Tab and Shift+Tab over a block of lines. ShiftLineBlock widens the selection to whole
 * lines and rebuilds them shifted. It returns the range from start to end that the caller
 * replaces, along with the new text. SpansLines decides whether that path applies at all. Lines
 * are split only at '\n'.
 */
#include "toolchain/line_indent.h"

#include <algorithm>

namespace lumora {

namespace {

// Finds the index just past the '\n' before `at`, or 0. The at == 0 guard keeps at - 1 from
// wrapping around.
std::size_t LineStart(std::u16string_view text, std::size_t at) {
    const std::size_t previous = at == 0 ? std::u16string_view::npos : text.rfind(u'\n', at - 1);
    return previous == std::u16string_view::npos ? 0 : previous + 1;
}

// Finds the index of the first '\n' at or after `at`, or the text's size when there is none.
std::size_t LineEnd(std::u16string_view text, std::size_t at) {
    const std::size_t next = text.find(u'\n', at);
    return next == std::u16string_view::npos ? text.size() : next;
}

// Indenting skips empty lines, so blank lines get no trailing spaces. When outdenting, a leading
// tab is removed on its own, whatever columns is. Otherwise up to columns spaces go. Example: with
// columns 2, "   x" becomes " x", and " x" becomes "x".
void AppendShifted(std::u16string& out, std::u16string_view line, bool outdent, int columns) {
    if (!outdent) {
        if (!line.empty()) {
            out.append(static_cast<std::size_t>(columns), u' ');
        }
        out.append(line);
        return;
    }
    std::size_t drop = 0;
    if (!line.empty() && line.front() == u'\t') {
        drop = 1;
    } else {
        while (drop < line.size() && drop < static_cast<std::size_t>(columns) &&
               line[drop] == u' ') {
            ++drop;
        }
    }
    out.append(line.substr(drop));
}

}  // namespace

bool SpansLines(std::u16string_view text, std::size_t selectionStart, std::size_t selectionEnd) {
    // Both ends are clamped to the text, so an out-of-range or reversed selection is still read
    // correctly.
    const std::size_t from = std::min({selectionStart, selectionEnd, text.size()});
    const std::size_t to = std::min(std::max(selectionStart, selectionEnd), text.size());
    return text.substr(from, to - from).find(u'\n') != std::u16string_view::npos;
}

LineBlockShift ShiftLineBlock(std::u16string_view text, std::size_t selectionStart,
                              std::size_t selectionEnd, bool outdent, int columns) {
    columns = std::max(columns, 0);
    const std::size_t from = std::min({selectionStart, selectionEnd, text.size()});
    std::size_t to = std::min(std::max(selectionStart, selectionEnd), text.size());
    // Example: in "a\nb\n", selecting 0 to 2 moves `to` back to 1, so only "a" is shifted. An
    // empty selection shifts the single line it sits on.
    if (to > from && text[to - 1] == u'\n') {
        --to;  // the selection stops at the start of a line: that line is not part of it
    }
    LineBlockShift shift;
    shift.start = LineStart(text, from);
    shift.end = LineEnd(text, to);
    std::size_t at = shift.start;
    // A '\n' goes between lines but not after the last one, because end stops before that line's
    // break. An empty text yields one empty line and an empty replacement.
    while (true) {
        const std::size_t lineEnd = LineEnd(text, at);
        AppendShifted(shift.replacement, text.substr(at, lineEnd - at), outdent, columns);
        if (lineEnd >= shift.end) {
            break;
        }
        shift.replacement.push_back(u'\n');
        at = lineEnd + 1;
    }
    return shift;
}

}  // namespace lumora
