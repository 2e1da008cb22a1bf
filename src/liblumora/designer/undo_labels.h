#pragma once

#include <string>
#include <string_view>

namespace lumora {

class CLumoraDoc;

// The names the Undo and Redo buttons give a step: a verb and the item it acted on (the item
// named as SelectedItemName of the property set names it).

// "Move" and "Button1" give "Move Button1"; an empty item gives the verb alone.
std::u16string StepLabel(std::u16string_view verb, std::u16string_view item);

// A Home or clipboard command, given the item selected before it ran and the document after.
std::u16string CommandStepLabel(int commandId, std::u16string_view itemBefore,
                                const CLumoraDoc& after);

// An arrow key (resize with the left Ctrl key) on the selected item.
std::u16string NudgeStepLabel(std::u16string_view item, bool resize);

// A left-button release that changed the document: a pixel, a toggled value or a handler.
std::u16string ClickStepLabel(const CLumoraDoc& after);

// A value typed into the property grid.
std::u16string PropertyStepLabel(std::u16string_view entry, std::u16string_view item);

// The tool tips: "Undo Move Button1", or "Undo" alone when there is nothing to name.
std::u16string UndoToolTip(std::u16string_view label);
std::u16string RedoToolTip(std::u16string_view label);

}  // namespace lumora
