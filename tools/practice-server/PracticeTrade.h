#pragma once
// The practice server's trade between two players: the request, the answer,
// offers of items and florin, the locks, the trade itself and its cancel.
// The server keeps who trades with whom, what each side offered and locked;
// a trade that went through is handed to the server to move the goods.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tal::practice {

// One item a side of a trade put up: its bag index, item id and count.
struct PracticeTradeOffer {
    uint16_t index = 0;
    int32_t itemId = 0;
    int32_t count = 0;
};

class PracticeTrade {
public:
    static constexpr uint16_t kAsk = 0x00E4, kAsked = 0x00E5, kAnswer = 0x00E6, kAnswered = 0x00E7, kAdd = 0x00E8,
                              kAddResult = 0x00EA, kLock = 0x00EB, kLocked = 0x00EC, kCancel = 0x00ED,
                              kCancelled = 0x00EE, kCommit = 0x00EF, kResult = 0x00F0, kPartnerItem = 0x080F;

    struct Out {
        uint32_t to;  // the account the bytes go to
        std::vector<uint8_t> bytes;
    };
    // The name of a player on the map by account id (empty: nobody there)
    // and the item id of a player's inventory index (0: none).
    struct Players {
        std::function<std::string(uint32_t accountId)> nameOf;
        std::function<int32_t(uint32_t accountId, uint16_t index)> itemIdOf;
        // The florin a player holds; absent: money offers are not checked.
        std::function<int64_t(uint32_t accountId)> moneyOf;
        // Whether the player still holds all of an offer (each item as it was
        // offered, and the florin); absent: not checked.
        std::function<bool(uint32_t accountId, const std::vector<PracticeTradeOffer>& items, int64_t money)> holds;
    };
    using Offer = PracticeTradeOffer;
    // What one side of a finished trade handed to the other.
    struct Settled {
        uint32_t giver = 0, taker = 0;
        std::vector<Offer> items;
        int64_t money = 0;
    };
    static constexpr uint16_t kMoneyValue = 0x0ACB;
    // The florin a player holds, as the client's money value.
    static std::vector<uint8_t> MoneyPacket(int64_t money);

    static bool IsTradePacket(uint16_t id) {
        return id == kAsk || id == kAnswer || id == kAdd || id == kLock || id == kCancel || id == kCommit;
    }
    // A trade request of the player; a packet of the wrong length gets no answer.
    std::vector<Out> Handle(uint32_t from, const std::vector<uint8_t>& packet, const Players& players);
    // The player left: a trade of theirs ends for the partner.
    std::vector<Out> Leave(uint32_t accountId);
    bool IsTrading(uint32_t accountId) const { return sides_.count(accountId) != 0; }
    // Who trades with the player, or asks him to (0: nobody).
    uint32_t PartnerOf(uint32_t accountId) const {
        if (auto side = sides_.find(accountId); side != sides_.end()) return side->second.partner;
        auto ask = asking_.find(accountId);
        return ask == asking_.end() ? 0 : ask->second;
    }
    // The trades finished since the last call, one record per side.
    std::vector<Settled> TakeSettled();

private:
    struct Side {
        uint32_t partner = 0;
        bool locked = false;
        bool committed = false;
        std::vector<Offer> items;
        int64_t money = 0;
    };
    std::vector<Out> End(uint32_t accountId, uint16_t id, int result);

    std::map<uint32_t, uint32_t> asking_;  // asked player -> asking player
    std::map<uint32_t, Side> sides_;
    std::vector<Settled> settled_;
};

}  // namespace tal::practice
