/*
 * Writes a form and its components as Spin DAT text: the form's title string and header record, a
 * word table of its components' addresses, then one record per component. Each record is a label
 * line whose directive depends on the component type, six common byte fields, and the type's own
 * fields chosen by the switch. Numbers go through WriteDecimal and captions through
 * AppendSpinByteString; every line ends with kLineEnd. Border colours, for forms and components
 * alike, are written shifted by kBorderColorSetOffset.
 */
#include "codegen/form_records.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "codegen/spin_string.h"
#include "codegen/spin_text.h"
#include "model/component_type.h"

namespace lumora {

namespace {

constexpr std::u16string_view kIndent = u"     ";

// "     <directive> <value> '<comment>", formed in one buffer and appended whole: a record is
// mostly these lines. Directive and comment are literals, so their copies have a fixed size.
template <std::size_t DirectiveSize, std::size_t CommentSize>
void AppendValueLine(std::u16string& out, const char16_t (&directive)[DirectiveSize],
                     std::int64_t value, const char16_t (&comment)[CommentSize]) {
    // Room for the longest line: the directive's NUL slot holds the space after it, the extra 2
    // hold the space and quote before the comment, and kMaxDecimalUnits covers the 20 units of the
    // most negative int64 with its sign.
    std::array<char16_t, kIndent.size() + DirectiveSize + kMaxDecimalUnits + CommentSize +
                             kLineEnd.size() + 2>
        line{};
    char16_t* at = std::copy_n(kIndent.data(), kIndent.size(), line.data());
    at = std::copy_n(directive, DirectiveSize - 1, at);
    *at++ = u' ';
    at = WriteDecimal(value, at);
    *at++ = u' ';
    *at++ = u'\'';
    at = std::copy_n(comment, CommentSize - 1, at);
    at = std::copy_n(kLineEnd.data(), kLineEnd.size(), at);
    // Only the used part is appended; e.g. value 12 with "byte" and "Top" gives "     byte 12
    // 'Top" plus CR LF, 19 units.
    out.append(line.data(), static_cast<std::size_t>(at - line.data()));
}

template <std::size_t CommentSize>
void AppendByteLine(std::u16string& out, std::int64_t value,
                    const char16_t (&comment)[CommentSize]) {
    AppendValueLine(out, u"byte", value, comment);
}

void AppendCaptionLine(std::u16string& out, std::u16string_view caption) {
    out += kIndent;
    out += u"byte ";
    AppendSpinByteString(out, caption);
    out += kLineEnd;
}

// An unknown type code (an empty optional) matches neither comparison and takes byte; the leading
// space separates the directive from the name.
std::u16string_view LabelDirective(std::optional<ComponentType> type) {
    if (type == ComponentType::Bitmap) {
        return u" word";
    }
    if (type == ComponentType::NumberEdit) {
        return u" long";
    }
    return u" byte";
}

}  // namespace

void AppendComponentRecord(std::u16string& out, const CLmComponent& c) {
    // type is empty for an unknown code; the record then holds only the six common fields, the
    // first written from the raw code.
    const std::optional<ComponentType> type = ComponentTypeFromCode(c.type);
    out += c.name;
    out += LabelDirective(type);
    out += kLineEnd;
    AppendByteLine(out, c.type, u"Object Type");
    AppendByteLine(out, c.top, u"Top");
    AppendByteLine(out, c.left, u"Left");
    AppendByteLine(out, c.height, u"Height");
    AppendByteLine(out, c.width, u"Width");
    AppendByteLine(out, c.textColor, u"Text Color");
    if (!type) {
        return;
    }
    // Computed in 64 bits so adding the offset cannot overflow; only Button and GroupBox records
    // write it.
    const std::int64_t borderSet = std::int64_t{c.borderColor} + kBorderColorSetOffset;
    switch (*type) {
        case ComponentType::Button:
            AppendByteLine(out, c.hotKeyIndex, u"Hot Key (0 for none)");
            AppendByteLine(out, borderSet, u"Border color");
            AppendCaptionLine(out, c.caption);
            break;
        case ComponentType::Text:
            AppendCaptionLine(out, c.caption);
            break;
        case ComponentType::GroupBox:
            AppendByteLine(out, borderSet, u"Border color");
            AppendCaptionLine(out, c.caption);
            break;
        case ComponentType::OptionButton:
            AppendByteLine(out, c.hotKeyIndex, u"Hot Key (0 for none)");
            AppendByteLine(out, c.value, u"Value");
            AppendByteLine(out, c.group, u"Group");
            AppendCaptionLine(out, c.caption);
            break;
        case ComponentType::CheckBox:
            AppendByteLine(out, c.hotKeyIndex, u"Hot Key (0 for none)");
            AppendByteLine(out, c.value, u"Value");
            AppendCaptionLine(out, c.caption);
            break;
        // A Bitmap record always states bit depth 1, matching the 1-bit pair encoding the bitmap
        // declarations use, and its caption names the bitmap label whose address the word takes.
        case ComponentType::Bitmap:
            AppendByteLine(out, 1, u"Bit Depth");
            AppendByteLine(out, 0, u"Reserved");
            out += kIndent;
            out += u"word @";
            out += c.caption;
            out += u"  'Address of bitmap bits";
            out += kLineEnd;
            break;
        // NumberEdit writes hotKeyIndex and group as reserved bytes, then value, max and min as
        // longs, in that order.
        case ComponentType::NumberEdit:
            AppendByteLine(out, c.hotKeyIndex, u"reserved ");
            AppendByteLine(out, c.group, u"reserved ");
            AppendValueLine(out, u"long", c.value, u"value");
            AppendValueLine(out, u"long", c.maxValue, u"max. value");
            AppendValueLine(out, u"long", c.minValue, u"min. value");
            break;
    }
}

void AppendFormData(std::u16string& out, const CLmForm& form) {
    out += u"DAT   'Form Data: ";
    out += form.name;
    out += kLineEnd;

    // The title gets its own label, sTitle followed by the form name, which the header's word
    // @sTitle line below refers to.
    out += u"sTitle";
    out += form.name;
    out += u"  byte ";
    AppendSpinByteString(out, form.caption);
    out += kLineEnd;

    out += form.name;
    out += u"  word";
    out += kLineEnd;
    AppendByteLine(out, form.top, u"top");
    AppendByteLine(out, form.left, u"left");
    AppendByteLine(out, form.height, u"height");
    AppendByteLine(out, form.width, u"width");
    out += kIndent;
    out += u"word @sTitle";
    out += form.name;
    out += kLineEnd;
    AppendByteLine(out, form.titleColor, u"title color");
    AppendByteLine(out, std::int64_t{form.borderColor} + kBorderColorSetOffset, u"border color");
    AppendByteLine(out, form.backgroundColor, u"text color");
    // The count, then one word per component numbered from 1, in the same order as the records
    // written below, so the table and the records agree.
    AppendByteLine(out, static_cast<std::int64_t>(form.components.size()),
                   u"number of form objects");
    std::int64_t k = 0;
    for (const auto& component : form.components) {
        out += kIndent;
        out += u"word @";
        out += component->name;
        out += u"  'address of form object#";
        AppendDecimal(out, ++k);
        out += kLineEnd;
    }
    out += kLineEnd;
    out += kLineEnd;

    for (const auto& component : form.components) {
        AppendComponentRecord(out, *component);
        out += kLineEnd;
        out += kLineEnd;
    }
}

}  // namespace lumora
