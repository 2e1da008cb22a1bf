#pragma once

namespace lumora::toolchain {

// Kills every process this program started that is still running (the compiler or the
// loader of a build), with the processes each of them started. The build's own code reaps
// them and reports the failure; a build that is cancelled has no other child.
void StopChildProcesses();

}  // namespace lumora::toolchain
