// Plays arbitrary serial replies to the boot loader over an in-memory line. The first byte picks
// the options (RAM or EEPROM, how the reset line behaves); the rest is what the chip answers,
// where 00 01 stands for a read that times out, 00 02 for a line that is lost and 00 00 for a
// zero byte. Whatever comes back, the load ends with a reason or succeeds, and it succeeds only
// after the chip's own handshake.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "boot_protocol.h"
#include "fuzz_check.h"
#include "propeller_boot.h"
#include "serial_line.h"
#include "synthetic_image.h"

namespace {

using lumora::fuzz::Check;
namespace propeller = lumora::propeller;

class ScriptedLine : public propeller::SerialLine {
  public:
    ScriptedLine(std::span<const std::uint8_t> replies, propeller::LineControl reset)
        : replies_(replies), reset_(reset) {}

    const std::string& Name() const override { return name_; }

    propeller::IoResult Write(std::span<const std::uint8_t> bytes, propeller::Deadline) override {
        written += bytes.size();
        return {};
    }

    propeller::IoResult ReadByte(std::uint8_t& byte, propeller::Deadline) override {
        if (at_ >= replies_.size()) {
            return {propeller::IoStatus::kLost, "the script ended"};
        }
        byte = replies_[at_++];
        if (byte != 0) {
            answers.push_back(byte);
            return {};
        }
        const std::uint8_t kind = at_ < replies_.size() ? replies_[at_++] : 0;
        if (kind == 1) {
            return {propeller::IoStatus::kTimedOut, {}};
        }
        if (kind == 2) {
            return {propeller::IoStatus::kLost, "unplugged"};
        }
        answers.push_back(0);
        return {};
    }

    propeller::LineResult SetModemLine(propeller::ModemLine, bool) override {
        return {reset_, reset_ == propeller::LineControl::kFailed ? "refused" : ""};
    }

    void DiscardInput() override {}

    std::size_t written = 0;
    std::vector<std::uint8_t> answers;  // the bytes the host was given, in order

  private:
    std::span<const std::uint8_t> replies_;
    std::size_t at_ = 0;
    propeller::LineControl reset_;
    std::string name_ = "fuzz";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const std::vector<std::uint8_t> image = lumora::testing::SyntheticImage(64);
    static const std::vector<bool> handshake = propeller::ChipHandshake();

    propeller::LoadOptions options;
    options.eeprom = (data[0] & 1) != 0;
    options.resetLine =
        (data[0] & 2) != 0 ? propeller::ModemLine::kRts : propeller::ModemLine::kDtr;
    const int reset = (data[0] >> 2) % 3;
    const propeller::LineControl control =
        reset == 0
            ? propeller::LineControl::kDone
            : (reset == 1 ? propeller::LineControl::kUnsupported : propeller::LineControl::kFailed);
    // No waits of its own: the script, not the clock, decides when the chip answers.
    options.timings = propeller::BootTimings{};
    options.timings.resetPulse = std::chrono::milliseconds(0);
    options.timings.afterReset = std::chrono::milliseconds(0);
    options.timings.promptInterval = std::chrono::milliseconds(0);

    ScriptedLine line(std::span(data + 1, size - 1), control);
    const propeller::LoadResult result = propeller::LoadImage(line, image, options, {});

    Check(result.ok() == result.message.empty(), "a failure without a reason, or the reverse");
    Check(result.bytesSent == line.written, "the bytes counted are not the bytes written");
    if (!result.ok()) {
        return 0;
    }
    Check(control != propeller::LineControl::kFailed, "a load through a reset that failed");
    Check(result.chipVersion >= 0 && result.chipVersion <= 255, "a chip version out of range");
    Check(line.answers.size() >= handshake.size() + propeller::kVersionBits + 1,
          "a load with fewer answers than the protocol needs");
    for (std::size_t i = 0; i < handshake.size(); ++i) {
        Check(line.answers[i] == (handshake[i] ? propeller::kAnswerOne : propeller::kAnswerZero),
              "a load accepted after a wrong handshake");
    }
    return 0;
}
