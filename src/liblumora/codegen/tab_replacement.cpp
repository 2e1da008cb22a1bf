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

// The first tab at or after from, or text.size(). A few units are tested one by one, for texts
// dense with tabs; then whole blocks are tested without an early exit, so that the compiler can
// compare many units at once: most of a generated text holds no tab.
std::size_t FindTab(std::u16string_view text, std::size_t from) {
    constexpr std::size_t kProbe = 8;
    constexpr std::size_t kBlock = 64;
    std::size_t i = from;
    for (const std::size_t probed = std::min(text.size(), from + kProbe); i < probed; ++i) {
        if (text[i] == u'\t') {
            return i;
        }
    }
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
    const std::size_t firstTab = FindTab(source, from);
    if (firstTab == source.size()) {
        return false;
    }
    // The text from the first tab on is rebuilt in a buffer filled with spaces and sized for
    // every tab at its widest, so that a tab is just a step forward. Whichever part is shorter
    // is copied again: the text before the first tab or the rebuilt rest.
    const auto tabs =
        static_cast<std::size_t>(std::count(source.begin() + firstTab, source.end(), u'\t'));
    const bool keepStart = firstTab > source.size() - firstTab;
    const std::size_t start = keepStart ? firstTab : 0;
    std::u16string expanded(source.size() - start + tabs * (kTabStopWidth - 1), u' ');
    char16_t* out = std::copy(source.begin() + start, source.begin() + firstTab, expanded.data());
    std::size_t column = ColumnAt(source, 0, 0, firstTab);
    std::size_t i = firstTab;
    while (i < source.size()) {
        if (source[i] == u'\t') {
            const std::size_t spaces = kTabStopWidth - column % kTabStopWidth;
            out += spaces;
            column += spaces;
            ++i;
            continue;
        }
        const std::size_t next = FindTab(source, i);
        out = std::copy(source.begin() + i, source.begin() + next, out);
        column = ColumnAt(source, i, column, next);
        i = next;
    }
    expanded.resize(static_cast<std::size_t>(out - expanded.data()));
    if (keepStart) {
        text.resize(firstTab);
        text.append(expanded);
    } else {
        text = std::move(expanded);
    }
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
