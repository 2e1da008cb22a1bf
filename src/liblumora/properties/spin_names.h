#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora {

class CLumoraDoc;

inline constexpr std::u16string_view kNameCharactersMessage =
    u"Name may only contain letters, digits and underscores";
inline constexpr std::u16string_view kNameDigitFirstMessage = u"Name may not begin with a digit";
inline constexpr std::u16string_view kNameReservedMessage = u"Name is a Spin reserved word:  ";
inline constexpr std::u16string_view kNameInUseMessage = u"Name already in use:  ";

// Whether a form, component or bitmap other than the one whose name field is `self` (null: none)
// has the name. Spin does not tell case apart, so neither does this.
bool NameInUse(const CLumoraDoc& doc, std::u16string_view name, const std::u16string* self);

// Why the text cannot name a symbol the generated source declares: other characters than
// letters, digits and underscores, a digit first, a reserved word, or the name of another
// item. Nothing when it can; an empty text is left to the caller.
std::optional<std::u16string> SpinNameRefusal(const CLumoraDoc& doc, std::u16string_view name,
                                              const std::u16string* self);

}  // namespace lumora
