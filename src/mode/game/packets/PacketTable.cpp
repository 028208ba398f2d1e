/*
 * Keeps the handler for each 16-bit packet id and builds the one table the game mode shares. Add
 * stores a route in a dense list and its position in a flat index, and Find follows that index
 * back to the route. Position 0 is reserved to mean that no handler exists. GameModePacketTable
 * runs the topic functions in a fixed order on first use, and the table is read-only from then on.
 */
#include "mode/game/packets/PacketTable.h"

namespace tal::packets {

// The index has a slot for each uint16_t value, so lookups need no range check. The dummy entry at
// 0 makes the first real route land at 1.
PacketTable::PacketTable() : index_(0x10000, 0), routes_(1), files_(1, nullptr) {}

void PacketTable::Add(uint16_t id, PacketHandler handler, int form, const char* file) {
    // A repeated id keeps its position and only the contents change, so the index stays as it is.
    // A third Add of an id lists it twice in replaced_.
    if (index_[id] != 0) {
        routes_[index_[id]] = {handler, form};
        files_[index_[id]] = file;
        replaced_.push_back(id);
        return;
    }
    // The size before the push is the position of the new route. routes_ and files_ must grow
    // together, as one index serves both.
    index_[id] = static_cast<uint16_t>(routes_.size());
    routes_.push_back({handler, form});
    files_.push_back(file);
}

const PacketRoute* PacketTable::Find(uint16_t id) const {
    const uint16_t at = index_[id];
    // The pointer leads into a vector, so a later Add that grows it can leave the pointer
    // dangling. The shared table no longer grows once built.
    return at == 0 ? nullptr : &routes_[at];
}

const char* PacketTable::AddedIn(uint16_t id) const {
    // An unknown id reads entry 0, which holds null, so no test is needed.
    return files_[index_[id]];
}

std::vector<uint16_t> PacketTable::Ids() const {
    std::vector<uint16_t> ids;
    // The counter is wider than the id: a uint16_t would wrap before reaching 0x10000 and the loop
    // would not end.
    for (size_t id = 0; id < index_.size(); ++id)
        if (index_[id] != 0) ids.push_back(static_cast<uint16_t>(id));
    return ids;
}

const PacketTable& GameModePacketTable() {
    // The order of these calls matters when two topics add the same id: the later one wins.
    static const PacketTable table = [] {
        PacketTable t;
        AddBasicPacketHandlers(t);
        AddPartyPacketHandlers(t);
        AddVendingPacketHandlers(t);
        AddShopPacketHandlers(t);
        AddActorAppearanceHandlers(t);
        AddActorActionHandlers(t);
        AddItemListHandlers(t);
        AddItemResultHandlers(t);
        AddItemNoticeHandlers(t);
        AddItemChangeHandlers(t);
        AddEquipSetHandlers(t);
        AddActorLookHandlers(t);
        AddActorEffectHandlers(t);
        AddActorStatusHandlers(t);
        AddGroundUnitHandlers(t);
        AddStatusChangeHandlers(t);
        AddSkillUseHandlers(t);
        AddSocialPacketHandlers(t);
        AddNoticePacketHandlers(t);
        AddNaviPacketHandlers(t);
        AddProgressPacketHandlers(t);
        AddProgressQuestHandlers(t);
        AddAchievePacketHandlers(t);
        AddRoulettePacketHandlers(t);
        AddCaptchaPacketHandlers(t);
        AddSkillDamageHandlers(t);
        AddCooldownHandlers(t);
        AddSmallNoticeHandlers(t);
        AddSkillCastHandlers(t);
        AddShortcutListHandlers(t);
        AddBookingPacketHandlers(t);
        AddStoreSearchHandlers(t);
        AddMemorialHandlers(t);
        AddCollectionPacketHandlers(t);
        AddNpcDialogHandlers(t);
        AddTradeHandlers(t);
        AddPanelStatusHandlers(t);
        AddEquipAnswerHandlers(t);
        AddItemWindowHandlers(t);
        AddChatRoomHandlers(t);
        AddPartySettingHandlers(t);
        AddCompanionHandlers(t);
        AddBankBookHandlers(t);
        AddNameCardHandlers(t);
        AddEntryQueueHandlers(t);
        AddBarterListHandlers(t);
        AddInventoryWindowHandlers(t);
        AddStorageWindowHandlers(t);
        AddNpcDealWindowHandlers(t);
        AddVendingSetupWindowHandlers(t);
        AddVendingShopWindowHandlers(t);
        AddBarterMarketWindowHandlers(t);
        AddRefineWindowHandlers(t);
        AddCashShopWindowHandlers(t);
        AddEquipmentWindowHandlers(t);
        AddStylingWindowHandlers(t);
        AddItemBoxWindowHandlers(t);
        AddGuildWindowHandlers(t);
        AddGuildInfoWindowHandlers(t);
        AddPartyWindowHandlers(t);
        AddRecruitmentWindowHandlers(t);
        AddMailWindowHandlers(t);
        AddMailComposeWindowHandlers(t);
        return t;
    }();
    return table;
}

}  // namespace tal::packets
