/*
 * Maps a compiler error record back onto the text it came from. The record's start and length
 * count a tab as eight and a CR LF pair as one. LocateCompileError picks the text by the record's
 * base file name: the generated application source, or one of the build's user or driver objects.
 * Within the generated source it then tries to narrow the place to the custom code block after the
 * dispatch method. When it cannot, it looks on the erring line for a design item's text. The
 * resulting ErrorPlace carries a 1-based line and column, the line with tabs expanded, and a
 * selection. ErrorPlaceLines turns that place into Output pane lines. CollectDesignItemTexts
 * builds the candidate texts once, when an AppBuild is made from a document.
 */
#include "toolchain/compile_error_place.h"

#include <algorithm>
#include <limits>

#include "codegen/tab_replacement.h"
#include "model/component_type.h"
#include "model/document.h"
#include "model/records.h"
#include "model/text_encoding.h"

namespace lumora {

namespace {

// How the error record counts a tab. Here it is a flat width for positions; in ColumnAt it is a
// tab stop.
constexpr std::int64_t kCompilerTabWidth = 8;
constexpr std::u16string_view kSpinExtension = u".spin";
// The generated method after which the custom code follows.
constexpr std::u16string_view kDispatchHeader = u"PUB HandleLeftButtonUp";

// Precondition: i is less than text.size().
bool IsCrLf(std::u16string_view text, std::size_t i) {
    return text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
}

// The index of the unit at a position counted as the error record counts; a position inside a
// tab's eight gives the tab, one past the end the text's end.
std::size_t IndexOfCounted(std::u16string_view text, std::int64_t target) {
    // Example: in "\tab", target 8 passes the whole tab and gives index 1 ('a'). Target 3 falls
    // inside the tab and gives 0. A CR LF pair counts as one but advances the index by two. A
    // target past the end gives text.size().
    std::int64_t counted = 0;
    std::size_t i = 0;
    while (i < text.size() && counted < target) {
        const std::int64_t width = text[i] == u'\t' ? kCompilerTabWidth : 1;
        if (counted + width > target) {
            break;
        }
        counted += width;
        i += IsCrLf(text, i) ? 2 : 1;
    }
    return i;
}

std::size_t LineStartBefore(std::u16string_view text, std::size_t index) {
    // A byte-order mark at index 0 is not part of the first line, so that line starts at 1.
    while (index > 0 && text[index - 1] != u'\n' && text[index - 1] != u'\r' &&
           !(index == 1 && text[0] == u'\uFEFF')) {
        --index;
    }
    return index;
}

std::size_t LineEndFrom(std::u16string_view text, std::size_t index) {
    // Stops at the first CR or LF, so the line never includes its ending.
    while (index < text.size() && text[index] != u'\n' && text[index] != u'\r') {
        ++index;
    }
    return index;
}

std::int32_t LineNumberAt(std::u16string_view text, std::size_t index) {
    // Example: in "a\r\nb\nc", the index of 'c' gives 3. The CR LF pair counts once, and a lone CR
    // or LF counts as a line break too. The result is clamped to INT32_MAX.
    std::int64_t line = 1;
    for (std::size_t i = 0; i < index && i < text.size(); ++i) {
        if (IsCrLf(text, i)) {
            ++i;
        }
        if (text[i] == u'\r' || text[i] == u'\n') {
            ++line;
        }
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(line, INT32_MAX));
}

// 1-based, as the compiler counts: a tab moves to the next multiple of eight.
std::int32_t ColumnAt(std::u16string_view text, std::size_t lineStart, std::size_t index) {
    // Example: in "ab\tc", reaching 'c' takes the column 0→1→2. The tab ORs in 7, giving 7, and
    // the increment makes it 8, so the result is column 9.
    std::int64_t column = 0;
    for (std::size_t i = lineStart; i < index; ++i) {
        if (text[i] == u'\t') {
            column |= kCompilerTabWidth - 1;
        }
        ++column;
    }
    return static_cast<std::int32_t>(std::min<std::int64_t>(column + 1, INT32_MAX));
}

// A line of a damaged or odd file can be long; the Output pane shows its start.
constexpr std::size_t kLongestShownLine = 1024;

// Tabs expand to stops of eight measured on the output built so far. Only the first
// kLongestShownLine units of the line are used.
std::u16string ExpandedLine(std::u16string_view line) {
    std::u16string out;
    for (char16_t c : line.substr(0, kLongestShownLine)) {
        if (c == u'\t') {
            out.append(static_cast<std::size_t>(kCompilerTabWidth) -
                           out.size() % static_cast<std::size_t>(kCompilerTabWidth),
                       u' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Only '/' separates folders, so a path that uses other separators comes back whole.
std::u16string BaseName(std::u16string_view path) {
    const std::size_t slash = path.rfind(u'/');
    return std::u16string(slash == std::u16string_view::npos ? path : path.substr(slash + 1));
}

// The unit of the original text that became unit `target` of its copy with tabs expanded to
// five-column stops (a space of an expanded tab gives the tab).
std::size_t OriginalIndex(std::u16string_view original, std::size_t target) {
    // Example: for "a\tb", 'a' takes one unit and the tab fills the remaining four of the stop, so
    // targets 1 to 4 give index 1, the tab. The column restarts after CR or LF. A target past the
    // expanded text gives original.size().
    std::size_t expanded = 0;
    std::size_t column = 0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        const char16_t c = original[i];
        const std::size_t width =
            c == u'\t' ? static_cast<std::size_t>(kTabStopWidth) - column % kTabStopWidth : 1;
        if (target < expanded + width) {
            return i;
        }
        expanded += width;
        column = c == u'\r' || c == u'\n' ? 0 : column + width;
    }
    return original.size();
}

// A half-open range [start, end) of unit indices in one text.
struct Selection {
    std::size_t start = 0;
    std::size_t end = 0;
};

// textLine counts lines in the text it is given. For the custom code that is a line of the custom
// code, not of the source.
void Select(ErrorPlace& place, std::u16string_view text, Selection selection) {
    place.selectionStart = selection.start;
    place.selectionLength = selection.end - selection.start;
    place.textLine = LineNumberAt(text, selection.start);
}

// A design text on the line bounded by what cannot continue a symbol, the one covering the
// error's column preferred, then the longest.
std::optional<DesignItemText> CauseOnLine(std::u16string_view line, std::size_t at,
                                          const std::vector<DesignItemText>& texts) {
    // Only ASCII letters, digits and underscore count as symbol characters. A match touching one
    // of them on either side, such as "OK" inside "OKButton", is rejected.
    const auto symbolChar = [](char16_t c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
               c == u'_';
    };
    const DesignItemText* best = nullptr;
    bool bestCovers = false;
    for (const DesignItemText& candidate : texts) {
        const std::u16string_view text = candidate.text;
        if (text.empty()) {
            continue;
        }
        // Every occurrence of every text is weighed. A match covering the error's offset beats one
        // that does not, then a longer match beats a shorter one. On a tie the earlier candidate
        // in CollectDesignItemTexts order stays.
        for (std::size_t found = line.find(text); found != std::u16string_view::npos;
             found = line.find(text, found + 1)) {
            const std::size_t end = found + text.size();
            if ((found > 0 && symbolChar(line[found - 1])) ||
                (end < line.size() && symbolChar(line[end]))) {
                continue;
            }
            const bool covers = at >= found && at < end;
            if (best == nullptr || (covers && !bestCovers) ||
                (covers == bestCovers && text.size() > best->text.size())) {
                best = &candidate;
                bestCovers = covers;
            }
        }
    }
    return best == nullptr ? std::nullopt : std::optional<DesignItemText>(*best);
}

std::optional<Selection> CustomCodeSelection(const AppBuild& build, Selection inSource) {
    // No custom code, or empty custom code, means no custom selection.
    if (!build.CustomCode() || build.CustomCode()->empty()) {
        return std::nullopt;
    }
    const std::u16string_view original = *build.CustomCode();
    std::u16string expanded(original);
    // The search looks for the custom code with its tabs replaced, not the stored text; the
    // selection is mapped back to the stored text afterwards.
    ReplaceTabs(expanded, nullptr);
    const std::u16string_view source = build.CodeText();
    const std::size_t dispatch = source.find(kDispatchHeader);
    if (dispatch == std::u16string_view::npos) {
        return std::nullopt;
    }
    // Only the first copy found after the dispatch header counts, and the error's start must lie
    // inside it.
    const std::size_t begin = source.find(expanded, dispatch);
    if (begin == std::u16string_view::npos || inSource.start < begin ||
        inSource.start >= begin + expanded.size()) {
        return std::nullopt;
    }
    // The end is clipped to the custom block, and both ends are carried back to indices in the
    // stored custom code.
    const std::size_t end = std::min(inSource.end, begin + expanded.size());
    return Selection{OriginalIndex(original, inSource.start - begin),
                     OriginalIndex(original, end - begin)};
}

std::u16string ItemLabel(std::u16string_view kind, std::u16string_view name) {
    std::u16string label(kind);
    label.push_back(u' ');
    label.append(name);
    return label;
}

}  // namespace

std::vector<DesignItemText> CollectDesignItemTexts(const CLumoraDoc& doc) {
    std::vector<DesignItemText> texts;
    for (const auto& form : doc.forms) {
        // The order is each form's name, then per component its name, a bitmap's caption as Source
        // and its handler, then every bitmap's name. That order decides ties in CauseOnLine. Empty
        // texts are kept here but skipped there.
        texts.push_back({ItemLabel(u"form", form->name), u"Name", form->name});
        for (const auto& c : form->components) {
            const std::u16string label = ItemLabel(u"component", c->name);
            texts.push_back({label, u"Name", c->name});
            if (c->type == static_cast<std::int32_t>(ComponentType::Bitmap)) {
                texts.push_back({label, u"Source", c->caption});
            }
            texts.push_back({label, u"Handler", c->handler});
        }
    }
    for (const auto& bitmap : doc.bitmaps) {
        texts.push_back({ItemLabel(u"bitmap", bitmap->name), u"Name", bitmap->name});
    }
    return texts;
}

std::optional<ErrorPlace> LocateCompileError(const CompileError& error, const AppBuild& build) {
    // A record without a file, with a negative start or length, or with start and length both zero
    // has no place. A start of 0 with a positive length is accepted.
    if (error.file.empty() || error.start < 0 || error.length < 0 ||
        (error.start == 0 && error.length == 0)) {
        return std::nullopt;
    }
    ErrorPlace place;
    place.fileName = BaseName(FromUtf8(error.file));
    std::u16string_view text;
    // Only the base name is compared. A file that is neither the application source nor any
    // object's stem plus .spin has no place.
    if (place.fileName == build.AppName() + std::u16string(kSpinExtension)) {
        text = build.CodeText();
        place.kind = ErrorTextKind::kGeneratedSource;
    } else {
        const auto& objects = build.Objects();
        const auto object = std::find_if(objects.begin(), objects.end(), [&](const auto& o) {
            return o.fileStem + std::u16string(kSpinExtension) == place.fileName;
        });
        if (object == objects.end()) {
            return std::nullopt;
        }
        text = object->code;
        place.objectName = object->name;
        // Only driver objects are marked read only here.
        place.kind = object->driver ? ErrorTextKind::kDriverObject : ErrorTextKind::kUserObject;
        place.readOnly = object->driver;
    }
    // The compiler never sees a byte-order mark, so the record's count starts after it.
    const std::size_t mark = !text.empty() && text.front() == u'\uFEFF' ? 1 : 0;
    // Both ends use the same count, so the selection covers exactly the characters the record
    // spans in the file's own units.
    const Selection inFile{
        mark + IndexOfCounted(text.substr(mark), error.start),
        mark + IndexOfCounted(text.substr(mark), std::int64_t{error.start} + error.length)};
    const std::size_t lineStart = LineStartBefore(text, inFile.start);
    const std::u16string_view line =
        text.substr(lineStart, LineEndFrom(text, lineStart) - lineStart);
    // Line, column and line text always describe the file the compiler read, even when the
    // selection moves into the custom code below.
    place.line = LineNumberAt(text, inFile.start);
    place.column = ColumnAt(text, lineStart, inFile.start);
    place.lineText = ExpandedLine(line);
    Select(place, text, inFile);
    // Object errors are finished here; only the generated source goes on to a custom-code or
    // design-item search.
    if (place.kind != ErrorTextKind::kGeneratedSource) {
        return place;
    }
    // The custom code takes precedence: the place becomes editable and its selection refers to the
    // custom code. A design cause is looked for only when the error lies outside that block.
    if (const std::optional<Selection> custom = CustomCodeSelection(build, inFile)) {
        place.kind = ErrorTextKind::kCustomCode;
        place.readOnly = false;
        Select(place, *build.CustomCode(), *custom);
    } else {
        place.cause = CauseOnLine(line, inFile.start - lineStart, build.DesignTexts());
    }
    return place;
}

std::vector<std::u16string> ErrorPlaceLines(const ErrorPlace& place, std::u16string_view message) {
    std::vector<std::u16string> lines;
    // The first line has the form "app.spin(12:9) : error : " followed by the message. It is
    // followed by the expanded line and a line naming where the text came from.
    lines.push_back(place.fileName + u"(" + DecimalText(place.line) + u":" +
                    DecimalText(place.column) + u") : error : " + std::u16string(message));
    lines.push_back(place.lineText);
    switch (place.kind) {
        case ErrorTextKind::kCustomCode:
            lines.push_back(u"In the custom code, line " + DecimalText(place.textLine) + u".");
            break;
        case ErrorTextKind::kUserObject:
            lines.push_back(u"In the object " + place.objectName + u".");
            break;
        case ErrorTextKind::kDriverObject:
            lines.push_back(u"In the driver object " + place.objectName + u" (read only).");
            break;
        case ErrorTextKind::kGeneratedSource:
            if (place.cause) {
                lines.push_back(u"In generated text, from the " + place.cause->field + u" of " +
                                place.cause->item + u".");
            } else {
                lines.push_back(u"In generated text (read only).");
            }
            break;
    }
    return lines;
}

}  // namespace lumora
