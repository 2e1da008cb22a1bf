// Link-time stand-in for the Spin engine's stepping while it is built on its own branch: weak,
// so the engine's own definitions replace these as soon as they are linked. Delete this file
// once spin_cog.cpp defines Step and ResumeAfterWait.
#include "spin_cog.h"

namespace propeller_sim {

__attribute__((weak)) StepResult SpinCog::Step() {
    StepResult result;
    result.cycles = 4;
    result.wait = CogWait::kFault;
    result.fault = "this build has no Spin interpreter";
    return result;
}

__attribute__((weak)) void SpinCog::ResumeAfterWait() {}

}  // namespace propeller_sim
