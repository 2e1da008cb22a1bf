/*
 * Holds the building blocks that every rule set returns through. Accepted always marks the
 * document modified, while Rejected shows a message, returns the old value and marks the document
 * only when asked. ChangeInRange and Rename check a change and then choose one of these two
 * outcomes.
 */
#include "properties/property_rules.h"

#include "model/document.h"
#include "properties/spin_names.h"

namespace lumora::rules {

bool ContainsNameWhitespace(std::u16string_view text) {
    return text.find_first_of(u" \r\n\t") != std::u16string_view::npos;
}

PropertyChangeResult Rename(CLumoraDoc& doc, std::u16string& name, const Change& change,
                            const NameRule& rule, std::u16string* follower) {
    // The checks run in order (prefix, whitespace, then uniqueness), and each rejection marks the
    // document modified and returns the old name.
    if (!change.text.starts_with(rule.prefix)) {
        return Rejected(doc, rule.missingPrefixMessage, name, true);
    }
    if (ContainsNameWhitespace(change.text)) {
        return Rejected(doc, rule.whitespaceMessage, name, true);
    }
    // Passing &name lets SpinNameRefusal exempt the item's own current name when it looks for
    // clashes.
    if (const std::optional<std::u16string> refusal = SpinNameRefusal(doc, change.text, &name)) {
        return Rejected(doc, *refusal, name, true);
    }
    // The follower is compared before name is overwritten. For example, with mainFormName
    // FormMain, renaming FormMain to FormStart moves the follower to FormStart too.
    if (follower != nullptr && *follower == name) {
        *follower = std::u16string(change.text);
    }
    name = std::u16string(change.text);
    return Accepted(doc, Refresh::None);
}

PropertyChangeResult Accepted(CLumoraDoc& doc, Refresh refresh) {
    doc.SetModifiedFlag(true);
    PropertyChangeResult result;
    result.outcome = ChangeOutcome::Accepted;
    result.refresh = refresh;
    return result;
}

PropertyChangeResult Rejected(CLumoraDoc& doc, std::u16string_view message, PropertyValue restored,
                              bool marksModified) {
    doc.ShowMessage(message);
    if (marksModified) {
        doc.SetModifiedFlag(true);
    }
    PropertyChangeResult result;
    result.outcome = ChangeOutcome::Rejected;
    result.restoredValue = std::move(restored);
    return result;
}

PropertyChangeResult NoRule() {
    PropertyChangeResult result;
    result.outcome = ChangeOutcome::NoSuchEntry;
    return result;
}

PropertyChangeResult ChangeInRange(CLumoraDoc& doc, std::int32_t& field, const Change& change,
                                   const RangeRule& rule) {
    // A number outside lo..hi leaves the field untouched and returns its current value for the
    // grid.
    if (change.number < rule.lo || change.number > rule.hi) {
        return Rejected(doc, rule.message, field, rule.marksOnRejection);
    }
    field = change.number;
    return Accepted(doc, rule.onAcceptance);
}

}  // namespace lumora::rules
