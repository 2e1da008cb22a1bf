/*
 * Applies one grid change to a form. The caption is stored as typed, the name goes through the
 * shared rename rule with the document's main form name following it, and each numeric entry is
 * looked up in a table that pairs it with a field and a range rule. An entry that none of these
 * cover gets NoRule.
 */
#include "model/document.h"
#include "model/records.h"
#include "properties/property_rules.h"

namespace lumora::rules {

namespace {

constexpr std::u16string_view kOutsideLimits = u"Value outside limits!";
constexpr std::u16string_view kTextColorRange = u"Text color must be in the range from 0 to 4";
constexpr std::u16string_view kGraphicsColorRange =
    u"Graphics color must be in the range from 0 to 5";

// Position and size are each checked against the screen on their own.
constexpr RangeRule kRowRule{0, 47, kOutsideLimits, true, Refresh::Render};
constexpr RangeRule kColumnRule{0, 63, kOutsideLimits, true, Refresh::Render};
// Colour rejections leave the document unmarked, unlike the row and column rules, whose fourth
// field is true.
constexpr RangeRule kTextColorRule{0, 4, kTextColorRange, false, Refresh::Render};
constexpr RangeRule kGraphicsColorRule{0, 5, kGraphicsColorRange, false, Refresh::Render};

// Pairs an entry with a pointer to the int32 member it edits, so that one loop can apply
// ChangeInRange to any form field.
struct RangedField {
    Entry id;
    std::int32_t CLmForm::*field;
    const RangeRule* rule;
};

// Width shares the column limits and Height the row limits, so a Width of 64 is refused just as a
// Left of 64 is.
constexpr RangedField kRangedFields[] = {
    {Entry::Top, &CLmForm::top, &kRowRule},
    {Entry::Left, &CLmForm::left, &kColumnRule},
    {Entry::Width, &CLmForm::width, &kColumnRule},
    {Entry::Height, &CLmForm::height, &kRowRule},
    {Entry::TitleColor, &CLmForm::titleColor, &kTextColorRule},
    {Entry::BackgroundColor, &CLmForm::backgroundColor, &kTextColorRule},
    {Entry::BorderColor, &CLmForm::borderColor, &kGraphicsColorRule},
};

}  // namespace

PropertyChangeResult ChangeFormProperty(CLumoraDoc& doc, CLmForm& form, const Change& change) {
    switch (change.id) {
        case Entry::Caption:
            form.caption = std::u16string(change.text);
            return Accepted(doc, Refresh::Render);
        case Entry::Name:
            // The application keeps starting on the same form.
            return Rename(doc, form.name, change,
                          {u"Form", u"Form name must begin with 'Form'",
                           u"Form name may not contain whitespace"},
                          &doc.mainFormName);
        default:
            break;
    }
    for (const RangedField& ranged : kRangedFields) {
        if (ranged.id == change.id) {
            return ChangeInRange(doc, form.*(ranged.field), change, *ranged.rule);
        }
    }
    return NoRule();
}

}  // namespace lumora::rules
