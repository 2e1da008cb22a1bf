/*
 * Runs the compiled application on a SimChip in short slices of simulated time and feeds it queued
 * user input one event at a time. Boot resets all per-run state, boots the image and finds the
 * mailboxes; only after that does link_ exist and running_ become true. Each RunSlice advances the
 * chip and calls Observe, which counts input polls through link_ and restarts the quiet count when
 * the screen bytes change. Once the quiet count is high enough, Observe hands over the held key or
 * the next pending event. RunFor and RunUntilIdle are both bounded by simulated cycles, and Screen
 * copies hub RAM into the TileScreen on demand.
 */
#include "simulate/simulated_app.h"

#include <algorithm>
#include <chrono>

#include "model/document.h"

namespace lumora {

using propeller_sim::HubMemory;

namespace {

// The runtime's wait loops read the mouse buttons, the position and the keyboard four times a
// pass; two quiet passes mean it waits for input.
constexpr std::uint32_t kIdlePolls = 8;
// Slices of simulated time between looks at the mailboxes: short against a wait-loop pass.
constexpr std::uint32_t kSlicesPerMs = 20;
// Screen words are two bytes and colour longs four; ScreenChanged compares both as one block of
// bytes.
constexpr std::uint32_t kScreenBytes = 2 * kScreenTiles;
constexpr std::uint32_t kColorBytes = 4 * kColorLongCount;

std::uint64_t CyclesPerMs(std::uint32_t frequency) {
    // Integer division gives 80,000 cycles per ms at 80 MHz; the floor of 1 keeps a clock below 1
    // kHz, including zero, from giving empty slices.
    return std::max<std::uint64_t>(frequency / 1000, 1);
}

}  // namespace

SimulatedApp::SimulatedApp(const CLumoraDoc& doc, std::unique_ptr<SimChip> chip)
    : doc_(doc), chip_(std::move(chip)), screen_(colors_), reader_(doc.bitmaps) {}

std::string SimulatedApp::CompileAndStart(SimulatorCompiler& compiler) {
    SimulatorImage image = compiler.Compile(doc_);
    if (!image.error.empty()) {
        // image_ still holds the previous image, so Restart boots that one.
        running_ = false;
        return image.error;
    }
    const std::string refused = Start(std::move(image.bytes));
    return refused.empty() ? refused : "the image was refused: " + refused;
}

std::string SimulatedApp::Start(std::vector<std::uint8_t> image) {
    image_ = std::move(image);
    return Boot();
}

std::string SimulatedApp::Restart() {
    return Boot();
}

std::string SimulatedApp::Boot() {
    // Every piece of state from the previous run is reset first, so a refused image or a missing
    // mailbox leaves running_ false and link_ empty.
    running_ = false;
    stopReason_.clear();
    link_.reset();
    pending_.clear();
    heldKey_.reset();
    buttons_ = 0;
    lastPolls_ = 0;
    quietPolls_ = 0;
    shown_.clear();
    cycles_ = 0;
    hostSeconds_ = 0;
    reader_.Reset();
    // Shows blank glyph 32 in colour set 0 on every tile until the program's own screen is read.
    ClearScreen();
    std::string refused = chip_->Boot(image_);
    if (!refused.empty()) {
        return refused;
    }
    std::string error;
    const std::optional<BridgeMailboxes> boxes = FindBridgeMailboxes(chip_->Hub(), error);
    if (!boxes) {
        return error;
    }
    link_.emplace(chip_->Hub(), *boxes);
    // Counting starts from the current value, so polls made during boot are not taken as reads.
    lastPolls_ = link_->Polls();
    running_ = true;
    return {};
}

void SimulatedApp::Stop() {
    running_ = false;
    pending_.clear();
    heldKey_.reset();
}

void SimulatedApp::ClearScreen() {
    for (int r = 0; r < kScreenRows; ++r) {
        for (int c = 0; c < kScreenColumns; ++c) {
            screen_.SetGlyphTile(r, c, 32, 0);
        }
    }
}

void SimulatedApp::Deliver(const PreviewEvent& event) {
    // Events are dropped while the program is stopped or once kMaxScriptEvents are queued.
    if (running_ && pending_.size() < kMaxScriptEvents) {
        pending_.push_back(event);
    }
}

void SimulatedApp::MoveMouseTo(std::int64_t column, std::int64_t row) {
    const PreviewEvent move{PreviewEvent::Kind::Move, column, row};
    // Only the last queued event is merged, so a move queued behind a key or button keeps its
    // place in order.
    if (running_ && !pending_.empty() && pending_.back().kind == PreviewEvent::Kind::Move) {
        pending_.back() = move;
    } else {
        Deliver(move);
    }
}

bool SimulatedApp::Idle() const {
    // The screen address stays 0 until the VGA bridge is started, so a program without a display
    // never counts as idle.
    return running_ && link_ && link_->ScreenAddress() != 0 && quietPolls_ >= kIdlePolls;
}

void SimulatedApp::HandOver(const PreviewEvent& event) {
    switch (event.kind) {
        case PreviewEvent::Kind::Move:
            link_->SetMouse(event.a, event.b);
            break;
        case PreviewEvent::Kind::Down:
            // Down and Up set and clear bit 0, the only button these events drive.
            buttons_ |= 1u;
            link_->SetButtons(buttons_);
            break;
        case PreviewEvent::Kind::Up:
            buttons_ &= ~1u;
            link_->SetButtons(buttons_);
            break;
        case PreviewEvent::Kind::Key:
            if (!link_->PutKey(static_cast<std::uint32_t>(event.a))) {
                // When the queue is full the key is held back; Observe offers it again before any
                // pending event, so keys keep their order.
                heldKey_ = event;
            }
            break;
    }
}

bool SimulatedApp::ScreenChanged() {
    const std::uint32_t screen = link_->ScreenAddress();
    const std::uint32_t colors = link_->ColorAddress();
    const HubMemory& hub = chip_->Hub();
    // shown_ starts empty after Boot, so the first comparison always reports a change.
    now_.resize(kScreenBytes + kColorBytes);
    for (std::uint32_t i = 0; i < kScreenBytes; ++i) {
        now_[i] = hub.ReadByte(screen + i);
    }
    for (std::uint32_t i = 0; i < kColorBytes; ++i) {
        now_[kScreenBytes + i] = hub.ReadByte(colors + i);
    }
    if (now_ == shown_) {
        return false;
    }
    // Swapping keeps the current bytes as shown_ and reuses the old buffer for now_.
    shown_.swap(now_);
    return true;
}

// After each slice: count the program's reads of its input, restart the count on a change of
// the screen, and hand over the next event once it waits for input.
void SimulatedApp::Observe() {
    const std::uint32_t polls = link_->Polls();
    // With no new reads the quiet count cannot grow, however long the program stays busy.
    if (polls == lastPolls_) {
        return;
    }
    // The unsigned difference stays correct across the counter's wrap.
    const std::uint32_t read = polls - lastPolls_;
    lastPolls_ = polls;
    if (link_->ScreenAddress() == 0) {
        return;
    }
    // A screen change restarts the count; otherwise the new reads, capped at kIdlePolls, are
    // added: reads of 3 then 6 give 3, then 9, which passes the threshold of 8.
    quietPolls_ = ScreenChanged() ? 0 : quietPolls_ + std::min(read, kIdlePolls);
    if (quietPolls_ < kIdlePolls) {
        return;
    }
    if (heldKey_) {
        const PreviewEvent key = *heldKey_;
        heldKey_.reset();
        HandOver(key);
        // Each handover starts a fresh quiet count, so the next event waits until the program is
        // idle again.
        quietPolls_ = 0;
    } else if (!pending_.empty()) {
        const PreviewEvent next = pending_.front();
        pending_.pop_front();
        HandOver(next);
        quietPolls_ = 0;
    }
}

std::string SimulatedApp::RunSlice() {
    const std::uint64_t slice =
        std::max<std::uint64_t>(CyclesPerMs(chip_->ClockFrequency()) / kSlicesPerMs, 1);
    std::string stopped = chip_->Run(slice);
    // The full slice is counted even when the chip stopped partway through it.
    cycles_ += slice;
    if (!stopped.empty()) {
        running_ = false;
        stopReason_ = stopped;
        return stopped;
    }
    Observe();
    return {};
}

std::string SimulatedApp::RunFor(double ms) {
    if (!running_) {
        return stopReason_.empty() ? std::string("the program is not running") : stopReason_;
    }
    const auto started = std::chrono::steady_clock::now();
    // A negative ms runs nothing; the loop below may overshoot the target by up to one slice.
    const std::uint64_t until =
        cycles_ + static_cast<std::uint64_t>(std::max(ms, 0.0) *
                                             static_cast<double>(CyclesPerMs(ClockFrequency())));
    std::string stopped;
    while (cycles_ < until && stopped.empty()) {
        stopped = RunSlice();
    }
    // Host time accumulates across calls for SpeedRatio.
    hostSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return stopped;
}

std::string SimulatedApp::RunUntilIdle(std::uint32_t limitMs) {
    if (!running_) {
        return stopReason_.empty() ? std::string("the program is not running") : stopReason_;
    }
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t limit = std::uint64_t{limitMs} * CyclesPerMs(ClockFrequency());
    // waitStart moves forward whenever the queue shrinks, so limitMs bounds each wait rather than
    // the whole call.
    std::uint64_t waitStart = cycles_;
    std::size_t left = pending_.size();
    std::string failed;
    // Finished only when the program is idle with nothing pending and no held key.
    while (failed.empty() && !(Idle() && pending_.empty() && !heldKey_)) {
        if (cycles_ - waitStart > limit) {
            failed = "the program did not get back to waiting for input within " +
                     std::to_string(limitMs) + " simulated ms";
            // Appends the likeliest cause: no display was ever started, or a key is still waiting
            // for room in the queue.
            if (link_->ScreenAddress() == 0) {
                failed += " (it never started the VGA driver)";
            } else if (heldKey_) {
                failed += " (it takes no keys: the keyboard queue is full)";
            }
            break;
        }
        failed = RunSlice();
        if (pending_.size() != left) {
            left = pending_.size();
            waitStart = cycles_;
        }
    }
    hostSeconds_ +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return failed;
}

TileScreen& SimulatedApp::Screen() {
    // Until the VGA bridge reports a screen address, the cleared screen from Boot stays shown.
    if (link_ && link_->ScreenAddress() != 0) {
        reader_.Read(chip_->Hub(), link_->ScreenAddress(), link_->ColorAddress(), colors_, screen_);
    }
    return screen_;
}

double SimulatedApp::SpeedRatio() const {
    if (hostSeconds_ <= 0 || ClockFrequency() == 0) {
        return 0;
    }
    // Simulated seconds per host second: 80,000,000 cycles at 80 MHz over 0.5 host seconds gives
    // 2.
    return static_cast<double>(cycles_) / ClockFrequency() / hostSeconds_;
}

std::uint8_t SimulatedApp::RunningCogs() const {
    // A stopped program reports 0, whatever state the chip's cogs are in.
    return running_ ? chip_->RunningCogs() : 0;
}

}  // namespace lumora
