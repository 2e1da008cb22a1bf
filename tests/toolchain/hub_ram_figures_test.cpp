#include "toolchain/hub_ram_figures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "model/text_encoding.h"

namespace lumora {
namespace {

// A Spin image's header: clock, mode and checksum, then the five word-sized bases.
std::vector<std::uint8_t> Header(std::uint32_t pbase, std::uint32_t vbase, std::uint32_t dbase) {
    std::vector<std::uint8_t> header = {0x00, 0xB4, 0xC4, 0x04, 0x6F, 0x00};
    for (const std::uint32_t word : {pbase, vbase, dbase, pbase + 8, dbase + 4}) {
        header.push_back(static_cast<std::uint8_t>(word & 0xFF));
        header.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return header;
}

TEST(HubRamFigures, ReadFromTheHeaderAddUpToTheWholeRam) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> image;
        HubRamFigures figures;
    } cases[] = {
        // Only the header: no code and no variables.
        {"empty", Header(0x10, 0x10, 0x18), {4, 0, 8188}},
        // What OpenSpin wrote for a new application.
        {"new application", Header(0x10, 4572, 11064), {1143, 1621, 5428}},
        // Program and variables fill the hub but for the first stack frame.
        {"full", Header(0x10, 0x4000, 0x8000), {4096, 4094, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<HubRamFigures> figures = ReadHubRamFigures(c.image);
        ASSERT_TRUE(figures.has_value());
        EXPECT_EQ(*figures, c.figures);
        EXPECT_EQ(figures->programLongs + figures->variableLongs + figures->freeStackLongs,
                  kHubRamLongs);
    }
}

TEST(HubRamFigures, HeadersNoCompilerWritesGiveNoFigures) {
    std::vector<std::uint8_t> shortImage = Header(0x10, 0x20, 0x30);
    shortImage.resize(15);
    const std::vector<std::uint8_t> cases[] = {
        {},
        shortImage,
        Header(0x00, 0x20, 0x30),    // program not at $10
        Header(0x10, 0x08, 0x30),    // variables before the program
        Header(0x10, 0x22, 0x30),    // not long-aligned
        Header(0x10, 0x20, 0x26),    // no room for the first frame
        Header(0x10, 0x20, 0x8004),  // past the hub's end
        std::vector<std::uint8_t>(16, 0xFF),
    };
    for (const auto& image : cases) {
        EXPECT_FALSE(ReadHubRamFigures(image).has_value()) << image.size();
    }
}

TEST(HubRamFigures, LineAndStackWarning) {
    EXPECT_EQ(ToUtf8(HubRamLine({1143, 1621, 5428})),
              "Program: 1143 longs  Variables: 1621 longs  Free for stack: 5428 longs");
    EXPECT_FALSE(StackWarningLine({1143, 1621, 5428}).has_value());
    EXPECT_FALSE(StackWarningLine({4000, 3936, 256}).has_value());
    const std::optional<std::u16string> warning = StackWarningLine({4000, 3937, 255});
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(ToUtf8(*warning).rfind("Warning: only 255 longs are free for the stack", 0), 0u);
    // The meter's label: 2764 longs are 10.8 KB; a nearly full hub does not round down to less.
    EXPECT_EQ(ToUtf8(HubRamMeterText({1143, 1621, 5428})), "10.8 KB / 32 KB");
    EXPECT_EQ(ToUtf8(HubRamMeterText({4, 0, 8188})), "0.1 KB / 32 KB");
    EXPECT_EQ(ToUtf8(HubRamMeterText({4096, 4094, 2})), "32.0 KB / 32 KB");
}

}  // namespace
}  // namespace lumora
