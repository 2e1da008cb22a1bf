#pragma once

namespace lumora {
class EditSession;
}

namespace lumora::designer {
class CLumoraView;
}

namespace lumora::shell {
class MainFrame;
}

namespace lumora::toolchain {

// The Build command's dialog, the Build panel's hub RAM meter, the Output pane's way from an
// error to its code, and the Toolchain Settings command. Gives the frame the installed
// propellent library unless it already has a loader.
void AttachBuildTools(shell::MainFrame& frame, EditSession& editing, designer::CLumoraView& view);

}  // namespace lumora::toolchain
