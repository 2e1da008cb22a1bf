#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumora {

class CLumoraDoc;

inline constexpr std::u16string_view kMissingBitmapMessage = u"Bitmap does not exist:  ";
inline constexpr std::u16string_view kOversizedBitmapMessage =
    u"Bitmap is larger than the screen and cannot be generated:  ";

// The application's whole Spin source: header, runtime, the generated start-up and dispatch
// methods, the extra OBJ entries, the custom code, colours, form records and bitmaps, with tabs
// replaced (the tab notice goes to the document's messages). The start-up method needs the
// background bitmap's size, so when no bitmap has that name nothing is generated: the message
// names the missing bitmap and the result is empty. A bitmap whose stored size is negative or
// larger than the screen (only a damaged file has one) is refused the same way, since its text
// would grow with the size and no such program fits into the chip.
std::optional<std::u16string> GenerateApplicationSource(const CLumoraDoc& doc);

}  // namespace lumora
