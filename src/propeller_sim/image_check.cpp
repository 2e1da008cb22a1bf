/*
 * Checks a compiled Spin image before boot and lays it into hub RAM. CheckImage refuses, with a
 * readable message, an image of the wrong length, a header whose addresses are out of order or
 * outside RAM, or a program cut short. It then lays the image out in a scratch HubMemory through
 * LayOutImage and verifies the checksum over that RAM. Only an image passing every test gets ok
 * and its decoded header.
 */
#include "image_check.h"

#include <cstdio>

namespace propeller_sim {
namespace {

// Dollar-prefixed hex padded to `digits`, e.g. 16 gives $0010; sixteen chars hold any 32-bit
// value.
std::string Hex(uint32_t value, int digits = 4) {
    char text[16];
    std::snprintf(text, sizeof text, "$%0*X", digits, static_cast<unsigned>(value));
    return text;
}

// Little-endian; the header reads only offsets 6 to 15, which the 16-byte minimum guarantees.
uint16_t Word(std::span<const uint8_t> image, size_t at) {
    return static_cast<uint16_t>(image[at] | image[at + 1] << 8);
}

ImageCheck Refuse(std::string message) {
    ImageCheck check;
    check.message = std::move(message);
    return check;
}

}  // namespace

ImageCheck CheckImage(std::span<const uint8_t> image) {
    constexpr size_t kHeaderSize = 16;
    if (image.size() < kHeaderSize) {
        return Refuse("the image is " + std::to_string(image.size()) +
                      " bytes, shorter than its 16-byte header");
    }
    if (image.size() > HubMemory::kRamSize) {
        return Refuse("the image is " + std::to_string(image.size()) +
                      " bytes, more than the 32768 bytes of hub RAM");
    }
    ImageHeader h;
    h.clock_frequency = static_cast<uint32_t>(image[0]) | static_cast<uint32_t>(image[1]) << 8 |
                        static_cast<uint32_t>(image[2]) << 16 |
                        static_cast<uint32_t>(image[3]) << 24;
    h.clock_mode = image[4];
    h.pbase = Word(image, 6);
    h.vbase = Word(image, 8);
    h.dbase = Word(image, 10);
    h.pcurr = Word(image, 12);
    h.dcurr = Word(image, 14);

    // The boot loader refuses any program base but this one.
    if (h.pbase != kHeaderSize) {
        return Refuse("the program base is " + Hex(h.pbase) + ", not $0010");
    }
    if (h.vbase <= h.pbase) {
        return Refuse("the variables base " + Hex(h.vbase) + " is not after the program base " +
                      Hex(h.pbase));
    }
    if (h.pcurr < h.pbase || h.pcurr >= h.vbase) {
        return Refuse("the first method's code at " + Hex(h.pcurr) + " is outside the program (" +
                      Hex(h.pbase) + " to " + Hex(h.vbase) + ")");
    }
    // Two stack-start longs lie between the variables and the first frame.
    if (h.dbase < h.vbase + 8u) {
        return Refuse("the frame base " + Hex(h.dbase) + " leaves no room after the variables at " +
                      Hex(h.vbase));
    }
    if (h.dcurr < h.dbase) {
        return Refuse("the stack pointer " + Hex(h.dcurr) + " is below the frame base " +
                      Hex(h.dbase));
    }
    if (h.dcurr >= HubMemory::kRamSize) {
        return Refuse("the stack pointer " + Hex(h.dcurr) + " is outside hub RAM");
    }
    // A .binary may end at vbase: the variables and stack are zeroed by the layout, so only the
    // program bytes must be present.
    if (image.size() < h.vbase) {
        return Refuse("the image is " + std::to_string(image.size()) +
                      " bytes but its program runs to " + Hex(h.vbase) + ": it is cut short");
    }

    // The sum runs over the laid-out RAM, not the file, so the zero fill adds nothing and the two
    // stack-start longs count too.
    HubMemory hub;
    LayOutImage(image, h, hub);
    uint32_t sum = 0;
    for (uint8_t byte : hub.Ram()) {
        sum += byte;
    }
    // Only the low byte must be zero: bytes summing to $1200 pass, $12FF is refused with $FF.
    if ((sum & 0xFF) != 0) {
        return Refuse("the checksum does not match: the bytes sum to " + Hex(sum & 0xFF, 2) +
                      " instead of $00 (a damaged or altered image)");
    }
    ImageCheck check;
    check.ok = true;
    check.header = h;
    return check;
}

void LayOutImage(std::span<const uint8_t> image, const ImageHeader& header, HubMemory& hub) {
    // Cleared first so a short .binary leaves zeros to the end of RAM; n caps the copy at 32 KB.
    hub.ClearRam();
    auto ram = hub.Ram();
    const size_t n = image.size() < ram.size() ? image.size() : ram.size();
    for (size_t i = 0; i < n; ++i) {
        ram[i] = image[i];
    }
    // Both longs fall in the gap of at least eight bytes that CheckImage demands between vbase and
    // dbase.
    hub.WriteLong(header.dbase - 4u, kStackStartLong);
    hub.WriteLong(header.dbase - 8u, kStackStartLong);
}

}  // namespace propeller_sim
