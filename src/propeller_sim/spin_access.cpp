// Variable, memory and register operations: read, write, address and the assignment operators.
#include <bit>

#include "spin_cog.h"
#include "spin_math.h"
#include "spin_timing.h"

namespace propeller_sim {

namespace {

// The interpreter's own registers just below the special ones, which register forms can reach.
enum InterpreterRegister : uint32_t {
    // ReadRegister returns constants for the three mask registers and the cog id. The other
    // registers here map to SpinCog fields, not register RAM, so register forms reach the
    // interpreter's live state.
    kMaskLong = 0x1E5,
    kMaskTop = 0x1E6,
    kMaskWr = 0x1E7,
    kLsb = 0x1E8,
    kId = 0x1E9,
    kDcall = 0x1EA,
    kPbase = 0x1EB,
    kVbase = 0x1EC,
    kDbase = 0x1ED,
    kPcurr = 0x1EE,
    kDcurr = 0x1EF,
};

// 5 gives 0x1F. Widths of 32 or more give all ones, because shifting 1u by 32 is undefined in C++.
uint32_t LowOnes(uint32_t bits) {
    return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

}  // namespace

// CNT and INA are taken from the chip at the time of the read, and INB always reads zero. Any
// register not listed is read from register RAM, with the address wrapped to nine bits.
uint32_t SpinCog::ReadRegister(uint32_t reg) const {
    switch (reg) {
        case kCnt:
            return chip_.Cnt();
        case kIna:
            return chip_.Ina();
        case kInb:
            return 0;
        case kMaskLong:
            return 0xFFFFFFFF;
        case kMaskTop:
            return 0x80000000;
        case kMaskWr:
            return 0x00800000;
        case kLsb:
            return lsb_;
        case kId:
            return static_cast<uint32_t>(cog_id_);
        case kDcall:
            return dcall_;
        case kPbase:
            return pbase_;
        case kVbase:
            return vbase_;
        case kDbase:
            return dbase_;
        case kPcurr:
            return pcurr_;
        case kDcurr:
            return dcurr_;
        default:
            return registers_[reg & 0x1FF];
    }
}

void SpinCog::WriteRegister(uint32_t reg, uint32_t value) {
    switch (reg) {
        // Writes to the read-only registers land in shadow RAM the interpreter never reads.
        case kPar:
        case kCnt:
        case kIna:
        case kInb:
        case kMaskLong:
        case kMaskTop:
        case kMaskWr:
        case kId:
            break;
        // Writing PCURR, DCURR or the base registers here changes the interpreter's program
        // counter, stack or frame directly.
        case kLsb:
            lsb_ = value;
            break;
        case kDcall:
            dcall_ = value;
            break;
        case kPbase:
            pbase_ = value;
            break;
        case kVbase:
            vbase_ = value;
            break;
        case kDbase:
            dbase_ = value;
            break;
        case kPcurr:
            pcurr_ = value;
            break;
        case kDcurr:
            dcurr_ = value;
            break;
        // Any register not listed is stored in register RAM, with the address wrapped to nine
        // bits.
        default:
            registers_[reg & 0x1FF] = value;
            break;
    }
}

// Memory size 0 reads a byte, 1 a word, and anything else a long. A field read shifts the register
// right by lsb and keeps `bits` bits: with lsb 4 and bits 3, the value 0x70 reads as 7. A reversed
// field is then mirrored within its width.
uint32_t SpinCog::ReadTarget(const Target& target) const {
    switch (target.kind) {
        case Target::Kind::kMemory:
            if (target.size == 0) {
                return hub_.ReadByte(target.address);
            }
            if (target.size == 1) {
                return hub_.ReadWord(target.address);
            }
            return hub_.ReadLong(target.address);
        case Target::Kind::kRegister:
            return ReadRegister(target.reg);
        default: {
            const uint32_t field = (ReadRegister(target.reg) >> target.lsb) & LowOnes(target.bits);
            return target.reversed ? ReverseLowBits(field, target.bits) : field;
        }
    }
}

// A field write is a read-modify-write of the whole register, so only bits lsb to lsb+bits-1
// change. With lsb 4 and bits 4, writing 0xA to 0xFFFF gives 0xFFAF. A reversed value is mirrored
// before it is masked.
void SpinCog::WriteTarget(const Target& target, uint32_t value) {
    switch (target.kind) {
        case Target::Kind::kMemory:
            if (target.size == 0) {
                hub_.WriteByte(target.address, static_cast<uint8_t>(value));
            } else if (target.size == 1) {
                hub_.WriteWord(target.address, static_cast<uint16_t>(value));
            } else {
                hub_.WriteLong(target.address, value);
            }
            break;
        case Target::Kind::kRegister:
            WriteRegister(target.reg, value);
            break;
        default: {
            const uint32_t ones = LowOnes(target.bits);
            const uint32_t field = target.reversed ? ReverseLowBits(value, target.bits) : value;
            const uint32_t mask = ones << target.lsb;
            WriteRegister(target.reg,
                          (ReadRegister(target.reg) & ~mask) | ((field & ones) << target.lsb));
            break;
        }
    }
}

// Operation 3 pushes the target's address: the hub address cut to 16 bits for memory, the register
// number otherwise. Each case returns only its own cycles; the caller adds the decode cost.
uint32_t SpinCog::Access(const Target& target, uint32_t operation) {
    switch (operation & 3) {
        case 0:
            Push(ReadTarget(target));
            return kSpinAccess + kSpinPush;
        case 1:
            WriteTarget(target, Pop());
            return kSpinAccess + kSpinPop;
        case 2:
            return kSpinAccess + Assign(target);
        default:
            Push(target.kind == Target::Kind::kMemory ? target.address & 0xFFFF : target.reg);
            return SpinCycles(3, 0) + kSpinPush;
    }
}

// Bit 7 of the assignment byte asks for the result to be left on the stack. Bits 6 to 3 are tested
// from the top down, and the first set bit picks the operation.
uint32_t SpinCog::Assign(const Target& target) {
    const uint32_t op = FetchByte();
    const bool keep = (op & 0x80) != 0;
    if ((op & 0x7E) == 0) {  // plain write, the value optionally left on the stack
        const uint32_t value = Pop();
        // The popped value still sits in its slot, so moving dcurr back up by 4 leaves it on the
        // stack without writing a copy.
        if (keep) {
            dcurr_ += 4;
        }
        WriteTarget(target, value);
        return kSpinPop + SpinCycles(4, 1);
    }
    const uint32_t old = ReadTarget(target);
    uint32_t value = old;
    uint32_t pushed = old;
    uint32_t cost = kSpinAssign;
    if (op & 0x40) {  // math assignment; bit 5 clear puts the variable on the left
        const uint32_t code = op & 31;
        if (SpinMathIsUnary(code)) {
            value = SpinMath(code, 0, old);
        } else {
            const uint32_t operand = Pop();
            // With bit 5 set, the popped operand becomes the left operand and the variable the
            // right.
            value = (op & 0x20) ? SpinMath(code, operand, old) : SpinMath(code, old, operand);
            cost += kSpinPop;
        }
        pushed = value;
        cost += SpinMathCycles(code);
    } else if (op & 0x20) {  // ++ and --, masked to the variable's size; bit 3 marks post
        value = (op & 0x10) ? old - 1 : old + 1;
        // Case 0 masks to a field's width, or to all 32 bits otherwise. Cases 1 and 2 wrap at a
        // byte and a word: a byte 0xFF incremented becomes 0. Case 3 does not mask.
        switch ((op >> 1) & 3) {
            case 0:
                value &= target.kind == Target::Kind::kField ? LowOnes(target.bits) : 0xFFFFFFFFu;
                break;
            case 1:
                value &= 0xFF;
                break;
            case 2:
                value &= 0xFFFF;
                break;
            default:
                break;
        }
        // Post forms push the old value; pre forms push the new one.
        pushed = (op & 0x08) ? old : value;
    } else if (op & 0x10) {  // ~ and ~~ sign-extend; post-clear and post-set keep the old value
        // Post-clear and post-set write 0 or all ones and push the old value, which `pushed` still
        // holds.
        if (op & 0x08) {
            value = (op & 0x04) ? 0xFFFFFFFFu : 0u;
        } else if (op & 0x04) {
            // Sign-extends from bit 15, so 0x8000 becomes 0xFFFF8000.
            value = static_cast<uint32_t>(static_cast<int32_t>(old << 16) >> 16);
            pushed = value;
        } else {
            // Sign-extends from bit 7, so 0x80 becomes 0xFFFFFF80.
            value = static_cast<uint32_t>(static_cast<int32_t>(old << 24) >> 24);
            pushed = value;
        }
    } else if (op & 0x08) {  // ?var and var?: the ROM's 32-round shift register
        // A zero seed is replaced by 1, because zero has even parity and would shift to zero on
        // every round. Each of the 32 rounds shifts in the parity of the tapped bits, leftward or
        // rightward as bit 2 selects.
        value = old == 0 ? 1 : old;
        const uint32_t taps = (op & 0x04) ? 0x8000000Bu : 0x17u;
        for (int i = 0; i < 32; ++i) {
            const uint32_t parity = static_cast<uint32_t>(std::popcount(value & taps) & 1);
            value = (op & 0x04) ? (value << 1 | parity) : (value >> 1 | parity << 31);
        }
        pushed = value;
        cost += SpinCycles(3 + 32 * 3, 0);
    } else {  // the end of a repeat-from-to loop: step the variable, branch back while in range
        // The operands are popped from the top: `to`, then `from`, then, when bit 2 is set, a step
        // pushed before both.
        const uint32_t to = Pop();
        const uint32_t from = Pop();
        uint32_t step = 1;
        if (op & 0x04) {
            step = Pop();
        }
        const int32_t offset = FetchSignedOffset();
        uint32_t low = from;
        uint32_t high = to;
        // A loop runs downward when `to` is below `from` (signed), and the bounds are swapped so
        // that the range test is inclusive either way. From 1 to 3 with the variable at 3, the new
        // value 4 is out of range, so there is no branch back and the variable is left at 4.
        const bool reverse = static_cast<int32_t>(to) < static_cast<int32_t>(from);
        value = reverse ? old - step : old + step;
        if (reverse) {
            low = to;
            high = from;
        }
        if (static_cast<int32_t>(value) >= static_cast<int32_t>(low) &&
            static_cast<int32_t>(value) <= static_cast<int32_t>(high)) {
            pcurr_ += static_cast<uint32_t>(offset);
        }
        WriteTarget(target, value);
        return cost + 3 * kSpinPop + SpinCycles(12, 1);
    }
    if (keep) {
        Push(pushed);
    }
    WriteTarget(target, value);
    return cost;
}

// Bit 5 selects the local frame at dbase instead of the variables at vbase, and bits 4 to 2 give a
// long offset of 0 to 28. So 0x64 reads the long at dbase+4, and its low two bits select the
// operation.
uint32_t SpinCog::VariableOp(uint8_t op) {
    Target target;
    target.address = ((op & 0x20) ? dbase_ : vbase_) + (op & 0x1Cu);
    return SpinCycles(6, 0) + Access(target, op);
}

// Bits 6 and 5 give the size (0 byte, 1 word, 2 long). Bit 4 pops an index scaled by the size, so
// word index 3 adds 6; this index is above the base address on the stack. Bits 3 and 2 select a
// popped absolute address or an offset from pbase, vbase or dbase.
uint32_t SpinCog::MemoryOp(uint8_t op) {
    Target target;
    target.size = static_cast<uint8_t>((op >> 5) & 3);
    uint32_t index = 0;
    uint32_t cost = SpinCycles(10, 0);
    if (op & 0x10) {
        index = Pop() << target.size;
        cost += kSpinPop;
    }
    uint32_t address = 0;
    switch ((op >> 2) & 3) {
        case 0:
            address = Pop();
            cost += kSpinPop;
            break;
        case 1:
            address = FetchUnsignedOffset() + pbase_;
            cost += SpinCycles(8, 1);
            break;
        case 2:
            address = FetchUnsignedOffset() + vbase_;
            cost += SpinCycles(8, 1);
            break;
        default:
            address = FetchUnsignedOffset() + dbase_;
            cost += SpinCycles(8, 1);
            break;
    }
    target.address = address + index;
    return cost + Access(target, op);
}

uint32_t SpinCog::RegisterOp(uint8_t op) {
    Target target;
    uint32_t operation = op & 3;
    uint32_t cost = 0;
    // 0x24 to 0x26 take the operation from their low two bits and pop a value whose low nibble
    // selects register 0x1F0 to 0x1FF.
    if (op < 0x3D) {  // SPR[index]: the low nibble picks one of the sixteen special registers
        target.kind = Target::Kind::kRegister;
        target.reg = 0x1F0 | (Pop() & 0xF);
        cost += kSpinPop + SpinCycles(6, 0);
        return cost + Access(target, operation);
    }
    const uint32_t byte = FetchByte();
    // The next byte's low five bits select register 0x1E0 to 0x1FF, and its bits 6 and 5 the
    // operation. 0x3F works on the whole register, 0x3D on one popped bit, and 0x3E on a popped
    // bit range.
    target.reg = 0x1E0 | (byte & 0x1F);
    operation = (byte >> 5) & 3;
    cost += SpinCycles(8, 1);
    if (op == 0x3F) {
        target.kind = Target::Kind::kRegister;
        return cost + Access(target, operation);
    }
    uint32_t first = 0;
    uint32_t second = 0;
    if (op == 0x3D) {
        first = second = Pop() & 31;
        cost += kSpinPop;
    } else {
        // `second` is on top, so the first bit number was pushed before the second.
        second = Pop() & 31;
        first = Pop() & 31;
        cost += 2 * kSpinPop;
    }
    // reg[first..second]: a field written low bit first when first is the lower bit number
    target.kind = Target::Kind::kField;
    // reg[0..3] becomes lsb 0, bits 4, reversed; reg[7..4] becomes lsb 4, bits 4, not reversed; a
    // single bit gives bits 1.
    target.reversed = first < second;
    target.lsb = first < second ? first : second;
    target.bits = (first < second ? second - first : first - second) + 1;
    cost += SpinCycles(12, 0);
    return cost + Access(target, operation);
}

}  // namespace propeller_sim
