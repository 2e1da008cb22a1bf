/*
 * Implements the chip services the Spin engine calls, so a test can boot an image and run its cogs
 * to completion. Boot copies the image into hub RAM and launches the interpreter on cog 0; Run
 * then repeatedly steps the runnable cog with the least simulated time and handles the wait, stop
 * or fault it reports. Cog starts and stops requested during a step are queued in pending_ and
 * stops_, and only take effect in ApplyPending once that step has finished. RunProgram and
 * ExpectResults find the results block after kResultsMarker and compare it with a table of
 * Expected values.
 */
#pragma once

// A small stand-in chip for the Spin engine's tests: hub, boot of an image into cog 0, cogs
// stepped by the least simulated time first, locks and CNT. PASM starts are only recorded.

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chip_services.h"
#include "spin_cog.h"

namespace propeller_sim::test {

struct PasmStart {
    int cog;
    uint32_t code;
    uint32_t par;
};

// steps counts every Step call, including ones that only repeat a wait; budget_spent is set only
// when Run ends by reaching max_steps.
struct RunOutcome {
    bool all_stopped = false;
    bool budget_spent = false;
    bool deadlocked = false;  // every running cog waits for pins that cannot change
    std::string fault;
    uint64_t steps = 0;
};

// A file that cannot be opened yields an empty vector, which the callers catch by requiring more
// than 16 bytes.
inline std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream in(std::string(LUMORA_FIXTURES_DIR) + "/propeller_sim/spin/" + name,
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SpinTestChip : public ChipServices {
  public:
    // Lays the image out as the boot loader does: the rest of RAM cleared and the outermost
    // frame below dbase returning to the ROM's stop stub.
    void Boot(const std::vector<uint8_t>& image) {
        // The image is truncated to RAM size, and everything past it stays zero.
        hub_.ClearRam();
        auto ram = hub_.Ram();
        for (size_t i = 0; i < image.size() && i < ram.size(); ++i) {
            ram[i] = image[i];
        }
        // The outermost frame goes just below the dbase the image stores at byte 10.
        const uint32_t dbase = hub_.ReadWord(10);
        hub_.WriteLong(dbase - 4, 0xFFF9FFFF);
        hub_.WriteLong(dbase - 8, 0xFFF9FFFF);
        // PAR 4 is what the memory test reads back as the boot cog's PAR.
        Launch(0, kInterpreterAddress, 4);
    }

    RunOutcome Run(uint64_t max_steps) {
        RunOutcome outcome;
        while (outcome.steps < max_steps) {
            const int id = NextCog();
            if (id < 0) {
                outcome.all_stopped = !AnyRunning();
                outcome.deadlocked = !outcome.all_stopped;
                return outcome;
            }
            Cog& cog = cogs_[id];
            current_ = id;
            const StepResult result = cog.spin->Step();
            ++outcome.steps;
            // Each cog keeps its own clock, and now_ records the time of the cog that ran last,
            // for NextCog's pin resumes.
            cog.time += result.cycles;
            now_ = cog.time;
            switch (result.wait) {
                case CogWait::kFault:
                    outcome.fault = result.fault;
                    // The first fault ends the run at once, so requests queued during the faulting
                    // step are never applied.
                    return outcome;
                case CogWait::kStopped:
                    cog = Cog{};
                    break;
                case CogWait::kCnt:
                    // waitcnt holds until CNT passes the target, up to a full counter lap.
                    cog.time +=
                        static_cast<uint32_t>(result.wait_value - static_cast<uint32_t>(cog.time));
                    cog.spin->ResumeAfterWait();
                    break;
                case CogWait::kPinsEqual:
                case CogWait::kPinsNotEqual:
                    cog.pin_wait = result;
                    break;
                default:
                    break;
            }
            // Runs after every step, including one that ended in a stop.
            ApplyPending();
        }
        outcome.budget_spent = true;
        return outcome;
    }

    HubMemory& Hub() override { return hub_; }
    // CNT is the running cog's own time cut to 32 bits, so it wraps while cog.time keeps growing.
    uint32_t Cnt() const override { return static_cast<uint32_t>(cogs_[current_].time); }
    uint32_t Ina() const override {
        uint32_t pins = 0;
        for (const Cog& cog : cogs_) {
            if (cog.spin) {
                // Only Spin cogs drive pins; a recorded PASM cog contributes nothing to INA.
                pins |= cog.registers[kOuta] & cog.registers[kDira];
            }
        }
        return pins;
    }
    int StartCog(int id, uint32_t code, uint32_t par) override {
        // For cognew, the lowest cog that has no engine, is not PASM and has no queued start is
        // chosen, and -1 is returned when there is none. A coginit id is queued unchecked, and its
        // Launch replaces whatever runs there.
        if (id == kNewCog) {
            id = -1;
            for (int i = 0; i < 8; ++i) {
                if (!cogs_[i].spin && !cogs_[i].pasm && !Pending(i)) {
                    id = i;
                    break;
                }
            }
            if (id < 0) {
                return -1;
            }
        }
        pending_.push_back({id, code, par});
        return id;
    }
    void StopCog(int id) override { stops_.push_back(id); }
    int LockNew() override {
        for (int i = 0; i < 8; ++i) {
            if (!lock_taken_[i]) {
                lock_taken_[i] = true;
                return i;
            }
        }
        return -1;
    }
    // The id is masked to the eight locks. Returning a lock clears only lock_taken_, not its set
    // state.
    void LockReturn(int id) override { lock_taken_[id & 7] = false; }
    // Returns the previous state, which the program sees as 0 or TRUE.
    bool LockSet(int id) override {
        const bool was = lock_state_[id & 7];
        lock_state_[id & 7] = true;
        return was;
    }
    bool LockClear(int id) override {
        const bool was = lock_state_[id & 7];
        lock_state_[id & 7] = false;
        return was;
    }
    void SetClockMode(uint8_t mode) override { clock_modes_.push_back(mode); }
    void Reboot() override { rebooted_ = true; }

    const std::vector<PasmStart>& PasmStarts() const { return pasm_starts_; }
    const std::vector<uint8_t>& ClockModes() const { return clock_modes_; }
    bool Rebooted() const { return rebooted_; }
    // Unlike AnyRunning, this also counts PASM cogs.
    bool CogRunning(int id) const { return cogs_[id].spin != nullptr || cogs_[id].pasm; }

    // The results block a test program leaves after its marker long.
    std::optional<uint32_t> FindResults(uint32_t marker) const {
        // The scan covers aligned longs from address 0 and returns the address after the first
        // match. It works straight after Boot, which is how the runaway test patches the mode byte
        // before running.
        for (uint32_t a = 0; a + 4 <= HubMemory::kRamSize; a += 4) {
            if (hub_.ReadLong(a) == marker) {
                return a + 4;
            }
        }
        return std::nullopt;
    }

  private:
    struct Cog {
        CogRam registers{};
        std::unique_ptr<SpinCog> spin;
        bool pasm = false;
        uint64_t time = 0;
        std::optional<StepResult> pin_wait;
    };

    bool Pending(int id) const {
        for (const PasmStart& start : pending_) {
            if (start.cog == id) {
                return true;
            }
        }
        return false;
    }
    bool AnyRunning() const {
        for (const Cog& cog : cogs_) {
            if (cog.spin) {
                return true;
            }
        }
        return false;
    }
    bool PinsMatch(const StepResult& wait) const {
        const bool equal = (Ina() & wait.wait_mask) == wait.wait_value;
        return wait.wait == CogWait::kPinsEqual ? equal : !equal;
    }
    // The running cog furthest behind in time; a cog waiting on pins runs once they match.
    int NextCog() {
        // Ties go to the lower cog number because the comparison is strict.
        int best = -1;
        for (int i = 0; i < 8; ++i) {
            Cog& cog = cogs_[i];
            if (!cog.spin) {
                continue;
            }
            if (cog.pin_wait) {
                current_ = i;
                // A cog whose pins do not match is skipped, so when every Spin cog waits like
                // this, Run reports a deadlock.
                if (!PinsMatch(*cog.pin_wait)) {
                    continue;
                }
                // The pins changed at the time of the cog that last ran.
                cog.pin_wait.reset();
                // The resumed cog is brought forward to the time of the cog that last ran, because
                // it could not see the change any earlier.
                cog.time = cog.time > now_ ? cog.time : now_;
                cog.spin->ResumeAfterWait();
            }
            if (best < 0 || cog.time < cogs_[best].time) {
                best = i;
            }
        }
        return best;
    }
    void Launch(int id, uint32_t code, uint32_t par) {
        Cog& cog = cogs_[id];
        // A started cog begins at its starter's time, not at zero.
        const uint64_t now = cogs_[current_].time;
        cog = Cog{};
        cog.time = now;
        if (code == kInterpreterAddress) {
            // SpinCog holds the cog's registers, which stay in place because cogs_ is a fixed
            // array.
            cog.spin = std::make_unique<SpinCog>(id, par, *this, cog.registers);
        } else {
            cog.pasm = true;
            pasm_starts_.push_back({id, code, par});
        }
    }
    void ApplyPending() {
        // Stops are applied before starts, so a coginit that follows a cogstop of the same cog
        // within one step still starts it.
        for (int id : stops_) {
            cogs_[id & 7] = Cog{};
        }
        stops_.clear();
        for (const PasmStart& start : pending_) {
            Launch(start.cog, start.code, start.par);
        }
        pending_.clear();
    }

    HubMemory hub_;
    std::array<Cog, 8> cogs_{};
    int current_ = 0;
    uint64_t now_ = 0;
    std::vector<PasmStart> pending_;
    std::vector<int> stops_;
    std::vector<PasmStart> pasm_starts_;
    std::vector<uint8_t> clock_modes_;
    std::array<bool, 8> lock_taken_{};
    std::array<bool, 8> lock_state_{};
    bool rebooted_ = false;
};

}  // namespace propeller_sim::test

namespace propeller_sim::test {

// FindResults searches hub RAM for this long, and the results follow it directly.
inline constexpr uint32_t kResultsMarker = 0x5EA7C0DE;

// One result a test program leaves, with how it follows from the language's definition.
struct Expected {
    const char* what;
    uint32_t value;
};

// Boots a committed image, runs it until every cog has stopped, and returns the results block.
inline std::vector<uint32_t> RunProgram(SpinTestChip& chip, const std::string& image, size_t count,
                                        uint64_t max_steps = 2'000'000) {
    const std::vector<uint8_t> bytes = ReadFixture(image);
    EXPECT_GT(bytes.size(), 16u) << image;
    chip.Boot(bytes);
    const RunOutcome outcome = chip.Run(max_steps);
    EXPECT_EQ(outcome.fault, "");
    // If there is no marker, the returned vector is empty.
    EXPECT_TRUE(outcome.all_stopped) << image << " still running after " << outcome.steps;
    std::vector<uint32_t> results;
    const std::optional<uint32_t> at = chip.FindResults(kResultsMarker);
    EXPECT_TRUE(at.has_value()) << "no results marker in " << image;
    for (size_t i = 0; at && i < count; ++i) {
        results.push_back(chip.Hub().ReadLong(*at + 4 * static_cast<uint32_t>(i)));
    }
    return results;
}

// Checks the table against the first results and returns `total` results (at least the table's).
inline std::vector<uint32_t> ExpectResults(SpinTestChip& chip, const std::string& image,
                                           const std::vector<Expected>& table, size_t total = 0) {
    // A total larger than the table reads extra results that the caller checks itself, as the cogs
    // test does with 24.
    const std::vector<uint32_t> results =
        RunProgram(chip, image, total > table.size() ? total : table.size());
    // A short results block gives one failure instead of an out-of-range index.
    if (results.size() < table.size()) {
        ADD_FAILURE() << image << " left too few results";
        return results;
    }
    for (size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(results[i], table[i].value)
            << image << " result " << i << ": " << table[i].what << std::hex << " got $"
            << results[i] << ", expected $" << table[i].value;
    }
    return results;
}

}  // namespace propeller_sim::test
