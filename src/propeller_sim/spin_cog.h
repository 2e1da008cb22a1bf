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
//
// A cog that stops itself (cogstop of its own id, or its first method returning) reports
// kStopped without calling ChipServices::StopCog; stopping any other cog goes through the chip.
// WAITVID reports kVid with the colours in wait_value and the pixels in wait_mask.
// A Step's cycles follow the ROM interpreter's path for its bytecode (spin_timing.h).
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
    // Where a memory or register operation reads and writes.
    struct Target {
        enum class Kind : uint8_t { kMemory, kRegister, kField };
        Kind kind = Kind::kMemory;
        uint8_t size = 2;  // memory: 0 byte, 1 word, 2 long
        uint32_t address = 0;
        uint32_t reg = 0;
        uint32_t lsb = 0;
        uint32_t bits = 32;  // field width
        bool reversed = false;
    };

    void Start();
    StepResult Fault(const char* what, uint32_t cycles);

    uint8_t FetchByte() { return hub_.ReadByte(pcurr_++); }
    int32_t FetchSignedOffset();
    uint32_t FetchUnsignedOffset();
    void Push(uint32_t value) {
        hub_.WriteLong(dcurr_, value);
        dcurr_ += 4;
    }
    uint32_t Pop() {
        dcurr_ -= 4;
        return hub_.ReadLong(dcurr_);
    }

    // Bytecode groups; each returns the cycles it spent beyond the fetch.
    uint32_t DropAnchor(uint8_t op);
    uint32_t Call(uint8_t op);
    uint32_t Branch(uint8_t op);
    uint32_t CaseOrLook(uint8_t op);
    uint32_t StringOp(uint8_t op);
    uint32_t FillMoveOrWaitPins(uint8_t op, StepResult& result);
    uint32_t CogOp(uint8_t op, StepResult& result);
    uint32_t ReturnOrAbort(uint8_t op);
    uint32_t RegisterOp(uint8_t op);
    uint32_t MemoryOp(uint8_t op);
    uint32_t VariableOp(uint8_t op);
    uint32_t Run();

    uint32_t ReadRegister(uint32_t reg) const;
    void WriteRegister(uint32_t reg, uint32_t value);
    uint32_t ReadTarget(const Target& target) const;
    void WriteTarget(const Target& target, uint32_t value);
    // Read, write, assign or address, as the low two bits of the operation ask.
    uint32_t Access(const Target& target, uint32_t operation);
    uint32_t Assign(const Target& target);
    void Move(uint32_t to, uint32_t from, uint32_t count, uint32_t size);

    int cog_id_;
    ChipServices& chip_;
    CogRam& registers_;
    HubMemory& hub_;
    bool started_ = false;
    bool stopped_ = false;
    CogWait waiting_ = CogWait::kNone;
    uint32_t wait_value_ = 0;
    uint32_t wait_mask_ = 0;
    const char* fault_ = nullptr;  // set by a group that found the program gone astray
    uint32_t pbase_ = 0;
    uint32_t vbase_ = 0;
    uint32_t dbase_ = 0;
    uint32_t pcurr_ = 0;
    uint32_t dcurr_ = 0;
    uint32_t dcall_ = 0;  // the newest anchor not yet called, chained through the stack
    uint32_t lsb_ = 0;    // the interpreter's scratch register, visible to register forms
};

}  // namespace propeller_sim
