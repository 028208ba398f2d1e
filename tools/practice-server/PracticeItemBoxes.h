#pragma once
// The practice character's item boxes: a synthesis box item and an upgrade
// box item whose use opens their windows, and the make and upgrade requests
// re-checked against the server's own copy of the box tables (the sample
// data's tables hold the same boxes).
#include "PracticeItems.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tal::practice {

constexpr uint16_t kItemBoxOpen = 0x0A4E;
constexpr uint16_t kItemBoxMake = 0x0A4F;
constexpr uint16_t kItemBoxMade = 0x0A50;
constexpr uint16_t kItemBoxClosed = 0x0A70;
constexpr uint16_t kUpgradeBoxOpen = 0x0AB4;
constexpr uint16_t kUpgradeBoxClosed = 0x0AB5;
constexpr uint16_t kUpgradeBoxRequest = 0x0AB6;
constexpr uint16_t kUpgradeBoxDone = 0x0AB7;
// The results the client knows: 0 made, 5 not enough ingredients.
constexpr uint16_t kBoxDone = 0;
constexpr uint16_t kBoxRefused = 5;

struct ItemBoxSession {
    uint32_t openBox = 0;         // the synthesis box the client has open
    uint32_t openUpgradeBox = 0;  // the upgrade box the client has open
    int closeNotices = 0;
};

// Puts both box items and three pebbles in the bag.
bool GiveItemBoxItems(PracticeItems& items);
// The answers to a use of the item at index when it is a box item (the use
// answered as nothing used, then the box's open packet); empty otherwise.
std::vector<std::vector<uint8_t>> UseBoxItem(PracticeItems& items, uint16_t index, uint32_t accountId,
                                             ItemBoxSession& session);
// 0x0A4F: with every needed stack present in the needed amount, the
// ingredients and the box are taken and the product given (changed true).
// The answer is 0x0A50.
std::vector<uint8_t> MakeInBox(PracticeItems& items, const uint8_t* packet, size_t length, ItemBoxSession& session,
                               bool& changed);
// 0x0AB6: an eligible target gains a refine level and the box is taken.
// The answer is 0x0AB7.
std::vector<uint8_t> UpgradeInBox(PracticeItems& items, const uint8_t* packet, size_t length,
                                  ItemBoxSession& session, bool& changed);
// 0x0A70 and 0x0AB5.
void BoxClosed(ItemBoxSession& session, uint16_t packetId);

}  // namespace tal::practice
