#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chip_services.h"
#include "cog_registers.h"
#include "hub_memory.h"
#include "image_check.h"
#include "pasm_cog.h"
#include "spin_cog.h"

namespace propeller_sim {

enum class CogKind : uint8_t { kStopped, kPasm, kSpin };

// How a run ended. Every run has a step budget, so a program that never waits still returns.
enum class RunStop {
    kReachedTime,  // simulated time reached the run's end
    kStepBudget,   // the budget of steps (instructions and bytecodes) is spent
    kAllStopped,   // no cog runs any more
    kFault,        // a cog's engine stopped on something it cannot execute
    kNoProgram,    // nothing was loaded
};

struct RunResult {
    RunStop stop = RunStop::kReachedTime;
    std::string message;  // why the run stopped early, empty when it reached its end
    uint64_t steps = 0;   // instructions and bytecodes executed
    uint64_t clock = 0;   // the chip's clock when the run returned
};

struct CogStatus {
    CogKind kind = CogKind::kStopped;
    uint64_t clock = 0;  // when its next instruction starts
    bool waits_for_pins = false;
    uint32_t pc = 0;  // PASM register address, or the Spin interpreter's pcurr
};

// A Propeller 1: the hub with its locks and clock, and eight cogs each running PASM or the Spin
// interpreter. Cogs run in step in simulated time: the chip always runs the cog that is
// furthest behind until it is a hub rotation (16 clocks) past the next, and a cog waiting for
// the counter or for pins costs the host nothing.
// Between runs the host may read and write hub memory (the mailboxes of the bridges).
class Chip final : public ChipServices {
  public:
    // Average clocks for loading a cog's 496 registers through its hub window.
    static constexpr uint64_t kCogLoadCycles = 8208;
    // The internal fast oscillator, the frequency when an image names none.
    static constexpr uint32_t kRcFastHz = 12'000'000;

    Chip();
    Chip(const Chip&) = delete;
    Chip& operator=(const Chip&) = delete;

    // The ROM half of hub memory: zeros unless the user supplied a ROM image.
    void LoadRom(std::span<const uint8_t> rom) { hub_.LoadRom(rom); }

    // Checks a .binary or .eeprom image and boots it as the ROM does: the image in hub RAM,
    // the stack-start longs below dbase, cog 0 running the Spin interpreter. A refused image
    // leaves the chip reset, with the reason in the result.
    ImageCheck LoadImage(std::span<const uint8_t> image);
    // Stops every cog, clears hub RAM, the locks and the clock: the state before a load, in
    // which a host or a test can place PASM and start it with StartCog.
    void Reset();

    // Runs until the clock reaches `clock` or `max_steps` instructions and bytecodes ran.
    RunResult RunUntil(uint64_t clock, uint64_t max_steps);
    RunResult RunCycles(uint64_t cycles, uint64_t max_steps) {
        return RunUntil(now_ + cycles, max_steps);
    }
    // Milliseconds at the clock frequency the program set.
    RunResult RunMilliseconds(uint32_t ms, uint64_t max_steps);

    uint64_t Now() const { return now_; }
    uint32_t ClockFrequency() const { return frequency_; }
    uint8_t ClockMode() const { return clock_mode_; }
    CogStatus Cog(int id) const;
    const CogRam& Registers(int id) const { return ram_[id & 7]; }
    CogRam& Registers(int id) { return ram_[id & 7]; }
    PasmCog& Pasm(int id) { return pasm_[id & 7]; }
    int RunningCogs() const;
    bool LockState(int id) const { return (lock_state_ >> (id & 7)) & 1; }

    // ChipServices
    HubMemory& Hub() override { return hub_; }
    uint32_t Cnt() const override;
    uint32_t Ina() const override;
    int StartCog(int id, uint32_t code_address, uint32_t par) override;
    void StopCog(int id) override;
    int LockNew() override;
    void LockReturn(int id) override;
    bool LockSet(int id) override;
    bool LockClear(int id) override;
    void SetClockMode(uint8_t mode) override;
    void Reboot() override;

    // What a PASM hub operation gives back: the result and carry as the hub returns them.
    struct HubOpResult {
        uint32_t result = 0;
        bool carry = false;
        bool changed_cogs = false;  // cogs or the clock changed: the scheduler looks again
    };
    HubOpResult HubOperation(int cog, uint32_t operation, uint32_t d, uint64_t clock);
    // The hub's carry output keeps the last hub operation's carry; the unfinished
    // multiply/encode opcodes read the bus as it stands.
    bool HubCarry() const { return hub_carry_; }
    uint32_t BusValue() const { return bus_value_; }
    void SetBusValue(uint32_t value) { bus_value_ = value; }

  private:
    struct Slot {
        CogKind kind = CogKind::kStopped;
        uint64_t clock = 0;
        bool pin_wait = false;
        bool resume_spin = false;
        PasmCog::PinWait wait;
    };
    struct PendingStart {
        bool active = false;
        uint32_t code = 0;
        uint32_t par = 0;
        uint64_t clock = 0;
    };

    int StartCogAt(int id, uint32_t code_address, uint32_t par, uint64_t clock);
    void Launch(int id, uint32_t code_address, uint32_t par, uint64_t clock);
    void Stop(int id);
    void StopAll();
    void Boot(uint64_t clock);
    void ApplyPending();
    uint64_t ClockOfCaller() const;
    bool AllCogsRunning() const;
    int NextFreeCog() const;
    int NextFreeLock() const;
    bool PinsMatch(const PasmCog::PinWait& wait) const;
    bool WakePinWaiters(uint64_t clock);
    void RunSpin(int id, uint64_t limit, uint64_t& steps, uint64_t max_steps);
    void EnterPinWait(int id, const PasmCog::PinWait& wait);

    HubMemory hub_;
    std::array<CogRam, 8> ram_{};
    std::array<PasmCog, 8> pasm_{};
    std::array<std::optional<SpinCog>, 8> spin_;
    std::array<Slot, 8> slots_{};
    std::array<PendingStart, 8> pending_start_{};
    uint8_t pending_stop_ = 0;
    bool pending_any_start_ = false;
    bool reschedule_ = false;  // a cog started during the slice: the running cog yields
    bool pending_reboot_ = false;
    int executing_ = -1;
    int pin_waiters_ = 0;
    std::string fault_;

    uint64_t now_ = 0;
    uint32_t frequency_ = kRcFastHz;
    uint8_t clock_mode_ = 0;
    uint8_t locks_taken_ = 0;
    uint8_t lock_state_ = 0;
    bool hub_carry_ = false;
    uint32_t bus_value_ = 0;
    std::vector<uint8_t> image_;  // what a reboot loads again
};

}  // namespace propeller_sim
