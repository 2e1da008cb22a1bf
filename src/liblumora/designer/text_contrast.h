#pragma once

#include <cstdint>
#include <span>

namespace lumora {

// Colours as 0xRRGGBB; anything above the low 24 bits is ignored.
using PackedRgb = std::uint32_t;

// The contrast ratio of two colours by their relative luminance, from 1 (equal) to 21
// (black on white); text wants at least kReadableContrast against its background.
double ContrastRatio(PackedRgb first, PackedRgb second);
inline constexpr double kReadableContrast = 4.5;

// A secondary text colour (a caption under a group of controls): text mixed as far towards the
// backgrounds as stays at least minimum against every one of them. The text itself when even
// it falls short.
PackedRgb MutedTextColor(PackedRgb text, std::span<const PackedRgb> backgrounds,
                         double minimum = kReadableContrast);

}  // namespace lumora
