#include "designer/text_contrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lumora {
namespace {

TEST(TextContrast, RatiosOfKnownPairs) {
    struct Case {
        PackedRgb a, b;
        double ratio;
    };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 21.0}, {0xFFFFFF, 0x000000, 21.0}, {0x808080, 0x808080, 1.0},
        {0x777777, 0xFFFFFF, 4.48}, {0x9A9A9A, 0xE3EFFF, 2.42}, {0xFF0000, 0xFFFFFF, 4.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " on " << c.b;
    }
    EXPECT_NEAR(ContrastRatio(0xFF000000u, 0xFFFFFFu), 21.0, 0.01);  // bits above 24 ignored
}

TEST(TextContrast, MutedTextStaysReadableOnEveryBackground) {
    struct Case {
        PackedRgb text;
        std::vector<PackedRgb> grounds;
    };
    const Case cases[] = {
        {0x000000, {0xE3EFFF, 0xB5CDEB}},  // dark text on a light gradient
        {0xF0F0F0, {0x6A6A6A, 0x3A3A3A}},  // light text on a dark one
        {0x000000, {0xFFFFFF}},
    };
    for (const Case& c : cases) {
        const PackedRgb muted = MutedTextColor(c.text, c.grounds);
        EXPECT_NE(muted, c.text) << std::hex << c.text;  // there is room to mute
        double lowest = 21.0;
        for (PackedRgb ground : c.grounds) {
            EXPECT_GE(ContrastRatio(muted, ground), kReadableContrast)
                << std::hex << muted << " on " << ground;
            EXPECT_LT(ContrastRatio(muted, ground), ContrastRatio(c.text, ground));
            lowest = std::min(lowest, ContrastRatio(muted, ground));
        }
        // As muted as allowed: the background that binds is close to the limit.
        EXPECT_LT(lowest, kReadableContrast + 0.5) << std::hex << muted;
    }
    // Text already too faint is left as it is rather than made fainter.
    EXPECT_EQ(MutedTextColor(0x9A9A9A, std::vector<PackedRgb>{0xE3EFFF}), 0x9A9A9Au);
    EXPECT_EQ(MutedTextColor(0x123456, {}), 0x123456u);
}

}  // namespace
}  // namespace lumora
