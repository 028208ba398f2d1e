#pragma once
// The practice bank: a balance per account, kept while the server runs. It
// answers the bank's opening, deposits and withdrawals, moving florin
// between the purse and the bank within the client's limits. Also the
// practice book: a book item in the bag whose use sends its text's id.
#include "PracticeItems.h"

#include <cstdint>
#include <map>
#include <vector>

namespace tal::practice {

inline constexpr uint16_t kBankDepositRequest = 0x09A7;
inline constexpr uint16_t kBankWithdrawRequest = 0x09A9;
inline constexpr uint16_t kBankOpenReply = 0x09A6;
inline constexpr uint16_t kBankDepositReply = 0x09A8;
inline constexpr uint16_t kBankWithdrawReply = 0x09AA;
inline constexpr uint16_t kBookPacket = 0x0294;
// The practice book item ("Almanac of the Reed Marsh").
inline constexpr uint32_t kPracticeBookItem = 7110;

class PracticeBank {
public:
    static constexpr int64_t kMaxAmount = 2147483647;
    // A new account's bank holds this much.
    static constexpr int64_t kOpeningBalance = 12000;

    // 0x09A6 with the account's balance.
    std::vector<uint8_t> Open(uint32_t accountId);
    // The answer to 0x09A7 or 0x09A9 from the account whose purse is money;
    // the purse changes when the move is made. Empty for a request too short.
    std::vector<uint8_t> Answer(uint16_t id, const uint8_t* packet, int length, uint32_t accountId, int32_t& money);
    int64_t BalanceOf(uint32_t accountId);
    // A balance kept from an earlier run, unless the account has one already.
    void Seed(uint32_t accountId, int64_t balance) { balances_.try_emplace(accountId, balance); }

private:
    std::map<uint32_t, int64_t> balances_;
};

// Puts the practice book into the bag (at the next free index); true.
bool GivePracticeBook(PracticeItems& items);

// 0x0294: the book item id and the page (0: the reader's bookmark).
std::vector<uint8_t> BuildBookPacket(uint32_t itemId, uint32_t page);

}  // namespace tal::practice
