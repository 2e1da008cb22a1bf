#pragma once

#include "view/home_dialogs.h"

namespace lumora::ui {
class PropertiesPane;
}

namespace lumora {
class EditSession;
}

namespace lumora::shell {

class MainFrame;

// Puts a Properties pane for the frame's document into the "Properties" dock and keeps it
// filled as the selection and the document change. Returns the pane, owned by the dock.
ui::PropertiesPane* AttachPropertiesPane(MainFrame& frame);

// Each edit in the grid becomes one undoable step of the edit session ("Change Caption of
// Button1"); an edit the rules refuse leaves none.
void RecordPropertyEdits(MainFrame& frame, ui::PropertiesPane& pane, EditSession& editing);

// The Add Bitmap, Settings and App Colors dialogs behind the view's Home commands.
designer::HomeDialogs MakeHomeDialogs();

}  // namespace lumora::shell
