// Returns, aborts, cog and lock calls, waits, the block moves and fills, strings, and the
// start-up of a Spin method on a new cog.
#include <algorithm>

#include "spin_cog.h"
#include "spin_timing.h"

namespace propeller_sim {

namespace {

constexpr uint32_t kTryFlag = 2;
constexpr uint32_t kNoPushFlag = 1;
// An abort unwinding more frames than the stack could hold has lost its way.
constexpr uint32_t kMaxUnwind = HubMemory::kRamSize / 12;
// The longest string the hub can hold before the addresses wrap.
constexpr uint32_t kMaxString = HubMemory::kSize;
constexpr uint32_t kMaxCycles = 0x7FFFFFFF;

uint32_t CappedCycles(uint64_t cycles) {
    return cycles > kMaxCycles ? kMaxCycles : static_cast<uint32_t>(cycles);
}

}  // namespace

uint32_t SpinCog::ReturnOrAbort(uint8_t op) {
    const bool is_return = (op & 2) != 0;
    const uint32_t value = (op & 1) ? Pop() : hub_.ReadLong(dbase_);
    uint32_t frames = 0;
    uint32_t flags = 0;
    for (;;) {
        dcurr_ = dbase_ - 8;
        pcurr_ = hub_.ReadWord(dcurr_ + 6);
        dbase_ = hub_.ReadWord(dcurr_ + 4);
        vbase_ = hub_.ReadWord(dcurr_ + 2);
        flags = hub_.ReadWord(dcurr_);
        pbase_ = flags & 0xFFFC;
        ++frames;
        if (is_return || (flags & kTryFlag) != 0) {
            break;
        }
        if (frames > kMaxUnwind || dcurr_ > HubMemory::kRamSize) {
            fault_ = "abort found no frame to return to";
            return SpinCycles(frames * 13, frames * 4);
        }
    }
    if ((flags & kNoPushFlag) == 0) {
        Push(value);
    }
    return SpinCycles(4 + frames * 13, 1 + frames * 4) + kSpinPush;
}

uint32_t SpinCog::StringOp(uint8_t op) {
    if (op == 0x16) {
        const uint32_t start = Pop();
        uint32_t count = 0;
        while (hub_.ReadByte(start + count) != 0) {
            if (++count >= kMaxString) {
                fault_ = "strsize found no end to the string";
                return SpinCycles(0, count);
            }
        }
        Push(count);
        return kSpinPop + SpinCycles(6, 0) + count * 32 + kSpinPush;
    }
    const uint32_t b = Pop();
    const uint32_t a = Pop();
    uint32_t i = 0;
    bool equal = false;
    for (;; ++i) {
        const uint8_t ca = hub_.ReadByte(a + i);
        const uint8_t cb = hub_.ReadByte(b + i);
        if (ca != cb) {
            break;
        }
        if (ca == 0) {
            equal = true;
            break;
        }
        if (i >= kMaxString) {
            fault_ = "strcomp found no end to the strings";
            return SpinCycles(0, i);
        }
    }
    Push(equal ? 0xFFFFFFFFu : 0u);
    return 2 * kSpinPop + SpinCycles(6, 0) + (i + 1) * 48 + kSpinPush;
}

void SpinCog::Move(uint32_t to, uint32_t from, uint32_t count, uint32_t size) {
    const uint32_t step = 1u << size;
    // Copying upward from below starts at the top, so overlapping moves keep their data.
    const bool downward = from < to;
    const uint32_t last = (count - 1) << size;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t offset = downward ? last - i * step : i * step;
        switch (size) {
            case 0:
                hub_.WriteByte(to + offset, hub_.ReadByte(from + offset));
                break;
            case 1:
                hub_.WriteWord(to + offset, hub_.ReadWord(from + offset));
                break;
            default:
                hub_.WriteLong(to + offset, hub_.ReadLong(from + offset));
                break;
        }
    }
}

uint32_t SpinCog::FillMoveOrWaitPins(uint8_t op, StepResult& result) {
    const uint32_t count = Pop();
    const uint32_t y = Pop();
    const uint32_t x = Pop();
    const uint32_t cost = 3 * kSpinPop + SpinCycles(4, 0);
    if ((op & 3) == 3) {
        // The port argument only sets the carry; the P1 cog compares INA whatever it holds.
        result.wait = op == 0x1B ? CogWait::kPinsEqual : CogWait::kPinsNotEqual;
        result.wait_value = x;
        result.wait_mask = y;
        return cost + SpinCycles(4, 0);
    }
    if (count == 0) {
        return cost + SpinCycles(1, 0);
    }
    const uint32_t size = op & 3;
    const uint32_t period = HubMemory::kSize >> size;
    if (op < 0x1C) {
        // Past one pass round the hub a fill writes the same values again.
        const uint32_t n = std::min(count, period);
        const uint32_t step = 1u << size;
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t address = x + i * step;
            if (size == 0) {
                hub_.WriteByte(address, static_cast<uint8_t>(y));
            } else if (size == 1) {
                hub_.WriteWord(address, static_cast<uint16_t>(y));
            } else {
                hub_.WriteLong(address, y);
            }
        }
        return CappedCycles(cost + SpinCycles(18, 0) + static_cast<uint64_t>(count) * 16);
    }
    if (count > period) {
        fault_ = "a move longer than the hub";
        return cost;
    }
    Move(x, y, count, size);
    return CappedCycles(cost + SpinCycles(24, 0) + static_cast<uint64_t>(count) * 32);
}

