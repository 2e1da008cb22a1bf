#pragma once

#include <array>
#include <cstdint>

namespace propeller_sim {

// A cog's 512 longs of register RAM. The top sixteen are the special registers; a Spin cog keeps
// only those meaningful, its bytecode engine lives outside cog RAM.
enum SpecialRegister : uint32_t {
    kPar = 0x1F0,
    kCnt = 0x1F1,
    kIna = 0x1F2,
    kInb = 0x1F3,
    kOuta = 0x1F4,
    kOutb = 0x1F5,
    kDira = 0x1F6,
    kDirb = 0x1F7,
    kCtra = 0x1F8,
    kCtrb = 0x1F9,
    kFrqa = 0x1FA,
    kFrqb = 0x1FB,
    kPhsa = 0x1FC,
    kPhsb = 0x1FD,
    kVcfg = 0x1FE,
    kVscl = 0x1FF,
};

using CogRam = std::array<uint32_t, 512>;

}  // namespace propeller_sim
