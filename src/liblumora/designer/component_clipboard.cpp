/*
 * Moves one form component through the clipboard. Copying writes a tag, the component's stored
 * record and its trailer fields into bytes, and separately renders a text form. Reading accepts
 * only bytes that start with the tag, parse completely and hold in-range values. Pasting reads
 * such a record and refuses bitmap components whose bitmap is missing. Otherwise it renames the
 * component, gives it a new id, fits it into the form and steps it off identical copies before
 * appending it. If the code lacks the component's handler, a stub is added.
 */
#include "designer/component_clipboard.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "codegen/form_records.h"
#include "codegen/source_generator.h"
#include "model/archive_reader.h"
#include "model/archive_writer.h"
#include "model/component_type.h"
#include "model/document.h"
#include "model/document_serialize.h"
#include "model/records.h"
#include "model/screen_geometry.h"
#include "model/text_encoding.h"
#include "properties/handler_stub.h"
#include "properties/property_rules.h"
#include "toolchain/spin_method_list.h"

namespace lumora {

namespace {

// These four bytes come first in every record. ReadComponentClip rejects anything that does not
// start with them.
constexpr char kTag[] = {'L', 'M', 'C', '1'};
constexpr std::size_t kLongestCaption = 1024;
constexpr std::size_t kLongestName = 256;
constexpr std::int32_t kColumns = kScreenColumns;
constexpr std::int32_t kRows = kScreenRows;
// Text and border colours are accepted from 0 through this value.
constexpr std::int32_t kLastColor = 5;
constexpr std::int32_t kLastGroup = 255;

bool InRange(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

// Rejects records a document could not hold: an unknown type, a position off the screen, a size of
// zero or larger than the screen, or over-long text. The hot-key index may equal the caption
// length, one past its last character. A handler name may not contain the whitespace the name
// rules forbid.
bool Plausible(const CLmComponent& c) {
    return ComponentTypeFromCode(c.type).has_value() && InRange(c.top, 0, kRows - 1) &&
           InRange(c.left, 0, kColumns - 1) && InRange(c.height, 1, kRows) &&
           InRange(c.width, 1, kColumns) && InRange(c.textColor, 0, kLastColor) &&
           InRange(c.borderColor, 0, kLastColor) && InRange(c.group, 0, kLastGroup) &&
           c.hotKeyIndex >= 0 && static_cast<std::size_t>(c.hotKeyIndex) <= c.caption.size() &&
           c.caption.size() <= kLongestCaption && c.name.size() <= kLongestName &&
           c.handler.size() <= kLongestName && !rules::ContainsNameWhitespace(c.handler);
}

// Only type and rectangle count here, so two copies with different captions or names still match.
bool SameRect(const CLmComponent& a, const CLmComponent& b) {
    return a.type == b.type && a.top == b.top && a.left == b.left && a.height == b.height &&
           a.width == b.width;
}

bool CoversAnother(const CLmForm& form, const CLmComponent& c) {
    return std::any_of(form.components.begin(), form.components.end(),
                       [&c](const auto& other) { return SameRect(*other, c); });
}

// Inside the form as far as it fits, never left of or above the first tile the arrow keys allow.
void FitInto(const CLmForm& form, CLmComponent& c) {
    // The upper bound is held at 1 or more so std::clamp never gets hi < lo. In a form 40 wide, a
    // component 10 wide with left 35 moves to 30. One wider than the form goes to 1.
    c.left = std::clamp<std::int32_t>(c.left, 1, std::max<std::int32_t>(1, form.width - c.width));
    c.top = std::clamp<std::int32_t>(c.top, 1, std::max<std::int32_t>(1, form.height - c.height));
}

// One tile down and right at a time, within the arrow keys' bounds, so that a copy pasted
// next to its original shows apart from it.
void StepAwayFromCopies(const CLmForm& form, CLmComponent& c) {
    // Each pass moves one tile. It stops once nothing of the same type and rectangle lies there,
    // or once the component touches both the right and bottom edges. The count bound makes the
    // loop end even if every step lands on another copy.
    for (std::size_t i = 0; i <= form.components.size() && CoversAnother(form, c); ++i) {
        // The 64-bit sum keeps left + width from overflowing.
        const bool right = std::int64_t{c.left} + c.width < form.width;
        const bool down = std::int64_t{c.top} + c.height < form.height;
        if (!right && !down) {
            return;
        }
        c.left += right ? 1 : 0;
        c.top += down ? 1 : 0;
    }
}

// Only ASCII letters change case; every other code unit stays as it is.
char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Spin method names do not tell case apart.
bool HasMethod(std::u16string_view code, std::u16string_view name) {
    // Compares the name with each method name in the code, ignoring ASCII case, so "onclick" finds
    // "OnClick".
    const std::vector<SpinMethodEntry> methods = ListSpinMethods(code);
    return std::any_of(methods.begin(), methods.end(), [name](const SpinMethodEntry& method) {
        return std::equal(method.name.begin(), method.name.end(), name.begin(), name.end(),
                          [](char16_t a, char16_t b) { return Upper(a) == Upper(b); });
    });
}

}  // namespace

// The three trailer values follow the record in the order max, min, group. ReadComponentClip reads
// them back in that same order.
ComponentClip CopyComponent(const CLmComponent& c) {
    ArchiveWriter ar;
    ar.WriteBytes(std::span(reinterpret_cast<const std::uint8_t*>(kTag), sizeof kTag));
    WriteComponentRecord(c, ar);
    // The fields the file keeps in its trailer.
    ar.WriteInt32(c.maxValue);
    ar.WriteInt32(c.minValue);
    ar.WriteInt32(c.group);
    ComponentClip clip;
    clip.record = ar.TakeBytes();
    AppendComponentRecord(clip.spinText, c);
    return clip;
}

// Returns nothing unless both a form and a component on it are selected.
std::optional<ComponentClip> CopySelection(const CLumoraDoc& doc) {
    if (doc.currentForm == nullptr || doc.currentComponent == nullptr) {
        return std::nullopt;
    }
    return CopyComponent(*doc.currentComponent);
}

std::optional<CLmComponent> ReadComponentClip(std::string_view record) {
    // Size and tag are checked before any field is read. The short-circuit order means the tag is
    // compared only when there are at least four bytes.
    if (record.size() > kMaxComponentClipBytes || record.size() < sizeof kTag ||
        !std::equal(kTag, kTag + sizeof kTag, record.begin())) {
        return std::nullopt;
    }
    ArchiveReader ar(std::span(reinterpret_cast<const unsigned char*>(record.data()) + sizeof kTag,
                               record.size() - sizeof kTag));
    CLmComponent c;
    // Every read must succeed, and there must be no bytes left over. A longer record of some other
    // layout is refused instead of being cut short.
    const bool read = ReadComponentRecord(ar, c) && ar.ReadInt32(c.maxValue) &&
                      ar.ReadInt32(c.minValue) && ar.ReadInt32(c.group);
    if (!read || ar.Remaining() != 0 || !Plausible(c)) {
        return std::nullopt;
    }
    return c;
}

PasteOutcome PasteComponent(CLumoraDoc& doc, std::string_view record) {
    // Without a current form the paste does nothing and shows no message.
    if (doc.currentForm == nullptr) {
        return {};
    }
    std::optional<CLmComponent> clip = ReadComponentClip(record);
    if (!clip) {
        doc.ShowMessage(kUnusableClipMessage);
        return {};
    }
    // A Bitmap component names its bitmap by its caption, which is why the caption is looked up
    // among the document's bitmaps.
    if (clip->type == static_cast<std::int32_t>(ComponentType::Bitmap) &&
        doc.FindBitmap(clip->caption) == nullptr) {
        std::u16string message(kMissingBitmapMessage);
        doc.ShowMessage(message.append(clip->caption));
        return {};
    }
    CLmForm& form = *doc.currentForm;
    auto component = std::make_unique<CLmComponent>(std::move(*clip));
    CLmComponent& c = *component;
    // Plausible has already accepted the type code, and it serves as the index into the per-type
    // counters and base names. The counter advances before the name is built, so the new value
    // gives the name its number.
    const auto slot = static_cast<std::size_t>(c.type);
    doc.typeCounters[slot] = NextCounterValue(doc.typeCounters[slot]);
    c.name = doc.typeNames[slot];
    c.name.append(DecimalText(doc.typeCounters[slot]));
    // Fitting comes first so that the step-away starts from a position inside the form.
    FitInto(form, c);
    StepAwayFromCopies(form, c);
    c.id = doc.nextComponentId;
    doc.nextComponentId = NextCounterValue(doc.nextComponentId);
    // Moving the unique_ptr leaves the component where it is on the heap, so c still refers to it
    // afterwards.
    form.components.push_back(std::move(component));
    // The handler must exist in this application's code, or the build fails on it.
    if (!c.handler.empty() && !HasMethod(doc.customCode, c.handler)) {
        AppendHandlerStub(doc, c.handler);
    }
    // The pasted component becomes the selection, which is why the properties grid is refilled
    // along with the render.
    doc.currentComponent = &c;
    doc.SetModifiedFlag(true);
    return {true, Refresh::Render | Refresh::RefillGrid};
}

}  // namespace lumora