uint32_t SpinCog::CogOp(uint8_t op, StepResult& result) {
    switch (op) {
        case 0x20: {  // clkset(mode, frequency)
            const uint32_t frequency = Pop();
            const uint32_t mode = Pop();
            hub_.WriteLong(0, frequency);
            hub_.WriteByte(4, static_cast<uint8_t>(mode));
            // Bit 7 of the mode resets the chip: REBOOT is clkset($80, 0).
            if (mode & 0x80) {
                chip_.Reboot();
            } else {
                chip_.SetClockMode(static_cast<uint8_t>(mode));
            }
            return 2 * kSpinPop + SpinCycles(2, 2);
        }
        case 0x21: {
            const int id = static_cast<int>(Pop() & 7);
            if (id == cog_id_) {
                result.wait = CogWait::kStopped;
            } else {
                chip_.StopCog(id);
            }
            return kSpinPop + SpinCycles(5, 1);
        }
        case 0x22:
            chip_.LockReturn(static_cast<int>(Pop() & 7));
            return kSpinPop + SpinCycles(5, 1);
        case 0x23:
            result.wait = CogWait::kCnt;
            result.wait_value = Pop();
            return kSpinPop + SpinCycles(6, 0);
        case 0x27: {
            const uint32_t pixels = Pop();
            result.wait = CogWait::kVid;
            result.wait_value = Pop();
            result.wait_mask = pixels;
            return 2 * kSpinPop + SpinCycles(3, 0);
        }
        default:
            break;
    }
    uint32_t value = 0;
    uint32_t cost = SpinCycles(8, 0);
    switch (op & 3) {
        case 0: {
            const uint32_t par = Pop() & 0xFFFC;
            const uint32_t code = Pop() & 0xFFFC;
            const uint32_t id = Pop();
            const int started = chip_.StartCog(id > 7 ? kNewCog : static_cast<int>(id), code, par);
            value = started < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(started);
            cost += 3 * kSpinPop + SpinCycles(8, 1);
            break;
        }
        case 1: {
            const int lock = chip_.LockNew();
            value = lock < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(lock);
            cost += SpinCycles(2, 1);
            break;
        }
        case 2:
            value = chip_.LockSet(static_cast<int>(Pop() & 7)) ? 0xFFFFFFFFu : 0u;
            cost += kSpinPop + SpinCycles(3, 1);
            break;
        default:
            value = chip_.LockClear(static_cast<int>(Pop() & 7)) ? 0xFFFFFFFFu : 0u;
            cost += kSpinPop + SpinCycles(3, 1);
            break;
    }
    if ((op & 4) == 0) {
        Push(value);
        cost += kSpinPush;
    }
    return cost;
}

uint32_t SpinCog::Run() {
    // The ROM's start-up for a Spin method on a new cog. On the stack: the method's
    // parameters, then (parameter count << 8 | method index), then the new cog's stack. It
    // builds the new cog's first frame at the bottom of that stack, returning there to the
    // stop stub, and leaves COGINIT's three arguments for the bytecode that follows.
    const uint32_t stack = Pop();
    const uint32_t method = Pop();
    const uint32_t parameter_bytes = (method >> 8) << 2;
    const uint32_t entry = hub_.ReadLong(pbase_ + (method & 0xFF) * 4);
    dcurr_ -= parameter_bytes;
    Move(stack + 12, dcurr_, parameter_bytes, 0);
    hub_.WriteLong(stack, 0xFFFFFFFF);
    hub_.WriteLong(stack + 4, 0xFFF9FFFF);
    hub_.WriteLong(stack + 8, 0);
    const uint32_t par = stack + 12 + parameter_bytes;
    hub_.WriteWord(par + 2, static_cast<uint16_t>(pbase_));
    hub_.WriteWord(par + 4, static_cast<uint16_t>(vbase_));
    hub_.WriteWord(par + 6, static_cast<uint16_t>(stack + 8));
    hub_.WriteWord(par + 8, static_cast<uint16_t>(pbase_ + (entry & 0xFFFF)));
    hub_.WriteWord(par + 10, static_cast<uint16_t>(par + (entry >> 16)));
    Push(0xFFFFFFFF);
    Push(kInterpreterAddress);
    Push(par);
    // The ROM runner is about sixty bytecodes of Spin, costed as such.
    return SpinCycles(0, parameter_bytes * 2) + 60 * (kSpinLowerDispatch + kSpinPush);
}

}  // namespace propeller_sim
