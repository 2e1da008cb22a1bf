/*
 * Measures contrast between colours with the WCAG relative-luminance formula and uses it to find a
 * muted text colour. MutedTextColor averages the backgrounds into one ground colour. It then moves
 * the text towards that ground in steps of 2/256 through Mix, tests each step with ReadableOnAll
 * against every original background, and keeps the last step that passes.
 */
#include "designer/text_contrast.h"

#include <algorithm>
#include <cmath>

namespace lumora {

namespace {

int Channel(PackedRgb color, int shift) {
    return static_cast<int>((color >> shift) & 0xFFu);
}

double LinearChannel(int value) {
    const double c = value / 255.0;
    // The sRGB transfer curve, turning an 8-bit value into linear light from 0 to 1.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(PackedRgb color) {
    return 0.2126 * LinearChannel(Channel(color, 16)) + 0.7152 * LinearChannel(Channel(color, 8)) +
           0.0722 * LinearChannel(Channel(color, 0));
}

// weight 0 gives from, 256 gives to.
PackedRgb Mix(PackedRgb from, PackedRgb to, int weight) {
    PackedRgb mixed = 0;
    for (int shift : {16, 8, 0}) {
        const int a = Channel(from, shift);
        const int b = Channel(to, shift);
        // Integer division truncates towards zero: a 0, b 255 and weight 128 give 127, and weight
        // 256 gives b exactly.
        const int c = a + ((b - a) * weight) / 256;
        mixed |= static_cast<PackedRgb>(c) << shift;
    }
    return mixed;
}

// A truncated mean for each channel; it divides by the count unchecked, so it needs at least one
// colour, which MutedTextColor ensures by checking for empty first.
PackedRgb Average(std::span<const PackedRgb> colors) {
    int sums[3] = {0, 0, 0};
    for (PackedRgb color : colors) {
        sums[0] += Channel(color, 16);
        sums[1] += Channel(color, 8);
        sums[2] += Channel(color, 0);
    }
    const int n = static_cast<int>(colors.size());
    return (static_cast<PackedRgb>(sums[0] / n) << 16) |
           (static_cast<PackedRgb>(sums[1] / n) << 8) | static_cast<PackedRgb>(sums[2] / n);
}

bool ReadableOnAll(PackedRgb text, std::span<const PackedRgb> backgrounds, double minimum) {
    return std::all_of(backgrounds.begin(), backgrounds.end(), [&](PackedRgb background) {
        return ContrastRatio(text, background) >= minimum;
    });
}

}  // namespace

double ContrastRatio(PackedRgb first, PackedRgb second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // The 0.05 terms keep the ratio finite for black: black on white gives 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

PackedRgb MutedTextColor(PackedRgb text, std::span<const PackedRgb> backgrounds, double minimum) {
    // Clears the unused high byte, so the result is plain 0xRRGGBB even when no step is taken.
    text &= 0xFFFFFFu;
    if (backgrounds.empty()) {
        return text;
    }
    const PackedRgb ground = Average(backgrounds);
    // Contrast falls steadily as the mix moves towards the ground, so the last readable step
    // is the most muted one.
    PackedRgb best = text;
    for (int weight = 2; weight <= 256; weight += 2) {
        const PackedRgb candidate = Mix(text, ground, weight);
        if (!ReadableOnAll(candidate, backgrounds, minimum)) {
            // If the first step at weight 2 already fails, best is still text, whether or not text
            // itself passes.
            break;
        }
        best = candidate;
    }
    return best;
}

}  // namespace lumora
