/*
 * Exercises SimulatedApp over FakeProgramChip, whose callable runs once per pass of a fixed number
 * of cycles and talks to the app only through hub memory: the mouse, keyboard and VGA mailboxes, a
 * 64-column screen of tile words and a colour table. LoopProgram imitates the runtime's wait loop,
 * and the fixture wires it into a chip so that a test can read what it logged. The tests cover
 * ordered event handover, folded live pointer moves, keys held back when the queue is full, the
 * reasons for not reaching idle, hub address wrapping, faults and restarts, refused images and
 * frame timing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_program_chip.h"
#include "model/document.h"
#include "simulate/simulated_app.h"

namespace lumora {
namespace {

using propeller_sim::HubMemory;
using testing::FakeProgramChip;
using testing::kFakeColors;
using testing::kFakeKeyboard;
using testing::kFakeMouse;
using testing::kFakeScreen;
using testing::kFakeVga;
using Kind = PreviewEvent::Kind;

// A font tile's screen word puts the set below glyph * 64, so GlyphWord(32, 2) is 0x8802.
std::uint16_t GlyphWord(int glyph, int set) {
    return static_cast<std::uint16_t>(0x8000 + glyph * 64 + set);
}

// A program shaped like the runtime's wait loop: it reads the buttons, the position and the
// keyboard each pass, logs every change it sees, keeps a cursor tile in set + 32, counts clicks
// in tile (0, 0) and shows the last key in tile (0, 1). It starts taking keys at pass
// `keysFrom`, and it starts its screen (vga.start) at pass `startAt`.
struct LoopProgram {
    std::vector<std::string> seen;
    std::uint64_t keysFrom = 0;
    std::uint64_t startAt = 0;
    std::int32_t x = 1;
    std::int32_t y = 1;
    std::uint32_t buttons = 0;
    int clicks = 0;

    // Called once per pass with a pass count that rises from 0. An empty result reports no fault,
    // while the fault test returns a reason instead.
    std::string operator()(HubMemory& hub, std::uint64_t pass) {
        auto bump = [&](std::uint32_t at) { hub.WriteLong(at, hub.ReadLong(at) + 1); };
        if (pass == 0) {
            hub.WriteLong(kFakeMouse + mouse_mailbox::kX, 1);  // bound_preset
            hub.WriteLong(kFakeMouse + mouse_mailbox::kY, 1);
        }
        // Starting the screen fills every tile with glyph 32 in set 2, writes the colour table and
        // then gives the VGA mailbox both pointers.
        if (pass == startAt) {
            for (std::uint32_t i = 0; i < kScreenTiles; ++i) {
                hub.WriteWord(kFakeScreen + 2 * i, GlyphWord(32, 2));
            }
            for (std::uint32_t i = 0; i < kColorLongCount; ++i) {
                hub.WriteLong(kFakeColors + 4 * i, 0x10203040u + i);
            }
            hub.WriteLong(kFakeVga + vga_mailbox::kColors, kFakeColors);
            hub.WriteLong(kFakeVga + vga_mailbox::kScreen, kFakeScreen);
            Cursor(hub, 32);
        }
        // Each pass bumps the mouse polls counter three times and the keyboard's once, as a
        // polling loop would, with the buttons read between the bumps.
        bump(kFakeMouse + mouse_mailbox::kPolls);
        const std::uint32_t b = hub.ReadLong(kFakeMouse + mouse_mailbox::kButtons) & 1;
        bump(kFakeMouse + mouse_mailbox::kPolls);
        bump(kFakeMouse + mouse_mailbox::kPolls);
        const auto nx = static_cast<std::int32_t>(hub.ReadLong(kFakeMouse + mouse_mailbox::kX));
        const auto ny = static_cast<std::int32_t>(hub.ReadLong(kFakeMouse + mouse_mailbox::kY));
        // On a move, the cursor's +32 is taken off the old tile before x and y change, because
        // Cursor addresses the tile at the current x and y.
        if (nx != x || ny != y) {
            Cursor(hub, -32);
            x = nx;
            y = ny;
            Cursor(hub, 32);
            seen.push_back("move " + std::to_string(x) + " " + std::to_string(y));
        }
        if (b != buttons) {
            buttons = b;
            seen.push_back(b ? "down" : "up");
            if (!b) {
                // Each release counts a click and shows the count as the glyph of tile 0, so two
                // clicks leave glyph 2.
                hub.WriteWord(kFakeScreen, GlyphWord(++clicks, 0));
            }
        }
        bump(kFakeKeyboard + keyboard_mailbox::kPolls);
        const std::uint32_t head = hub.ReadLong(kFakeKeyboard + keyboard_mailbox::kHead);
        const std::uint32_t tail = hub.ReadLong(kFakeKeyboard + keyboard_mailbox::kTail);
        // Before pass keysFrom the queue is left alone, so keys pile up between head and tail.
        // From that pass on, one key per pass is taken from slot tail % 16 and tail is advanced,
        // which frees that slot.
        if (pass >= keysFrom && head != tail) {
            const std::uint32_t key =
                hub.ReadLong(kFakeKeyboard + keyboard_mailbox::kQueue + 4 * (tail % 16));
            hub.WriteLong(kFakeKeyboard + keyboard_mailbox::kTail, tail + 1);
            seen.push_back("key " + std::to_string(key));
            // Only the key's low byte is shown: key 0x141 is logged as 321, but tile 1 shows glyph
            // 0x41.
            hub.WriteWord(kFakeScreen + 2, GlyphWord(static_cast<int>(key & 0xFF), 0));
        }
        return {};
    }

    // Adds delta to the word of the tile at (x, y), which moves a font tile's set by 32, so set 2
    // becomes 34.
    void Cursor(HubMemory& hub, int delta) {
        const std::uint32_t at = kFakeScreen + 2 * static_cast<std::uint32_t>(y * 64 + x);
        hub.WriteWord(at, static_cast<std::uint16_t>(hub.ReadWord(at) + delta));
    }
};

class SimulatedAppTest : public ::testing::Test {
  protected:
    // The program's state stays reachable through `program` while the chip runs a copy of
    // the callable that forwards to it.
    SimulatedApp& Start(std::uint64_t passCycles = 4000) {
        auto chip = std::make_unique<FakeProgramChip>(
            [this](HubMemory& hub, std::uint64_t pass) { return program(hub, pass); }, passCycles);
        // chip_ keeps a non-owning pointer after the chip moves into the app, so tests can read
        // boots. It is valid only while app_ lives.
        chip_ = chip.get();
        app_ = std::make_unique<SimulatedApp>(doc_, std::move(chip));
        EXPECT_EQ(app_->Start(testing::FakeBridgeImage()), "");
        return *app_;
    }

    LoopProgram program;
    CLumoraDoc doc_;
    FakeProgramChip* chip_ = nullptr;
    std::unique_ptr<SimulatedApp> app_;
};

TEST_F(SimulatedAppTest, HandsOverEachEventOnceTheProgramWaitsAgainSoNoneIsLost) {
    SimulatedApp& app = Start();
    ASSERT_EQ(app.RunUntilIdle(), "");
    EXPECT_TRUE(app.Idle());
    // The preset (1, 1) tile carries set 2 + 32 from the cursor.
    EXPECT_EQ(app.Screen().tileColorSets[1 * 64 + 1], 34) << "cursor at the preset tile";

    for (const PreviewEvent& event :
         {PreviewEvent{Kind::Move, 5, 6}, PreviewEvent{Kind::Down}, PreviewEvent{Kind::Up},
          PreviewEvent{Kind::Down}, PreviewEvent{Kind::Up}, PreviewEvent{Kind::Key, 0x141},
          PreviewEvent{Kind::Move, 7, 8}}) {
        app.Deliver(event);
    }
    // Nothing runs during Deliver, so all seven events wait until RunUntilIdle hands them over.
    EXPECT_EQ(app.PendingEvents(), 7u);
    ASSERT_EQ(app.RunUntilIdle(), "");
    EXPECT_EQ(app.PendingEvents(), 0u);
    const std::vector<std::string> expected = {"move 5 6", "down",    "up",      "down",
                                               "up",       "key 321", "move 7 8"};
    EXPECT_EQ(program.seen, expected);

    const TileScreen& screen = app.Screen();
    EXPECT_EQ(screen.tileGlyphs[0], 2) << "two clicks counted";
    EXPECT_EQ(screen.tileGlyphs[1], 0x41);
    EXPECT_EQ(screen.tileColorSets[8 * 64 + 7], 34) << "cursor moved";
    EXPECT_EQ(screen.tileColorSets[6 * 64 + 5], 2) << "old cursor tile restored";
    EXPECT_EQ(screen.Colors()[3], 0x10203043u);
    EXPECT_EQ(app.RunningCogs(), 0x01);
    EXPECT_GT(app.SpeedRatio(), 0.0);
}

TEST_F(SimulatedAppTest, LivePointerMovesQueuedBehindEachOtherLeaveOnlyTheLastPosition) {
    SimulatedApp& app = Start();
    ASSERT_EQ(app.RunUntilIdle(), "");
    // Live moves that follow each other collapse to the last one, so (2, 2) and (9, 9) are dropped
    // and six events are pending, not eight.
    app.MoveMouseTo(2, 2);
    app.MoveMouseTo(3, 3);
    app.Deliver({Kind::Down});
    app.MoveMouseTo(9, 9);
    app.MoveMouseTo(4, 4);
    app.Deliver({Kind::Up});
    // A script's moves are each handed over.
    app.Deliver({Kind::Move, 5, 5});
    app.Deliver({Kind::Move, 6, 6});
    EXPECT_EQ(app.PendingEvents(), 6u);
    ASSERT_EQ(app.RunUntilIdle(), "");
    const std::vector<std::string> expected = {"move 3 3", "down",     "move 4 4",
                                               "up",       "move 5 5", "move 6 6"};
    EXPECT_EQ(program.seen, expected);
}

TEST_F(SimulatedAppTest, KeysBeyondTheQueueWaitUntilTheProgramMakesRoom) {
    // 2000 passes of 4000 cycles are 8,000,000 cycles, which is 100 ms at 80,000 cycles per ms.
    program.keysFrom = 2000;  // 100 simulated ms of not reading keys
    SimulatedApp& app = Start();
    ASSERT_EQ(app.RunUntilIdle(), "");
    std::vector<std::string> expected;
    for (int k = 0; k < 20; ++k) {
        app.Deliver({Kind::Key, 0x61 + k});
        expected.push_back("key " + std::to_string(0x61 + k));
    }
    // Twenty keys outrun the sixteen queue slots. The four left over are handed over as the
    // program frees slots, and all twenty arrive in order.
    ASSERT_EQ(app.RunUntilIdle(), "");
    EXPECT_EQ(program.seen, expected);

    // A program that never takes its keys again: the seventeenth key waits in vain.
    program.keysFrom = ~std::uint64_t{0};
    // Sixteen keys fill the queue and the seventeenth can never be handed over, so idle is not
    // reached and the reason names the full queue.
    for (int k = 0; k < 17; ++k) {
        app.Deliver({Kind::Key, 0x41});
    }
    EXPECT_EQ(app.RunUntilIdle(200),
              "the program did not get back to waiting for input within 200 simulated ms (it "
              "takes no keys: the keyboard queue is full)");
}

TEST_F(SimulatedAppTest, AProgramThatNeverWaitsForInputFailsWithinTheSimulatedLimit) {
    struct Case {
        const char* name;
        FakeProgramChip::Pass pass;
        std::string reason;
    };
    const Case cases[] = {
        {"busy", [](HubMemory&, std::uint64_t) { return std::string(); },
         "the program did not get back to waiting for input within 30 simulated ms (it never "
         "started the VGA driver)"},
        {"polls without a screen",
         [](HubMemory& hub, std::uint64_t) {
             hub.WriteLong(kFakeMouse + mouse_mailbox::kPolls,
                           hub.ReadLong(kFakeMouse + mouse_mailbox::kPolls) + 1);
             return std::string();
         },
         "the program did not get back to waiting for input within 30 simulated ms (it never "
         "started the VGA driver)"},
        {"redraws forever",
         [](HubMemory& hub, std::uint64_t pass) {
             hub.WriteLong(kFakeVga + vga_mailbox::kScreen, kFakeScreen);
             hub.WriteWord(kFakeScreen, static_cast<std::uint16_t>(pass));
             hub.WriteLong(kFakeMouse + mouse_mailbox::kPolls, static_cast<std::uint32_t>(pass));
             return std::string();
         },
         "the program did not get back to waiting for input within 30 simulated ms"},
    };
    for (const Case& c : cases) {
        SimulatedApp app(doc_, std::make_unique<FakeProgramChip>(c.pass));
        ASSERT_EQ(app.Start(testing::FakeBridgeImage()), "") << c.name;
        EXPECT_EQ(app.RunUntilIdle(30), c.reason) << c.name;
        // Bounded by simulated time: a slice past the limit at most.
        EXPECT_GT(app.SimulatedCycles(), 30u * 80'000) << c.name;
        EXPECT_LE(app.SimulatedCycles(), 30u * 80'000 + 2 * 4000) << c.name;
        EXPECT_FALSE(app.Idle()) << c.name;
    }
}

TEST_F(SimulatedAppTest, PointersAnywhereInTheHubAreReadAsTheChipWrapsThem) {
    // A program that hands the VGA bridge pointers running past the end of the hub, and polls.
    auto chip = std::make_unique<FakeProgramChip>([](HubMemory& hub, std::uint64_t pass) {
        // 0xFFFFFFF0 + 6 * 4 wraps to 0x0008, where colour long 6 is written. Screen words from
        // 0x7000 reach 0x8000 at tile 2048 (0x7000 + 2 * 2048).
        hub.WriteLong(kFakeVga + vga_mailbox::kColors, 0xFFFFFFF0);
        hub.WriteLong(kFakeVga + vga_mailbox::kScreen, 0x7000);  // tiles from 2048 in ROM
        hub.WriteWord(0x7000, GlyphWord(66, 2));
        hub.WriteLong(0x0008, 0x12345678);  // colour long 6: the colours wrapped to address 0
        hub.WriteLong(kFakeMouse + mouse_mailbox::kPolls, static_cast<std::uint32_t>(pass));
        return std::string();
    });
    SimulatedApp app(doc_, std::move(chip));
    ASSERT_EQ(app.Start(testing::FakeBridgeImage()), "");
    ASSERT_EQ(app.RunUntilIdle(), "");
    TileScreen& screen = app.Screen();
    EXPECT_EQ(screen.tileGlyphs[0], 66);
    EXPECT_EQ(screen.tileGlyphs[2048], kBitmapGlyph) << "ROM zeros: no image of the application";
    EXPECT_EQ(screen.tileImages[2048].bitmap, nullptr);
    EXPECT_EQ(screen.Colors()[6], 0x12345678u);
}

TEST_F(SimulatedAppTest, AFaultStopsTheRunAndIsReportedUntilRestart) {
    program.startAt = 0;
    auto chip = std::make_unique<FakeProgramChip>([this](HubMemory& hub, std::uint64_t pass) {
        // The fault comes only at pass 50 of the first boot, so the program runs normally after
        // Restart. chip_ must be set before the chip runs, because the lambda reads boots through
        // it.
        if (pass == 50 && chip_->boots == 1) {
            return std::string("cog 0: jump into data at $1234");
        }
        return program(hub, pass);
    });
    chip_ = chip.get();
    SimulatedApp app(doc_, std::move(chip));
    ASSERT_EQ(app.Start(testing::FakeBridgeImage()), "");
    EXPECT_EQ(app.RunFor(100), "cog 0: jump into data at $1234");
    EXPECT_FALSE(app.Running());
    // After a fault no cog runs, and later calls return the same reason.
    EXPECT_EQ(app.RunningCogs(), 0);
    EXPECT_EQ(app.RunUntilIdle(), "cog 0: jump into data at $1234");
    app.Deliver({Kind::Down});
    EXPECT_EQ(app.PendingEvents(), 0u) << "a stopped program takes no input";

    // A fresh LoopProgram makes the restarted run start from x = y = 1 with nothing logged. The
    // chip's lambda still forwards to this member.
    program = LoopProgram{};
    EXPECT_EQ(app.Restart(), "");
    EXPECT_EQ(chip_->boots, 2);
    EXPECT_TRUE(app.Running());
    EXPECT_EQ(app.StopReason(), "");
    EXPECT_EQ(app.RunUntilIdle(), "");
    EXPECT_EQ(app.Screen().tileGlyphs[0], 32) << "the restarted program's screen";
}

TEST_F(SimulatedAppTest, RefusesAnImageTheChipRefusesOrOneWithoutTheBridges) {
    // std::ref makes the chip call program itself rather than a copy of it.
    SimulatedApp app(doc_, std::make_unique<FakeProgramChip>(std::ref(program)));
    EXPECT_EQ(app.Start({}), "the image is empty");
    EXPECT_FALSE(app.Running());
    // 64 zero bytes are not empty but carry no VGA bridge mailbox, so Start refuses them.
    EXPECT_EQ(app.Start(std::vector<std::uint8_t>(64, 0)),
              "the image has no VGA bridge mailbox: it was not compiled for the simulator");
    EXPECT_FALSE(app.Running());
    EXPECT_EQ(app.RunFor(10), "the program is not running");
}

TEST_F(SimulatedAppTest, RunForAdvancesSimulatedTimeByTheFrame) {
    SimulatedApp& app = Start();
    EXPECT_EQ(app.RunFor(1000.0 / 60), "");
    const std::uint64_t frame = app.SimulatedCycles();
    // 1000 / 60 ms at 80 MHz is 1,333,333 cycles, and the run stops within one 4000-cycle pass
    // past it.
    EXPECT_GE(frame, 80'000'000u / 60);
    EXPECT_LT(frame, 80'000'000u / 60 + 4000);
    app.Stop();
    EXPECT_FALSE(app.Running());
    EXPECT_EQ(app.RunFor(10), "the program is not running");
    EXPECT_EQ(app.SimulatedCycles(), frame);
}

}  // namespace
}  // namespace lumora
