/*
 * Builds the undo and redo labels and their tool tips from a verb and an item name. Each caller
 * picks the verb by the kind of action and takes the name from the document after the action,
 * except Cut, which uses the name from before it. Joined inserts a space and the name only when
 * the name is non-empty.
 */
#include "designer/undo_labels.h"

#include "designer/command_catalog.h"
#include "designer/command_ids.h"
#include "model/component_type.h"
#include "model/document.h"
#include "properties/property_set.h"

namespace lumora {

namespace {

std::u16string Joined(std::u16string_view first, std::u16string_view second) {
    std::u16string text(first);
    if (!second.empty()) {
        text.append(1, u' ').append(second);
    }
    return text;
}

}  // namespace

std::u16string StepLabel(std::u16string_view verb, std::u16string_view item) {
    return Joined(verb, item);
}

std::u16string CommandStepLabel(int commandId, std::u16string_view itemBefore,
                                const CLumoraDoc& after) {
    // The ids from kAddButton to kAddNumberEdit inclusive, and kAddForm, name whatever is selected
    // in the document after the command.
    if ((commandId >= cmd::kAddButton && commandId <= cmd::kAddNumberEdit) ||
        commandId == cmd::kAddForm) {
        return StepLabel(u"Add", SelectedItemName(after));
    }
    switch (commandId) {
        case cmd::kAddBitmap:
        case cmd::kImportImage:
            return StepLabel(u"Add",
                             after.currentBitmap != nullptr ? after.currentBitmap->name : u"");
        case cmd::kEditCut:
            // The label names the item that was selected before the command ran.
            return StepLabel(u"Cut", itemBefore);
        case cmd::kEditPaste:
            return StepLabel(u"Paste", SelectedItemName(after));
        case cmd::kSettings:
            return u"Change Settings";
        case cmd::kColors:
            return u"Change Colors";
        case cmd::kHandlerCode:
            return u"Edit Handler Code";
        case cmd::kObjects:
            return u"Change Objects";
        default:
            break;
    }
    // Any other command takes its catalog caption with the mnemonic removed; a command missing
    // from the catalog is labelled "Edit".
    const CommandInfo* info = FindCommand(commandId);
    return info != nullptr ? StripMnemonic(info->caption) : std::u16string(u"Edit");
}

std::u16string NudgeStepLabel(std::u16string_view item, bool resize) {
    return StepLabel(resize ? u"Resize" : u"Move", item);
}

// With no current form the click was in the bitmap view and is labelled Draw with the bitmap's
// name. A form with no component gives Edit of the form, and a button gives Edit of its handler,
// or of its name when the handler is empty. Any other component gives Toggle.
std::u16string ClickStepLabel(const CLumoraDoc& after) {
    if (after.currentForm == nullptr) {
        return StepLabel(u"Draw", after.currentBitmap != nullptr ? after.currentBitmap->name : u"");
    }
    const CLmComponent* c = after.currentComponent;
    if (c == nullptr) {
        return StepLabel(u"Edit", after.currentForm->name);
    }
    if (c->type == static_cast<std::int32_t>(ComponentType::Button)) {
        return StepLabel(u"Edit", c->handler.empty() ? c->name : c->handler);
    }
    return StepLabel(u"Toggle", c->name);
}

// Example: entry "Caption" and item "Button1" give "Change Caption of Button1"; an empty item
// drops the " of" part.
std::u16string PropertyStepLabel(std::u16string_view entry, std::u16string_view item) {
    std::u16string label = Joined(u"Change", entry);
    if (!item.empty()) {
        label.append(u" of ").append(item);
    }
    return label;
}

std::u16string UndoToolTip(std::u16string_view label) {
    // An empty label leaves "Undo" alone, and RedoToolTip below does the same with "Redo".
    return Joined(u"Undo", label);
}

std::u16string RedoToolTip(std::u16string_view label) {
    return Joined(u"Redo", label);
}

}  // namespace lumora
