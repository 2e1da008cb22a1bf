#pragma once

#include <optional>
#include <string>

namespace lumora {
struct ComponentClip;
}

namespace lumora::designer {

// The system clipboard's side of Copy and Paste: our own format and plain text go on it
// together; a paste reads our format only.
void PutOnClipboard(const ComponentClip& clip);
// Whether the clipboard offers our format, without reading the data.
bool ClipboardOffersComponent();
// The clipboard's component record, nothing when it holds none. Data of any size is handed on
// for the core to refuse: it checks the size before anything else.
std::optional<std::string> ComponentRecordOnClipboard();

}  // namespace lumora::designer
