#include "chip.h"
#include "simulate/sim_chip.h"

namespace lumora {

namespace {

// Every cog spends at least four cycles on an instruction, so eight cogs take at most two
// steps a cycle; a budget above that only stops a chip that stopped counting time.
constexpr std::uint64_t kStepsPerCycle = 2;

class PropellerChip : public SimChip {
  public:
    explicit PropellerChip(std::span<const std::uint8_t> rom) { chip_.LoadRom(rom); }

    std::string Boot(std::span<const std::uint8_t> image) override {
        const propeller_sim::ImageCheck check = chip_.LoadImage(image);
        return check.ok ? std::string() : check.message;
    }

    std::string Run(std::uint64_t cycles) override {
        const propeller_sim::RunResult result =
            chip_.RunCycles(cycles, cycles * kStepsPerCycle + 16);
        switch (result.stop) {
            case propeller_sim::RunStop::kReachedTime:
                return {};
            case propeller_sim::RunStop::kAllStopped:
                return "the program ended: no cog runs";
            default:
                return result.message.empty() ? std::string("the chip stopped") : result.message;
        }
    }

    propeller_sim::HubMemory& Hub() override { return chip_.Hub(); }
    std::uint32_t ClockFrequency() const override { return chip_.ClockFrequency(); }
    std::uint8_t RunningCogs() const override {
        std::uint8_t mask = 0;
        for (int id = 0; id < 8; ++id) {
            if (chip_.Cog(id).kind != propeller_sim::CogKind::kStopped) {
                mask = static_cast<std::uint8_t>(mask | 1u << id);
            }
        }
        return mask;
    }

  private:
    propeller_sim::Chip chip_;
};

}  // namespace

std::unique_ptr<SimChip> MakePropellerChip(std::span<const std::uint8_t> rom) {
    return std::make_unique<PropellerChip>(rom);
}

}  // namespace lumora
