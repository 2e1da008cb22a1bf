#pragma once

namespace lumora::app {
class DocumentController;
struct BuildToolSeams;
}  // namespace lumora::app

namespace lumora::shell {
class MainFrame;
}

namespace lumora::toolchain {

// The Build command and its dialog, the Build panel's hub RAM meter, the Output pane's way from
// an error to its code, and the Toolchain Settings command. Puts the installed propellent
// library into the seams unless they already hold a loader.
void AttachBuildTools(shell::MainFrame& frame, app::DocumentController& controller,
                      app::BuildToolSeams& tools);

}  // namespace lumora::toolchain
