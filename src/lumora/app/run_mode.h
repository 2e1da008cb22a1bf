#pragma once

namespace lumora::shell {
class MainFrame;
}

namespace lumora::app {
struct BuildToolSeams;
}

namespace lumora::designer {

class CLumoraView;
class RunView;

// The "Run" toggle (F5): the running GUI of the main form in the view's place, handler calls in
// the Output pane, the editing commands and the panes that edit locked until the design is shown
// again, exactly as it was. Returns the run view, owned by the frame.
RunView* AttachRunMode(shell::MainFrame& frame, CLumoraView& view,
                       const app::BuildToolSeams& tools);

}  // namespace lumora::designer
