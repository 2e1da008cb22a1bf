#include "codegen/tab_replacement.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "model/user_messages.h"

namespace lumora {

namespace {

bool IsLineBreak(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// The first tab at or after from, or text.size(). Whole blocks are tested without an early exit
// so that the compiler can compare many units at once; most of a generated text holds no tab.
std::size_t FindTab(std::u16string_view text, std::size_t from) {
    constexpr std::size_t kBlock = 64;
    std::size_t i = from;
    while (text.size() - i >= kBlock) {
        // Sixteen-bit lanes: all ones where a tab is, so no lane needs widening.
        std::uint16_t found = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            found |= static_cast<std::uint16_t>(text[i + k] == u'\t' ? 0xFFFFu : 0u);
        }
        if (found != 0) {
            break;
        }
        i += kBlock;
    }
    while (i < text.size() && text[i] != u'\t') {
        ++i;
    }
    return i;
}

// The column of position end, given the column at position start of the same text (no tab in
// between): the distance from the last line break in [start, end), else column + end - start.
std::size_t ColumnAt(std::u16string_view text, std::size_t start, std::size_t column,
                     std::size_t end) {
    for (std::size_t i = end; i > start; --i) {
        if (IsLineBreak(text[i - 1])) {
            return end - i;
        }
    }
    return column + (end - start);
}

}  // namespace

bool ReplaceTabsFrom(std::u16string& text, std::size_t from) {
    const std::u16string_view source(text);
    std::size_t tab = FindTab(source, from);
    if (tab == source.size()) {
        return false;
    }
    // Everything after the first tab moves; it is rebuilt apart and put back once.
    const std::size_t firstTab = tab;
    std::u16string expanded;
    expanded.reserve(source.size() - tab + (source.size() - tab) / 4 + kTabStopWidth);
    std::size_t segment = tab;
    std::size_t column = ColumnAt(source, 0, 0, tab);
    while (tab != source.size()) {
        column = ColumnAt(source, segment, column, tab);
        expanded.append(source.substr(segment, tab - segment));
        const std::size_t spaces = kTabStopWidth - column % kTabStopWidth;
        expanded.append(spaces, u' ');
        column += spaces;
        segment = tab + 1;
        tab = FindTab(source, segment);
    }
    expanded.append(source.substr(segment));
    text.resize(firstTab);
    text.append(expanded);
    return true;
}

bool ReplaceTabs(std::u16string& text, UserMessages* messages) {
    if (FindTab(text, 0) == text.size()) {
        return false;
    }
    if (messages != nullptr) {
        messages->ShowMessage(kTabsReplacedMessage);
    }
    return ReplaceTabsFrom(text, 0);
}

}  // namespace lumora
