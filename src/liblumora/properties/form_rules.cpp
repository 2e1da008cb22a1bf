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
constexpr RangeRule kTextColorRule{0, 4, kTextColorRange, false, Refresh::Render};
constexpr RangeRule kGraphicsColorRule{0, 5, kGraphicsColorRange, false, Refresh::Render};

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
        case Entry::Top:
            return ChangeInRange(doc, form.top, change, kRowRule);
        case Entry::Left:
            return ChangeInRange(doc, form.left, change, kColumnRule);
        case Entry::Width:
            return ChangeInRange(doc, form.width, change, kColumnRule);
        case Entry::Height:
            return ChangeInRange(doc, form.height, change, kRowRule);
        case Entry::TitleColor:
            return ChangeInRange(doc, form.titleColor, change, kTextColorRule);
        case Entry::BackgroundColor:
            return ChangeInRange(doc, form.backgroundColor, change, kTextColorRule);
        case Entry::BorderColor:
            return ChangeInRange(doc, form.borderColor, change, kGraphicsColorRule);
        default:
            return NoRule();
    }
}

}  // namespace lumora::rules
