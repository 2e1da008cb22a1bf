#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "hub_memory.h"

namespace lumora {

// What the run code needs of a simulated Propeller: boot an image, run it for a number of clock
// cycles, and the hub RAM through which the bridges talk. Tests drive the run code through a
// fake; the application runs on MakePropellerChip().
class SimChip {
  public:
    virtual ~SimChip() = default;

    // Loads the image and starts it as the boot ROM does; the reason it was refused, else empty.
    virtual std::string Boot(std::span<const std::uint8_t> image) = 0;
    // Runs until `cycles` more clock cycles have passed; the reason the program stopped (a
    // fault, the chip's step budget), else empty.
    virtual std::string Run(std::uint64_t cycles) = 0;
    virtual propeller_sim::HubMemory& Hub() = 0;
    // The clock frequency the program runs at (hub long 0).
    virtual std::uint32_t ClockFrequency() const = 0;
    // Bit n set while cog n runs.
    virtual std::uint8_t RunningCogs() const = 0;
};

// The simulated Propeller 1 of propeller_sim, its ROM half holding `rom` (the user's ROM image
// file; zeros without one).
std::unique_ptr<SimChip> MakePropellerChip(std::span<const std::uint8_t> rom = {});

}  // namespace lumora
