#pragma once

#include <cstdint>

#include "hub_memory.h"

namespace propeller_sim {

// The ROM address at which the Spin interpreter starts: coginit/cognew with this code address
// starts a Spin cog whose PAR points at its start-up frame, any other address loads PASM.
inline constexpr uint32_t kInterpreterAddress = 0xF004;
// coginit's cog id field asking for the next free cog (cognew).
inline constexpr int kNewCog = 8;

// What an engine running on one cog may ask of the chip. The chip implements it; engines and
// their tests use it so that the Spin engine and the PASM engine share one hub, one clock, the
// locks and the cog table.
class ChipServices {
  public:
    virtual ~ChipServices() = default;

    virtual HubMemory& Hub() = 0;
    // The system counter as the asking cog sees it now.
    virtual uint32_t Cnt() const = 0;
    // The pins driven high by all cogs (INA with no outside world but the bridges).
    virtual uint32_t Ina() const = 0;

    // COGINIT: id 0..7, or kNewCog for the next free one. Starts the cog after the current
    // instruction; returns the cog started, or -1 when no cog is free (carry set on the chip).
    virtual int StartCog(int id, uint32_t code_address, uint32_t par) = 0;
    virtual void StopCog(int id) = 0;

    // LOCKNEW returns 0..7 or -1 when none is free; LOCKSET and LOCKCLR return the previous state.
    virtual int LockNew() = 0;
    virtual void LockReturn(int id) = 0;
    virtual bool LockSet(int id) = 0;
    virtual bool LockClear(int id) = 0;

    // CLKSET: the mode byte as written to hub byte 4; the chip takes the new frequency from
    // hub long 0, which the caller has written before.
    virtual void SetClockMode(uint8_t mode) = 0;
    virtual void Reboot() = 0;
};

}  // namespace propeller_sim
