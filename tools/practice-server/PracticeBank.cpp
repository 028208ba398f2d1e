/*
 * Keeps one balance per account and moves money between it and the player's purse, and also builds
 * the practice book's item and packet. A request handler seeds the account, passes the purse by
 * reference to Answer, saves if the purse changed, then queues the reply. Seeding has to come
 * first, because the first look at an account creates it with the opening balance and Seed leaves
 * an existing entry alone.
 */
#include "PracticeBank.h"

#include "PracticeClient.h"
#include "PracticeMenuBar.h"
#include "PracticeRequests.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

namespace tal::practice {
namespace {

// The "full" code is 3 in both directions, but "short" is 2 for a deposit and 1 for a withdrawal,
// so the two sets can't be merged.
constexpr uint16_t kDepositShort = 2;      // more than the purse holds
constexpr uint16_t kDepositFull = 3;       // the bank would pass the limit
constexpr uint16_t kWithdrawShort = 1;     // more than the bank holds
constexpr uint16_t kWithdrawFull = 3;      // the purse would pass the limit
constexpr uint16_t kWrongAccount = 5;

// A refusal also carries the balance and purse, unchanged, so the client gets the current amounts
// with either outcome.
std::vector<uint8_t> Reply(uint16_t id, uint16_t result, int64_t balance, int32_t money) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(result);
    w.U64(static_cast<uint64_t>(balance));
    w.U32(static_cast<uint32_t>(money));
    return w.Bytes();
}

}  // namespace

// Not a plain read: an unknown account is entered with the opening balance, after which Seed has
// no effect on it.
int64_t PracticeBank::BalanceOf(uint32_t accountId) {
    return balances_.try_emplace(accountId, kOpeningBalance).first->second;
}

std::vector<uint8_t> PracticeBank::Open(uint32_t accountId) {
    tal::ByteWriter w;
    w.U16(kBankOpenReply);
    w.U64(static_cast<uint64_t>(BalanceOf(accountId)));
    w.U16(0);
    return w.Bytes();
}

// Any id other than the deposit request is handled as a withdrawal. An amount of 0 gets the same
// result code as a foreign account. Neither side changes until every test has passed.
std::vector<uint8_t> PracticeBank::Answer(uint16_t id, const uint8_t* packet, int length, uint32_t accountId,
                                          int32_t& money) {
    // A negative length becomes 0 here, since the cast would turn it into a huge size.
    tal::ByteReader r(packet, length > 0 ? static_cast<size_t>(length) : 0);
    r.Seek(2);
    const uint32_t account = r.U32();
    // Read as unsigned into 64 bits, so 4294967295 stays a large positive amount and fails the
    // tests below instead of turning into -1.
    const int64_t amount = r.U32();
    if (!r.Ok()) return {};
    int64_t& balance = balances_.try_emplace(accountId, kOpeningBalance).first->second;
    const bool deposit = id == kBankDepositRequest;
    const uint16_t replyId = deposit ? kBankDepositReply : kBankWithdrawReply;
    // Another account's bank is nobody's business.
    if (account != accountId || amount < 1) return Reply(replyId, kWrongAccount, balance, money);
    if (deposit) {
        if (amount > money) return Reply(replyId, kDepositShort, balance, money);
        if (balance + amount > kMaxAmount) return Reply(replyId, kDepositFull, balance, money);
        balance += amount;
        money = static_cast<int32_t>(money - amount);
    } else {
        if (amount > balance) return Reply(replyId, kWithdrawShort, balance, money);
        // The sum is 64-bit because amount is: a purse of 2147483000 plus 1000 gives 2147484000,
        // over the limit and refused, where 32 bits would overflow. Passing this test is also what
        // lets the cast below keep the value.
        if (money + amount > kMaxAmount) return Reply(replyId, kWithdrawFull, balance, money);
        balance -= amount;
        money = static_cast<int32_t>(money + amount);
    }
    return Reply(replyId, 0, balance, money);
}

bool GivePracticeBook(PracticeItems& items) {
    tal::net::ListItem book;
    book.itemId = kPracticeBookItem;
    book.type = PracticeItems::kUsableType;
    book.count = 1;
    items.Put(book);
    return true;
}

std::vector<uint8_t> BuildBookPacket(uint32_t itemId, uint32_t page) {
    tal::ByteWriter w;
    w.U16(kBookPacket);
    w.U32(itemId);
    w.U32(page);
    return w.Bytes();
}

// ---- The bank's requests of a player on the map ----
namespace {

void BankOpen(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    if (!client.ready) return;
    server.SeedBank(client.accountId);
    return server.Queue(client, server.Bank().Open(client.accountId));
}

// Comparing the purse before and after tells whether a move was made: an accepted amount is at
// least 1, so a real move always shows, and a refusal causes no save.
void BankRequest(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    server.SeedBank(client.accountId);
    const int32_t before = client.items.money;
    const std::vector<uint8_t> answer = server.Bank().Answer(r.id, r.p, r.n, client.accountId, client.items.money);
    // The purse and the bank are kept together: a restart never finds one moved without the other.
    if (client.items.money != before) server.SaveHoldings(client);
    if (!answer.empty()) server.Queue(client, answer);
}

}  // namespace

// Deposit and withdrawal share one handler, which passes the request id on for Answer to tell them
// apart.
void AddBankRequests(RequestTable& table) {
    table.Add(kBankOpenRequest, BankOpen);
    table.Add({kBankDepositRequest, kBankWithdrawRequest}, BankRequest);
}

}  // namespace tal::practice
