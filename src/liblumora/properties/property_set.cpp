/*
 * Builds the property grid's content for whatever the document currently has selected: a bitmap
 * when no form is current, else the selected component, else the form. LayoutOf picks the entry
 * ids for the Details and Appearance groups, and MakeEntry fills each id from the selected item
 * through the Fill* helpers. BuildPropertySet returns the whole set, while BuildPropertyEntry
 * rebuilds one entry only when the layout holds it. Both read the document's current form,
 * component and bitmap pointers, and both take the same branches, so an entry always comes from
 * the item its layout was chosen for.
 */
#include "properties/property_set.h"

#include <algorithm>
#include <optional>
#include <span>

#include "model/component_type.h"
#include "model/document.h"
#include "model/records.h"
#include "model/text_encoding.h"

namespace lumora {

namespace {

// Group names, used in this order by BuildPropertySet.
constexpr std::u16string_view kDetails = u"Details";
constexpr std::u16string_view kAppearance = u"Appearance";
// Shared by the Name entry of every bitmap, form and component.
constexpr std::u16string_view kNameDescription = u"Name of form to be used in generated Spin code";
constexpr std::u16string_view kTypeDescription = u"Type of object";

// Overwrites only value, description and read-only state; the caller sets id, name and options.
void Fill(PropertyEntry& entry, PropertyValue value, std::u16string_view description,
          bool readOnly = false) {
    entry.value = std::move(value);
    entry.description = std::u16string(description);
    entry.readOnly = readOnly;
}

// The grid skips a suggestion that is already listed.
void AddOption(PropertyEntry& entry, std::u16string option) {
    // With FillHandler's three candidates, a handler already named "On" + name yields only two
    // options.
    if (std::find(entry.options.begin(), entry.options.end(), option) == entry.options.end()) {
        entry.options.push_back(std::move(option));
    }
}

// Sizes come from files and may be anything; the pixel count saturates instead of wrapping.
std::int32_t TilesToPixels(std::int32_t tiles) {
    // Widening before the multiply keeps the product exact: 200000000 tiles give 3200000000, which
    // clamps to 2147483647 instead of wrapping negative.
    const std::int64_t pixels = static_cast<std::int64_t>(tiles) * 16;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(pixels, INT32_MIN, INT32_MAX));
}

// Every item has these two; false for any other entry.
bool FillNameOrType(PropertyEntry& entry, const std::u16string& name, std::u16string_view typeText,
                    bool nameReadOnly = false) {
    // Name is read-only only when the caller asks; Type is always read-only.
    if (entry.id == Entry::Name) {
        Fill(entry, name, kNameDescription, nameReadOnly);
        return true;
    }
    if (entry.id == Entry::Type) {
        Fill(entry, std::u16string(typeText), kTypeDescription, true);
        return true;
    }
    return false;
}

void FillBitmapEntry(PropertyEntry& entry, const CLmBitmap& bitmap) {
    // Any bit depth other than 1 is reported as 2-bit.
    if (FillNameOrType(entry, bitmap.name,
                       bitmap.bitDepth == 1 ? u"1-Bit Bitmap" : u"2-Bit Bitmap")) {
        return;
    }
    // Entries outside the bitmap's set keep a default value, an empty text with no description.
    switch (entry.id) {
        case Entry::Width:
            // Read-only because the pixel size is derived from the stored tile count.
            Fill(entry, TilesToPixels(bitmap.widthTiles),
                 u"Width of bitmap in pixels (multiple of 16)", true);
            break;
        case Entry::Height:
            Fill(entry, TilesToPixels(bitmap.heightTiles),
                 u"Height of bitmap in pixels (multiple of 16)", true);
            break;
        case Entry::BitmapColor:
            Fill(entry, bitmap.color,
                 u"Specifies text color# for 1-bit and graphics color# for 2-bit bitmpas");
            break;
        default:
            break;
    }
}

// An entry that shows one integer field of its item as it is.
template <typename Item>
struct IntegerField {
    Entry id;
    // Pointer to the int32 member the entry shows, so one table serves every field of a type.
    std::int32_t Item::*field;
    std::u16string_view description;
};

// Scans the table in order and fills from the first row whose id matches; false lets the caller
// handle the id another way.
template <typename Item, std::size_t N>
bool FillInteger(PropertyEntry& entry, const Item& item, const IntegerField<Item> (&fields)[N]) {
    for (const IntegerField<Item>& f : fields) {
        if (f.id == entry.id) {
            Fill(entry, item.*(f.field), f.description);
            return true;
        }
    }
    return false;
}

// Form positions and sizes are shown in tiles as stored, unlike a bitmap's pixel sizes.
constexpr IntegerField<CLmForm> kFormIntegers[] = {
    {Entry::Top, &CLmForm::top, u"Top tile# of form"},
    {Entry::Left, &CLmForm::left, u"Left tile# of form"},
    {Entry::Height, &CLmForm::height, u"Height of form in tiles"},
    {Entry::Width, &CLmForm::width, u"Width of form in tiles"},
    {Entry::TitleColor, &CLmForm::titleColor,
     u"Text color set to use for form title.  Can range from 0..4"},
    {Entry::BorderColor, &CLmForm::borderColor,
     u"Graphics color set to use for form border.  Can range from 0..5"},
    {Entry::BackgroundColor, &CLmForm::backgroundColor,
     u"Text color set to use for form background.  Can range from 0..4"},
};

void FillFormEntry(PropertyEntry& entry, const CLmForm& form) {
    // Short-circuit order: name and type first, then the integer table, then Caption.
    if (FillNameOrType(entry, form.name, u"Form") || FillInteger(entry, form, kFormIntegers)) {
        return;
    }
    // Any other id leaves the entry at its defaults.
    if (entry.id == Entry::Caption) {
        Fill(entry, form.caption,
             u"Specifies the text that will be displayed in the forms's title bar");
    }
}

// nullopt, from a type code the model does not recognise, shows "Unknown". The return after the
// switch covers an enum value outside the named ones.
std::u16string_view TypeText(std::optional<ComponentType> type) {
    if (!type) {
        return u"Unknown";
    }
    switch (*type) {
        case ComponentType::Button:
            return u"Button";
        case ComponentType::Text:
            return u"Text";
        case ComponentType::GroupBox:
            return u"Group Box";
        case ComponentType::OptionButton:
            return u"Option Button";
        case ComponentType::CheckBox:
            return u"Check Box";
        case ComponentType::Bitmap:
            return u"Bitmap";
        case ComponentType::NumberEdit:
            return u"Number Edit";
    }
    return u"Unknown";
}

// Follows the same cases as TypeText. A bitmap placed on a form is BitmapComponent, which is
// distinct from Bitmap, the selection of a bitmap itself.
PropertySetKind SetKindFor(std::optional<ComponentType> type) {
    if (!type) {
        return PropertySetKind::UnknownComponent;
    }
    switch (*type) {
        case ComponentType::Button:
            return PropertySetKind::Button;
        case ComponentType::Text:
            return PropertySetKind::Text;
        case ComponentType::GroupBox:
            return PropertySetKind::GroupBox;
        case ComponentType::OptionButton:
            return PropertySetKind::OptionButton;
        case ComponentType::CheckBox:
            return PropertySetKind::CheckBox;
        case ComponentType::Bitmap:
            return PropertySetKind::BitmapComponent;
        case ComponentType::NumberEdit:
            return PropertySetKind::NumberEdit;
    }
    return PropertySetKind::UnknownComponent;
}

// Each type's Appearance entries, in grid order.
std::span<const Entry> AppearanceEntries(ComponentType type) {
    using enum Entry;
    // Static so the returned spans stay valid after the call.
    static constexpr Entry kButton[] = {Caption,     Top,       Left,        Height, Width,
                                        HotKeyIndex, TextColor, BorderColor, Handler};
    static constexpr Entry kText[] = {Caption, Top, Left, TextColor};
    static constexpr Entry kGroupBox[] = {Caption, Top,       Left,       Height,
                                          Width,   TextColor, BorderColor};
    static constexpr Entry kOptionButton[] = {Caption,   Top,   Left, HotKeyIndex,
                                              TextColor, Value, Group};
    static constexpr Entry kCheckBox[] = {Caption, Top, Left, HotKeyIndex, TextColor, Value};
    static constexpr Entry kBitmap[] = {Source, Top, Left, Color};
    static constexpr Entry kNumberEdit[] = {Top,       Left,     TextColor, Digits,
                                            InitValue, MaxValue, MinValue};
    switch (type) {
        case ComponentType::Button:
            return kButton;
        case ComponentType::Text:
            return kText;
        case ComponentType::GroupBox:
            return kGroupBox;
        case ComponentType::OptionButton:
            return kOptionButton;
        case ComponentType::CheckBox:
            return kCheckBox;
        case ComponentType::Bitmap:
            return kBitmap;
        case ComponentType::NumberEdit:
            return kNumberEdit;
    }
    // An empty span, so an out-of-range value has no Appearance entries.
    return {};
}

// For a component named "Ok" with no handler, the value is empty and the options are "" and
// "OnOk". With handler "Go", they are "", "Go" and "OnOk".
void FillHandler(PropertyEntry& entry, const CLmComponent& c) {
    Fill(entry, c.handler, u"Name of function to be called when clicked on");
    AddOption(entry, u"");
    if (!c.handler.empty()) {
        AddOption(entry, c.handler);
    }
    AddOption(entry, u"On" + c.name);
}

// The description of an entry is the same for every type that has it, except "Caption".
constexpr IntegerField<CLmComponent> kComponentIntegers[] = {
    {Entry::Top, &CLmComponent::top, u"Top tile# of button within form"},
    {Entry::Left, &CLmComponent::left, u"Left tile# of button within form"},
    {Entry::Height, &CLmComponent::height, u"Height of button in tiles"},
    {Entry::Width, &CLmComponent::width, u"Width of button in tiles"},
    {Entry::HotKeyIndex, &CLmComponent::hotKeyIndex,
     u"Index of caption character to make a hot key for keyboard input.  Set to 0 if no hot key "
     u"desired."},
    {Entry::TextColor, &CLmComponent::textColor,
     u"Text color set to use for button text.  Can range from 0..4"},
    {Entry::Color, &CLmComponent::textColor,
     u"Color set to draw bitmap with.  Can range from 0..4 for 1-bit bitmaps or 0..5 for 2-bit "
     u"bitmaps"},
    {Entry::BorderColor, &CLmComponent::borderColor,
     u"Graphics color set to use for button border.  Can range from 0..5"},
    {Entry::Group, &CLmComponent::group,
     u"Make non-zero to only allow one option with same group number to be selected"},
    {Entry::Digits, &CLmComponent::width, u"The number of digits in the number to edit"},
    {Entry::InitValue, &CLmComponent::value, u"The initial value of the number to edit"},
    {Entry::MaxValue, &CLmComponent::maxValue, u"The maximum allowed value of the number to edit"},
    {Entry::MinValue, &CLmComponent::minValue, u"The minimum allowed value of the number to edit"},
};

// Several entries share a field in the table: Color shows textColor, Digits shows width and
// InitValue shows value.
void FillComponentEntry(PropertyEntry& entry, const CLmComponent& c,
                        std::optional<ComponentType> type) {
    // Nothing is known about how a component of an unknown type is drawn, nor which prefix its
    // name needs: it is shown, not edited.
    if (FillNameOrType(entry, c.name, TypeText(type), !type.has_value()) ||
        FillInteger(entry, c, kComponentIntegers)) {
        return;
    }
    switch (entry.id) {
        // A bitmap component keeps its source name in the caption field.
        case Entry::Source:
            Fill(entry, c.caption, u"Specifies the name of the source BitmapData to draw");
            break;
        case Entry::Caption:
            // Only a Text component gets the description without "on the button".
            Fill(entry, c.caption,
                 type == ComponentType::Text
                     ? u"Specifies the text that will be displayed"
                     : u"Specifies the text that will be displayed on the button");
            break;
        case Entry::Handler:
            FillHandler(entry, c);
            break;
        case Entry::Value:
            // Any non-zero stored value shows as True; the same field is shown as an integer for a
            // NumberEdit's InitValue.
            Fill(entry, c.value != 0, u"True=selected/checked, False=not selected/checked");
            break;
        default:
            break;
    }
}

// Which entries the selection shows, group by group.
struct Layout {
    // A default Layout is None with empty spans, which is what LayoutOf returns when nothing is
    // selected.
    PropertySetKind kind = PropertySetKind::None;
    std::span<const Entry> details;
    std::span<const Entry> appearance;
};

Layout LayoutOf(const CLumoraDoc& doc) {
    using enum Entry;
    // Static so the spans held in the returned Layout outlive the call.
    static constexpr Entry kNameAndType[] = {Name, Type};
    static constexpr Entry kBitmapDetails[] = {Name, Type, Width, Height};
    static constexpr Entry kBitmapAppearance[] = {BitmapColor};
    static constexpr Entry kFormAppearance[] = {Caption, Top,        Left,        Height,
                                                Width,   TitleColor, BorderColor, BackgroundColor};
    // Precedence: a current form wins over a bitmap, and a selected component wins over its form.
    if (doc.currentForm == nullptr) {
        if (doc.currentBitmap == nullptr) {
            return {};
        }
        return {PropertySetKind::Bitmap, kBitmapDetails, kBitmapAppearance};
    }
    if (doc.currentComponent == nullptr) {
        return {PropertySetKind::Form, kNameAndType, kFormAppearance};
    }
    // An unrecognised code gives UnknownComponent, with only Name (read-only) and Type.
    const std::optional<ComponentType> type = ComponentTypeFromCode(doc.currentComponent->type);
    return {SetKindFor(type), kNameAndType,
            type ? AppearanceEntries(*type) : std::span<const Entry>()};
}

// Only for an id the selection's layout holds.
PropertyEntry MakeEntry(const CLumoraDoc& doc, Entry id) {
    // Takes the same branches as LayoutOf. The bitmap dereference is reached only when LayoutOf
    // found a bitmap, because a None layout has no ids to build.
    PropertyEntry entry;
    entry.id = id;
    // The caption doubles as the entry's name, so PropertySet::Find by caption matches it.
    entry.name = std::u16string(EntryCaption(id));
    if (doc.currentForm == nullptr) {
        FillBitmapEntry(entry, *doc.currentBitmap);
    } else if (doc.currentComponent == nullptr) {
        FillFormEntry(entry, *doc.currentForm);
    } else {
        const CLmComponent& c = *doc.currentComponent;
        FillComponentEntry(entry, c, ComponentTypeFromCode(c.type));
    }
    return entry;
}

// Entries follow the order of ids, which is the grid's order.
PropertyGroup MakeGroup(const CLumoraDoc& doc, std::u16string_view name,
                        std::span<const Entry> ids) {
    PropertyGroup group;
    group.name = std::u16string(name);
    for (const Entry id : ids) {
        group.entries.push_back(MakeEntry(doc, id));
    }
    return group;
}

}  // namespace

