/*
 * Applies a property-grid change to one component of a form and returns what the view must
 * refresh. ChangeComponentProperty dispatches on the entry. Simple ranges go through
 * ChangeInRange, with bounds taken from the form's size or from fixed limits. Entries with more
 * rules go to helpers for the name, hot key, bitmap source, handler and Number Edit limits. Each
 * helper either stores the value and returns Accepted, or returns Rejected with a message and the
 * current field. A caption change also resizes some components according to their type.
 */
#include <algorithm>
#include <cstdint>

#include "model/component_type.h"
#include "model/document.h"
#include "model/records.h"
#include "properties/handler_stub.h"
#include "properties/property_rules.h"
#include "properties/spin_names.h"

namespace lumora::rules {

namespace {

constexpr std::u16string_view kOutsideLimits = u"Value outside limits!";
constexpr std::int32_t kSmallestSize = 4;
constexpr std::int32_t kGroupCount = 256;
constexpr std::int32_t kMostDigits = 10;

// Caps the sum at INT32_MAX, so a very long caption cannot overflow the width.
std::int32_t LengthPlus(std::u16string_view text, std::int64_t extra) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(text.size()) + extra, INT32_MAX));
}

void WidthFollowsCaption(CLmComponent& c) {
    // An unknown type code is treated as a Bitmap and keeps its width.
    switch (ComponentTypeFromCode(c.type).value_or(ComponentType::Bitmap)) {
        case ComponentType::Text:
            c.width = LengthPlus(c.caption, 0);
            break;
        case ComponentType::OptionButton:
        case ComponentType::CheckBox:
            // Adds four columns to the caption, so a check box captioned "Save" becomes 8 wide.
            c.width = LengthPlus(c.caption, 4);
            break;
        case ComponentType::Button:
        case ComponentType::GroupBox:
            // Only ever widens: a shorter caption keeps the width the user chose.
            c.width = std::max(c.width, LengthPlus(c.caption, 3));
            break;
        case ComponentType::Bitmap:
        case ComponentType::NumberEdit:
            break;
    }
}

PropertyChangeResult ChangeName(CLumoraDoc& doc, CLmComponent& c, const Change& change) {
    // Indexes typeNames by the stored type code, so the code must be a valid index there.
    const std::u16string& prefix = doc.typeNames[static_cast<std::size_t>(c.type)];
    const std::u16string missingPrefix = u"Object name must begin with " + prefix;
    // The handler keeps its name; only the grid's suggestion follows at the next fill.
    return Rename(doc, c.name, change,
                  {prefix, missingPrefix, u"Object name may not contain whitespace"});
}

PropertyChangeResult ChangeHotKeyIndex(CLumoraDoc& doc, CLmComponent& c, const Change& change) {
    // The renderer and the runtime take 0 (none) up to the caption's length; a negative index
    // would point before the caption.
    if (change.number < 0) {
        return Rejected(doc, u"Hot key index may not be negative!", c.hotKeyIndex, true);
    }
    // Compared in 64 bits, and the index may equal the length: for "Save", values 0 to 4 are
    // accepted.
    if (static_cast<std::int64_t>(change.number) > static_cast<std::int64_t>(c.caption.size())) {
        return Rejected(doc, u"Hot key index should be less than caption length!", c.hotKeyIndex,
                        true);
    }
    c.hotKeyIndex = change.number;
    return Accepted(doc, Refresh::Render);
}

PropertyChangeResult ChangeSource(CLumoraDoc& doc, CLmComponent& c, const Change& change) {
    const CLmBitmap* bitmap = doc.FindBitmap(change.text);
    if (bitmap == nullptr) {
        return Rejected(doc, u"Bitmap does not exist:  " + std::u16string(change.text), c.caption,
                        true);
    }
    c.caption = std::u16string(change.text);
    // The component takes the bitmap's size in tiles, so a source change always brings width and
    // height to match it.
    c.width = bitmap->widthTiles;
    c.height = bitmap->heightTiles;
    return Accepted(doc, Refresh::Render);
}

PropertyChangeResult ChangeHandler(CLumoraDoc& doc, CLmComponent& c, const Change& change) {
    // Whitespace is checked before SpinNameRefusal, so a name with spaces gets this message first.
    if (ContainsNameWhitespace(change.text)) {
        return Rejected(doc, u"Function name may not contain whitespace", c.handler, true);
    }
    if (const std::optional<std::u16string> refusal = SpinNameRefusal(doc, change.text, nullptr)) {
        return Rejected(doc, *refusal, c.handler, true);
    }
    // The old method stays in the custom code: it may hold the user's work.
    if (!c.handler.empty()) {
        doc.ShowMessage(u"Previous handler code may require manual removal:  " + c.handler);
    }
    c.handler = std::u16string(change.text);
    // Clearing the handler adds no stub.
    if (!c.handler.empty()) {
        AppendHandlerStub(doc, c.handler);
    }
    // A handler is not drawn, so nothing needs refreshing.
    return Accepted(doc, Refresh::None);
}

