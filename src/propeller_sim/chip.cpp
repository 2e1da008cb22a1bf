#include "chip.h"

#include <algorithm>
#include <limits>

namespace propeller_sim {
namespace {

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();
// A pin wait finishes three clocks after the clock the pins match, and takes at least six.
constexpr uint64_t kPinWaitExit = 3;
constexpr uint64_t kPinWaitMinimum = 6;
constexpr uint8_t kClockModeReset = 0x80;
// How far the running cog may pass the next one before the chip switches: one hub rotation.
// Hub accesses of different cogs may then come in another order than on the chip, but never
// more than a rotation apart, and switching costs far less.
constexpr uint64_t kStepSlack = 16;

// The first clock at or after `from` at which the low 32 bits of the clock equal `target`.
uint64_t ClockWhenCntIs(uint64_t from, uint32_t target) {
    return from + static_cast<uint32_t>(target - static_cast<uint32_t>(from));
}

std::string CogName(int id) {
    return "cog " + std::to_string(id);
}

}  // namespace

Chip::Chip() {
    for (int i = 0; i < 8; ++i) {
        pasm_[i].Attach(i, ram_[i], *this);
    }
}

void Chip::StopAll() {
    for (int i = 0; i < 8; ++i) {
        Stop(i);
        pending_start_[i] = {};
    }
    pending_any_start_ = false;
    pending_stop_ = 0;
    pending_reboot_ = false;
    locks_taken_ = 0;
    lock_state_ = 0;
    hub_carry_ = false;
    bus_value_ = 0;
}

void Chip::Reset() {
    StopAll();
    hub_.ClearRam();
    image_.clear();
    now_ = 0;
    frequency_ = kRcFastHz;
    clock_mode_ = 0;
    fault_.clear();
}

ImageCheck Chip::LoadImage(std::span<const uint8_t> image) {
    Reset();
    ImageCheck check = CheckImage(image);
    if (!check.ok) {
        return check;
    }
    image_.assign(image.begin(), image.end());
    Boot(0);
    return check;
}

void Chip::Boot(uint64_t clock) {
    StopAll();
    const ImageCheck check = CheckImage(image_);
    LayOutImage(image_, check.header, hub_);
    frequency_ = check.header.clock_frequency != 0 ? check.header.clock_frequency : kRcFastHz;
    clock_mode_ = check.header.clock_mode;
    // The ROM's boot loader ends by restarting cog 0 as the Spin interpreter, its frame
    // described by the header words from hub address 4.
    ram_[0].fill(0);
    spin_[0].emplace(0, 4u, *this, ram_[0]);
    slots_[0] = Slot{};
    slots_[0].kind = CogKind::kSpin;
    slots_[0].clock = clock;
}

CogStatus Chip::Cog(int id) const {
    const Slot& slot = slots_[id & 7];
    CogStatus status;
    status.kind = slot.kind;
    status.clock = slot.clock;
    status.waits_for_pins = slot.pin_wait;
    if (slot.kind == CogKind::kPasm) {
        status.pc = pasm_[id & 7].Pc();
    } else if (slot.kind == CogKind::kSpin) {
        status.pc = spin_[id & 7]->Pcurr();
    }
    return status;
}

int Chip::RunningCogs() const {
    int n = 0;
    for (const Slot& slot : slots_) {
        n += slot.kind != CogKind::kStopped;
    }
    return n;
}

uint64_t Chip::ClockOfCaller() const {
    return executing_ >= 0 ? slots_[executing_].clock : now_;
}

uint32_t Chip::Cnt() const {
    return static_cast<uint32_t>(ClockOfCaller());
}

// With no outside world the pins read high where some running cog drives them high.
uint32_t Chip::Ina() const {
    uint32_t pins = 0;
    for (int i = 0; i < 8; ++i) {
        if (slots_[i].kind != CogKind::kStopped) {
            pins |= ram_[i][kOuta] & ram_[i][kDira];
        }
    }
    return pins;
}

bool Chip::AllCogsRunning() const {
    return NextFreeCog() < 0;
}

int Chip::NextFreeCog() const {
    for (int i = 0; i < 8; ++i) {
        if (slots_[i].kind == CogKind::kStopped && !pending_start_[i].active) {
            return i;
        }
    }
    return -1;
}

int Chip::NextFreeLock() const {
    for (int i = 0; i < 8; ++i) {
        if (!((locks_taken_ >> i) & 1)) {
            return i;
        }
    }
    return -1;
}

int Chip::StartCog(int id, uint32_t code_address, uint32_t par) {
    return StartCogAt(id, code_address, par, ClockOfCaller());
}

int Chip::StartCogAt(int id, uint32_t code_address, uint32_t par, uint64_t clock) {
    if (id >= kNewCog || id < 0) {
        id = NextFreeCog();
        if (id < 0) {
            return -1;
        }
    }
    // A cog restarting itself finishes its current instruction first.
    if (id == executing_) {
        pending_start_[id] = PendingStart{true, code_address, par, clock};
        pending_any_start_ = true;
        pending_stop_ &= static_cast<uint8_t>(~(1u << id));
        return id;
    }
    Launch(id, code_address, par, clock);
    return id;
}

void Chip::Launch(int id, uint32_t code_address, uint32_t par, uint64_t clock) {
    Stop(id);
    reschedule_ = true;
    CogRam& ram = ram_[id];
    ram.fill(0);
    Slot& slot = slots_[id];
    slot = Slot{};
    slot.clock = clock + kCogLoadCycles;
    if ((code_address & 0xFFFC) == kInterpreterAddress) {
        spin_[id].emplace(id, par & 0xFFFC, *this, ram);
        slot.kind = CogKind::kSpin;
        return;
    }
    // The loader fills registers 0..$1EF from hub longs and clears the special registers.
    const uint32_t base = code_address & 0xFFFC;
    for (uint32_t i = 0; i < kPar; ++i) {
        ram[i] = hub_.ReadLong(base + 4 * i);
    }
    pasm_[id].Start(par, slot.clock);
    slot.kind = CogKind::kPasm;
}

void Chip::Stop(int id) {
    Slot& slot = slots_[id];
    if (slot.pin_wait) {
        --pin_waiters_;
    }
    slot.kind = CogKind::kStopped;
    slot.pin_wait = false;
    slot.resume_spin = false;
    spin_[id].reset();
    // A stopped cog no longer drives its pins.
    ram_[id][kDira] = 0;
}

void Chip::StopCog(int id) {
    id &= 7;
    if (id == executing_) {
        pending_stop_ |= static_cast<uint8_t>(1u << id);
        pending_start_[id].active = false;
        return;
    }
    Stop(id);
}

void Chip::ApplyPending() {
    if (!pending_reboot_ && pending_stop_ == 0 && !pending_any_start_) {
        return;
    }
    pending_any_start_ = false;
    if (pending_reboot_) {
        pending_reboot_ = false;
        const uint64_t clock = ClockOfCaller();
        if (image_.empty()) {
            StopAll();
            hub_.ClearRam();
        } else {
            Boot(clock);
        }
        return;
    }
    for (int i = 0; i < 8; ++i) {
        if ((pending_stop_ >> i) & 1) {
            Stop(i);
        }
        if (pending_start_[i].active) {
            const PendingStart start = pending_start_[i];
            pending_start_[i].active = false;
            Launch(i, start.code, start.par, start.clock);
        }
    }
    pending_stop_ = 0;
}

int Chip::LockNew() {
    const int id = NextFreeLock();
    if (id >= 0) {
        locks_taken_ |= static_cast<uint8_t>(1u << id);
    }
    return id;
}

void Chip::LockReturn(int id) {
    locks_taken_ &= static_cast<uint8_t>(~(1u << (id & 7)));
}

bool Chip::LockSet(int id) {
    const bool was = LockState(id);
    lock_state_ |= static_cast<uint8_t>(1u << (id & 7));
    return was;
}

bool Chip::LockClear(int id) {
    const bool was = LockState(id);
    lock_state_ &= static_cast<uint8_t>(~(1u << (id & 7)));
    return was;
}

void Chip::SetClockMode(uint8_t mode) {
    if (mode & kClockModeReset) {
        Reboot();
        return;
    }
    clock_mode_ = mode;
    const uint32_t frequency = hub_.ReadLong(0);
    frequency_ = frequency != 0 ? frequency : kRcFastHz;
}

void Chip::Reboot() {
    if (executing_ >= 0) {
        pending_reboot_ = true;
        return;
    }
    pending_reboot_ = true;
    ApplyPending();
}

Chip::HubOpResult Chip::HubOperation(int cog, uint32_t operation, uint32_t d, uint64_t clock) {
    HubOpResult out;
    // Which cogs (or locks) are all taken decides the carry of every operation but the
    // lock set/clear, which return the lock's previous state.
    const bool all_cogs = AllCogsRunning();
    const bool all_locks = NextFreeLock() < 0;
    const int id = static_cast<int>(d & 7);
    switch (operation & 7) {
        case 0:  // CLKSET
            out.result = d & 7;
            out.carry = all_cogs;
            out.changed_cogs = true;
            SetClockMode(static_cast<uint8_t>(d));
            break;
        case 1:  // COGID
            out.result = static_cast<uint32_t>(cog);
            out.carry = all_cogs;
            break;
        case 2: {  // COGINIT: PAR in bits 31..18, code in 17..4 (both long addresses)
            const bool new_cog = (d & 8) != 0;
            out.carry = all_cogs;
            out.changed_cogs = true;
            if (new_cog && all_cogs) {
                out.result = 7;
                break;
            }
            const uint32_t par = (d >> 16) & 0xFFFC;
            const uint32_t code = (d >> 2) & 0xFFFC;
            out.result =
                static_cast<uint32_t>(StartCogAt(new_cog ? kNewCog : id, code, par, clock));
            break;
        }
        case 3:  // COGSTOP
            out.result = static_cast<uint32_t>(id);
            out.carry = all_cogs;
            out.changed_cogs = true;
            StopCog(id);
            break;
        case 4: {  // LOCKNEW: with none free the hub answers 7 and sets the carry
            const int lock = LockNew();
            out.result = lock < 0 ? 7u : static_cast<uint32_t>(lock);
            out.carry = all_locks;
            break;
        }
        case 5:  // LOCKRET
            out.result = static_cast<uint32_t>(id);
            out.carry = all_locks;
            LockReturn(id);
            break;
        case 6:  // LOCKSET
            out.result = static_cast<uint32_t>(id);
            out.carry = LockSet(id);
            break;
        default:  // LOCKCLR
            out.result = static_cast<uint32_t>(id);
            out.carry = LockClear(id);
            break;
    }
    hub_carry_ = out.carry;
    return out;
}

bool Chip::PinsMatch(const PasmCog::PinWait& wait) const {
    return ((Ina() & wait.mask) == wait.value) == wait.equal;
}

void Chip::EnterPinWait(int id, const PasmCog::PinWait& wait) {
    Slot& slot = slots_[id];
    slot.wait = wait;
    slot.pin_wait = true;
    ++pin_waiters_;
}

bool Chip::WakePinWaiters(uint64_t clock) {
    bool woke = false;
    for (int i = 0; i < 8 && pin_waiters_ > 0; ++i) {
        Slot& slot = slots_[i];
        if (slot.pin_wait && PinsMatch(slot.wait)) {
            slot.pin_wait = false;
            --pin_waiters_;
            slot.clock = std::max(slot.wait.start + kPinWaitMinimum, clock + kPinWaitExit);
            slot.resume_spin = slot.kind == CogKind::kSpin;
            woke = true;
        }
    }
    return woke;
}

void Chip::RunSpin(int id, uint64_t limit, uint64_t& steps, uint64_t max_steps) {
    Slot& slot = slots_[id];
    while (slot.clock < limit && steps < max_steps) {
        SpinCog& spin = *spin_[id];
        if (slot.resume_spin) {
            slot.resume_spin = false;
            spin.ResumeAfterWait();
        }
        ++steps;
        const StepResult r = spin.Step();
        // Time always moves on, whatever an engine reports.
        slot.clock += std::max<uint32_t>(r.cycles, 1);
        // Pins the step drove wake their waiters now, before any wait of this cog moves its
        // clock on; the woken cog may then be the one furthest behind.
        const bool woke = pin_waiters_ > 0 && WakePinWaiters(slot.clock);
        switch (r.wait) {
            case CogWait::kNone:
                break;
            case CogWait::kCnt:
                slot.clock = ClockWhenCntIs(slot.clock, r.wait_value);
                slot.resume_spin = true;
                break;
            case CogWait::kPinsEqual:
            case CogWait::kPinsNotEqual: {
                const PasmCog::PinWait wait{r.wait_mask, r.wait_value,
                                            r.wait == CogWait::kPinsEqual, slot.clock};
                slot.resume_spin = true;
                if (!PinsMatch(wait)) {
                    EnterPinWait(id, wait);
                }
                break;
            }
            case CogWait::kVid:
                slot.resume_spin = true;
                break;
            case CogWait::kStopped:
                StopCog(id);
                break;
            case CogWait::kFault:
                fault_ = CogName(id) + " (Spin) stopped: " + r.fault;
                StopCog(id);
                break;
        }
        if (woke || r.wait != CogWait::kNone || reschedule_ || pending_stop_ || pending_reboot_ ||
            pending_start_[id].active) {
            return;
        }
    }
}

RunResult Chip::RunUntil(uint64_t end, uint64_t max_steps) {
    RunResult result;
    fault_.clear();
    if (RunningCogs() == 0 && image_.empty()) {
        result.stop = RunStop::kNoProgram;
        result.message = "no program is loaded";
        result.clock = now_;
        return result;
    }
    uint64_t& steps = result.steps;
    uint64_t last_clock = now_;
    while (true) {
        int best = -1;
        uint64_t first = kNever;
        uint64_t second = kNever;
        bool any = false;
        for (int i = 0; i < 8; ++i) {
            const Slot& slot = slots_[i];
            if (slot.kind == CogKind::kStopped) {
                continue;
            }
            any = true;
            if (slot.pin_wait) {
                continue;
            }
            if (slot.clock < first) {
                second = first;
                first = slot.clock;
                best = i;
            } else if (slot.clock < second) {
                second = slot.clock;
            }
        }
        if (!any) {
            // The clock stays where the last cog stopped.
            now_ = std::max(now_, std::min(last_clock, end));
            result.stop = RunStop::kAllStopped;
            result.message = "every cog has stopped";
            break;
        }
        if (best < 0 || first >= end) {
            // Cogs only waiting for pins nobody will change just let the time pass.
            now_ = std::max(now_, end);
            result.stop = RunStop::kReachedTime;
            break;
        }
        now_ = std::max(now_, first);
        if (steps >= max_steps) {
            result.stop = RunStop::kStepBudget;
            result.message = "the step budget of " + std::to_string(max_steps) +
                             " steps ran out at clock " + std::to_string(first) +
                             " before the run's end";
            break;
        }
        // The cog furthest behind runs until it passes the next one.
        const uint64_t limit = second == kNever ? end : std::min(end, second + 1 + kStepSlack);
        Slot& slot = slots_[best];
        executing_ = best;
        reschedule_ = false;
        // A Spin cog's steps wake pin waiters as they go.
        bool pins_may_change = false;
        if (slot.kind == CogKind::kPasm) {
            const PasmExit exit = pasm_[best].Run(slot.clock, limit, steps, max_steps);
            pins_may_change = exit == PasmExit::kPinsChanged || exit == PasmExit::kChipChanged;
            if (exit == PasmExit::kWaitPins) {
                EnterPinWait(best, pasm_[best].Waiting());
            }
        } else {
            RunSpin(best, limit, steps, max_steps);
        }
        const uint64_t clock = slot.clock;
        last_clock = clock;
        if (pending_reboot_ || pending_stop_ != 0 || pending_any_start_) {
            ApplyPending();
            pins_may_change = true;  // a stopped cog lets go of its pins
        }
        executing_ = -1;
        if (pin_waiters_ > 0 && pins_may_change) {
            WakePinWaiters(clock);
        }
        if (!fault_.empty()) {
            result.stop = RunStop::kFault;
            result.message = fault_;
            break;
        }
    }
    result.clock = now_;
    return result;
}

RunResult Chip::RunMilliseconds(uint32_t ms, uint64_t max_steps) {
    const uint64_t cycles = uint64_t{frequency_} * ms / 1000;
    return RunCycles(cycles, max_steps);
}

}  // namespace propeller_sim
