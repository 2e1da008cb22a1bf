/*
 * Executes the Spin interpreter one bytecode per Step, dispatching on the opcode's range to group
 * methods that work on the stack, frames and program counter kept in hub RAM, and adding up the
 * chip cycles of the path taken. The first Step loads the start-up words through PAR and charges
 * their cost once. Waits and self-stops come back in a StepResult and are latched in the cog: a
 * waiting cog keeps reporting the same wait until ResumeAfterWait clears it, and a stopped cog
 * keeps reporting kStopped. A group reports a fault by setting fault_; this, or pcurr or dcurr
 * leaving hub RAM, stops the cog and returns a message.
 */
#include "spin_cog.h"

#include <cstdio>
#include <utility>

#include "spin_math.h"
#include "spin_timing.h"

namespace propeller_sim {

namespace {

// Where the first method of a cog returns to: the ROM's "cogstop(cogid)" stub. The boot loader
// and the Spin cog start-up both leave this address in the outermost frame.
constexpr uint32_t kStopStub = 0xFFF9;
// A pcurr at or past this address is outside hub RAM. Step lets dcurr equal it, since a full stack
// ends exactly here, but not exceed it.
constexpr uint32_t kRamEnd = HubMemory::kRamSize;

}  // namespace

// PAR is cut to a long-aligned 16-bit address, so 0x12347 is stored as 0x2344.
SpinCog::SpinCog(int cog_id, uint32_t par, ChipServices& chip, CogRam& registers)
    : cog_id_(cog_id), chip_(chip), registers_(registers), hub_(chip.Hub()) {
    registers_[kPar] = par & 0xFFFC;
}

void SpinCog::Start() {
    // The interpreter takes its five start-up words from PAR+2 on its first instructions, so a
    // hub written between COGINIT and the cog's start is seen.
    const uint32_t par = registers_[kPar];
    pbase_ = hub_.ReadWord(par + 2);
    vbase_ = hub_.ReadWord(par + 4);
    dbase_ = hub_.ReadWord(par + 6);
    pcurr_ = hub_.ReadWord(par + 8);
    dcurr_ = hub_.ReadWord(par + 10);
    started_ = true;
}

void SpinCog::ResumeAfterWait() {
    waiting_ = CogWait::kNone;
}

// Sets stopped_, so every later Step returns kStopped. The message gives the cog id and the low 16
// bits of pcurr, which already points past the bytes fetched for the failing bytecode.
StepResult SpinCog::Fault(const char* what, uint32_t cycles) {
    stopped_ = true;
    StepResult result;
    result.cycles = cycles;
    result.wait = CogWait::kFault;
    char where[32];
    std::snprintf(where, sizeof where, " (pcurr $%04X)", static_cast<unsigned>(pcurr_ & 0xFFFF));
    result.fault = "cog " + std::to_string(cog_id_) + ": " + what + where;
    return result;
}

// With bit 7 clear, the byte alone is a 7-bit signed offset, so 0x7F gives -1. With bit 7 set, its
// low seven bits and the next byte form a 15-bit signed offset, so 0xFF 0xFF also gives -1.
// Branches add the offset to pcurr after the offset bytes.
int32_t SpinCog::FetchSignedOffset() {
    const uint32_t first = FetchByte();
    if ((first & 0x80) == 0) {
        return static_cast<int32_t>(first << 25) >> 25;
    }
    const uint32_t value = (first & 0x7F) << 8 | FetchByte();
    return static_cast<int32_t>(value << 17) >> 17;
}

// One byte gives 0 to 127; with bit 7 set, the next byte extends the value up to 0x7FFF.
uint32_t SpinCog::FetchUnsignedOffset() {
    const uint32_t first = FetchByte();
    if ((first & 0x80) == 0) {
        return first;
    }
    return (first & 0x7F) << 8 | FetchByte();
}

StepResult SpinCog::Step() {
    StepResult result;
    if (stopped_) {
        result.wait = CogWait::kStopped;
        return result;
    }
    // No bytecode runs while a wait is latched: the chip gets the same wait, value and mask again
    // until it calls ResumeAfterWait.
    if (waiting_ != CogWait::kNone) {
        result.wait = waiting_;
        result.wait_value = wait_value_;
        result.wait_mask = wait_mask_;
        return result;
    }
    uint32_t cycles = 0;
    // The start-up cost is added to the cycles of the first bytecode, so the first Step reports
    // both.
    if (!started_) {
        Start();
        cycles += SpinCycles(2 + 5 * 4 + 1, 5);
    }
    if (pcurr_ >= kRamEnd) {
        // Returning from the first method leaves pcurr at the stub address above hub RAM. The stub
        // is not executed; instead the cog stops and is charged a fixed cost for that path.
        if (pcurr_ == kStopStub) {
            stopped_ = true;
            result.cycles = cycles + kSpinLowerDispatch + kSpinAccess + kSpinPush +
                            kSpinLowerDispatch + SpinCycles(4, 1);
            result.wait = CogWait::kStopped;
            return result;
        }
        return Fault("the program ran outside hub RAM", cycles);
    }

    const uint8_t op = FetchByte();
    // 0x40 to 0x7F are variable operations, 0x80 to 0xDF memory operations, and 0xE0 to 0xFF math
    // on the stack, with the low five bits as the math code.
    if (op >= 0x40) {
        cycles += kSpinUpperDispatch;
        if (op < 0x80) {
            cycles += VariableOp(op);
        } else if (op < 0xE0) {
            cycles += MemoryOp(op);
        } else {
            const uint32_t code = op & 31u;
            if (SpinMathIsUnary(code)) {
                const uint32_t right = Pop();
                Push(SpinMath(code, 0, right));
                cycles += kSpinPop;
            } else {
                // The right operand is on top, so the left operand must be pushed first.
                const uint32_t right = Pop();
                const uint32_t left = Pop();
                Push(SpinMath(code, left, right));
                cycles += 2 * kSpinPop;
            }
            cycles += SpinMathCycles(code) + kSpinPush;
        }
    } else {
        cycles += kSpinLowerDispatch;
        switch (op) {
            case 0x00:
            case 0x01:
            case 0x02:
            case 0x03:
                cycles += DropAnchor(op);
                break;
            case 0x04:
            case 0x05:
            case 0x06:
            case 0x07:
                cycles += Call(op);
                break;
            case 0x08:
            case 0x09:
            case 0x0A:
            case 0x0B:
                cycles += Branch(op);
                break;
            case 0x0C:
            case 0x0D:
            case 0x0E:
            case 0x0F:
            case 0x10:
            case 0x11:
            case 0x12:
            case 0x13:
                cycles += CaseOrLook(op);
                break;
            case 0x14:
                // Pops a byte count and moves dcurr down by that many bytes, discarding stack
                // contents without reading them.
                dcurr_ -= Pop();
                cycles += kSpinPop + SpinCycles(2, 0);
                break;
            case 0x15:
                cycles += Run();
                break;
            case 0x16:
            case 0x17:
                cycles += StringOp(op);
                break;
            case 0x18:
            case 0x19:
            case 0x1A:
            case 0x1B:
            case 0x1C:
            case 0x1D:
            case 0x1E:
            case 0x1F:
                cycles += FillMoveOrWaitPins(op, result);
                break;
            case 0x20:
            case 0x21:
            case 0x22:
            case 0x23:
            case 0x27:
            case 0x28:
            case 0x29:
            case 0x2A:
            case 0x2B:
            case 0x2C:
            case 0x2D:
            case 0x2E:
            case 0x2F:
                cycles += CogOp(op, result);
                break;
            case 0x24:
            case 0x25:
            case 0x26:
            case 0x3D:
            case 0x3E:
            case 0x3F:
                cycles += RegisterOp(op);
                break;
            case 0x30:
            case 0x31:
            case 0x32:
            case 0x33:
                cycles += ReturnOrAbort(op);
                break;
            case 0x34:
            case 0x35:
            case 0x36:
                // 0x34, 0x35 and 0x36 push -1, 0 and 1; for 0x34 the subtraction wraps to
                // 0xFFFFFFFF.
                Push(static_cast<uint32_t>(op) - 0x35);
                cycles += SpinCycles(3, 0) + kSpinPush;
                break;
            case 0x37: {
                const uint32_t data = FetchByte();
                const uint32_t n = data & 31;
                // Rotates 2 left by n. For example, n = 3 gives 16, and n = 31 gives 1 because 2
                // >> 1 supplies the wrapped bit. n = 0 is handled separately because a shift by 32
                // is undefined. Bit 5 then subtracts one (16 becomes 15), and bit 6 inverts the
                // result.
                uint32_t x = n == 0 ? 2u : (2u << n | 2u >> (32 - n));
                if (data & 0x20) {
                    x -= 1;
                }
                if (data & 0x40) {
                    x = ~x;
                }
                Push(x);
                cycles += SpinCycles(9, 1) + kSpinPush;
                break;
            }
            case 0x38:
            case 0x39:
            case 0x3A:
            case 0x3B: {
                uint32_t x = 0;
                // 0x38 to 0x3B read one to four constant bytes, most significant first; 0x39
                // followed by 0x12 0x34 pushes 0x1234.
                for (int i = 0; i <= op - 0x38; ++i) {
                    x = x << 8 | FetchByte();
                }
                Push(x);
                cycles += SpinCycles(1 + 4 * (op - 0x37u), op - 0x37u) + kSpinPush;
                break;
            }
            default:
                return Fault("unknown bytecode", cycles);
        }
    }

    // A group's fault is reported only after the step ends, so it carries the cycles spent up to
    // that point.
    if (fault_ != nullptr) {
        const char* what = fault_;
        fault_ = nullptr;
        return Fault(what, cycles);
    }
    if (dcurr_ > kRamEnd) {
        return Fault("the stack left hub RAM", cycles);
    }
    result.cycles = cycles;
    // Only real waits are latched for the chip to resolve; a kStopped from a group makes every
    // later Step report kStopped.
    if (result.wait == CogWait::kCnt || result.wait == CogWait::kPinsEqual ||
        result.wait == CogWait::kPinsNotEqual || result.wait == CogWait::kVid) {
        waiting_ = result.wait;
        wait_value_ = result.wait_value;
        wait_mask_ = result.wait_mask;
    } else if (result.wait == CogWait::kStopped) {
        stopped_ = true;
    }
    return result;
}

uint32_t SpinCog::DropAnchor(uint8_t op) {
    // Frame: pbase with the try/no-push flags, vbase, dbase, and the word that becomes the
    // return pcurr; dcall chains anchors whose call has not been reached yet.
    hub_.WriteWord(dcurr_, static_cast<uint16_t>(pbase_ | (op & 3u)));
    hub_.WriteWord(dcurr_ + 2, static_cast<uint16_t>(vbase_));
    hub_.WriteWord(dcurr_ + 4, static_cast<uint16_t>(dbase_));
    hub_.WriteWord(dcurr_ + 6, static_cast<uint16_t>(dcall_));
    // dcall now points at the anchor's fourth word, which holds the previous dcall, so the anchors
    // form a chain that Call unlinks. The zero long pushed after the 8-byte frame becomes the
    // first long at the callee's dbase.
    dcall_ = dcurr_ + 6;
    dcurr_ += 8;
    Push(0);
    return SpinCycles(10, 4) + kSpinPush;
}

// 0x04 is a relative jump. 0x05 calls method `index` of the current object. 0x06 and 0x07 first
// read an object entry whose low word is added to pbase and high word to vbase, then read a second
// byte as the method index; 0x07 also adds a popped value to the object index.
uint32_t SpinCog::Call(uint8_t op) {
    if (op == 0x04) {
        const int32_t offset = FetchSignedOffset();
        pcurr_ += static_cast<uint32_t>(offset);
        return SpinCycles(8, 1);
    }
    uint32_t cost = 0;
    uint32_t index = FetchByte();
    if (op != 0x05) {
        if (op == 0x07) {
            index += Pop();
            cost += kSpinPop;
        }
        const uint32_t object = hub_.ReadLong(pbase_ + index * 4);
        pbase_ += object & 0xFFFF;
        vbase_ += object >> 16;
        index = FetchByte();
        cost += SpinCycles(12, 2);
    }
    // In a method entry, the low word is the code's offset from pbase and the high word is the
    // number of bytes added to dcurr.
    const uint32_t entry = hub_.ReadLong(pbase_ + index * 4);
    // Uses the newest anchor: its fourth word, which held the previous dcall, is overwritten with
    // the return pcurr, and dbase is set two bytes past it, on the zero long DropAnchor pushed.
    dbase_ = dcall_;
    dcall_ = hub_.ReadWord(dcall_);
    hub_.WriteWord(dbase_, static_cast<uint16_t>(pcurr_));
    dbase_ += 2;
    dcurr_ += entry >> 16;
    pcurr_ = pbase_ + (entry & 0xFFFF);
    return cost + SpinCycles(18, 4);
}

// 0x0A and 0x0B pop and branch on zero or nonzero without pushing back. For djnz, a count of 1
// becomes 0: it does not jump and the count is dropped.
uint32_t SpinCog::Branch(uint8_t op) {
    uint32_t x = Pop();
    const int32_t offset = FetchSignedOffset();
    bool jump = false;
    bool push = false;
    switch (op) {
        case 0x08:  // tjz: jump on zero, else keep the value
            jump = x == 0;
            push = !jump;
            break;
        case 0x09:  // djnz: keep the count while looping
            --x;
            jump = x != 0;
            push = jump;
            break;
        case 0x0A:
            jump = x == 0;
            break;
        default:
            jump = x != 0;
            break;
    }
    if (jump) {
        pcurr_ += static_cast<uint32_t>(offset);
    }
    if (push) {
        Push(x);
        return kSpinPop + SpinCycles(12, 1) + kSpinPush;
    }
    return kSpinPop + SpinCycles(13, 1);
}

uint32_t SpinCog::CaseOrLook(uint8_t op) {
    // The case target is below the end address, which is taken as an offset from pbase.
    if (op == 0x0C) {  // casedone: leave the case at its end address
        Pop();         // the case target
        const uint32_t address = Pop();
        pcurr_ = pbase_ + address;
        return 2 * kSpinPop + SpinCycles(4, 0);
    }
    // Drops three longs (the counter, return address and target of the lookup) and pushes zero in
    // their place.
    if (op == 0x0F) {  // lookdone: no match, the result is zero
        dcurr_ -= 12;
        Push(0);
        return SpinCycles(4, 0) + kSpinPush;
    }
    const bool is_case = op < 0x0F;
    int32_t offset = 0;
    if (is_case) {
        offset = FetchSignedOffset();
    }
    // 0x0D tests one case value and 0x0E a case range. 0x10 and 0x11 are lookup and lookdown of
    // one value, and 0x12 and 0x13 the range forms.
    const bool range = is_case ? op == 0x0E : (op & 2) != 0;
    const bool lookdown = !is_case && (op & 1) != 0;
    uint32_t high = Pop();
    uint32_t low = range ? Pop() : high;
    // The target is read in place and not popped. Below it sit the lookup's return address and,
    // beneath that, its running counter.
    const uint32_t x = hub_.ReadLong(dcurr_ - 4);  // case/look target
    const uint32_t target_slot = dcurr_ - 4;
    const uint32_t index = hub_.ReadLong(target_slot - 8);  // look: counter below the address
    const bool reverse = static_cast<int32_t>(high) < static_cast<int32_t>(low);
    uint32_t value;
    if (!reverse) {
        // Lookdown gives the position of x, so with counter 1, range 10..15 and x 12 the result is
        // 3. Lookup gives the element at position x.
        value = lookdown ? index + x - low : x - index + low;
    } else {
        value = index - x + low;
    }
    if (reverse) {
        std::swap(low, high);
    }
    bool in_range = static_cast<int32_t>(x) >= static_cast<int32_t>(low) &&
                    static_cast<int32_t>(x) <= static_cast<int32_t>(high);
    const uint32_t span = high - low;
    if (!is_case && !lookdown) {
        // Lookup tests the position x against counter..counter+span, with unsigned comparisons.
        // With counter 1 and range 10..15, positions 1 to 6 match.
        in_range = x >= index && index + span >= x;
    }
    const uint32_t cost = (range ? 3 : 2) * kSpinPop + SpinCycles(24, 1);
    if (is_case) {
        if (in_range) {
            pcurr_ += static_cast<uint32_t>(offset);
        }
        return cost;
    }
    // On a miss, the counter moves past this list's span+1 elements, ready for the next value or
    // range.
    hub_.WriteLong(target_slot - 8, in_range ? value : index + span + 1);
    if (in_range) {
        const uint32_t address = hub_.ReadLong(target_slot - 4);
        // The target and address slots are removed, leaving the result in the counter slot on top
        // of the stack. The program then continues at the lookup's end address.
        dcurr_ = target_slot - 4;
        pcurr_ = pbase_ + address;
        return cost + 2 * kSpinPop + SpinCycles(2, 1);
    }
    return cost + SpinCycles(2, 1);
}

}  // namespace propeller_sim
