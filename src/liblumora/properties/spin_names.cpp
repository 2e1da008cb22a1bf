/*
 * Checks whether a text may name a symbol in the generated Spin source. SpinNameRefusal applies
 * character, first-digit, reserved-word and uniqueness rules in that order, and NameInUse searches
 * every form, component and bitmap case-insensitively, skipping the name field passed as self.
 */
#include "properties/spin_names.h"

#include <algorithm>

#include "model/document.h"
#include "model/records.h"
#include "toolchain/spin_syntax.h"

namespace lumora {

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsSymbolChar(char16_t c) {
    return IsDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

char16_t Lower(char16_t c) {
    // Folds ASCII letters only; other characters compare as they are.
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool SameSymbol(std::u16string_view a, std::u16string_view b) {
    // The four-iterator form also compares lengths, so "ab" does not match "abc".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

bool Other(const std::u16string& field, std::u16string_view name, const std::u16string* self) {
    // Compares addresses, so the item being renamed does not clash with its own current name.
    return &field != self && SameSymbol(field, name);
}

}  // namespace

bool NameInUse(const CLumoraDoc& doc, std::u16string_view name, const std::u16string* self) {
    // Forms and their components first, then bitmaps; the first clash ends the search.
    for (const auto& form : doc.forms) {
        if (Other(form->name, name, self)) {
            return true;
        }
        for (const auto& component : form->components) {
            if (Other(component->name, name, self)) {
                return true;
            }
        }
    }
    return std::any_of(doc.bitmaps.begin(), doc.bitmaps.end(),
                       [&](const auto& bitmap) { return Other(bitmap->name, name, self); });
}

std::optional<std::u16string> SpinNameRefusal(const CLumoraDoc& doc, std::u16string_view name,
                                              const std::u16string* self) {
    // An empty name is not refused here; the caller decides what it means.
    if (name.empty()) {
        return std::nullopt;
    }
    if (!std::all_of(name.begin(), name.end(), IsSymbolChar)) {
        return std::u16string(kNameCharactersMessage);
    }
    // The character check passed, so for "9x" this is the rule that refuses it.
    if (IsDigit(name.front())) {
        return std::u16string(kNameDigitFirstMessage);
    }
    if (IsSpinReservedWord(name)) {
        // The message ends with the offending name appended.
        return std::u16string(kNameReservedMessage).append(name);
    }
    if (NameInUse(doc, name, self)) {
        return std::u16string(kNameInUseMessage).append(name);
    }
    return std::nullopt;
}

}  // namespace lumora
