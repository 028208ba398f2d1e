#include "PracticeRequests.h"

namespace tal::practice {

void RequestTable::Add(uint16_t id, RequestHandler handler) {
    const auto [it, added] = handlers_.insert_or_assign(id, handler);
    if (!added) replaced_.push_back(id);
}

void RequestTable::Add(std::initializer_list<uint16_t> ids, RequestHandler handler) {
    for (const uint16_t id : ids) Add(id, handler);
}

RequestHandler RequestTable::Find(uint16_t id) const {
    const auto it = handlers_.find(id);
    return it == handlers_.end() ? nullptr : it->second;
}

std::vector<uint16_t> RequestTable::Ids() const {
    std::vector<uint16_t> ids;
    ids.reserve(handlers_.size());
    for (const auto& [id, handler] : handlers_) ids.push_back(id);
    return ids;
}

const std::vector<RequestFamily>& RequestFamilies() {
    static const std::vector<RequestFamily> families = {
        {"storage", AddStorageRequests},
        {"merchant", AddMerchantRequests},
        {"vending", AddVendingRequests},
        {"placed shop", AddPlacedShopRequests},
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
        {"mail", AddMailRequests},
        {"chat room", AddChatRoomRequests},
        {"booking", AddBookingRequests},
        {"trade", AddTradeRequests},
    };
    return families;
}

const RequestTable& MapRequestTable() {
    static const RequestTable table = [] {
        RequestTable t;
        for (const RequestFamily& family : RequestFamilies()) family.add(t);
        return t;
    }();
    return table;
}

}  // namespace tal::practice
