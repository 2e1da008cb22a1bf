/*
 * Checks that the chip validates a program image before it boots it and then lays out hub RAM as
 * the boot loader would. One real compiled image, kCompiled, and its full-RAM .eeprom form must
 * both be accepted. Copies damaged by the kBadImages entries must each be refused with a message
 * naming the broken field. When a header field is damaged, FixChecksum recomputes the checksum
 * first, so the check for that field is reached rather than the checksum check. Further tests
 * cover what LoadImage leaves in hub RAM and cog 0, the ROM half, and how milliseconds convert to
 * clocks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "chip.h"
#include "image_check.h"

namespace {

using namespace propeller_sim;

// OpenSpin's .binary of:
//   CON _clkmode = xtal1 + pll16x
//       _xinfreq = 5_000_000
//   VAR long x
//   PUB main
//     x := 5
//     repeat
const std::vector<uint8_t> kCompiled = {
    0x00, 0xB4, 0xC4, 0x04, 0x6F, 0x39, 0x10, 0x00, 0x20, 0x00, 0x2C, 0x00, 0x18, 0x00, 0x30, 0x00,
    0x10, 0x00, 0x02, 0x00, 0x08, 0x00, 0x00, 0x00, 0x38, 0x05, 0x41, 0x04, 0x7E, 0x32, 0x00, 0x00,
};

void SetWord(std::vector<uint8_t>& image, size_t at, uint16_t value) {
    // Little-endian: 0x8000 is stored as 0x00 at at and 0x80 at at+1.
    image[at] = static_cast<uint8_t>(value);
    image[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Sets the checksum byte so that the image and the boot loader's two stack-start longs
// ($FF,$FF,$F9,$FF twice) sum to zero, as a compiler does.
void FixChecksum(std::vector<uint8_t>& image) {
    image[5] = 0;
    // 2 × (255 + 255 + 249 + 255) = 2028, the contribution of the two stack-start longs that are
    // absent from a .binary.
    uint32_t sum = 2 * (0xFF + 0xFF + 0xF9 + 0xFF);
    for (uint8_t byte : image) {
        sum += byte;
    }
    // Picks the byte that brings the low eight bits of the total to zero: a partial sum ending in
    // 0x2C gives 0xD4, and a partial sum ending in 0x00 gives 0x100, which truncates to 0.
    image[5] = static_cast<uint8_t>(0x100 - (sum & 0xFF));
}

// The .eeprom form: the whole of hub RAM with the stack-start longs in place.
std::vector<uint8_t> Eeprom() {
    std::vector<uint8_t> image(HubMemory::kRamSize, 0);
    std::copy(kCompiled.begin(), kCompiled.end(), image.begin());
    // The loader's stack-start longs go at 0x24 and 0x28, so the .eeprom form sums to zero on its
    // own without that extra 2028.
    for (size_t at : {0x24u, 0x28u}) {
        image[at] = 0xFF;
        image[at + 1] = 0xFF;
        image[at + 2] = 0xF9;
        image[at + 3] = 0xFF;
    }
    return image;
}

struct BadImage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    bool fix_checksum;
    const char* says;  // part of the message
};

// Each entry with fix_checksum set has a valid checksum after damage, so its refusal must come
// from the field the entry names.
const BadImage kBadImages[] = {
    {"altered byte", [](auto& i) { i[0x1A] ^= 0x10; }, false, "checksum"},
    {"program base moved", [](auto& i) { SetWord(i, 6, 0x14); }, true, "program base"},
    {"variables before the program", [](auto& i) { SetWord(i, 8, 0x08); }, true, "variables base"},
    {"first method outside the program", [](auto& i) { SetWord(i, 12, 0x20); }, true,
     "first method"},
    {"frame over the variables", [](auto& i) { SetWord(i, 10, 0x24); }, true, "frame base"},
    {"stack below the frame", [](auto& i) { SetWord(i, 14, 0x28); }, true, "stack pointer"},
    {"stack outside hub RAM", [](auto& i) { SetWord(i, 14, 0x8000); }, true, "outside hub RAM"},
    {"shorter than a header", [](auto& i) { i.resize(12); }, false, "16-byte header"},
    {"program cut short", [](auto& i) { i.resize(24); }, true, "cut short"},
    {"longer than hub RAM", [](auto& i) { i.resize(HubMemory::kRamSize + 1); }, true, "32768"},
};

TEST(ChipImage, CompiledImagesAreAccepted) {
    for (const std::vector<uint8_t>& image : {kCompiled, Eeprom()}) {
        SCOPED_TRACE(image.size());
        const ImageCheck check = CheckImage(image);
        ASSERT_TRUE(check.ok) << check.message;
        EXPECT_EQ(check.header.clock_frequency, 80'000'000u);
        EXPECT_EQ(check.header.clock_mode, 0x6F);
        EXPECT_EQ(check.header.vbase, 0x20);
        EXPECT_EQ(check.header.dbase, 0x2C);
        EXPECT_EQ(check.header.pcurr, 0x18);
        EXPECT_EQ(check.header.dcurr, 0x30);
    }
}

TEST(ChipImage, DamagedImagesAreRefusedWithTheReason) {
    for (const BadImage& bad : kBadImages) {
        SCOPED_TRACE(bad.name);
        std::vector<uint8_t> image = kCompiled;
        bad.damage(image);
        if (bad.fix_checksum) {
            FixChecksum(image);
        }
        const ImageCheck check = CheckImage(image);
        EXPECT_FALSE(check.ok);
        EXPECT_NE(check.message.find(bad.says), std::string::npos) << check.message;

        Chip chip;
        EXPECT_FALSE(chip.LoadImage(image).ok);
        // A refused image must leave the chip with no running cog, and any later run reports that
        // there is no program.
        EXPECT_EQ(chip.RunningCogs(), 0);
        EXPECT_EQ(chip.RunCycles(1000, 1000).stop, RunStop::kNoProgram);
    }
}

TEST(ChipImage, BootLeavesHubRamAsTheBootLoaderDoes) {
    Chip chip;
    chip.Hub().WriteLong(0x4000, 0xDEADBEEF);  // left over from an earlier program
    chip.Registers(0)[kOuta] = 0xFF;
    const ImageCheck check = chip.LoadImage(kCompiled);
    ASSERT_TRUE(check.ok) << check.message;

    for (size_t i = 0; i < kCompiled.size(); ++i) {
        EXPECT_EQ(chip.Hub().ReadByte(static_cast<uint32_t>(i)), kCompiled[i]) << i;
    }
    EXPECT_EQ(chip.Hub().ReadLong(0x24), kStackStartLong);
    EXPECT_EQ(chip.Hub().ReadLong(0x28), kStackStartLong);
    EXPECT_EQ(chip.Hub().ReadLong(0x4000), 0u);
    EXPECT_EQ(chip.ClockFrequency(), 80'000'000u);
    EXPECT_EQ(chip.ClockMode(), 0x6F);

    // Cog 0 runs the interpreter from the header at hub address 4; no other cog runs.
    EXPECT_EQ(chip.Cog(0).kind, CogKind::kSpin);
    // PAR 4 points the interpreter at the header fields that follow the clock long and mode byte.
    EXPECT_EQ(chip.Registers(0)[kPar], 4u);
    EXPECT_EQ(chip.Registers(0)[kOuta], 0u);
    EXPECT_EQ(chip.RunningCogs(), 1);
}

TEST(ChipImage, RomImageFillsTheUpperHalf) {
    Chip chip;
    const std::vector<uint8_t> rom = {1, 2, 3, 4, 5};
    chip.LoadRom(rom);
    ASSERT_TRUE(chip.LoadImage(kCompiled).ok);
    // The five ROM bytes are read back little-endian from the start of the upper half, and the
    // first byte past them reads as zero.
    EXPECT_EQ(chip.Hub().ReadLong(0x8000), 0x04030201u);
    EXPECT_EQ(chip.Hub().ReadByte(0x8004), 5);
    EXPECT_EQ(chip.Hub().ReadByte(0x8005), 0);
}

// A millisecond is the image's clock frequency / 1000 clocks.
TEST(ChipImage, MillisecondsFollowTheClockFrequency) {
    Chip chip;
    ASSERT_TRUE(chip.LoadImage(kCompiled).ok);
    // Cog 0 is stopped and a cog running an endless jump is started, so the run ends on time
    // rather than with every cog stopped.
    chip.StopCog(0);
    const uint32_t loop[] = {0x5C7C0000};  // jmp #0
    chip.Hub().WriteLong(0x100, loop[0]);
    chip.StartCog(1, 0x100, 0);
    const RunResult run = chip.RunMilliseconds(3, 10'000'000);
    EXPECT_EQ(run.stop, RunStop::kReachedTime) << run.message;
    // At the image's 80,000,000 Hz, a millisecond is 80,000 clocks, so 3 ms advances the clock by
    // exactly 240,000.
    EXPECT_EQ(chip.Now(), 240'000u);
}

}  // namespace
