/*
 * Applies a property-grid change to a bitmap. Its colour is checked against a range that depends
 * on its bit depth, and its name goes through the shared Rename rule. Any other entry falls
 * through to NoRule.
 */
#include "model/component_type.h"
#include "model/document.h"
#include "model/records.h"
#include "properties/property_rules.h"

namespace lumora::rules {

PropertyChangeResult ChangeBitmapProperty(CLumoraDoc& doc, CLmBitmap& bitmap,
                                          const Change& change) {
    if (change.id == Entry::BitmapColor) {
        // Only 1 is one bit deep; any other depth is drawn, and shown, as two bits.
        const RangeRule rule =
            bitmap.bitDepth == 1
                ? RangeRule{0, 4, u"1-Bit Bitmap color must be in the range from 0 to 4", false,
                            Refresh::Repaint}
                : RangeRule{0, 5, u"2-Bit Bitmap color must be in the range from 0 to 5", false,
                            Refresh::Repaint};
        return ChangeInRange(doc, bitmap.color, change, rule);
    }
    if (change.id == Entry::Name) {
        const std::u16string old = bitmap.name;
        PropertyChangeResult result =
            Rename(doc, bitmap.name, change,
                   {u"BitmapData", u"Bitmap name must begin with 'BitmapData'",
                    u"Bitmap name may not contain whitespace"},
                   &doc.backgroundBitmapName);
        // Only an accepted rename that really changed the name rewrites captions; a rejected or
        // identical name leaves components alone.
        if (result.outcome == ChangeOutcome::Accepted && old != bitmap.name) {
            // Bitmap components keep drawing it.
            for (const auto& form : doc.forms) {
                for (const auto& component : form->components) {
                    // Searches every form for the old name, so each bitmap component drawing this
                    // bitmap is updated, whichever form holds it.
                    if (component->type == static_cast<std::int32_t>(ComponentType::Bitmap) &&
                        component->caption == old) {
                        component->caption = bitmap.name;
                    }
                }
            }
        }
        return result;
    }
    return NoRule();
}

}  // namespace lumora::rules
