/*
 * Locates the bridges' mailboxes in hub RAM and lets the host read and write their longs.
 * FindBridgeMailboxes scans every long-aligned address for the signature and stores each matching
 * tag's address through a pointer-to-member. BridgeLink then adds the header's byte offsets to
 * those addresses, so it must be built from a result that FindBridgeMailboxes accepted. The
 * keyboard queue is shared with the bridge: the host advances only the head, and the bridge
 * advances the tail.
 */
#include "simulate/bridge_mailbox.h"

#include <algorithm>
#include <array>
#include <limits>

namespace lumora {

using propeller_sim::HubMemory;

std::optional<BridgeMailboxes> FindBridgeMailboxes(const HubMemory& hub, std::string& error) {
    struct Wanted {
        std::uint32_t tag;
        const char* bridge;
        // Pointer to the BridgeMailboxes member that receives this tag's address.
        std::uint32_t BridgeMailboxes::*field;
        // Matches seen so far; a second match overwrites the address, but the check below then
        // rejects the image.
        int found = 0;
    };
    std::array<Wanted, 3> wanted{{{kVgaMailboxTag, "VGA", &BridgeMailboxes::vga},
                                  {kMouseMailboxTag, "mouse", &BridgeMailboxes::mouse},
                                  {kKeyboardMailboxTag, "keyboard", &BridgeMailboxes::keyboard}}};
    BridgeMailboxes boxes;
    // The bound a + 8 <= kRamSize keeps the tag read at a + 4 inside RAM.
    for (std::uint32_t a = 0; a + 8 <= HubMemory::kRamSize; a += 4) {
        if (hub.ReadLong(a) != kMailboxSignature) {
            continue;
        }
        const std::uint32_t tag = hub.ReadLong(a + 4);
        for (Wanted& w : wanted) {
            if (w.tag == tag) {
                boxes.*w.field = a;
                ++w.found;
            }
        }
    }
    for (const Wanted& w : wanted) {
        if (w.found != 1) {
            error = std::string("the image ") + (w.found == 0 ? "has no " : "has more than one ") +
                    w.bridge + " bridge mailbox: it was not compiled for the simulator";
            return std::nullopt;
        }
    }
    return boxes;
}

std::uint32_t BridgeLink::Polls() const {
    // Sum of both bridges' counters; the unsigned addition may wrap, so only differences between
    // two readings are meaningful.
    return Read(boxes_.mouse + mouse_mailbox::kPolls) +
           Read(boxes_.keyboard + keyboard_mailbox::kPolls);
}

std::int32_t BridgeLink::MouseX() const {
    return static_cast<std::int32_t>(Read(boxes_.mouse + mouse_mailbox::kX));
}

std::int32_t BridgeLink::MouseY() const {
    return static_cast<std::int32_t>(Read(boxes_.mouse + mouse_mailbox::kY));
}

void BridgeLink::SetMouse(std::int64_t x, std::int64_t y) {
    // The bridge clamps to the program's bounds; keep the value a long can hold.
    auto fit = [](std::int64_t v) {
        // Clamps to the int32 range first and then keeps the two's-complement bits: -5 is written
        // as 0xFFFFFFFB, and 3,000,000,000 becomes 2,147,483,647.
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(
            std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max())));
    };
    hub_->WriteLong(boxes_.mouse + mouse_mailbox::kX, fit(x));
    hub_->WriteLong(boxes_.mouse + mouse_mailbox::kY, fit(y));
}

void BridgeLink::SetButtons(std::uint32_t buttons) {
    hub_->WriteLong(boxes_.mouse + mouse_mailbox::kButtons, buttons);
}

bool BridgeLink::PutKey(std::uint32_t code) {
    const std::uint32_t head = Read(boxes_.keyboard + keyboard_mailbox::kHead);
    const std::uint32_t tail = Read(boxes_.keyboard + keyboard_mailbox::kTail);
    // Head and tail count keys ever put and taken, so head - tail is the fill even after either
    // wraps: head 2 with tail 0xFFFFFFF4 gives 14.
    if (head - tail >= keyboard_mailbox::kQueueLength) {
        return false;
    }
    // The slot is head modulo 16, at four bytes a long; 2^32 is a multiple of 16, so the slot
    // sequence stays continuous across the counter's wrap.
    hub_->WriteLong(
        boxes_.keyboard + keyboard_mailbox::kQueue + 4 * (head % keyboard_mailbox::kQueueLength),
        code);
    // The key is written before the head moves, so any slot counted by head already holds its key.
    hub_->WriteLong(boxes_.keyboard + keyboard_mailbox::kHead, head + 1);
    return true;
}

}  // namespace lumora