// Relies on the alternative order of PropertyValue: 0 is text, 1 is int32 and 2 is bool.
ValueKind KindOf(const PropertyValue& value) {
    switch (value.index()) {
        case 1:
            return ValueKind::Integer;
        case 2:
            return ValueKind::Boolean;
        default:
            return ValueKind::Text;
    }
}

// Integers go through DecimalText; booleans use the shared True/False texts.
std::u16string DisplayText(const PropertyValue& value) {
    if (const auto* text = std::get_if<std::u16string>(&value)) {
        return *text;
    }
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        return DecimalText(*number);
    }
    return std::u16string(std::get<bool>(value) ? kTrueText : kFalseText);
}

// Values outside the enum get an empty caption.
std::u16string_view EntryCaption(Entry id) {
    switch (id) {
        case Entry::Name:
            return u"Name";
        case Entry::Type:
            return u"Type";
        case Entry::Caption:
            return u"Caption";
        case Entry::Source:
            return u"Source";
        case Entry::Top:
            return u"Top";
        case Entry::Left:
            return u"Left";
        case Entry::Height:
            return u"Height";
        case Entry::Width:
            return u"Width";
        case Entry::HotKeyIndex:
            return u"Hot Key Index";
        case Entry::TextColor:
            return u"Text Color";
        case Entry::TitleColor:
            return u"Title Color";
        case Entry::BackgroundColor:
            return u"Background Color";
        case Entry::BorderColor:
            return u"Border Color";
        case Entry::Color:
            return u"Color";
        case Entry::BitmapColor:
            return u"Color#";
        case Entry::Handler:
            return u"Handler";
        case Entry::Value:
            return u"Value";
        case Entry::Group:
            return u"Group";
        case Entry::Digits:
            return u"#Digits";
        case Entry::InitValue:
            return u"Init. Value";
        case Entry::MaxValue:
            return u"Max. Value";
        case Entry::MinValue:
            return u"Min. Value";
    }
    return {};
}

