#include "spin_cog.h"

namespace propeller_sim {

SpinCog::SpinCog(int cog_id, uint32_t par, ChipServices& chip, CogRam& registers)
    : cog_id_(cog_id), chip_(chip), registers_(registers) {
    registers_[kPar] = par;
}

}  // namespace propeller_sim
