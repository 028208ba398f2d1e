/*
 * Plays the refiner and the smith for one player. A talk or menu answer goes through
 * AnswerRefineTalk, which opens the refine window or the smith's menu and then sends the list
 * chosen there; the item requests that follow go through AnswerRefineRequest. Both work on the
 * player's PracticeItems and RefineBench and return packets for the caller to send. A request that
 * changes something puts the fresh inventory and money ahead of its result packet. Requests are
 * checked against the items themselves, not against the list or window shown before.
 */
#include "PracticeRefine.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeTrade.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>

namespace tal::practice {
// Named, not anonymous: in a unity build the other practice files' helpers share the unit.
namespace refine_practice {

constexpr uint16_t kTalk = 0x0090;
constexpr uint16_t kMenuAnswer = 0x00B8;
constexpr uint16_t kMenu = 0x00B7;
constexpr uint16_t kClose = 0x00B6;
constexpr uint16_t kRefineOpen = 0x0AA0;
constexpr uint16_t kRefineMaterials = 0x0AA2;
constexpr uint16_t kRefineResult = 0x0188;
constexpr uint16_t kRepairList = 0x01FC;
constexpr uint16_t kRepairResult = 0x01FE;
constexpr uint16_t kWeaponRefineList = 0x0221;
constexpr uint16_t kWeaponRefineResult = 0x0223;
constexpr uint16_t kMakeList = 0x018D;
constexpr uint16_t kMakeResult = 0x018F;
constexpr uint8_t kMaxRefine = 10;
// 2 bytes of index, 4 of item id and 17 more; the repair request carries one record of the same
// size after its id.
constexpr int kChoiceRecord = 23;
// What the smith can make: a blade like the one in the bag.
constexpr uint32_t kMakeTargets[] = {1201};

bool BenchIsGear(const tal::net::ListItem& item) { return item.type != PracticeItems::kUsableType; }

// Each gear entry counts as one whatever its count field says; usable stacks add their count.
int32_t BenchHeld(PracticeItems& items, uint32_t itemId) {
    int32_t n = 0;
    for (const tal::net::ListItem& item : items.Items())
        if (item.itemId == itemId) n += BenchIsGear(item) ? 1 : item.count;
    return n;
}

// Takes count of a usable item, from whichever stacks hold it.
bool BenchTakeUsable(PracticeItems& items, uint32_t itemId, int32_t count) {
    // The total is checked first, so a shortage is refused before any stack is touched.
    if (BenchHeld(items, itemId) < count) return false;
    while (count > 0) {
        const auto& list = items.Items();
        // The search starts afresh each round because Take changes the inventory. With stacks of 1
        // and 5 and a count of 2, the first round takes 1 and the second takes 1 from the other
        // stack.
        auto it = std::find_if(list.begin(), list.end(), [&](const tal::net::ListItem& i) { return i.itemId == itemId; });
        if (it == list.end()) return false;
        tal::net::ListItem taken;
        const int32_t part = std::min<int32_t>(count, it->count);
        if (!items.Take(static_cast<uint16_t>(it->index), part, taken)) return false;
        count -= part;
    }
    return true;
}

// Sends the whole inventory and the money again instead of a difference, so it must run after the
// last change to either.
void BenchChanged(PracticeItems& items, PacketList& out) {
    for (const std::vector<uint8_t>& list : items.InventoryLists()) out.push_back(list);
    out.push_back(PracticeTrade::MoneyPacket(items.money));
}

std::vector<uint8_t> BenchMaterials(int16_t index, const tal::net::ListItem* item) {
    ByteWriter w;
    w.U16(kRefineMaterials);
    w.U16(0);
    w.U16(static_cast<uint16_t>(index));
    w.U8(0);  // the extra material is not offered here
    // Without an item, or at refine 10, the packet ends here at 7 bytes and offers no material;
    // otherwise one 9-byte material entry makes it 16.
    if (item && item->refine < kMaxRefine) {
        w.U32(kRefineMaterial);
        // The chance shown falls by ten a level: refine 0 shows 100, 3 shows 70 and 9 shows 10. It
        // does not decide the outcome, which BenchRefine settles by turns.
        w.U8(static_cast<uint8_t>(100 - 10 * std::min<int>(item->refine, 9)));
        w.I32(kRefineCost);
    }
    std::vector<uint8_t> bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

// The variable lists of 23-byte records (repair, weapon refine).
std::vector<uint8_t> BenchChoiceList(uint16_t id, const std::vector<const tal::net::ListItem*>& offered) {
    ByteWriter w;
    w.U16(id);
    // The length covers the 4-byte head too: two offered items give 4 + 23 * 2 = 50.
    w.U16(static_cast<uint16_t>(4 + kChoiceRecord * offered.size()));
    for (const tal::net::ListItem* item : offered) {
        w.I16(item->index);
        w.U32(item->itemId);
        for (int i = 0; i < kChoiceRecord - 6; ++i) w.U8(0);
    }
    return w.Bytes();
}

std::vector<uint8_t> BenchMakeList() {
    ByteWriter w;
    w.U16(kMakeList);
    w.U16(static_cast<uint16_t>(4 + 16 * std::size(kMakeTargets)));
    for (uint32_t id : kMakeTargets) {
        w.U32(id);
        for (int i = 0; i < 12; ++i) w.U8(0);
    }
    return w.Bytes();
}

// Writes the id and then each word as 16 bits, or as 32 when wide is set. The narrow form cuts
// larger values, so item ids need the wide one; an empty list sends the id alone.
std::vector<uint8_t> BenchFixed(uint16_t id, std::initializer_list<int32_t> words, bool wide = false) {
    ByteWriter w;
    w.U16(id);
    for (int32_t v : words) wide ? w.I32(v) : w.I16(static_cast<int16_t>(v));
    return w.Bytes();
}

void BenchRefine(RefineBench& bench, PracticeItems& items, ByteReader& r, PacketList& out) {
    const int16_t index = r.I16();
    const uint32_t material = r.U32();
    const uint8_t extra = r.U8();
    if (!r.Ok()) return;
    tal::net::ListItem* item = items.Find(static_cast<uint16_t>(index));
    if (!item || !BenchIsGear(*item) || item->refine >= kMaxRefine || material != kRefineMaterial || extra != 0) return;
    // Taking the tonic comes last among the checks because it already changes the inventory; any
    // earlier refusal leaves tonics and money as they were. From here on the try is paid for,
    // whether it succeeds or not.
    if (items.money < kRefineCost || !BenchTakeUsable(items, material, 1)) return;
    items.money -= kRefineCost;
    // By turns: the first of a session takes, the next fails and keeps the item.
    const bool success = bench.refines++ % 2 == 0;
    // Looked up again because taking the tonic changed the inventory the earlier pointer led into.
    item = items.Find(static_cast<uint16_t>(index));
    if (success) ++item->refine;
    const int16_t level = item->refine;
    BenchChanged(items, out);
    out.push_back(BenchFixed(kRefineResult, {success ? 0 : 2, index, level}));
    // Refreshes the window for the next try: after a rise from 3 to 4 it shows 60, and at 10 it
    // offers no material.
    out.push_back(BenchMaterials(index, item));
}

// Choices count from 1 in the order of the menu text. Repair lists all gear and weapon refine only
// weapons; the fourth entry, or any other number, adds no packet and returns false. The collected
// pointers are used up before the function ends, so the inventory must not change in between.
bool BenchSmithChoice(PracticeItems& items, uint8_t choice, PacketList& out) {
    std::vector<const tal::net::ListItem*> offered;
    for (const tal::net::ListItem& item : items.Items())
        if (BenchIsGear(item) && (choice == 1 || item.type == PracticeItems::kWeaponType)) offered.push_back(&item);
    if (choice == 1) out.push_back(BenchChoiceList(kRepairList, offered));
    if (choice == 2) out.push_back(BenchChoiceList(kWeaponRefineList, offered));
    if (choice == 3) out.push_back(BenchMakeList());
    return choice >= 1 && choice <= 3;
}

}  // namespace refine_practice

using namespace refine_practice;

std::vector<tal::net::ActorInfo> RefineNpcs() {
    std::vector<tal::net::ActorInfo> npcs(2);
    const char* names[] = {"Veska Quenchmoor", "Hobb Anvilwick"};
    const uint32_t gids[] = {kRefinerGid, kSmithGid};
    // Names and gids are matched by position, so both arrays need as many entries as npcs. The two
    // stand at x 44 and 46.
    for (size_t i = 0; i < npcs.size(); ++i) {
        tal::net::ActorInfo& n = npcs[i];
        n.kind = tal::net::kKindNpc;
        n.gid = gids[i];
        n.job = 112;  // the sample NPC sprite
        n.name = names[i];
        n.x = 44 + 2 * static_cast<int>(i);
        n.y = 52;
    }
    return npcs;
}

bool AnswerRefineTalk(RefineBench& bench, PracticeItems& items, const uint8_t* packet, size_t length, PacketList& out) {
    ByteReader r(packet, length);
    const uint16_t id = r.U16();
    const uint32_t gid = r.U32();
    if (!r.Ok()) return false;
    if (id == kTalk && gid == kRefinerGid) {
        out.push_back(BenchFixed(kRefineOpen, {}));
        return true;
    }
    if (id == kTalk && gid == kSmithGid) {
        const std::string text = "Mend my gear:Temper a weapon:Make something:Not now";
        ByteWriter w;
        w.U16(kMenu);
        // The 8 bytes are id, length and gid, and the 1 is the text's closing zero: the 51
        // characters here give 60.
        w.U16(static_cast<uint16_t>(8 + text.size() + 1));
        w.U32(kSmithGid);
        w.ZString(text);
        out.push_back(w.Bytes());
        bench.smithMenu = true;
        return true;
    }
    // A menu answer counts only while a menu is open. The flag is cleared below once the choice
    // has been read, so a repeated answer returns false until the smith is talked to again.
    if (id != kMenuAnswer || gid != kSmithGid || !bench.smithMenu) return false;
    const uint8_t choice = r.U8();
    if (!r.Ok()) return false;
    bench.smithMenu = false;
    ByteWriter close;
    close.U16(kClose);
    close.U32(kSmithGid);
    // The close packet goes out before the chosen list, and also when the choice brings no list.
    out.push_back(close.Bytes());
    BenchSmithChoice(items, choice, out);
    return true;
}

PacketList AnswerRefineRequest(RefineBench& bench, PracticeItems& items, const uint8_t* packet, size_t length) {
    PacketList out;
    ByteReader r(packet, length);
    const uint16_t id = r.U16();
    switch (id) {
        case kRefinePlace: {
            const int16_t index = r.I16();
            if (!r.Ok()) break;
            const tal::net::ListItem* item = items.Find(static_cast<uint16_t>(index));
            // Only gear is refined: anything else gets the "none" answer.
            out.push_back(item && BenchIsGear(*item) ? BenchMaterials(index, item) : BenchMaterials(-1, nullptr));
            break;
        }
        case kRefineAsk: BenchRefine(bench, items, r, out); break;
        case kRepairAsk: {
            const int16_t index = r.I16();
            // The request must be exactly 25 bytes, the id and one 23-byte record, though only the
            // record's index is used.
            if (!r.Ok() || length != 2 + kChoiceRecord) break;
            if (index == -1) break;  // refused by the player
            tal::net::ListItem* item = items.Find(static_cast<uint16_t>(index));
            const bool done = item && BenchIsGear(*item) && items.money >= kRepairCost;
            if (done) {
                items.money -= kRepairCost;
                // Clears the bit of value 2 and leaves the other flags alone: 3 becomes 1.
                item->flags &= static_cast<uint8_t>(~2u);
                BenchChanged(items, out);
            }
            ByteWriter w;
            w.U16(kRepairResult);
            w.U16(static_cast<uint16_t>(index));
            // A refusal for a missing item, a non-gear item or too little money is still answered,
            // with 1 in place of 0.
            w.U8(done ? 0 : 1);
            out.push_back(w.Bytes());
            break;
        }
        case kWeaponRefineAsk: {
            const int32_t index = r.I32();
            // A negative index ends the request without a packet. This request has a 32-bit index,
            // where the repair has 16 bits.
            if (!r.Ok() || index < 0) break;
            tal::net::ListItem* item = items.Find(static_cast<uint16_t>(index));
            if (!item || item->type != PracticeItems::kWeaponType || item->refine >= kMaxRefine) break;
            // Unlike the refiner's try, this one costs neither florin nor tonic and succeeds each
            // time up to refine 10.
            ++item->refine;
            BenchChanged(items, out);
            out.push_back(BenchFixed(kWeaponRefineResult, {0, static_cast<int32_t>(item->itemId)}, true));
            break;
        }
        case kMakeAsk: {
            const uint32_t target = r.U32();
            if (!r.Ok() || target == 0) break;
            if (std::find(std::begin(kMakeTargets), std::end(kMakeTargets), target) == std::end(kMakeTargets)) break;
            // Money is checked before the two tonics are taken, so a player short of florin keeps
            // them.
            if (items.money < kMakeCost || !BenchTakeUsable(items, kRefineMaterial, kMakeTonics)) break;
            items.money -= kMakeCost;
            tal::net::ListItem made;
            made.itemId = target;
            made.type = PracticeItems::kWeaponType;
            made.locations = 0x0002;
            // The new item goes in before BenchChanged so that the lists sent to the player
            // already contain it.
            items.Put(made);
            BenchChanged(items, out);
            ByteWriter w;
            w.U16(kMakeResult);
            w.U16(0);
            w.U32(target);
            out.push_back(w.Bytes());
            break;
        }
        default: break;
    }
    return out;
}

// ---- The smiths' requests of a player on the map ----
namespace {

void RefineRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    for (const std::vector<uint8_t>& out :
         AnswerRefineRequest(client.refineBench, client.items, r.p, static_cast<size_t>(r.n)))
        server.Queue(client, out);
}

}  // namespace

void AddRefineRequests(RequestTable& table) {
    // The talk and menu-answer ids are not registered here, since AnswerRefineTalk takes those.
    // kRefineClose is registered although it gets no reply, so it counts as a known id.
    table.Add({kRefinePlace, kRefineAsk, kRefineClose, kRepairAsk, kWeaponRefineAsk, kMakeAsk}, RefineRequest);
}

}  // namespace tal::practice
