/*
 * Turns the editor's document model into the byte-sized records the generated runtime works with,
 * so a preview can show forms as they will run. RuntimeForms walks every form and, through
 * ComponentRecord, every component. It cuts each numeric field to its low byte with Byte and each
 * caption with RecordCaption, and bitmap components get a pointer into the caller's bitmap list.
 * MessageBoxForm supplies one fixed form that is not in the document, and RuntimeColorTable
 * extends the application's colours with derived shadow and inverse sets.
 */
#include "preview/runtime_records.h"

#include "codegen/form_records.h"
#include "model/document.h"
#include "model/records.h"

namespace lumora {

std::string RecordCaption(std::u16string_view caption) {
    std::string bytes;
    for (const char16_t unit : caption) {
        if (unit == 0) {
            break;
        }
        bytes.push_back(unit > 0xFF ? '?' : static_cast<char>(unit));
    }
    return bytes;
}

namespace {

// Keeps only the low eight bits, as the record's byte field would: 300 becomes 44 and -1 becomes
// 255.
std::uint8_t Byte(std::int64_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Returns the first bitmap whose name matches, or null; the pointer stays usable only while the
// caller's vector is neither resized nor destroyed.
const CLmBitmap* FindCopy(const std::vector<CLmBitmap>& bitmaps, std::u16string_view name) {
    for (const CLmBitmap& bitmap : bitmaps) {
        if (bitmap.name == name) {
            return &bitmap;
        }
    }
    return nullptr;
}

RuntimeComponent ComponentRecord(const CLmComponent& c, const std::vector<CLmBitmap>& bitmaps) {
    RuntimeComponent r;
    r.name = c.name;
    r.handler = c.handler;
    r.type = Byte(c.type);
    r.top = Byte(c.top);
    r.left = Byte(c.left);
    r.height = Byte(c.height);
    r.width = Byte(c.width);
    r.textColor = Byte(c.textColor);
    r.hotKey = Byte(c.hotKeyIndex);
    // Widened to 64 bits before the offset is added, so the sum cannot overflow before it is cut
    // to a byte.
    r.borderSet = Byte(std::int64_t{c.borderColor} + kBorderColorSetOffset);
    r.value = Byte(c.value);
    r.group = Byte(c.group);
    r.caption = RecordCaption(c.caption);
    r.number = c.value;
    r.maxValue = c.maxValue;
    r.minValue = c.minValue;
    // For type 6 the caption is read as a bitmap name; other types leave bitmap null.
    if (c.type == 6) {
        r.bitmap = FindCopy(bitmaps, c.caption);
    }
    return r;
}

}  // namespace

std::vector<RuntimeForm> RuntimeForms(const CLumoraDoc& doc,
                                      const std::vector<CLmBitmap>& bitmaps) {
    std::vector<RuntimeForm> forms;
    // One extra slot leaves room for a further form, such as the message box, without
    // reallocating.
    forms.reserve(doc.forms.size() + 1);
    for (const auto& form : doc.forms) {
        RuntimeForm r;
        r.name = form->name;
        r.top = Byte(form->top);
        r.left = Byte(form->left);
        r.height = Byte(form->height);
        r.width = Byte(form->width);
        r.title = RecordCaption(form->caption);
        r.titleColor = Byte(form->titleColor);
        r.borderSet = Byte(std::int64_t{form->borderColor} + kBorderColorSetOffset);
        // The form's text colour byte is taken from its background colour.
        r.textColor = Byte(form->backgroundColor);
        // The count wraps past 255, but the vector below still receives every component.
        r.objectCount = Byte(static_cast<std::int64_t>(form->components.size()));
        for (const auto& component : form->components) {
            r.components.push_back(ComponentRecord(*component, bitmaps));
        }
        forms.push_back(std::move(r));
    }
    return forms;
}

RuntimeForm MessageBoxForm() {
    RuntimeForm box;
    box.name = u"msgbox";
    box.top = 10;
    box.left = 15;
    box.height = 14;
    box.width = 30;
    box.title = "Message:";
    box.titleColor = 0;
    box.borderSet = 14;
    box.textColor = 1;
    box.objectCount = 1;
    RuntimeComponent ok;
    ok.name = u"buttonMsgBoxOK";
    ok.type = 1;
    ok.top = 8;
    ok.left = 10;
    ok.height = 4;
    ok.width = 8;
    ok.textColor = 1;
    ok.hotKey = 1;
    ok.borderSet = 10;
    ok.caption = "OK";
    box.components.push_back(std::move(ok));
    return box;
}

// Needs a table of at least 64 longs; entries 16..63 are overwritten. Shadows must be made first,
// because the inverse pass also reads sets 16..31.
ColorTable RuntimeColorTable(const ColorTable& appColors) {
    ColorTable table = appColors;
    // makeShadowColors
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t v = table[i];
        // In each two-bit field j keeps the high bit and k the low bit; the result lowers each
        // field by one, stopping at zero: 3 becomes 2, 2 becomes 1, and 1 and 0 become 0.
        const std::uint32_t j = v & 0xAAAAAAAAu;
        const std::uint32_t k = v & 0x55555555u;
        table[16 + i] = (j & (k << 1)) | ((j >> 1) & (k ^ 0x55555555u));
    }
    // makeInverseColors
    for (int i = 0; i < 32; ++i) {
        // Per byte, the inverted value keeps its top pair, swaps the two middle pairs and drops
        // the lowest, then keeps only each pair's high bit; a zero byte becomes 0xA8.
        const std::uint32_t v = table[i] ^ 0xFFFFFFFFu;
        table[32 + i] =
            ((v & 0xC0C0C0C0u) | ((v & 0x30303030u) >> 2) | ((v & 0x0C0C0C0Cu) << 2)) & 0xAAAAAAAAu;
    }
    return table;
}

}  // namespace lumora
