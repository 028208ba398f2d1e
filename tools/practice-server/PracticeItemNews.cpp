/*
 * Builds the packets behind three chat words: the world's rates, a refine of the player's weapon
 * and an item on the ground. Each word's function returns a ScenarioReply that keeps packets for
 * the speaker apart from those for the map. Only Temper changes the bag; the other two just build
 * packets.
 */
#include "PracticeItemNews.h"

#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr size_t kNewsNameBytes = 24;
// Rates per thousand: the practice world gives the plain rates.
constexpr int32_t kPlainRate = 1000;
constexpr uint8_t kRateKinds[] = {0, 2, 3};

// All cards come first, then all options at 5 bytes each; both forms of the changed record end
// this way.
void WriteCardsAndOptions(tal::ByteWriter& w, const tal::net::ListItem& item) {
    for (uint32_t card : item.cards) w.U32(card);
    for (const tal::net::ListItemOption& option : item.options) {
        w.I16(option.id);
        w.I16(option.value);
        w.U8(option.param);
    }
}

}  // namespace

ScenarioReply Rates(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(player.olderForms ? kRatesOld : kRates);
    w.U16(0);  // length, below
    w.I32(kPlainRate);      // A
    w.I32(kPlainRate / 2);  // C
    w.I32(kPlainRate * 2);  // B
    for (uint8_t kind : kRateKinds) {
        w.U8(kind);
        w.I32(kPlainRate);
        w.I32(kPlainRate);
        w.I32(kPlainRate);
    }
    std::vector<uint8_t> bytes = w.Bytes();
    // The size is known only once everything is written: 16 bytes of head and totals plus 3 kinds
    // of 13 bytes make 55, stored low byte first.
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return {{bytes}, {}};
}

// Walks the read-only list but returns the result of Find, which gives a pointer the caller may
// change the item through.
tal::net::ListItem* FindBlade(PracticeItems& items) {
    for (const tal::net::ListItem& item : items.Items())
        if (item.type == PracticeItems::kWeaponType) return items.Find(static_cast<uint16_t>(item.index));
    return nullptr;
}

// With the limit at 10, an item at 9 goes to 10 and the next call returns false without touching
// it.
bool RaiseRefine(tal::net::ListItem& item) {
    if (item.refine >= kMostTemper) return false;
    ++item.refine;
    return true;
}

std::vector<uint8_t> BuildChangedItem(const tal::net::ListItem& item) {
    tal::ByteWriter w;
    if (item.worn != 0) {
        w.U16(kItemChanged);
        w.U16(static_cast<uint16_t>(item.index));
        // Only the worn form has this byte; the bag form goes straight from the index to the
        // refine.
        w.U8((item.flags & 2) ? 1 : 0);  // damaged
    } else {
        w.U16(kBagItemChanged);
        w.U16(static_cast<uint16_t>(item.index));
    }
    w.U16(item.refine);
    WriteCardsAndOptions(w, item);
    return w.Bytes();
}

std::vector<uint8_t> BuildRefineNews(const std::string& name, uint32_t itemId, uint8_t refine, bool success) {
    tal::ByteWriter w;
    w.U16(kRefineNews);
    w.FixedString(name, kNewsNameBytes);
    w.U32(itemId);
    w.U8(refine);
    w.U8(success ? 1 : 0);
    return w.Bytes();
}

ScenarioReply Temper(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    ScenarioReply reply;
    // Without a bag, a character or a weapon the reply stays empty, and neither the speaker nor
    // the map hears anything.
    if (!player.items || !player.character) return reply;
    tal::net::ListItem* blade = FindBlade(*player.items);
    if (!blade) return reply;
    const bool raised = RaiseRefine(*blade);
    // The speaker gets a changed record only if the refine really rose.
    if (raised) reply.toPlayer.push_back(BuildChangedItem(*blade));
    // At the most a temper fails: the map hears of it, the blade keeps its refine.
    reply.toMap.push_back(BuildRefineNews(player.character->name, blade->itemId, blade->refine, raised));
    return reply;
}

ScenarioReply DropTonic(ScenarioPlayer& player, ScenarioMemory&, const std::string&) {
    tal::ByteWriter w;
    w.U16(kGroundItem);
    // The id depends only on the account, so a second drop names the same ground object: account 5
    // always gets 0x40000005.
    w.U32(kGroundItemBase + player.accountId);
    w.U32(kDroppedTonic);
    w.U16(0);  // word 1
    w.U8(1);   // identified
    // One cell beside the player in x, on the same y.
    w.I16(static_cast<int16_t>(player.x + 1));
    w.I16(static_cast<int16_t>(player.y));
    w.U8(6);  // sub-cell x
    w.U8(6);  // sub-cell y
    w.I16(1);  // count
    w.U8(0);   // byte 1
    w.U16(0);  // word 2
    return {{}, {w.Bytes()}};
}

}  // namespace tal::practice
