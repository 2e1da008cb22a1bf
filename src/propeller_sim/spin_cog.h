#pragma once

#include <cstdint>
#include <string>

#include "chip_services.h"
#include "cog_registers.h"

namespace propeller_sim {

// Why a cog did not run on: a wait the chip resolves by moving its clock on (costing the host
// nothing), or a fault that stops the run with a message.
enum class CogWait { kNone, kCnt, kPinsEqual, kPinsNotEqual, kVid, kStopped, kFault };

struct StepResult {
    uint32_t cycles = 0;            // cycles the step took on the chip
    CogWait wait = CogWait::kNone;  // set when the cog now waits or has stopped
    uint32_t wait_value = 0;        // waitcnt target, or the pin state waited for
    uint32_t wait_mask = 0;         // the pins compared for waitpeq/waitpne
    std::string fault;              // what went wrong, for kFault
};

// A cog running the Spin interpreter: executes one bytecode of the program in hub RAM per
// Step. Registers it reads and writes through the register forms (OUTA, DIRA, CNT, PAR ...)
// are the cog's own special registers in `registers`.
class SpinCog {
  public:
    // `par` is the start-up frame as the ROM interpreter takes it: for the boot cog, hub
    // address 4 (pbase, vbase, dbase, pcurr, dcurr as words from address 6); for a cognew of
    // a Spin method, the address the compiled code passes.
    SpinCog(int cog_id, uint32_t par, ChipServices& chip, CogRam& registers);

    StepResult Step();
    // Resumes after a wait the chip resolved (waitcnt reached, pins matched).
    void ResumeAfterWait();

    int Id() const { return cog_id_; }
    uint32_t Pcurr() const { return pcurr_; }
    uint32_t Dcurr() const { return dcurr_; }

  private:
    int cog_id_;
    ChipServices& chip_;
    CogRam& registers_;
    uint32_t pbase_ = 0;
    uint32_t vbase_ = 0;
    uint32_t dbase_ = 0;
    uint32_t pcurr_ = 0;
    uint32_t dcurr_ = 0;
};

}  // namespace propeller_sim
