/*
 * Checks that property-grid entry ids agree between the grid and the change path. For each kind of
 * selection, BuildPropertySet must list grouped entries with unique ids and with captions from
 * EntryCaption. BuildPropertyEntry must rebuild any listed entry identically and return nothing
 * for ids the set leaves out. ChangeProperty by id must write exactly the field behind that entry.
 * Select sets up each Item on a fresh document, and ShownById flattens the grid into id-to-text
 * pairs so one change can be checked against every other entry. Refused ids must leave the grid,
 * component fields, modified flag and messages unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <tuple>

#include "model/component_type.h"
#include "model/records.h"
#include "properties/property_change.h"
#include "property_test_support.h"

namespace lumora {
namespace {

using testing::NewApplication;

// Every item except Bitmap and Form is a component that Select adds to Form1.
enum class Item {
    Bitmap,  // BitmapData1
    Form,    // Form1
    Button,
    Text,
    GroupBox,
    Option,
    Check,
    BitmapComponent,
    Number,   // value 0 in 0..99
    Unknown,  // a button whose type code no version knows
};

// Loops over kItems visit every Item value, in declaration order.
constexpr Item kItems[] = {Item::Bitmap,   Item::Form,   Item::Button, Item::Text,
                           Item::GroupBox, Item::Option, Item::Check,  Item::BitmapComponent,
                           Item::Number,   Item::Unknown};

// The loops below run from 0 through MinValue, taking it as the highest Entry value and treating
// every integer in between as an id.
constexpr Entry kLastEntry = Entry::MinValue;

void Select(CLumoraDoc& doc, Item item) {
    // Form1 is selected before each add so the new component lands on Form1 and becomes the
    // current component, which the later uses of currentComponent rely on.
    auto add = [&doc](AddTool tool) {
        doc.SelectByName(u"Form1");
        doc.AddComponent(tool);
    };
    switch (item) {
        case Item::Bitmap:
            doc.SelectByName(u"BitmapData1");
            break;
        case Item::Form:
            doc.SelectByName(u"Form1");
            break;
        case Item::Button:
            add(AddTool::Button);
            break;
        case Item::Text:
            add(AddTool::Text);
            break;
        case Item::GroupBox:
            add(AddTool::GroupBox);
            break;
        case Item::Option:
            add(AddTool::OptionButton);
            break;
        case Item::Check:
            add(AddTool::CheckBox);
            break;
        case Item::BitmapComponent:
            add(AddTool::Bitmap);
            break;
        case Item::Number:
            add(AddTool::NumberEdit);
            break;
        case Item::Unknown:
            add(AddTool::Button);
            // A type code of 99 is kept on an otherwise ordinary button.
            doc.currentComponent->type = 99;
            break;
    }
    // Clearing the flag after setup lets the tests assert that a refused change leaves it false.
    doc.SetModifiedFlag(false);
}

// A repeated id would overwrite the earlier text here; the first test checks separately that ids
// are never repeated.
std::map<Entry, std::u16string> ShownById(const CLumoraDoc& doc) {
    std::map<Entry, std::u16string> shown;
    for (const PropertyGroup& group : BuildPropertySet(doc).groups) {
        for (const PropertyEntry& entry : group.entries) {
            shown[entry.id] = DisplayText(entry.value);
        }
    }
    return shown;
}

// A fresh document per item keeps the component counts and names from carrying over between items.
TEST(EntryIds, EachSetsEntriesHaveTheirOwnIdsAndBuildAloneAsInTheSet) {
    for (const Item item : kItems) {
        NewApplication app;
        Select(app.doc, item);
        const PropertySet set = BuildPropertySet(app.doc);
        std::map<Entry, int> seen;
        for (const PropertyGroup& group : set.groups) {
            for (const PropertyEntry& entry : group.entries) {
                ++seen[entry.id];
                EXPECT_EQ(entry.name, EntryCaption(entry.id)) << static_cast<int>(item);
                // What a change checks its text against is what the grid shows.
                EXPECT_EQ(BuildPropertyEntry(app.doc, entry.id), std::optional(entry))
                    << static_cast<int>(item) << " " << static_cast<int>(entry.id);
            }
        }
        // seen counts each id across all groups, so any count above 1 is an id listed twice.
        for (const auto& [id, count] : seen) {
            EXPECT_EQ(count, 1) << static_cast<int>(item) << " " << static_cast<int>(id);
        }
        // An id the set does not show is no entry of the selection.
        for (int i = 0; i <= static_cast<int>(kLastEntry); ++i) {
            const Entry id = static_cast<Entry>(i);
            if (!seen.contains(id)) {
                EXPECT_EQ(BuildPropertyEntry(app.doc, id), std::nullopt)
                    << static_cast<int>(item) << " " << i;
            }
        }
    }
}

TEST(EntryIds, EveryIdHasItsOwnCaption) {
    std::map<std::u16string_view, int> captions;
    for (int i = 0; i <= static_cast<int>(kLastEntry); ++i) {
        const std::u16string_view caption = EntryCaption(static_cast<Entry>(i));
        EXPECT_FALSE(caption.empty()) << i;
        // The increment gives 1 the first time a caption is seen; a second id with the same
        // caption gives 2 and fails.
        EXPECT_EQ(++captions[caption], 1) << i;
    }
}

using Field = std::function<PropertyValue(const CLumoraDoc&)>;

// Reads an int32 member through a pointer to member. It needs a current component, so it only
// serves component items.
PropertyValue ComponentField(const CLumoraDoc& doc, std::int32_t CLmComponent::*field) {
    return doc.currentComponent->*field;
}

struct FieldCase {
    Item item;
    Entry entry;
    std::u16string text;
    Field field;
    PropertyValue expected;
};

// The member pointer is captured by value, so the returned Field can run after this call returns.
Field Of(std::int32_t CLmComponent::*field) {
    return [field](const CLumoraDoc& doc) { return ComponentField(doc, field); };
}

// Reads the field from the current form, which Select(Item::Form) leaves set.
Field OfForm(std::int32_t CLmForm::*field) {
    return [field](const CLumoraDoc& doc) { return PropertyValue(doc.currentForm->*field); };
}

// Pairs whose captions are alike or whose fields are shared are the ones a wrong dispatch mixes.
const FieldCase kFieldCases[] = {
    {Item::Bitmap, Entry::BitmapColor, u"2",
     [](const CLumoraDoc& doc) { return PropertyValue(doc.currentBitmap->color); },
     std::int32_t{2}},
    {Item::BitmapComponent, Entry::Color, u"2", Of(&CLmComponent::textColor), std::int32_t{2}},
    {Item::Option, Entry::Value, u"True", Of(&CLmComponent::value), std::int32_t{1}},
    {Item::Option, Entry::Group, u"7", Of(&CLmComponent::group), std::int32_t{7}},
    {Item::Number, Entry::InitValue, u"7", Of(&CLmComponent::value), std::int32_t{7}},
    {Item::Number, Entry::Digits, u"3", Of(&CLmComponent::width), std::int32_t{3}},
    {Item::Number, Entry::MaxValue, u"50", Of(&CLmComponent::maxValue), std::int32_t{50}},
    {Item::Number, Entry::MinValue, u"-5", Of(&CLmComponent::minValue), std::int32_t{-5}},
    {Item::Button, Entry::Caption, u"Go",
     [](const CLumoraDoc& doc) { return PropertyValue(doc.currentComponent->caption); },
     std::u16string(u"Go")},
    {Item::Button, Entry::Name, u"ButtonGo",
     [](const CLumoraDoc& doc) { return PropertyValue(doc.currentComponent->name); },
     std::u16string(u"ButtonGo")},
    {Item::Button, Entry::HotKeyIndex, u"2", Of(&CLmComponent::hotKeyIndex), std::int32_t{2}},
    {Item::Button, Entry::TextColor, u"3", Of(&CLmComponent::textColor), std::int32_t{3}},
    {Item::Button, Entry::BorderColor, u"2", Of(&CLmComponent::borderColor), std::int32_t{2}},
    {Item::Button, Entry::Top, u"2", Of(&CLmComponent::top), std::int32_t{2}},
    {Item::Button, Entry::Left, u"6", Of(&CLmComponent::left), std::int32_t{6}},
    {Item::Button, Entry::Height, u"5", Of(&CLmComponent::height), std::int32_t{5}},
    {Item::Button, Entry::Width, u"14", Of(&CLmComponent::width), std::int32_t{14}},
    {Item::Form, Entry::TitleColor, u"3", OfForm(&CLmForm::titleColor), std::int32_t{3}},
    {Item::Form, Entry::BackgroundColor, u"2", OfForm(&CLmForm::backgroundColor), std::int32_t{2}},
    {Item::Form, Entry::BorderColor, u"1", OfForm(&CLmForm::borderColor), std::int32_t{1}},
    {Item::Form, Entry::Caption, u"Main",
     [](const CLumoraDoc& doc) { return PropertyValue(doc.currentForm->caption); },
     std::u16string(u"Main")},
};

TEST(EntryIds, AChangeByIdReachesItsFieldAndNoOtherEntry) {
    for (const FieldCase& c : kFieldCases) {
        NewApplication app;
        Select(app.doc, c.item);
        const std::string label = std::to_string(static_cast<int>(c.item)) + " " +
                                  std::to_string(static_cast<int>(c.entry));
        // The map records every shown text before the change.
        std::map<Entry, std::u16string> expected = ShownById(app.doc);
        ASSERT_TRUE(expected.contains(c.entry)) << label;
        // The typed text must differ from what is shown, or the test could not tell a change was
        // made.
        ASSERT_NE(expected[c.entry], c.text) << label;
        // Only this entry's text is expected to change, and it must read back exactly as typed:
        // "True" for Value, "-5" for MinValue.
        expected[c.entry] = c.text;

        const PropertyChangeResult result = ChangeProperty(app.doc, c.entry, c.text);
        EXPECT_EQ(result.outcome, ChangeOutcome::Accepted) << label;
        // Entries can write fields named otherwise: Number's Digits writes width, InitValue writes
        // value, and Option's "True" is stored as 1.
        EXPECT_EQ(c.field(app.doc), c.expected) << label;
        // Comparing the whole grid catches any other entry whose text moved with the same field.
        EXPECT_EQ(ShownById(app.doc), expected) << label;
        EXPECT_TRUE(app.messages.shown.empty()) << label;
    }
}

// Ties the fourteen fields into tuples of references, so == compares them member by member.
auto Fields(const CLmComponent& c) {
    return std::tie(c.caption, c.name, c.hotKeyIndex, c.top, c.left, c.height, c.width, c.textColor,
                    c.borderColor, c.value, c.maxValue, c.minValue, c.group, c.handler);
}

struct RefusedCase {
    Item item;
    Entry entry;
    ChangeOutcome outcome;
};

// An id that reaches a field of the item must still not change it when the grid never shows
// the entry there.
const RefusedCase kRefusedCases[] = {
    {Item::Button, Entry::Color, ChangeOutcome::NoSuchEntry},
    {Item::Text, Entry::Handler, ChangeOutcome::NoSuchEntry},
    {Item::Text, Entry::Width, ChangeOutcome::NoSuchEntry},
    {Item::Number, Entry::Caption, ChangeOutcome::NoSuchEntry},
    {Item::Number, Entry::Value, ChangeOutcome::NoSuchEntry},
    {Item::Form, Entry::BitmapColor, ChangeOutcome::NoSuchEntry},
    {Item::Form, Entry::TextColor, ChangeOutcome::NoSuchEntry},
    {Item::Bitmap, Entry::Caption, ChangeOutcome::NoSuchEntry},
    {Item::Unknown, Entry::Top, ChangeOutcome::NoSuchEntry},
    {Item::Unknown, Entry::Name, ChangeOutcome::ReadOnly},
    {Item::Bitmap, Entry::Width, ChangeOutcome::ReadOnly},
    {Item::Form, Entry::Type, ChangeOutcome::ReadOnly},
};

TEST(EntryIds, AnIdTheSelectionDoesNotOfferChangesNothing) {
    for (const RefusedCase& c : kRefusedCases) {
        NewApplication app;
        Select(app.doc, c.item);
        const std::map<Entry, std::u16string> before = ShownById(app.doc);
        // The component pointer is null for Bitmap and Form selections, so the copy is only taken
        // when a component exists.
        const CLmComponent* component = app.doc.currentComponent;
        const std::optional<CLmComponent> componentBefore =
            component != nullptr ? std::optional(*component) : std::nullopt;

        // "3" parses for every numeric entry, so a refusal comes from the id, not from the text.
        const PropertyChangeResult result = ChangeProperty(app.doc, c.entry, u"3");
        const std::string label = std::to_string(static_cast<int>(c.item)) + " " +
                                  std::to_string(static_cast<int>(c.entry));
        // The outcome tells NoSuchEntry from ReadOnly; the unknown button gives NoSuchEntry for
        // Top but ReadOnly for Name.
        EXPECT_EQ(result.outcome, c.outcome) << label;
        EXPECT_EQ(ShownById(app.doc), before) << label;
        if (componentBefore) {
            // The component's fields are compared against the copy taken before the change.
            EXPECT_TRUE(Fields(*app.doc.currentComponent) == Fields(*componentBefore)) << label;
        }
        EXPECT_FALSE(app.doc.IsModified()) << label;
        EXPECT_TRUE(app.messages.shown.empty()) << label;
    }
}

}  // namespace
}  // namespace lumora
