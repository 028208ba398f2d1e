/*
 * Builds and searches the table that maps a packet id to the function answering it.
 * RequestFamilies lists the registration functions, and MapRequestTable runs them in that order on
 * first use and keeps the result for later calls. A separate test recognises ids that belong to
 * the account and character stages.
 */
#include "PracticeRequests.h"

#include "network/GamePackets.h"
#include "network/SecondPassword.h"

#include <algorithm>
#include <iterator>

namespace tal::practice {

void RequestTable::Add(uint16_t id, RequestHandler handler) {
    // The newer handler wins, and the id is noted on every repeat: three Adds of one id leave it
    // twice in replaced_.
    const auto [it, added] = handlers_.insert_or_assign(id, handler);
    if (!added) replaced_.push_back(id);
}

void RequestTable::Add(std::initializer_list<uint16_t> ids, RequestHandler handler) {
    // Goes through the single-id Add, so an id repeated within one list is noted as replaced too.
    for (const uint16_t id : ids) Add(id, handler);
}

RequestHandler RequestTable::Find(uint16_t id) const {
    const auto it = handlers_.find(id);
    // The null result is the sign of an unregistered id, so callers must test it before calling.
    return it == handlers_.end() ? nullptr : it->second;
}

std::vector<uint16_t> RequestTable::Ids() const {
    std::vector<uint16_t> ids;
    ids.reserve(handlers_.size());
    // The map keeps its keys sorted, which gives the ascending order without a sort here.
    for (const auto& [id, handler] : handlers_) ids.push_back(id);
    return ids;
}

bool IsOtherStageRequest(uint16_t id) {
    using namespace tal::net;
    static constexpr uint16_t kOtherStages[] = {kAccountLogin, kLoginKeepAlive, kCharServerLogin, kCharSelect, kCharMake,
                                                kCharDelete,   kKeepCharacters, kRenameRequest,   kMapLogin};
    // The second-password ids are tested by their own function, so they are not repeated in the
    // array.
    return std::find(std::begin(kOtherStages), std::end(kOtherStages), id) != std::end(kOtherStages) ||
           IsSecondPwdRequest(id);
}

const std::vector<RequestFamily>& RequestFamilies() {
    // The order matters only if two families claim one id: the later entry's handler is then used.
    // A family missing from this list never reaches the table, even if its Add function exists.
    static const std::vector<RequestFamily> families = {
        {"map", AddMapRequests},
        {"chat", AddChatRequests},
        {"whisper", AddWhisperRequests},
        {"shortcut", AddShortcutRequests},
        {"emblem", AddEmblemRequests},
        {"storage", AddStorageRequests},
        {"merchant", AddMerchantRequests},
        {"vending", AddVendingRequests},
        {"placed shop", AddPlacedShopRequests},
        {"older shop", AddOlderShopRequests},
        {"barter", AddBarterRequests},
        {"refine", AddRefineRequests},
        {"cash shop", AddCashShopRequests},
        {"swap set", AddSwapSetRequests},
        {"stylist", AddStylistRequests},
        {"item box", AddItemBoxRequests},
        {"achievement", AddAchievementRequests},
        {"roulette", AddRouletteRequests},
        {"attendance", AddAttendanceRequests},
        {"captcha", AddCaptchaRequests},
        {"navi", AddNaviRequests},
        {"notice", AddNoticeRequests},
        {"entry queue", AddEntryQueueRequests},
        {"limited tool", AddLimitedToolRequests},
        {"guild", AddGuildRequests},
        {"guild info", AddGuildInfoRequests},
        {"skill tree", AddSkillTreeRequests},
        {"party", AddPartyRequests},
        {"party setting", AddPartySettingRequests},
        {"recruit", AddRecruitRequests},
        {"friend", AddFriendRequests},
        {"mail", AddMailRequests},
        {"name", AddNameRequests},
        {"chat room", AddChatRoomRequests},
        {"companion", AddCompanionRequests},
        {"homun", AddHomunRequests},
        {"bank", AddBankRequests},
        {"equip", AddEquipRequests},
        {"item", AddItemRequests},
        {"item result", AddItemResultRequests},
        {"making", AddMakingRequests},
        {"item merge", AddItemMergeRequests},
        {"deal", AddDealRequests},
        {"item window", AddItemWindowRequests},
        {"social", AddSocialRequests},
        {"booking", AddBookingRequests},
        {"trade", AddTradeRequests},
        {"skill use", AddSkillUseRequests},
        {"store", AddStoreRequests},
        {"memorial", AddMemorialRequests},
        {"character", AddCharacterRequests},
        {"npc", AddNpcRequests},
        {"status", AddStatusRequests},
        {"chance", AddChanceRequests},
        {"ground item", AddGroundItemRequests},
    };
    return families;
}

const RequestTable& MapRequestTable() {
    // The lambda fills a local table that becomes the const static one, so it is complete before
    // any caller sees it. Initialisation of a local static runs once, even with several threads
    // calling.
    static const RequestTable table = [] {
        RequestTable t;
        for (const RequestFamily& family : RequestFamilies()) family.add(t);
        return t;
    }();
    return table;
}

}  // namespace tal::practice
