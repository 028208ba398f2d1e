#pragma once
// The map stage's requests by packet id. Each family file registers the
// requests it answers with one Add*Requests function; the map stage looks
// the id up here. An id of the account or character stage drops the
// connection; any other id nobody registered is logged once and ignored.
#include "PracticeServer.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

namespace tal::practice {

// One whole request of a player on the map (its id at offset 0).
struct MapRequest {
    const std::vector<uint8_t>& packet;
    const uint8_t* p;  // packet.data()
    int n;             // packet.size()
    uint16_t id;
};

// A family's answer to a request of the player on the map.
using RequestHandler = void (*)(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r);

class RequestTable {
public:
    // A later Add of the same id replaces the earlier one, and the id is
    // noted: two families claiming one request is a mistake the tests catch.
    void Add(uint16_t id, RequestHandler handler);
    void Add(std::initializer_list<uint16_t> ids, RequestHandler handler);
    // The ids added more than once, in the order of their second Add.
    const std::vector<uint16_t>& Replaced() const { return replaced_; }
    // Null when no family answers the id.
    RequestHandler Find(uint16_t id) const;
    // The registered ids, ascending.
    std::vector<uint16_t> Ids() const;

private:
    std::map<uint16_t, RequestHandler> handlers_;
    std::vector<uint16_t> replaced_;
};

struct RequestFamily {
    const char* name;
    void (*add)(RequestTable& table);
};

// Every family that answers requests, in the order the table is built.
const std::vector<RequestFamily>& RequestFamilies();
// The table the map stage uses, built once from every family.
const RequestTable& MapRequestTable();

// The requests of the account and character stages: on the map they end the connection.
bool IsOtherStageRequest(uint16_t id);

// The little-endian word at b (the caller has checked the length).
inline uint32_t Word(const uint8_t* b) {
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

// The families, each beside its own code.
void AddMapRequests(RequestTable& table);             // PracticeMapRequests.cpp
void AddChatRequests(RequestTable& table);            // PracticeChatWords.cpp
void AddWhisperRequests(RequestTable& table);         // PracticeWhispers.cpp
void AddShortcutRequests(RequestTable& table);        // PracticeShortcuts.cpp
void AddEmblemRequests(RequestTable& table);          // PracticeEmblems.cpp
void AddStorageRequests(RequestTable& table);         // PracticeStorage.cpp
void AddMerchantRequests(RequestTable& table);        // PracticeMerchant.cpp
void AddVendingRequests(RequestTable& table);         // PracticeVending.cpp
void AddPlacedShopRequests(RequestTable& table);      // PracticePlacedShop.cpp
void AddOlderShopRequests(RequestTable& table);       // PracticeOlderShopForms.cpp
void AddBarterRequests(RequestTable& table);          // PracticeBarter.cpp
void AddRefineRequests(RequestTable& table);          // PracticeRefine.cpp
void AddCashShopRequests(RequestTable& table);        // PracticeCashShop.cpp
void AddSwapSetRequests(RequestTable& table);         // PracticeSwapSets.cpp
void AddStylistRequests(RequestTable& table);         // PracticeStylist.cpp
void AddItemBoxRequests(RequestTable& table);         // PracticeItemBoxes.cpp
void AddAchievementRequests(RequestTable& table);     // PracticeAchievements.cpp
void AddRouletteRequests(RequestTable& table);        // PracticeRoulette.cpp
void AddAttendanceRequests(RequestTable& table);      // PracticeAttendance.cpp
void AddCaptchaRequests(RequestTable& table);         // PracticeCaptcha.cpp
void AddNaviRequests(RequestTable& table);            // PracticeNaviWords.cpp
void AddNoticeRequests(RequestTable& table);          // PracticeNoticeWords.cpp
void AddEntryQueueRequests(RequestTable& table);      // PracticeEntryQueue.cpp
void AddLimitedToolRequests(RequestTable& table);     // PracticeLimitedTool.cpp
void AddGuildRequests(RequestTable& table);           // PracticeGuild.cpp
void AddGuildInfoRequests(RequestTable& table);       // PracticeGuildInfo.cpp
void AddSkillTreeRequests(RequestTable& table);       // PracticeSkillTree.cpp
void AddPartyRequests(RequestTable& table);           // PracticeParty.cpp
void AddPartySettingRequests(RequestTable& table);    // PracticePartySettings.cpp
void AddRecruitRequests(RequestTable& table);         // PracticeRecruit.cpp
void AddFriendRequests(RequestTable& table);          // PracticeFriends.cpp
void AddMailRequests(RequestTable& table);            // PracticeMail.cpp
void AddNameRequests(RequestTable& table);            // PracticeNames.cpp
void AddChatRoomRequests(RequestTable& table);        // PracticeChatRooms.cpp
void AddCompanionRequests(RequestTable& table);       // PracticeCompanion.cpp
void AddHomunRequests(RequestTable& table);           // PracticeHomun.cpp
void AddBankRequests(RequestTable& table);            // PracticeBank.cpp
void AddEquipRequests(RequestTable& table);           // PracticeEquip.cpp
void AddItemRequests(RequestTable& table);            // PracticeItems.cpp
void AddItemResultRequests(RequestTable& table);      // PracticeItemResults.cpp
void AddMakingRequests(RequestTable& table);          // PracticeMakingLists.cpp
void AddItemMergeRequests(RequestTable& table);       // PracticeItemMerge.cpp
void AddDealRequests(RequestTable& table);            // PracticeDealWords.cpp
void AddItemWindowRequests(RequestTable& table);      // PracticeItemWindows.cpp
void AddSocialRequests(RequestTable& table);          // PracticeSocialWords.cpp
void AddBookingRequests(RequestTable& table);         // PracticeBooking.cpp
void AddTradeRequests(RequestTable& table);           // PracticeTrade.cpp
void AddSkillUseRequests(RequestTable& table);        // PracticeSkillUse.cpp
void AddStoreRequests(RequestTable& table);           // PracticeStores.cpp
void AddMemorialRequests(RequestTable& table);        // PracticeMemorial.cpp
void AddCharacterRequests(RequestTable& table);       // PracticeCharacters.cpp
void AddNpcRequests(RequestTable& table);             // PracticeNpc.cpp
void AddStatusRequests(RequestTable& table);          // PracticeStatus.cpp
void AddChanceRequests(RequestTable& table);          // PracticeChance.cpp
void AddGroundItemRequests(RequestTable& table);      // PracticeGroundItems.cpp

}  // namespace tal::practice