// The initial value follows a new limit that excludes it, and the grid shows it at once.
PropertyChangeResult ChangeLimit(CLumoraDoc& doc, CLmComponent& c, const Change& change,
                                 bool maximum) {
    if (maximum) {
        // The maximum must stay strictly above the minimum: with minimum 0, a maximum of 0 is
        // rejected.
        if (change.number <= c.minValue) {
            return Rejected(doc, u"Maximum value must be greater than minimum value", c.maxValue,
                            false);
        }
        c.maxValue = change.number;
        // With range 0..100 and value 80, a new maximum of 50 moves the value to 50 and refills
        // the grid to show it.
        if (c.value > c.maxValue) {
            c.value = c.maxValue;
            return Accepted(doc, Refresh::RefillGrid | Refresh::Render);
        }
        return Accepted(doc, Refresh::None);
    }
    // Equal limits are refused from either side, so an accepted change always keeps minimum below
    // maximum.
    if (change.number >= c.maxValue) {
        return Rejected(doc, u"Minimum value must be less than maximum value", c.minValue, false);
    }
    c.minValue = change.number;
    if (c.value < c.minValue) {
        c.value = c.minValue;
        return Accepted(doc, Refresh::RefillGrid | Refresh::Render);
    }
    return Accepted(doc, Refresh::None);
}

}  // namespace

PropertyChangeResult ChangeComponentProperty(CLumoraDoc& doc, const CLmForm& form, CLmComponent& c,
                                             const Change& change) {
    // Up to, not including, the form's size; 64-bit bounds so that any stored form size works.
    const std::int64_t belowHeight = static_cast<std::int64_t>(form.height) - 1;
    const std::int64_t belowWidth = static_cast<std::int64_t>(form.width) - 1;
    switch (change.id) {
        case Entry::Caption:
            // Any caption is accepted; the width then follows it according to the type.
            c.caption = std::u16string(change.text);
            WidthFollowsCaption(c);
            return Accepted(doc, Refresh::Render);
        case Entry::Name:
            return ChangeName(doc, c, change);
        case Entry::Top:
            return ChangeInRange(doc, c.top, change,
                                 {0, belowHeight, kOutsideLimits, true, Refresh::Render});
        case Entry::Left:
            return ChangeInRange(doc, c.left, change,
                                 {0, belowWidth, kOutsideLimits, true, Refresh::Render});
        case Entry::Width:
            return ChangeInRange(
                doc, c.width, change,
                {kSmallestSize, belowWidth, kOutsideLimits, true, Refresh::Render});
        case Entry::Height:
            return ChangeInRange(
                doc, c.height, change,
                {kSmallestSize, belowHeight, kOutsideLimits, true, Refresh::Render});
        case Entry::HotKeyIndex:
            return ChangeHotKeyIndex(doc, c, change);
        case Entry::TextColor:
            return ChangeInRange(
                doc, c.textColor, change,
                {0, 4, u"Text color must be in the range from 0 to 4", false, Refresh::Render});
        case Entry::BorderColor:
            return ChangeInRange(
                doc, c.borderColor, change,
                {0, 5, u"Graphics color must be in the range from 0 to 5", false, Refresh::Render});
        // The bitmap colour is stored in textColor and accepts 0..5 whatever the bitmap's depth.
        case Entry::Color:
            return ChangeInRange(
                doc, c.textColor, change,
                {0, 5, u"Bitmap color must be in the range from 0 to 5 (0..4 for 1-bit bitmaps)",
                 false, Refresh::Render});
        case Entry::Group:
            return ChangeInRange(doc, c.group, change,
                                 {0, kGroupCount - 1, u"Group# must be in the range from 0 to 255",
                                  false, Refresh::None});
        case Entry::Source:
            return ChangeSource(doc, c, change);
        case Entry::Digits:
            // A Number Edit's digit count is stored in its width.
            return ChangeInRange(
                doc, c.width, change,
                {1, kMostDigits, u"#Digits must range from 1 to 10", false, Refresh::Render});
        case Entry::Value:
            // Other options of the same group are left as they are.
            c.value = change.flag ? 1 : 0;
            return Accepted(doc, Refresh::Render);
        case Entry::InitValue:
            // Inclusive bounds: the value may equal the minimum or the maximum.
            return ChangeInRange(doc, c.value, change,
                                 {c.minValue, c.maxValue,
                                  u"Initial value must be within specified minimum and maximum",
                                  false, Refresh::Render});
        case Entry::MaxValue:
            return ChangeLimit(doc, c, change, true);
        case Entry::MinValue:
            return ChangeLimit(doc, c, change, false);
        case Entry::Handler:
            return ChangeHandler(doc, c, change);
        default:
            // Entries without a rule here return NoRule to the caller.
            return NoRule();
    }
}

}  // namespace lumora::rules
