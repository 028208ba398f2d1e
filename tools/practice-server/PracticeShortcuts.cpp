/*
 * Keeps an account's shortcut bar in step with the client. BuildShortcutList turns the kept bar
 * into one packet per set, and the two Apply functions check a reported change and write it into
 * the same AccountShortcuts. On the map, one handler serves both reports: it edits the store's bar
 * in place, saves, and puts the earlier bar back if the save fails.
 */
#include "PracticeShortcuts.h"

#include "PracticeClient.h"
#include "PracticeRequests.h"

#include "PracticeSkills.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr uint32_t kShortcutTonic = 11701;
constexpr int kShortcutPages = 4;

// Seven bytes a slot: one of kind, four of id, two of level. ApplyShortcutSlot reads the fields in
// the same order.
void WriteSlot(tal::ByteWriter& w, const StoredShortcut& slot) {
    w.U8(slot.kind);
    w.U32(slot.id);
    w.U16(static_cast<uint16_t>(slot.level));
}

}  // namespace

AccountShortcuts PracticeShortcutDefaults() {
    AccountShortcuts held;
    held.set0[0] = {1, PracticeSkills::kStrikeSkill, 3};
    held.set0[1] = {0, kShortcutTonic, 0};
    return held;
}

// The length is fixed: 2 bytes of id, 1 of set and page, then 38 slots of 7, which makes 269. Pass
// 0 or 1, as any other set would be sent with page 0 and the slots of set 1.
std::vector<uint8_t> BuildShortcutList(int set, const AccountShortcuts& held) {
    tal::ByteWriter w;
    w.U16(kShortcutListPacket);
    const int page = set == 0 || set == 1 ? held.pages[static_cast<size_t>(set)] : 0;
    // The set goes in the high four bits and the page in the low four: set 1 on page 2 gives 0x12.
    w.U8(static_cast<uint8_t>((set & 0x0F) << 4 | (page & 0x0F)));
    for (size_t i = 0; i < 36; ++i) WriteSlot(w, set == 0 ? held.set0[i] : held.set1[i]);
    // Set 0 carries the quick slots; set 1 has none to carry.
    for (size_t i = 36; i < 38; ++i) WriteSlot(w, set == 0 ? held.set0[i] : StoredShortcut{});
    return w.Bytes();
}

// Reads the whole packet before it looks at the result, so a short one changes nothing. Set 0 has
// 38 places, its last two being the quick slots, and set 1 has 36: index 37 is taken for set 0 and
// refused for set 1.
bool ApplyShortcutSlot(AccountShortcuts& held, const std::vector<uint8_t>& packet) {
    tal::ByteReader r(packet.data(), packet.size());
    if (r.U16() != kShortcutSlotRequest) return false;
    const int set = r.U16(), index = r.U16();
    StoredShortcut slot;
    slot.kind = r.U8() != 0 ? 1 : 0;
    slot.id = r.U32();
    slot.level = r.I16();
    if (!r.Ok()) return false;
    if (set == 0 && index < 38) {
        held.set0[static_cast<size_t>(index)] = slot;
        return true;
    }
    if (set == 1 && index < 36) {
        held.set1[static_cast<size_t>(index)] = slot;
        return true;
    }
    return false;
}

bool ApplyShortcutPage(AccountShortcuts& held, const std::vector<uint8_t>& packet) {
    tal::ByteReader r(packet.data(), packet.size());
    if (r.U16() != kShortcutPageRequest) return false;
    const int set = r.U16(), page = r.U8();
    if (!r.Ok() || (set != 0 && set != 1) || page >= kShortcutPages) return false;
    held.pages[static_cast<size_t>(set)] = static_cast<uint8_t>(page);
    return true;
}

// ---- The bar's requests of a player on the map ----
namespace {

void ShortcutRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    // A reference, so the Apply functions change the bar where it lies; the copy below is what a
    // failed save restores.
    AccountShortcuts& held = server.Store().ShortcutsOf(client.accountId, PracticeShortcutDefaults());
    const AccountShortcuts before = held;
    const bool changed =
        r.id == kShortcutSlotRequest ? ApplyShortcutSlot(held, r.packet) : ApplyShortcutPage(held, r.packet);
    // A change that cannot be kept is not kept in memory either.
    if (changed && !server.SaveStore()) held = before;
}

}  // namespace

void AddShortcutRequests(RequestTable& table) {
    table.Add({kShortcutSlotRequest, kShortcutPageRequest}, ShortcutRequest);
}

}  // namespace tal::practice
