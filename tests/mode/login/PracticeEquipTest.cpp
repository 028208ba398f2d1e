// The practice server's answers to wearing and taking off items and to a
// title: what the bag wears afterwards, what comes off first, and refusals.
#include "PracticeEquip.h"
#include "PracticeItems.h"

#include "network/EquipPackets.h"

#include <gtest/gtest.h>

#include <vector>

namespace practice_equip_test {

using tal::practice::PracticeItems;
using Bytes = std::vector<uint8_t>;

// Both numbers go low byte first after the two id bytes, so location 0x0300 is sent as 00 03 00
// 00.
Bytes EquipRequest(uint16_t index, uint32_t location) {
    return {0x98, 0x09, static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), static_cast<uint8_t>(location),
            static_cast<uint8_t>(location >> 8), static_cast<uint8_t>(location >> 16),
            static_cast<uint8_t>(location >> 24)};
}

// A missing index gives 0xFFFFFFFF, which keeps it apart from 0, an item that is in the bag but
// not worn.
uint32_t WornOf(PracticeItems& items, uint16_t index) {
    const tal::net::ListItem* item = items.Find(index);
    return item ? item->worn : 0xFFFFFFFF;
}

TEST(PracticeEquip, WearTakeOffAndRefusals) {
    PracticeItems items;  // 2 a tonic, 3 a blade (0x0002), 4 a cap worn at 0x0100
    struct Step {
        const char* what;
        Bytes request;
        std::vector<Bytes> answers;
        uint32_t blade, cap;
    };
    // The steps share one bag, so their order matters: "worn already" is refused only because the
    // step before it put the blade on. By the last step both blade and cap are off, so nothing
    // occupies 0x0100 and the refusal comes from the blade not fitting there.
    const Step steps[] = {
        {"the blade", EquipRequest(3, 0x0002), {tal::net::BuildEquipAnswer(3, 0x0002, 0, 0)}, 0x0002, 0x0100},
        {"worn already", EquipRequest(3, 0x0002), {tal::net::BuildEquipAnswer(3, 0, 0, 1)}, 0x0002, 0x0100},
        {"a tonic", EquipRequest(2, 0x0002), {tal::net::BuildEquipAnswer(2, 0, 0, 1)}, 0x0002, 0x0100},
        {"no such index", EquipRequest(9, 0x0002), {tal::net::BuildEquipAnswer(9, 0, 0, 1)}, 0x0002, 0x0100},
        {"the blade off", Bytes{0xAB, 0x00, 3, 0}, {tal::net::BuildTakeOffAnswer(3, 0x0002, 0)}, 0,
         0x0100},
        {"not worn", Bytes{0xAB, 0x00, 3, 0}, {tal::net::BuildTakeOffAnswer(3, 0, 1)}, 0, 0x0100},
        {"cut short", Bytes{0xAB, 0x00, 3}, {}, 0, 0x0100},
        {"the cap off", Bytes{0xAB, 0x00, 4, 0}, {tal::net::BuildTakeOffAnswer(4, 0x0100, 0)}, 0, 0},
        {"the blade on a wrong place", EquipRequest(3, 0x0100), {tal::net::BuildEquipAnswer(3, 0, 0, 1)}, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Reads two bytes unchecked, so even a cut-short request in the table must keep its whole
        // id.
        const uint16_t id = static_cast<uint16_t>(step.request[0] | step.request[1] << 8);
        const int length = static_cast<int>(step.request.size());
        // Any id other than the equip request goes to the take-off answer; a step of a third kind
        // would need its own branch.
        const auto answers = id == tal::net::kEquipRequest
                                 ? tal::practice::AnswerEquip(items, step.request.data(), length)
                                 : tal::practice::AnswerTakeOff(items, step.request.data(), length);
        EXPECT_EQ(answers, step.answers);
        // Checked after refusals too, since a refused request must leave both items as they were.
        EXPECT_EQ(WornOf(items, 3), step.blade);
        EXPECT_EQ(WornOf(items, 4), step.cap);
    }
}

// The hood's 0x0300 covers 0x0100 and 0x0200, so it overlaps the cap worn at 0x0100. One request
// then yields two answers, and the comparison fixes their order: the cap off, then the hood on.
TEST(PracticeEquip, WhatSatThereComesOffFirst) {
    PracticeItems items;
    tal::net::ListItem hood;
    hood.itemId = 2206, hood.type = PracticeItems::kArmourType, hood.locations = 0x0300;
    items.Put(hood);  // the next free index: 5
    const Bytes request = EquipRequest(5, 0x0300);
    const auto answers = tal::practice::AnswerEquip(items, request.data(), static_cast<int>(request.size()));
    EXPECT_EQ(answers, (std::vector<Bytes>{tal::net::BuildTakeOffAnswer(4, 0x0100, 0),
                                           tal::net::BuildEquipAnswer(5, 0x0300, 0, 0)}));
    // Zero, not 0xFFFFFFFF: the cap is still in the bag.
    EXPECT_EQ(WornOf(items, 4), 0u);
}

TEST(PracticeEquip, AnyTitleIsGranted) {
    const Bytes request{0x2E, 0x0A, 7, 0, 0, 0};
    EXPECT_EQ(tal::practice::AnswerTitle(request.data(), 6), (std::vector<Bytes>{tal::net::BuildTitleAnswer(0, 7)}));
    // The buffer still holds six bytes; only the length passed says the title is cut short, and
    // that alone must leave it unanswered.
    EXPECT_TRUE(tal::practice::AnswerTitle(request.data(), 5).empty());
}

}  // namespace practice_equip_test
