#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/colors.h"
#include "preview/preview_script.h"
#include "screen/tile_screen.h"
#include "simulate/bridge_mailbox.h"
#include "simulate/hub_screen.h"
#include "simulate/sim_chip.h"
#include "simulate/simulator_build.h"

namespace lumora {

class CLumoraDoc;

// How long one wait for the program may take by default, in simulated milliseconds.
inline constexpr std::uint32_t kDefaultIdleLimitMs = 10000;

// The application compiled with the bridges, running on a simulated Propeller: the user's mouse
// and keys go into the bridges' mailboxes, the screen comes out of hub RAM into a TileScreen.
//
// Input is queued and handed over one event at a time, each once the program waits for input
// again: it has read the mouse or keyboard several times since the last event without changing
// the screen. A program that never gets there is bounded by simulated time, never host time.
class SimulatedApp {
  public:
    // The document's bitmaps name the tiles the screen shows; it must outlive the run.
    SimulatedApp(const CLumoraDoc& doc, std::unique_ptr<SimChip> chip);
    SimulatedApp(const SimulatedApp&) = delete;  // the screen points into its own colours
    SimulatedApp& operator=(const SimulatedApp&) = delete;

    // Compiles the document for the simulator and boots the image; the compile error or the
    // reason the image was refused, else empty.
    std::string CompileAndStart(SimulatorCompiler& compiler);
    // Boots the image (kept for Restart); the reason it was refused, else empty.
    std::string Start(std::vector<std::uint8_t> image);
    std::string Restart();
    // Stops the program; the screen keeps what it showed last.
    void Stop();
    bool Running() const { return running_; }
    // Why the program stopped by itself (a fault, the chip's step budget), else empty.
    const std::string& StopReason() const { return stopReason_; }

    // The user's input, in script form: "move", "down", "up", "key"; every event is handed
    // over, as a script plays them.
    void Deliver(const PreviewEvent& event);
    // The live pointer: a move arriving while another is still queued replaces it, since the
    // program reads positions, not paths, and a pointer outruns its wait loop.
    void MoveMouseTo(std::int64_t column, std::int64_t row);
    std::size_t PendingEvents() const { return pending_.size(); }

    // Runs `ms` simulated milliseconds (1000 / 60 for one frame); the reason the program
    // stopped, else empty.
    std::string RunFor(double ms);
    // Runs until every queued event is handed over and the program waits for input; each
    // wait may take at most `limitMs` simulated milliseconds. The reason it failed, else empty.
    std::string RunUntilIdle(std::uint32_t limitMs = kDefaultIdleLimitMs);
    // The program waits for input.
    bool Idle() const;

    // The screen as hub RAM holds it now.
    TileScreen& Screen();
    // Simulated time over the host time spent simulating it since the program started: how
    // much faster than the chip the host can run it (0 before any run). The designer, which
    // runs a frame's worth per frame, shows the chip speed as min(1, this).
    double SpeedRatio() const;
    // Bit n set while cog n runs.
    std::uint8_t RunningCogs() const;
    std::uint64_t SimulatedCycles() const { return cycles_; }
    std::uint32_t ClockFrequency() const { return chip_->ClockFrequency(); }

  private:
    std::string Boot();
    // Runs one slice; the reason the program stopped, else empty.
    std::string RunSlice();
    void Observe();
    bool ScreenChanged();
    void HandOver(const PreviewEvent& event);
    void ClearScreen();

    const CLumoraDoc& doc_;
    std::unique_ptr<SimChip> chip_;
    std::vector<std::uint8_t> image_;
    ColorTable colors_{};
    TileScreen screen_;
    HubScreenReader reader_;
    std::optional<BridgeLink> link_;
    bool running_ = false;
    std::string stopReason_;

    std::deque<PreviewEvent> pending_;
    std::uint32_t buttons_ = 0;
    std::optional<PreviewEvent> heldKey_;  // a key waiting for room in the queue
    std::uint32_t lastPolls_ = 0;
    std::uint32_t quietPolls_ = 0;     // polls since the last event or screen change
    std::vector<std::uint8_t> shown_;  // screen words and colour longs when last compared
    std::vector<std::uint8_t> now_;

    std::uint64_t cycles_ = 0;
    double hostSeconds_ = 0;
};

}  // namespace lumora
