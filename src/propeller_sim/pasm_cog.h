#pragma once

#include <array>
#include <cstdint>

#include "cog_registers.h"

namespace propeller_sim {

class Chip;

// Why PasmCog::Run handed control back to the chip.
enum class PasmExit {
    kLimit,        // reached the time it was allowed to run to
    kBudget,       // the run's step budget is spent
    kWaitPins,     // waits in WAITPEQ/WAITPNE for pins other cogs drive
    kPinsChanged,  // wrote OUTA or DIRA: cogs waiting for pins may go on
    kChipChanged,  // a hub operation started or stopped cogs or set the clock
};

// A cog running PASM from its own register RAM, with the chip's instruction timing: 4 clocks
// per instruction, 8 for a DJNZ/TJZ/TJNZ that does not jump, 8 to 23 for hub instructions as
// the cog waits for its hub window, 6 or more for the waits. The counters' phase registers
// accumulate; their pin outputs, the PLL and the video generator are not simulated.
class PasmCog {
  public:
    void Attach(int id, CogRam& ram, Chip& chip) {
        id_ = id;
        ram_ = &ram;
        chip_ = &chip;
    }
    // Starts at register 0 with both flags clear, as a cog does once loaded.
    void Start(uint32_t par, uint64_t clock) {
        pc_ = 0;
        c_ = false;
        z_ = false;
        par_ = par & 0xFFFC;
        phs_ = {};
        synced_ = {clock, clock};
    }

    // Executes instructions while `time` (the clock at which the next one starts) is before
    // `limit` and `steps` is below `max_steps`; both are advanced.
    PasmExit Run(uint64_t& time, uint64_t limit, uint64_t& steps, uint64_t max_steps);

    uint32_t Pc() const { return pc_; }
    bool C() const { return c_; }
    bool Z() const { return z_; }
    uint32_t Par() const { return par_; }
    // Lets a test or a tool set the flags before running.
    void SetFlags(bool c, bool z) {
        c_ = c;
        z_ = z;
    }

    // The pin wait begun when Run returned kWaitPins.
    struct PinWait {
        uint32_t mask = 0;
        uint32_t value = 0;
        bool equal = true;
        uint64_t start = 0;  // the clock at which the instruction started
    };
    const PinWait& Waiting() const { return wait_; }

  private:
    uint32_t Source(uint32_t address, uint64_t time) const;
    // The counters' phase registers at `time`: FRQ added on every clock the mode counts.
    uint32_t Phase(int counter, uint64_t time) const;
    void WriteCounterRegister(uint32_t address, uint32_t value, uint64_t time);
    uint32_t HubCycles(uint64_t time) const;

    int id_ = 0;
    CogRam* ram_ = nullptr;
    Chip* chip_ = nullptr;
    uint32_t pc_ = 0;
    bool c_ = false;
    bool z_ = false;
    uint32_t par_ = 0;
    PinWait wait_;
    std::array<uint32_t, 2> phs_{};
    std::array<uint64_t, 2> synced_{};  // the clock at which phs_ was exact
};

}  // namespace propeller_sim
