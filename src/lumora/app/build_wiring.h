#pragma once

namespace lumora::shell {
class MainFrame;
}

namespace lumora::toolchain {

// The Build command's dialog and the Toolchain Settings command. Gives the frame the installed
// propellent library unless it already has a loader.
void AttachBuildTools(shell::MainFrame& frame);

}  // namespace lumora::toolchain
