/*
 * Turns a grid edit into a rule call. Each overload finds the entry as the selection shows it, one
 * by identifier and the other by caption through the whole set. Apply then refuses a missing,
 * read-only or unchanged entry, reads the text as the entry's kind, and hands the change to the
 * bitmap, form or component rules, chosen by what is selected.
 */
#include "properties/property_change.h"

#include "model/document.h"
#include "properties/integer_text.h"
#include "properties/property_rules.h"

namespace lumora {

namespace {

constexpr std::u16string_view kNotANumberMessage = u"Enter an integer.";

PropertyChangeResult NotApplied(ChangeOutcome outcome) {
    PropertyChangeResult result;
    result.outcome = outcome;
    return result;
}

PropertyChangeResult Apply(CLumoraDoc& doc, const PropertyEntry* entry,
                           std::u16string_view newText) {
    if (entry == nullptr) {
        return NotApplied(ChangeOutcome::NoSuchEntry);
    }
    if (entry->readOnly) {
        return NotApplied(ChangeOutcome::ReadOnly);
    }
    // The comparison uses the shown text, so typing back exactly what the grid displays changes
    // nothing and marks nothing.
    if (newText == DisplayText(entry->value)) {
        return NotApplied(ChangeOutcome::Unchanged);
    }

    rules::Change change;
    change.id = entry->id;
    change.text = newText;
    switch (entry->Kind()) {
        case ValueKind::Integer:
            // Reading letters as 0 would store a value the user never typed.
            if (!StartsWithInteger(newText)) {
                // The rejection shows a message but does not mark the document modified, and it
                // returns the stored value so the grid can restore it.
                return rules::Rejected(doc, kNotANumberMessage, entry->value, false);
            }
            change.number = ReadGridInteger(newText);
            break;
        case ValueKind::Boolean:
            // Only the exact true and false texts are accepted; any other spelling is refused
            // without a message.
            if (newText != kTrueText && newText != kFalseText) {
                return NotApplied(ChangeOutcome::NotABoolean);
            }
            change.flag = newText == kTrueText;
            break;
        case ValueKind::Text:
            break;
    }

    // With no form selected the bitmap rules run, so currentBitmap must then be set, because it is
    // dereferenced.
    if (doc.currentForm == nullptr) {
        return rules::ChangeBitmapProperty(doc, *doc.currentBitmap, change);
    }
    if (doc.currentComponent == nullptr) {
        return rules::ChangeFormProperty(doc, *doc.currentForm, change);
    }
    return rules::ChangeComponentProperty(doc, *doc.currentForm, *doc.currentComponent, change);
}

}  // namespace

PropertyChangeResult ChangeProperty(CLumoraDoc& doc, Entry entry, std::u16string_view newText) {
    const std::optional<PropertyEntry> shown = BuildPropertyEntry(doc, entry);
    // The pointer refers into the local optional, which lives until Apply returns.
    return Apply(doc, shown ? &*shown : nullptr, newText);
}

PropertyChangeResult ChangeProperty(CLumoraDoc& doc, std::u16string_view caption,
                                    std::u16string_view newText) {
    const PropertySet set = BuildPropertySet(doc);
    // The set is kept alive until Apply returns, since Find's result points into it.
    return Apply(doc, set.Find(caption), newText);
}

}  // namespace lumora
