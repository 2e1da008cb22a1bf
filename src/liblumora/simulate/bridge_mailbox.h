#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "hub_memory.h"

namespace lumora {

// The mailboxes of the simulator bridges (resources/spin/simulator/): each a run of longs in
// its bridge's DAT block, starting with a common signature long and a long naming the bridge.
// The compiler places them inside the program, so the stack never runs over them; the host
// finds them by their signatures in the booted image.
inline constexpr std::uint32_t kMailboxSignature = 0xB7E15163;
inline constexpr std::uint32_t kVgaMailboxTag = 0x8C000101;
inline constexpr std::uint32_t kMouseMailboxTag = 0x8C000201;
inline constexpr std::uint32_t kKeyboardMailboxTag = 0x8C000301;

// Byte offsets from a mailbox's signature.
namespace vga_mailbox {
inline constexpr std::uint32_t kScreen = 8;  // written last by start: non-zero once started
inline constexpr std::uint32_t kColors = 12;
inline constexpr std::uint32_t kCursor = 16;
inline constexpr std::uint32_t kSync = 20;
inline constexpr std::uint32_t kBasePin = 24;
inline constexpr std::uint32_t kMode = 28;
}  // namespace vga_mailbox

namespace mouse_mailbox {
inline constexpr std::uint32_t kX = 8;  // host: the position, in the bounds' units
inline constexpr std::uint32_t kY = 12;
inline constexpr std::uint32_t kZ = 16;
inline constexpr std::uint32_t kButtons = 20;  // host: bit n while button n is down
inline constexpr std::uint32_t kPolls = 24;    // bridge: +1 on each read of position or button
inline constexpr std::uint32_t kXMin = 28;     // bridge: bound_limits, six longs
}  // namespace mouse_mailbox

namespace keyboard_mailbox {
inline constexpr std::uint32_t kHead = 8;    // host: keys ever put into the queue
inline constexpr std::uint32_t kTail = 12;   // bridge: keys ever taken
inline constexpr std::uint32_t kPolls = 16;  // bridge: +1 on each look at the queue
inline constexpr std::uint32_t kQueue = 20;  // 16 longs, indexed by the counters modulo 16
inline constexpr std::uint32_t kQueueLength = 16;
}  // namespace keyboard_mailbox

struct BridgeMailboxes {
    std::uint32_t vga = 0;
    std::uint32_t mouse = 0;
    std::uint32_t keyboard = 0;
};

// Finds the three mailboxes in hub RAM; each must be there exactly once. On failure `error`
// says which bridge is missing or repeated (an image compiled with the real drivers has none).
std::optional<BridgeMailboxes> FindBridgeMailboxes(const propeller_sim::HubMemory& hub,
                                                   std::string& error);

// The host's side of the mailboxes.
class BridgeLink {
  public:
    BridgeLink(propeller_sim::HubMemory& hub, BridgeMailboxes boxes) : hub_(&hub), boxes_(boxes) {}

    std::uint32_t ScreenAddress() const { return Read(boxes_.vga + vga_mailbox::kScreen); }
    std::uint32_t ColorAddress() const { return Read(boxes_.vga + vga_mailbox::kColors); }
    std::uint32_t CursorAddress() const { return Read(boxes_.vga + vga_mailbox::kCursor); }
    // Every read of the mouse or the keyboard so far (wraps).
    std::uint32_t Polls() const;

    std::int32_t MouseX() const;
    std::int32_t MouseY() const;
    void SetMouse(std::int64_t x, std::int64_t y);
    void SetButtons(std::uint32_t buttons);
    // False while the queue is full; the key is then not put.
    bool PutKey(std::uint32_t code);

  private:
    std::uint32_t Read(std::uint32_t address) const { return hub_->ReadLong(address); }
    propeller_sim::HubMemory* hub_;
    BridgeMailboxes boxes_;
};

}  // namespace lumora
