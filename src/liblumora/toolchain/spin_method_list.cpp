/*
 * Finds PUB and PRI method headers in Spin source for the editor's function list, and works out
 * where the caret and view go when one is picked. ListSpinMethods and FindMethodToShow both walk
 * the text through ForEachLine, which splits at LF only, so a CR stays at the end of each line and
 * is either trimmed or ends a name. MethodAtPosition depends on the entries being in text order,
 * which is the order ListSpinMethods produces. MethodJumpSteps supplies the caret positions that a
 * jump passes through.
 */
#include "toolchain/spin_method_list.h"

#include <algorithm>

namespace lumora {

namespace {

// Only ASCII white space counts here. Other Unicode spaces stay part of the line.
bool IsWhiteSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// Trimming both ends lets an indented header, or one ending in CR, still match. A bare "PUB" trims
// to three characters and fails the four-character prefix test.
std::u16string_view Trimmed(std::u16string_view line) {
    while (!line.empty() && IsWhiteSpace(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && IsWhiteSpace(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// ASCII-only upper case: any character outside a-z, accented letters included, is returned
// unchanged.
char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

std::u16string UpperCase(std::u16string_view text) {
    std::u16string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), Upper);
    return upper;
}

// Only the text side is upper-cased, so the prefix must already be upper case. For example, "pub
// Main" matches u"PUB ".
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (Upper(text[i]) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// These characters close a method name: a blank, the '|' before locals, ':' before a result, '('
// before parameters, a quote that starts a comment, and line-end characters.
bool EndsName(char16_t c) {
    return c == u' ' || c == u'|' || c == u':' || c == u'(' || c == u'\'' || c == u'\t' ||
           c == u'\r' || c == u'\n';
}

// Calls visit(start, line) for every line of the text, the LF not included.
template <typename Visit>
void ForEachLine(std::u16string_view text, Visit visit) {
    std::size_t start = 0;
    // A text ending in LF yields no empty last line, and an empty text yields no lines.
    while (start < text.size()) {
        const std::size_t lf = text.find(u'\n', start);
        const std::size_t end = lf == std::u16string_view::npos ? text.size() : lf;
        // Returning false from visit stops the walk. FindMethodToShow uses this to stop at its
        // first match.
        if (!visit(start, text.substr(start, end - start))) {
            return;
        }
        // Stopping here is required, because lf + 1 would wrap npos to 0 and restart the walk from
        // the beginning.
        if (lf == std::u16string_view::npos) {
            return;
        }
        start = lf + 1;
    }
}

}  // namespace

std::vector<SpinMethodEntry> ListSpinMethods(std::u16string_view text) {
    std::vector<SpinMethodEntry> methods;
    ForEachLine(text, [&](std::size_t start, std::u16string_view line) {
        const std::u16string_view trimmed = Trimmed(line);
        if (StartsWithNoCase(trimmed, u"PUB ") || StartsWithNoCase(trimmed, u"PRI ")) {
            // The name starts right after the four-character prefix. For example, "PUB Start(x) :
            // r" gives the name "Start".
            std::u16string_view rest = trimmed.substr(4);
            const auto end = std::find_if(rest.begin(), rest.end(), EndsName);
            // One past the line's LF, clamped to the text size so a last line without LF ends at
            // text.size(). For example, a 9-character line at 0 in a 30-character text gives 10.
            const std::size_t after = std::min(start + line.size() + 1, text.size());
            methods.push_back({std::u16string(rest.begin(), end), start, after});
        }
        return true;
    });
    return methods;
}

// Example: position 25 in a 100-character text gives 15, 35, 25. Position 4 gives 0, 14, 4. A
// position past the end is clamped before any of these are computed.
std::array<std::size_t, 3> MethodJumpSteps(std::size_t position, std::size_t textLength) {
    const std::size_t target = std::min(position, textLength);
    const std::size_t before = target >= 10 ? target - 10 : 0;
    const std::size_t after = std::min(target + 10, textLength);
    return {before, after, target};
}

std::optional<std::size_t> MethodAtPosition(const std::vector<SpinMethodEntry>& methods,
                                            std::size_t caret) {
    std::optional<std::size_t> found;
    // The loop stops at the first header after the caret, so the entries must be in text order. A
    // caret before every header, or an empty list, gives no value.
    for (std::size_t i = 0; i < methods.size() && methods[i].headerStart <= caret; ++i) {
        found = i;
    }
    return found;
}

MethodShowTarget FindMethodToShow(std::u16string_view text, std::u16string_view name) {
    constexpr std::size_t kLineLimit = 200;
    MethodShowTarget target;
    // The name is upper-cased once, so each upper-cased line can be searched with a plain find.
    const std::u16string upperName = UpperCase(name);
    std::size_t index = 0;
    ForEachLine(text, [&](std::size_t start, std::u16string_view line) {
        // Only the first 200 characters are examined, so a name further along a long line is not
        // seen there.
        std::u16string_view shown = line.substr(0, kLineLimit);
        while (!shown.empty() && IsWhiteSpace(shown.front())) {
            shown.remove_prefix(1);
        }
        const std::u16string upper = UpperCase(shown);
        const std::u16string_view view(upper);
        // Unlike ListSpinMethods, no blank is needed after PUB or PRI, and the name may appear
        // anywhere in the line. So "PUBLIC x" starts a match, and a header for "StartUp" matches a
        // search for "start".
        if ((view.starts_with(u"PUB") || view.starts_with(u"PRI")) &&
            view.find(upperName) != std::u16string_view::npos) {
            target.firstVisibleLine = index;
            target.lineStart = start;
            return false;
        }
        // Only lines before the match are counted, so index is the matching line's 0-based number.
        ++index;
        return true;
    });
    // The fallback search is case-sensitive and looks at the whole text, not just headers.
    if (!target.firstVisibleLine) {
        const std::size_t found = text.find(name);
        if (found != std::u16string_view::npos) {
            target.caret = found + name.size();
        }
    }
    return target;
}

}  // namespace lumora
