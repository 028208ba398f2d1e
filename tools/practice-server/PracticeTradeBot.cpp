/*
 * Plays one side of a trade by answering the server's packets with client requests. An incoming
 * request is accepted, an accepted trade brings her offers and her lock, and the player's lock
 * brings her commit. React keeps nothing between calls, so the packet alone decides the answer,
 * while BagFor holds the only state, one bag per account.
 */
#include "PracticeTradeBot.h"

#include "PracticeTrade.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

constexpr uint8_t kTradeBotAccept = 3;
// Only a lock with this value makes her commit; any other value in kLocked gets no answer.
constexpr uint8_t kTradeBotPartnerSide = 1;

std::vector<uint8_t> TradeBotAdd(uint16_t index, int32_t count) {
    tal::ByteWriter w;
    w.U16(PracticeTrade::kAdd);
    w.U16(index);
    w.I32(count);
    return w.Bytes();
}

std::vector<uint8_t> TradeBotBare(uint16_t id) {
    tal::ByteWriter w;
    w.U16(id);
    return w.Bytes();
}

}  // namespace

tal::net::ActorInfo PracticeTradeBot::Appearance() const {
    tal::net::ActorInfo info;
    info.kind = tal::net::kKindPlayer;
    info.gid = kGid;
    info.job = 0;
    info.hairStyle = 4;
    info.sex = 0;
    info.name = Name();
    info.x = kX;
    info.y = kY;
    return info;
}

// The pointer stays good while other accounts get bags, since a map insert never moves its
// entries. A full map still serves the accounts it already has.
PracticeItems* PracticeTradeBot::BagFor(uint32_t account) {
    if (account == 0) return nullptr;
    if (auto it = bags_.find(account); it != bags_.end()) return &it->second;
    if (bags_.size() >= kMaxPartners) return nullptr;
    return &bags_[account];
}

std::vector<std::vector<uint8_t>> PracticeTradeBot::React(const std::vector<uint8_t>& packet) const {
    tal::ByteReader r(packet.data(), packet.size());
    const uint16_t id = r.U16();
    const uint8_t value = r.U8();
    switch (id) {
    case PracticeTrade::kAsked: {
        tal::ByteWriter answer;
        answer.U16(PracticeTrade::kAnswer);
        answer.U8(kTradeBotAccept);
        return {answer.Bytes()};
    }
    case PracticeTrade::kAnswered:
        if (!r.Ok() || value != kTradeBotAccept) return {};
        // Goods, then florin under index 0, then the lock, which must follow both offers.
        return {TradeBotAdd(kOfferedIndex, kOfferedCount), TradeBotAdd(0, kOfferedMoney),
                TradeBotBare(PracticeTrade::kLock)};
    case PracticeTrade::kLocked:
        if (!r.Ok() || value != kTradeBotPartnerSide) return {};
        return {TradeBotBare(PracticeTrade::kCommit)};
    default:
        return {};
    }
}

}  // namespace tal::practice
