// The practice server checks a box request again against its own copy of
// the boxes: only a make with every needed stack held in its amount, in an
// open box the bag holds, trades the ingredients for the product; an
// upgrade only raises an eligible target. Anything else changes nothing.
#include "PracticeItemBoxes.h"
#include "SampleItemBoxAssets.h"
#include "script/ItemInfo.h"
#include "ui/windows/items/itembox/LeporeBoxParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace practice_item_boxes_test {

using tal::practice::PracticeItems;
using namespace tal::tools;

// These are places in the bag, not item ids. Requests name a stack by its index, while Held counts
// by item id.
constexpr uint16_t kTonicAt = 2, kBladeAt = 3, kCrateAt = 5, kCaseAt = 6, kPebblesAt = 7;

// Adds up every stack of the item, so the count does not depend on how the bag divides it, and an
// item that is not there gives 0.
int32_t Held(const PracticeItems& items, uint32_t itemId) {
    int32_t held = 0;
    for (const auto& item : items.Items())
        if (item.itemId == itemId) held += item.count;
    return held;
}

// The count here is the amount put into the box, not what the bag holds, so a case can offer too
// much, too little or an empty place.
ItemInfo Put(int32_t index, int32_t amount) {
    ItemInfo item;
    item.index = index;
    item.count = amount;
    return item;
}

std::vector<uint8_t> Make(uint32_t boxId, const std::vector<ItemInfo>& stacks) {
    return tal::itembox::BuildMakeRequest(boxId, stacks);
}

TEST(PracticeItemBoxesTest, UsingABoxItemOpensItsBoxAndSpendsNothing) {
    PracticeItems items;
    ASSERT_TRUE(tal::practice::GiveItemBoxItems(items));
    tal::practice::ItemBoxSession session;
    const auto crate = tal::practice::UseBoxItem(items, kCrateAt, 2000001, session);
    ASSERT_EQ(crate.size(), 2u);
    // The second packet opens the window, with the box's id after the packet id: 0x3D, 0x5A is
    // 0x5A3D, or 23101. The other kind of box answers with 0x0AB4 instead and carries 0x5AA1, or
    // 23201.
    EXPECT_EQ(crate[1], (std::vector<uint8_t>{0x4E, 0x0A, 0x3D, 0x5A, 0x00, 0x00}));
    const auto kiln = tal::practice::UseBoxItem(items, kCaseAt, 2000001, session);
    ASSERT_EQ(kiln.size(), 2u);
    EXPECT_EQ(kiln[1], (std::vector<uint8_t>{0xB4, 0x0A, 0xA1, 0x5A, 0x00, 0x00}));
    EXPECT_TRUE(tal::practice::UseBoxItem(items, kTonicAt, 2000001, session).empty()) << "a tonic is used as usual";
    EXPECT_EQ(Held(items, kSampleSynthesisBox), 1);
    // Using the upgrade box in between has not replaced the open synthesis box, because the
    // session keeps the two kinds in separate fields.
    EXPECT_EQ(session.openBox, static_cast<uint32_t>(kSampleSynthesisBox));
}

