#include "pasm_cog.h"

#include "chip.h"
#include "pasm_alu.h"

namespace propeller_sim {

using namespace pasm;

namespace {

// The counter as a source operand is latched two clocks into the instruction; WAITCNT
// compares from its third clock on and finishes three clocks after the match. Together these
// give the chip's minimum of 9 between reading CNT and the WAITCNT that waits for it.
constexpr uint64_t kCntReadOffset = 2;
constexpr uint64_t kWaitCompareOffset = 3;
constexpr uint64_t kWaitExitCycles = 3;
constexpr uint64_t kWaitVidCycles = 7;

}  // namespace

// PAR, CNT, INA and the phase registers read as themselves only through the source field; as
// a destination they read the register RAM behind them.
uint32_t PasmCog::Source(uint32_t address, uint64_t time) const {
    if (address < kPar) {
        return (*ram_)[address];
    }
    switch (address) {
        case kPar:
            return par_;
        case kCnt:
            return static_cast<uint32_t>(time + kCntReadOffset);
        case kIna:
            return chip_->Ina();
        case kPhsa:
            return Phase(0, time + kCntReadOffset);
        case kPhsb:
            return Phase(1, time + kCntReadOffset);
        default:
            return (*ram_)[address];
    }
}

namespace {

// Whether a counter in this CTR mode adds FRQ on a clock with these pins: the PLL, NCO and
// DUTY modes always, the level and logic modes by their pins. Edges need the pins to change
// within a run of the cog, which is not simulated, so the edge modes do not count.
bool CounterCounts(uint32_t ctr, uint32_t pins) {
    const uint32_t mode = (ctr >> 26) & 0x1F;
    if (mode == 0) {
        return false;
    }
    if (mode < 8) {
        return true;
    }
    const uint32_t a = (pins >> (ctr & 31)) & 1;
    const uint32_t b = (pins >> ((ctr >> 9) & 31)) & 1;
    if (mode >= 16) {
        return ((mode >> (b << 1 | a)) & 1) != 0;
    }
    switch (mode & 3) {
        case 0:
        case 1:
            return mode < 12 ? a != 0 : a == 0;
        default:
            return false;
    }
}

}  // namespace

uint32_t PasmCog::Phase(int counter, uint64_t time) const {
    const uint32_t ctr = (*ram_)[kCtra + counter];
    if (time <= synced_[counter] || !CounterCounts(ctr, chip_->Ina())) {
        return phs_[counter];
    }
    const uint64_t clocks = time - synced_[counter];
    return phs_[counter] + static_cast<uint32_t>(clocks * (*ram_)[kFrqa + counter]);
}

void PasmCog::WriteCounterRegister(uint32_t address, uint32_t value, uint64_t time) {
    const int counter = static_cast<int>(address & 1);
    const uint64_t at = time + kCntReadOffset;
    phs_[counter] = address >= kPhsa ? value : Phase(counter, at);
    synced_[counter] = at;
}

// Cog n has the hub every 16 clocks, at clocks 2n (mod 16); an instruction that starts right
// on its window takes 8.
uint32_t PasmCog::HubCycles(uint64_t time) const {
    const uint32_t phase = static_cast<uint32_t>(time) & 15;
    return 8 + ((static_cast<uint32_t>(2 * id_) + 16 - phase) & 15);
}

PasmExit PasmCog::Run(uint64_t& time, uint64_t limit, uint64_t& steps, uint64_t max_steps) {
    CogRam& ram = *ram_;
    uint64_t t = time;
    uint32_t pc = pc_;
    bool c = c_;
    bool z = z_;
    PasmExit exit = PasmExit::kLimit;
    while (t < limit) {
        if (steps >= max_steps) {
            exit = PasmExit::kBudget;
            break;
        }
        ++steps;
        const uint32_t ins = ram[pc];
        const uint32_t next = (pc + 1) & 0x1FF;
        // The chip cancels whatever it fetches from the last register.
        if (pc == 0x1FF || !ConditionHolds(ins, c, z)) {
            pc = next;
            t += 4;
            continue;
        }
        const uint32_t op = ins >> 26;
        const uint32_t dest = (ins >> 9) & 0x1FF;
        const uint32_t s = (ins & kImmBit) ? (ins & 0x1FF) : Source(ins & 0x1FF, t);
        const uint32_t d = ram[dest];
        uint64_t cycles = 4;
        uint32_t new_pc = next;
        AluOut o;

        if (op < kMul) {
            cycles = HubCycles(t);
            const uint64_t access = t + cycles - 8;
            HubMemory& hub = chip_->Hub();
            if (op == kHubOp) {
                const Chip::HubOpResult h = chip_->HubOperation(id_, s & 7, d, access);
                o.r = h.result;
                o.c = h.carry;
                if (h.changed_cogs) {
                    exit = PasmExit::kChipChanged;
                }
            } else {
                const bool read = (ins & kWrBit) != 0;
                if (!read) {
                    if (op == kRdByte) {
                        hub.WriteByte(s, static_cast<uint8_t>(d));
                    } else if (op == kRdWord) {
                        hub.WriteWord(s, static_cast<uint16_t>(d));
                    } else {
                        hub.WriteLong(s, d);
                    }
                }
                o.r = op == kRdByte   ? hub.ReadByte(s)
                      : op == kRdWord ? hub.ReadWord(s)
                                      : hub.ReadLong(s);
                o.c = chip_->HubCarry();
            }
            chip_->SetBusValue(o.r);
            o.z = o.r == 0;
        } else if (op < kRor) {
            // Not finished on this chip: these take the hub bus as it stands, in 4 clocks.
            o.r = chip_->BusValue();
            o.c = chip_->HubCarry();
            o.z = o.r == 0;
        } else {
            o = Alu(op, d, s, c, z, next);
            if (op == kJmpRet) {
                new_pc = s & 0x1FF;
            } else if (op < kDjnz) {
                // register arithmetic and logic: nothing more to do
            } else if (op <= kTjz) {
                const bool jump = op == kDjnz ? d != 1 : (op == kTjnz ? d != 0 : d == 0);
                if (jump) {
                    new_pc = s & 0x1FF;
                } else {
                    cycles = 8;  // the instruction fetched from the jump target is dropped
                }
            } else if (op == kWaitCnt) {
                const uint64_t compare = t + kWaitCompareOffset;
                const uint32_t until = d - static_cast<uint32_t>(compare);
                cycles = kWaitCompareOffset + until + kWaitExitCycles;
            } else if (op == kWaitPeq || op == kWaitPne) {
                const bool equal = op == kWaitPeq;
                if ((((chip_->Ina() & s) == d) == equal)) {
                    cycles = kWaitCompareOffset + kWaitExitCycles;
                } else {
                    wait_ = PinWait{s, d, equal, t};
                    exit = PasmExit::kWaitPins;
                    cycles = 0;  // the chip sets the clock once the pins match
                }
            } else if (op == kWaitVid) {
                cycles = kWaitVidCycles;
            }
        }

        if (ins & kWcBit) {
            c = o.c;
        }
        if (ins & kWzBit) {
            z = o.z;
        }
        if ((ins & kWrBit) && o.write) {
            if (dest >= kPar) {
                if (dest >= kCtra && dest <= kPhsb) {
                    WriteCounterRegister(dest, o.r, t);
                } else if ((dest == kOuta || dest == kDira) && exit == PasmExit::kLimit) {
                    exit = PasmExit::kPinsChanged;
                }
            }
            ram[dest] = o.r;
        }
        pc = new_pc;
        t += cycles;
        if (exit != PasmExit::kLimit) {
            break;
        }
    }
    time = t;
    pc_ = pc;
    c_ = c;
    z_ = z;
    return exit;
}

}  // namespace propeller_sim
