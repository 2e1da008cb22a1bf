#pragma once

#include "view/home_dialogs.h"

namespace lumora::ui {
class PropertiesPane;
}

namespace lumora::app {
class DocumentController;
}

namespace lumora::shell {

class MainFrame;

// Puts a Properties pane for the controller's document into the "Properties" dock: the
// controller refills it, and its edits are recorded as below. Returns the pane, owned by the
// dock.
ui::PropertiesPane* AttachPropertiesPane(MainFrame& frame, app::DocumentController& controller);

// Each edit in the grid becomes one undoable step of the edit session ("Change Caption of
// Button1"); an edit the rules refuse leaves none. The controller performs one refresh per
// edit: the view's part and the session's together.
void RecordPropertyEdits(ui::PropertiesPane& pane, app::DocumentController& controller);

// The Add Bitmap, Settings and App Colors dialogs behind the view's Home commands.
designer::HomeDialogs MakeHomeDialogs();

}  // namespace lumora::shell