// Returns the first match, searching Details before Appearance. The pointer is into this set and
// lasts only while the set is unchanged.
const PropertyEntry* PropertySet::Find(Entry id) const {
    for (const PropertyGroup& group : groups) {
        for (const PropertyEntry& entry : group.entries) {
            if (entry.id == id) {
                return &entry;
            }
        }
    }
    return nullptr;
}

// Exact, case-sensitive comparison with the shown caption.
const PropertyEntry* PropertySet::Find(std::u16string_view name) const {
    for (const PropertyGroup& group : groups) {
        for (const PropertyEntry& entry : group.entries) {
            if (entry.name == name) {
                return &entry;
            }
        }
    }
    return nullptr;
}

// None yields no groups; every other kind yields both groups, and Appearance may be empty, as it
// is for an unknown component.
PropertySet BuildPropertySet(const CLumoraDoc& doc) {
    const Layout layout = LayoutOf(doc);
    PropertySet set;
    set.kind = layout.kind;
    if (layout.kind != PropertySetKind::None) {
        set.groups.push_back(MakeGroup(doc, kDetails, layout.details));
        set.groups.push_back(MakeGroup(doc, kAppearance, layout.appearance));
    }
    return set;
}

// Recomputes the layout so the answer matches BuildPropertySet. For example, Handler on a Text
// component is in neither span, so the result is nullopt.
std::optional<PropertyEntry> BuildPropertyEntry(const CLumoraDoc& doc, Entry id) {
    const Layout layout = LayoutOf(doc);
    for (const std::span<const Entry> ids : {layout.details, layout.appearance}) {
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            return MakeEntry(doc, id);
        }
    }
    return std::nullopt;
}

// Same precedence as LayoutOf. The view points into the document's name string and is valid only
// while that item exists and keeps its name.
std::u16string_view SelectedItemName(const CLumoraDoc& doc) {
    if (doc.currentForm == nullptr) {
        return doc.currentBitmap != nullptr ? std::u16string_view(doc.currentBitmap->name)
                                            : std::u16string_view();
    }
    if (doc.currentComponent != nullptr) {
        return doc.currentComponent->name;
    }
    return doc.currentForm->name;
}

}  // namespace lumora
