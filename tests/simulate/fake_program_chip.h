#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "simulate/bridge_mailbox.h"
#include "simulate/sim_chip.h"

namespace lumora::testing {

// Where the fake program keeps its mailboxes, screen and colours.
inline constexpr std::uint32_t kFakeVga = 0x0100;
inline constexpr std::uint32_t kFakeMouse = 0x0140;
inline constexpr std::uint32_t kFakeKeyboard = 0x01C0;
inline constexpr std::uint32_t kFakeScreen = 0x2000;
inline constexpr std::uint32_t kFakeColors = 0x4000;
inline constexpr std::uint32_t kFakeClock = 80'000'000;

// A hub image holding the three bridge mailboxes, as a compiled program would.
inline std::vector<std::uint8_t> FakeBridgeImage() {
    std::vector<std::uint8_t> image(0x300, 0);
    auto put = [&](std::uint32_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            image[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    put(kFakeVga, kMailboxSignature);
    put(kFakeVga + 4, kVgaMailboxTag);
    put(kFakeMouse, kMailboxSignature);
    put(kFakeMouse + 4, kMouseMailboxTag);
    put(kFakeKeyboard, kMailboxSignature);
    put(kFakeKeyboard + 4, kKeyboardMailboxTag);
    return image;
}

// A chip whose "program" is C++: every `passCycles` of simulated time it runs one pass of
// `pass` over hub RAM, as the runtime's wait loop would. Boot copies the image into RAM.
class FakeProgramChip : public SimChip {
  public:
    using Pass = std::function<std::string(propeller_sim::HubMemory&, std::uint64_t pass)>;
    explicit FakeProgramChip(Pass pass, std::uint64_t passCycles = 4000)
        : pass_(std::move(pass)), passCycles_(passCycles) {}

    std::string Boot(std::span<const std::uint8_t> image) override {
        if (image.empty()) {
            return "the image is empty";
        }
        hub_.ClearRam();
        for (std::size_t i = 0; i < image.size() && i < propeller_sim::HubMemory::kRamSize; ++i) {
            hub_.WriteByte(static_cast<std::uint32_t>(i), image[i]);
        }
        clock_ = 0;
        passes_ = 0;
        ++boots;
        return {};
    }
    std::string Run(std::uint64_t cycles) override {
        const std::uint64_t until = clock_ + cycles;
        while ((passes_ + 1) * passCycles_ <= until) {
            std::string fault = pass_(hub_, passes_++);
            if (!fault.empty()) {
                clock_ = until;
                return fault;
            }
        }
        clock_ = until;
        return {};
    }
    propeller_sim::HubMemory& Hub() override { return hub_; }
    std::uint32_t ClockFrequency() const override { return kFakeClock; }
    std::uint8_t RunningCogs() const override { return 0x01; }

    int boots = 0;

  private:
    Pass pass_;
    std::uint64_t passCycles_;
    propeller_sim::HubMemory hub_;
    std::uint64_t clock_ = 0;
    std::uint64_t passes_ = 0;
};

}  // namespace lumora::testing