TEST(PracticeItemBoxesTest, EveryMakeIsCheckedAgain) {
    // Each refused row differs from the good one in one respect. One stack twice has the right
    // number of entries but names the same stack in both, and the length that lies claims 0x20, or
    // 32 bytes, in a packet of 12.
    const struct {
        const char* what;
        std::vector<uint8_t> packet;
        bool open;
        bool made;
    } cases[] = {
        {"five tonics and a pebble", Make(kSampleSynthesisBox, {Put(kTonicAt, 5), Put(kPebblesAt, 1)}), true, true},
        {"the box is not open", Make(kSampleSynthesisBox, {Put(kTonicAt, 5), Put(kPebblesAt, 1)}), false, false},
        {"another box", Make(kSampleSynthesisBox2, {Put(kPebblesAt, 2)}), true, false},
        {"one stack short", Make(kSampleSynthesisBox, {Put(kTonicAt, 5)}), true, false},
        {"a wrong amount", Make(kSampleSynthesisBox, {Put(kTonicAt, 4), Put(kPebblesAt, 1)}), true, false},
        {"one stack twice", Make(kSampleSynthesisBox, {Put(kTonicAt, 5), Put(kTonicAt, 5)}), true, false},
        {"no ingredient", Make(kSampleSynthesisBox, {Put(kTonicAt, 5), Put(kBladeAt, 1)}), true, false},
        {"nothing at the index", Make(kSampleSynthesisBox, {Put(kTonicAt, 5), Put(40, 1)}), true, false},
        {"a length that lies", {0x4F, 0x0A, 0x20, 0x00, 0x3D, 0x5A, 0x00, 0x00, 0x02, 0x00, 0x05, 0x00}, true, false},
        {"cut short", {0x4F, 0x0A, 0x08}, true, false},
    };
    for (const auto& c : cases) {
        // Every case gets a fresh bag and session, since a make that succeeds spends the box and
        // would spoil the cases after it.
        PracticeItems items;
        tal::practice::GiveItemBoxItems(items);
        tal::practice::ItemBoxSession session;
        if (c.open) session.openBox = static_cast<uint32_t>(kSampleSynthesisBox);
        bool changed = false;
        const std::vector<uint8_t> answer =
            tal::practice::MakeInBox(items, c.packet.data(), c.packet.size(), session, changed);
        EXPECT_EQ(changed, c.made) << c.what;
        // Whatever the reason for a refusal, the answer is the same 5, and even a request cut
        // short gets it. Success gives 0.
        EXPECT_EQ(answer, (std::vector<uint8_t>{0x50, 0x0A, static_cast<uint8_t>(c.made ? 0 : 5), 0})) << c.what;
        // A make takes five tonics, 12 to 7, one pebble, 3 to 2, and the box itself, and adds one
        // product. All four counts are checked so that a refusal cannot take a part of them.
        EXPECT_EQ(Held(items, kSampleTonic), c.made ? 7 : 12) << c.what;
        EXPECT_EQ(Held(items, kSamplePebble), c.made ? 2 : 3) << c.what;
        EXPECT_EQ(Held(items, kSampleSynthesisBox), c.made ? 0 : 1) << c.what;
        EXPECT_EQ(Held(items, kSampleSynthesisProduct), c.made ? 1 : 0) << c.what;
    }
}

TEST(PracticeItemBoxesTest, AnUpgradeRaisesOnlyAnEligibleTarget) {
    // The refine is judged before it is raised: a blade at 9 is still in range and becomes 10,
    // while one already at 10 is refused.
    const struct {
        const char* what;
        uint16_t target;
        int refineBefore;
        bool done;
    } cases[] = {
        {"the blade", kBladeAt, 0, true},
        {"the blade at the top of the range", kBladeAt, 9, true},
        {"the blade above the range", kBladeAt, 10, false},
        {"a tonic", kTonicAt, 0, false},
        {"nothing there", 40, 0, false},
    };
    for (const auto& c : cases) {
        PracticeItems items;
        tal::practice::GiveItemBoxItems(items);
        items.Find(kBladeAt)->refine = static_cast<uint8_t>(c.refineBefore);
        tal::practice::ItemBoxSession session;
        // The box is open in every case, so a refusal can come only from the target.
        session.openUpgradeBox = static_cast<uint32_t>(kSampleUpgradeBox);
        const std::vector<uint8_t> request = tal::itembox::BuildUpgradeRequest(kSampleUpgradeBox, c.target);
        bool changed = false;
        const std::vector<uint8_t> answer =
            tal::practice::UpgradeInBox(items, request.data(), request.size(), session, changed);
        EXPECT_EQ(changed, c.done) << c.what;
        EXPECT_EQ(answer, (std::vector<uint8_t>{0xB7, 0x0A, static_cast<uint8_t>(c.done ? 0 : 1), 0})) << c.what;
        // The blade is checked even when the target was something else, so an upgrade landing on
        // the wrong item would show. The box is spent only when the upgrade is done.
        EXPECT_EQ(items.Find(kBladeAt)->refine, c.refineBefore + (c.done && c.target == kBladeAt ? 1 : 0)) << c.what;
        EXPECT_EQ(Held(items, kSampleUpgradeBox), c.done ? 0 : 1) << c.what;
    }
}

}  // namespace practice_item_boxes_test
