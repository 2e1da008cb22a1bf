#pragma once

namespace lumora::shell {
class MainFrame;
}

namespace lumora::app {
class DocumentController;
}

namespace lumora::designer {

class CLumoraView;

// Puts the view in the middle of the frame: its commands into the command table, the pointer
// position into status pane 120; its changes go to the controller, and the controller's
// refreshes and new documents come back to it.
void AttachView(shell::MainFrame& frame, CLumoraView& view, app::DocumentController& controller);

}  // namespace lumora::designer
