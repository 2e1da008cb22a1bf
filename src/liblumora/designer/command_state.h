#pragma once

#include <optional>

namespace lumora {

class CLumoraDoc;

// What a command's update rule reports before a menu shows, after a command and on idle.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    friend bool operator==(const CommandState&, const CommandState&) = default;
};

// What the frame knows of itself when its own commands are asked for their state.
struct FrameStatus {
    bool statusBarVisible = true;
    bool captionBarVisible = true;
    bool propertiesVisible = true;
    bool objectTreeVisible = true;
    bool outputVisible = true;
    int applicationLook = 0;
};

// The frame's commands: pane and bar toggles checked while shown, the style with its radio
// mark. Empty for any other id.
std::optional<CommandState> FrameCommandState(int id, const FrameStatus& frame);

// What the designer view knows beyond the document when its commands are asked. A dialog that
// is not attached (a test's view) leaves its command disabled.
struct ViewStatus {
    bool zoomHalf = false;
    bool canUndo = false;
    bool canRedo = false;
    bool dragStarted = false;  // Undo then cancels the drag
    bool clipboardHasComponent = false;
    bool printPreviewOpen = false;
    bool addBitmapDialog = true;
    bool importImageDialog = true;
    bool settingsDialog = true;
    bool colorsDialog = true;
    bool objectsDialog = true;
};

// The designer view's commands: the add, cut and select-all commands and "Forms 50%" need a
// current form, copy a selected component, paste a component on the clipboard as well.
// Empty for any other id.
std::optional<CommandState> ViewCommandState(int id, const CLumoraDoc& doc, const ViewStatus& view);

}  // namespace lumora
