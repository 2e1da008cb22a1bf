/*
 * Turns the header of a compiled Spin image into the hub RAM taken by program, variables and free
 * stack, counted in longs. It then formats those figures as a summary line, a meter label and an
 * optional warning. ReadHubRamFigures checks the header first, and the three text functions only
 * take its result.
 */
#include "toolchain/hub_ram_figures.h"

#include "model/text_encoding.h"

namespace lumora {

namespace {

// The program must begin right after the 16 header bytes, at the same value as kHubRamHeaderBytes.
constexpr std::uint32_t kProgramBase = 0x0010;
constexpr std::uint32_t kHubBytes = static_cast<std::uint32_t>(kHubRamLongs) * 4;
constexpr std::uint32_t kFirstFrameBytes = 8;

// Reads a little-endian 16-bit value. The 16-byte size check covers every offset used here, the
// highest being 11.
std::uint32_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8);
}

}  // namespace

std::optional<HubRamFigures> ReadHubRamFigures(std::span<const std::uint8_t> image) {
    if (image.size() < kHubRamHeaderBytes) {
        return std::nullopt;
    }
    const std::uint32_t pbase = Word(image, 6);
    const std::uint32_t vbase = Word(image, 8);
    const std::uint32_t dbase = Word(image, 10);
    // Long-aligned bases in their fixed order, the first frame inside the hub.
    if (pbase != kProgramBase || vbase < pbase || vbase % 4 != 0 || dbase % 4 != 0 ||
        dbase < vbase + kFirstFrameBytes || dbase > kHubBytes) {
        return std::nullopt;
    }
    HubRamFigures figures;
    // Example: vbase 0x1000 and dbase 0x1108 give 1024 program longs, (4360 - 8 - 4096) / 4 = 64
    // variable longs and 8192 - 1088 = 7104 free.
    figures.programLongs = vbase / 4;
    figures.variableLongs = (dbase - kFirstFrameBytes - vbase) / 4;
    figures.freeStackLongs = kHubRamLongs - figures.programLongs - figures.variableLongs;
    return figures;
}

std::u16string HubRamLine(const HubRamFigures& figures) {
    return u"Program: " + DecimalText(figures.programLongs) + u" longs  Variables: " +
           DecimalText(figures.variableLongs) + u" longs  Free for stack: " +
           DecimalText(figures.freeStackLongs) + u" longs";
}

std::u16string HubRamMeterText(const HubRamFigures& figures) {
    // Works in tenths of a KB, rounded up. Example: 1088 longs is 4352 bytes, and (43520 + 1023) /
    // 1024 = 43, which reads "4.3 KB".
    const std::int64_t tenths = (figures.UsedLongs() * 4 * 10 + 1023) / 1024;
    return DecimalText(tenths / 10) + u"." + DecimalText(tenths % 10) + u" KB / 32 KB";
}

std::optional<std::u16string> StackWarningLine(const HubRamFigures& figures) {
    // Exactly 256 free longs gives no warning.
    if (figures.freeStackLongs >= kStackWarningLongs) {
        return std::nullopt;
    }
    return u"Warning: only " + DecimalText(figures.freeStackLongs) +
           u" longs are free for the stack (fewer than 256); the program may overwrite its "
           u"variables at run time.";
}

}  // namespace lumora
