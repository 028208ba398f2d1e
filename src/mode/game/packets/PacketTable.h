#pragma once
// The game mode's received-packet handlers by packet id. A topic file adds
// its handlers with one Add* function; the receive loop looks the id up here
// first and falls back to the basic world packets of CGameModePackets.cpp.
#include "foundation/ByteReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGameMode;

namespace tal::packets {

// packet: the whole packet, its id at offset 0; length: its framed length;
// form: 0 or 1 for a notice that has an old and a new form. False when the
// packet is too short for what it says: it is dropped and logged once per id.
using PacketHandler = bool (*)(CGameMode& mode, const uint8_t* packet, int length, int form);

struct PacketRoute {
    PacketHandler handler = nullptr;
    int form = 0;
};

class PacketTable {
public:
    PacketTable();
    // A later Add of the same id replaces the earlier one, and the id is
    // noted: two topics claiming one packet is a mistake the tests catch.
    // file: the source file the Add is written in (the compiler fills it in),
    // so that the protocol document's test can name each id's topic file.
    void Add(uint16_t id, PacketHandler handler, int form = 0, const char* file = __builtin_FILE());
    // The ids added more than once, in the order of their second Add.
    const std::vector<uint16_t>& Replaced() const { return replaced_; }
    // Null when no handler is registered.
    const PacketRoute* Find(uint16_t id) const;
    // The registered ids, ascending (the fuzz seeds and the tests walk them).
    std::vector<uint16_t> Ids() const;
    // The source file of the id's Add as the compiler spelt it; null when none.
    const char* AddedIn(uint16_t id) const;

private:
    // Index into routes_ by id; 0 means none. A flat index keeps the lookup
    // of the busiest loop a single load.
    std::vector<uint16_t> index_;
    std::vector<PacketRoute> routes_;
    std::vector<const char*> files_;  // beside routes_, out of the lookup's way
    std::vector<uint16_t> replaced_;
};

// The table every game mode uses, built once.
const PacketTable& GameModePacketTable();

// A reader over the packet that starts at the byte offset.
inline ByteReader ReaderAt(const uint8_t* packet, int length, size_t offset) {
    ByteReader reader(packet, length > 0 ? static_cast<size_t>(length) : 0);
    reader.Seek(offset);
    return reader;
}

// The number of whole records of recordSize bytes after a header: 0 when the
// packet is shorter than its header.
inline int RecordCount(int length, int header, int recordSize) {
    if (recordSize <= 0 || length < header) return 0;
    return (length - header) / recordSize;
}

// The handler topics; each lives in its own file of this folder.
void AddBasicPacketHandlers(PacketTable& table);
void AddActorActionHandlers(PacketTable& table);
void AddPartyPacketHandlers(PacketTable& table);
void AddVendingPacketHandlers(PacketTable& table);
void AddStoreSearchHandlers(PacketTable& table);
void AddMemorialHandlers(PacketTable& table);
void AddShopPacketHandlers(PacketTable& table);
void AddActorAppearanceHandlers(PacketTable& table);
void AddItemListHandlers(PacketTable& table);
void AddItemResultHandlers(PacketTable& table);
void AddItemNoticeHandlers(PacketTable& table);
void AddItemChangeHandlers(PacketTable& table);
void AddEquipSetHandlers(PacketTable& table);
void AddActorLookHandlers(PacketTable& table);
void AddActorEffectHandlers(PacketTable& table);
void AddActorStatusHandlers(PacketTable& table);
void AddGroundUnitHandlers(PacketTable& table);
void AddStatusChangeHandlers(PacketTable& table);
void AddSkillUseHandlers(PacketTable& table);
void AddSocialPacketHandlers(PacketTable& table);
void AddNoticePacketHandlers(PacketTable& table);
void AddNaviPacketHandlers(PacketTable& table);
void AddProgressPacketHandlers(PacketTable& table);
void AddProgressQuestHandlers(PacketTable& table);
void AddAchievePacketHandlers(PacketTable& table);
void AddRoulettePacketHandlers(PacketTable& table);
void AddCaptchaPacketHandlers(PacketTable& table);
void AddSkillDamageHandlers(PacketTable& table);
void AddCooldownHandlers(PacketTable& table);
void AddSmallNoticeHandlers(PacketTable& table);
void AddSkillCastHandlers(PacketTable& table);
void AddShortcutListHandlers(PacketTable& table);
void AddBookingPacketHandlers(PacketTable& table);
void AddCollectionPacketHandlers(PacketTable& table);
void AddNpcDialogHandlers(PacketTable& table);
void AddTradeHandlers(PacketTable& table);
void AddPanelStatusHandlers(PacketTable& table);
void AddEquipAnswerHandlers(PacketTable& table);
void AddItemWindowHandlers(PacketTable& table);
void AddChatRoomHandlers(PacketTable& table);
void AddPartySettingHandlers(PacketTable& table);
void AddCompanionHandlers(PacketTable& table);
// The homunculus's and the mercenary's status (HomunPackets.cpp).
void AddHomunHandlers(PacketTable& table);
void AddBankBookHandlers(PacketTable& table);
void AddNameCardHandlers(PacketTable& table);
void AddEntryQueueHandlers(PacketTable& table);
void AddBarterListHandlers(PacketTable& table);
void AddInventoryWindowHandlers(PacketTable& table);
void AddStorageWindowHandlers(PacketTable& table);
void AddNpcDealWindowHandlers(PacketTable& table);
void AddVendingSetupWindowHandlers(PacketTable& table);
void AddVendingShopWindowHandlers(PacketTable& table);
void AddBarterMarketWindowHandlers(PacketTable& table);
void AddRefineWindowHandlers(PacketTable& table);
void AddCashShopWindowHandlers(PacketTable& table);
void AddEquipmentWindowHandlers(PacketTable& table);
void AddStylingWindowHandlers(PacketTable& table);
void AddItemBoxWindowHandlers(PacketTable& table);
void AddGuildWindowHandlers(PacketTable& table);
void AddGuildInfoWindowHandlers(PacketTable& table);
void AddPartyWindowHandlers(PacketTable& table);
void AddRecruitmentWindowHandlers(PacketTable& table);
void AddMailWindowHandlers(PacketTable& table);
void AddMailComposeWindowHandlers(PacketTable& table);

}  // namespace tal::packets
