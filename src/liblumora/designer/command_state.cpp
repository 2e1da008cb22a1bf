/*
 * Turns a command id into its enabled and checked state. FrameCommandState covers the frame's bar
 * and pane toggles and the look radio group from a FrameStatus. ViewCommandState covers the
 * designer's editing and dialog commands from the document and a ViewStatus. An empty result means
 * the function has no rule for that id.
 */
#include "designer/command_state.h"

#include "designer/command_ids.h"
#include "model/document.h"

namespace lumora {

// The pane and bar toggles are always enabled, and each one is checked exactly while its window or
// bar is visible.
std::optional<CommandState> FrameCommandState(int id, const FrameStatus& frame) {
    switch (id) {
        case cmd::kViewStatusBar:
            return CommandState{true, frame.statusBarVisible};
        case cmd::kViewCaptionBar:
            return CommandState{true, frame.captionBarVisible};
        case cmd::kViewProperties:
            return CommandState{true, frame.propertiesVisible};
        case cmd::kViewObjectTree:
            return CommandState{true, frame.objectTreeVisible};
        case cmd::kViewOutput:
            return CommandState{true, frame.outputVisible};
        default:
            break;
    }
    // Only the look whose id equals applicationLook gets the mark. An applicationLook of 215
    // checks 215 alone, and a value outside 210..218 checks none.
    if (id >= cmd::kLookFirst && id <= cmd::kLookLast) {
        return CommandState{true, id == frame.applicationLook};
    }
    return std::nullopt;
}

std::optional<CommandState> ViewCommandState(int id, const CLumoraDoc& doc,
                                             const ViewStatus& view) {
    const bool formCurrent = doc.currentForm != nullptr;
    // The add range is tested before the switch, so those ids never reach its cases. They are
    // enabled only with a current form and are never checked.
    if (cmd::AddToolForCommand(id)) {
        return CommandState{formCurrent, false};
    }
    switch (id) {
        case cmd::kEditCut:
        case cmd::kEditSelectAll:
            return CommandState{formCurrent, false};
        case cmd::kEditCopy:
            // Copy also needs a selected component. While the form itself is selected, it stays
            // disabled.
            return CommandState{formCurrent && doc.currentComponent != nullptr, false};
        case cmd::kEditPaste:
            return CommandState{formCurrent && view.clipboardHasComponent, false};
        case cmd::kEditUndo:
            // Undo stays enabled during a drag even with an empty undo history, because Undo then
            // cancels the drag.
            return CommandState{view.canUndo || view.dragStarted, false};
        case cmd::kEditRedo:
            return CommandState{view.canRedo, false};
        case cmd::kViewFormsHalf:
            return CommandState{formCurrent, view.zoomHalf};
        case cmd::kAddBitmap:
            // Each dialog command follows its flag, so a view without that dialog leaves the
            // command disabled.
            return CommandState{view.addBitmapDialog, false};
        case cmd::kImportImage:
            return CommandState{view.importImageDialog, false};
        case cmd::kSettings:
            return CommandState{view.settingsDialog, false};
        case cmd::kColors:
            return CommandState{view.colorsDialog, false};
        case cmd::kObjects:
            return CommandState{view.objectsDialog, false};
        case cmd::kFilePrintPreview:
            return CommandState{true, view.printPreviewOpen};
        // These commands depend on no state, so they are always enabled and unchecked.
        case cmd::kHandlerCode:
        case cmd::kAddForm:
        case cmd::kFilePrintSetup:
        case cmd::kFilePrint:
        case cmd::kFilePrintDirect:
            return CommandState{true, false};
        default:
            return std::nullopt;
    }
}

}  // namespace lumora
