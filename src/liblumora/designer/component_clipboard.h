#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "properties/refresh.h"

namespace lumora {

class CLumoraDoc;
struct CLmComponent;

// Our own clipboard format: one component's stored record.
inline constexpr std::string_view kComponentMimeType = "application/x-lumora-component";
// Clipboard data comes from any program; more than this is no component of ours.
inline constexpr std::size_t kMaxComponentClipBytes = 64 * 1024;

inline constexpr std::u16string_view kUnusableClipMessage =
    u"The clipboard does not hold a component that can be pasted.";

// What Copy puts on the clipboard for one component: its record as the file stores it, then
// the limits and group the file keeps after the document, behind a tag; and, as plain text,
// its Spin data record.
struct ComponentClip {
    std::string record;
    std::u16string spinText;
};
ComponentClip CopyComponent(const CLmComponent& component);
// The selected component; nothing while the form itself (or a bitmap) is selected.
std::optional<ComponentClip> CopySelection(const CLumoraDoc& doc);

// Reads a record that Copy wrote. Nothing when the bytes are not one, or when a value lies
// where no component can have it.
std::optional<CLmComponent> ReadComponentClip(std::string_view record);

// Paste: adds the clipboard's component to the current form under a fresh name and id, as
// AddComponent names them, fitted into the form and moved one tile down and right while it
// would lie exactly on a component of its type. An unusable record, or a Bitmap whose bitmap
// this application lacks, is refused with a message and changes nothing. A handler the custom
// code has no method for gets its stub there.
struct PasteOutcome {
    bool pasted = false;
    Refresh refresh = Refresh::None;
};
PasteOutcome PasteComponent(CLumoraDoc& doc, std::string_view record);

}  // namespace lumora
