/*
 * Checks how the simulator finds the VGA, mouse and keyboard bridge mailboxes in hub memory and
 * how it exchanges data with them. FindBridgeMailboxes looks for the mailbox signature followed by
 * a tag, and must see each of the three tags exactly once. BridgeLink then writes keys into the
 * keyboard queue and mouse state into the mouse mailbox at the addresses found. SimulatorObjects
 * returns copies of a document's objects in which the three driver objects carry bridge code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_program_chip.h"
#include "model/document.h"
#include "model/new_application.h"
#include "model/resource_texts.h"
#include "model/text_encoding.h"
#include "simulate/bridge_mailbox.h"
#include "simulate/simulator_build.h"

namespace lumora {
namespace {

using propeller_sim::HubMemory;

// A mailbox is the signature long followed, at the next long, by the tag that names its bridge.
void PutMailbox(HubMemory& hub, std::uint32_t at, std::uint32_t tag) {
    hub.WriteLong(at, kMailboxSignature);
    hub.WriteLong(at + 4, tag);
}

TEST(BridgeMailboxes, AreFoundOnceEachOrTheImageIsRefusedNamingTheBridge) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> boxes;  // address, tag
        std::string error;
    };
    // Only the first case succeeds, so the addresses checked below are its own. In the last case a
    // signature with a tag none of the three share counts as no mailbox, so the keyboard is
    // reported missing.
    const Case cases[] = {
        {"all three",
         {{0x100, kVgaMailboxTag}, {0x7FF8, kMouseMailboxTag}, {0x40, kKeyboardMailboxTag}},
         ""},
        {"real VGA driver",
         {{0x140, kMouseMailboxTag}, {0x40, kKeyboardMailboxTag}},
         "the image has no VGA bridge mailbox: it was not compiled for the simulator"},
        {"mouse twice",
         {{0x100, kVgaMailboxTag},
          {0x140, kMouseMailboxTag},
          {0x180, kMouseMailboxTag},
          {0x40, kKeyboardMailboxTag}},
         "the image has more than one mouse bridge mailbox: it was not compiled for the "
         "simulator"},
        {"signature with an unknown tag",
         {{0x100, kVgaMailboxTag}, {0x140, kMouseMailboxTag}, {0x40, 0x8C000401}},
         "the image has no keyboard bridge mailbox: it was not compiled for the simulator"},
    };
    for (const Case& c : cases) {
        HubMemory hub;
        for (const auto& [at, tag] : c.boxes) {
            PutMailbox(hub, at, tag);
        }
        std::string error;
        // On failure found is empty and error names the bridge; on success error stays empty.
        const auto found = FindBridgeMailboxes(hub, error);
        EXPECT_EQ(error, c.error) << c.name;
        if (c.error.empty()) {
            ASSERT_TRUE(found) << c.name;
            EXPECT_EQ(found->vga, 0x100u);
            EXPECT_EQ(found->mouse, 0x7FF8u);
            EXPECT_EQ(found->keyboard, 0x40u);
        } else {
            EXPECT_FALSE(found) << c.name;
        }
    }
}

TEST(BridgeLink, KeysQueueInOrderUntilTheQueueIsFull) {
    HubMemory hub;
    // Addresses for VGA, mouse and keyboard, in the order of the struct fields.
    const BridgeMailboxes boxes{0x100, 0x140, 0x1C0};
    BridgeLink link(hub, boxes);
    // The counters run freely: start near the wrap of a long.
    hub.WriteLong(0x1C0 + keyboard_mailbox::kHead, 0xFFFFFFFE);
    hub.WriteLong(0x1C0 + keyboard_mailbox::kTail, 0xFFFFFFFE);
    // Exactly kQueueLength keys fit; once head minus tail reaches it, the next key is refused.
    for (std::uint32_t k = 0; k < keyboard_mailbox::kQueueLength; ++k) {
        EXPECT_TRUE(link.PutKey(0x100 + k)) << k;
    }
    EXPECT_FALSE(link.PutKey(0x1FF));
    // 0xFFFFFFFE plus 16 keys wraps past zero to 14 in a 32-bit long, so the expected 14 fixes
    // kQueueLength at 16.
    EXPECT_EQ(hub.ReadLong(0x1C0 + keyboard_mailbox::kHead), 14u);
    // Slot of counter 0xFFFFFFFE is 14: the first key went there, the second to 15, then 0.
    EXPECT_EQ(hub.ReadLong(0x1C0 + keyboard_mailbox::kQueue + 4 * 14), 0x100u);
    EXPECT_EQ(hub.ReadLong(0x1C0 + keyboard_mailbox::kQueue + 4 * 0), 0x102u);
    // Moving the tail on by one frees one slot, as a program reading one key would.
    hub.WriteLong(0x1C0 + keyboard_mailbox::kTail, 0xFFFFFFFF);
    EXPECT_TRUE(link.PutKey(0x1FF));
    // The new key takes the slot of head 14, where the first key was, since the tail has passed
    // it.
    EXPECT_EQ(hub.ReadLong(0x1C0 + keyboard_mailbox::kQueue + 4 * 14), 0x1FFu);
}

TEST(BridgeLink, MousePositionsBeyondALongAreHeldAtItsLimits) {
    HubMemory hub;
    BridgeLink link(hub, {0x100, 0x140, 0x1C0});
    // Y of 2 to the 40th does not fit a signed long and is held at 0x7FFFFFFF, while -5 passes
    // through unchanged.
    link.SetMouse(-5, std::int64_t{1} << 40);
    EXPECT_EQ(link.MouseX(), -5);
    EXPECT_EQ(link.MouseY(), 0x7FFFFFFF);
    link.SetButtons(5);
    // The button bits are written into the mouse mailbox as given.
    EXPECT_EQ(hub.ReadLong(0x140 + mouse_mailbox::kButtons), 5u);
}

TEST(SimulatorObjects, ReplaceTheThreeDriversAndKeepEveryOtherObject) {
    CLumoraDoc doc;
    ASSERT_TRUE(StartNewApplication(doc));
    auto user = std::make_unique<CLmObject>();
    user->name = u"calc";
    user->fileStem = u"calc";
    user->code = u"PUB go\r\n";
    doc.objects.push_back(std::move(user));
    // before keeps each object's code so any change to the document's own objects shows up.
    const std::vector<std::u16string> before = [&] {
        std::vector<std::u16string> codes;
        for (const auto& object : doc.objects) {
            codes.push_back(object->code);
        }
        return codes;
    }();

    const auto objects = SimulatorObjects(doc.objects);
    ASSERT_EQ(objects.size(), doc.objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const CLmObject& original = *doc.objects[i];
        EXPECT_EQ(original.code, before[i]) << "the document's objects stay as they were";
        EXPECT_EQ(objects[i]->fileStem, original.fileStem);
        // resourceId alone decides whether an object is a bridged driver.
        const auto id = static_cast<ResourceId>(original.resourceId);
        const bool bridged = id == ResourceId::VgaDriver || id == ResourceId::MouseDriver ||
                             id == ResourceId::KeyboardDriver;
        const std::string code = ToUtf8(objects[i]->code);
        if (bridged) {
            // A replaced driver's code carries the bridge marker text and the signature in its DAT
            // section.
            EXPECT_NE(code.find(": simulator bridge."), std::string::npos) << code;
            EXPECT_NE(code.find("$B7E1_5163"), std::string::npos) << "signature in DAT";
        } else {
            EXPECT_EQ(objects[i]->code, original.code) << ToUtf8(original.fileStem);
        }
    }
}

}  // namespace
}  // namespace lumora
