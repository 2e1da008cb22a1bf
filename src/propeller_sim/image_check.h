#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "hub_memory.h"

namespace propeller_sim {

// The header a Spin compiler writes at the start of an image.
struct ImageHeader {
    uint32_t clock_frequency = 0;  // long 0
    uint8_t clock_mode = 0;        // byte 4
    uint16_t pbase = 0;            // program (object) base
    uint16_t vbase = 0;            // variables
    uint16_t dbase = 0;            // the first method's frame
    uint16_t pcurr = 0;            // the first method's code
    uint16_t dcurr = 0;            // the first method's stack pointer
};

struct ImageCheck {
    bool ok = false;
    std::string message;  // what is wrong, for a refused image
    ImageHeader header;
};

// The long the boot loader writes twice below dbase: the frame a return from the first
// method comes back to.
inline constexpr uint32_t kStackStartLong = 0xFFF9FFFF;

// Checks a compiled .binary (program only) or .eeprom (the whole 32 KB) image: its length,
// the header's addresses in hub RAM and in order, and the checksum the boot loader verifies.
ImageCheck CheckImage(std::span<const uint8_t> image);

// Lays a checked image into hub RAM as the boot loader leaves it: the bytes, zeros to the end
// of RAM and the stack-start longs below dbase.
void LayOutImage(std::span<const uint8_t> image, const ImageHeader& header, HubMemory& hub);

}  // namespace propeller_sim
