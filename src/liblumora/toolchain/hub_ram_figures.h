#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace lumora {

inline constexpr std::int64_t kHubRamLongs = 8192;
inline constexpr std::int64_t kStackWarningLongs = 256;
inline constexpr std::size_t kHubRamHeaderBytes = 16;

// How a compiled program shares the 32 KB of hub RAM, in longs. The three add up to the whole
// RAM: the two longs that mark the first stack frame count as stack.
struct HubRamFigures {
    std::int64_t programLongs = 0;    // the image up to its variables, header included
    std::int64_t variableLongs = 0;   // the top object's VAR space
    std::int64_t freeStackLongs = 0;  // what is left for the stack
    std::int64_t UsedLongs() const { return programLongs + variableLongs; }
    bool operator==(const HubRamFigures&) const = default;
};

// Reads the figures from a Spin image's header (its first 16 bytes); nothing when the bytes
// are too few or the header is not one a Spin compiler writes for a 32 KB hub.
std::optional<HubRamFigures> ReadHubRamFigures(std::span<const std::uint8_t> image);

// "Program: N longs  Variables: N longs  Free for stack: N longs".
std::u16string HubRamLine(const HubRamFigures& figures);
// A meter's label: the used part of the hub, "4.5 KB / 32 KB" (tenths of a KB, rounded up so
// that a full hub never reads as less).
std::u16string HubRamMeterText(const HubRamFigures& figures);
// The warning shown below that line when the stack may run short; nothing when there is room.
std::optional<std::u16string> StackWarningLine(const HubRamFigures& figures);

}  // namespace lumora
