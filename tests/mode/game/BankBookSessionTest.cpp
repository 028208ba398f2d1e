// The bank and the book against the practice server: the bank key's request
// opens the bank with the account's balance, deposits and withdrawals move
// florin between purse and bank, and the carried book opens when it is used.
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "PracticeBank.h"
#include "SampleBookAssets.h"
#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "mode/game/CGameMode.h"
#include "network/CConnection.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIBank_NewWnd.h"
#include "ui/windows/common/UIBookWnd.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace bankbook_session_test {

using tal::test::GameModeSession;

// The windows' own packets go out on the session's connection.
class BankSessionHost : public tal::GameStateHost {
public:
    // Constructing the host makes it the global one and destroying it clears that pointer, so its
    // scope decides how long the windows can send.
    explicit BankSessionHost(CTalConnection& connection) : connection_(connection) { tal::SetGameStateHost(this); }
    ~BankSessionHost() override { tal::SetGameStateHost(nullptr); }
    void SendPacket(const std::vector<uint8_t>& packet) override {
        connection_.Send(static_cast<int>(packet.size()), packet.data());
    }

private:
    // Not owned: the connection must outlive this host.
    CTalConnection& connection_;
};

TEST_F(GameModeSession, TheBankMovesFlorinAndTheBookOpensWhenUsed) {
    UIWindowMgr::ResetInstance();
    RegisterCommonWindows();
    const std::string text = tal::tools::SampleBookText();
    dir.Write("data/book/" + std::to_string(tal::tools::kSampleBookItem) + ".txt", text);
    // Declared before the game, so it is still in place for as long as the game lives.
    BankSessionHost host(f.connection);
    CGameState& state = GetGameState();
    // The game state is shared between tests; emptying the bag means the book found later came
    // from this session's server.
    state.ClearInventoryAndEquip();
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    UIWindowMgr& mgr = UIWindowMgr::GetInstance();
    IdentityState& who = state.m_identity;
    // The purse arrives from the server after entry, and every sum below starts from this 5000.
    ASSERT_TRUE(RunUntil(*game, [&] { return who.money == 5000; }));

    UIWindowMgr::SendBankRequest();
    ASSERT_TRUE(RunUntil(*game, [&] { return mgr.GetWindow(UIBank_NewWnd::kWindowId) != nullptr; }));
    auto* bank = dynamic_cast<UIBank_NewWnd*>(mgr.GetWindow(UIBank_NewWnd::kWindowId));
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(who.bankBalance, 12000);

    bank->amountEdit->SetText("300");
    // Message 6 with a button's id stands for pressing that button. 300 leaves the purse, 5000 -
    // 300 = 4700, and joins the bank, 12000 + 300 = 12300.
    bank->SendMsg(nullptr, 6, UIBank_NewWnd::kDepositId);
    ASSERT_TRUE(RunUntil(*game, [&] { return who.money == 4700; }));
    // One answer carries both the balance and the purse, so once the purse has moved the balance
    // needs no wait of its own.
    EXPECT_EQ(who.bankBalance, 12300);

    // The first press puts the whole balance into the amount and the second sends it: 4700 + 12300
    // = 17000, leaving the bank at 0.
    bank->SendMsg(nullptr, 6, UIBank_NewWnd::kAllId);
    bank->SendMsg(nullptr, 6, UIBank_NewWnd::kWithdrawId);
    ASSERT_TRUE(RunUntil(*game, [&] { return who.money == 17000; }));
    EXPECT_EQ(who.bankBalance, 0);

    // The bank key again closes the bank on the server's answer.
    UIWindowMgr::SendBankRequest();
    ASSERT_TRUE(RunUntil(*game, [&] { return mgr.GetWindow(UIBank_NewWnd::kWindowId) == nullptr; }));

    // The book is carried after the worn cap; a use opens it and keeps it.
    constexpr int32_t kBookIndex = 5;
    // The inventory also arrives after entry, so using the index any earlier would find no item
    // there.
    ASSERT_TRUE(RunUntil(*game, [&] { return state.HasInventoryIndex(kBookIndex); }));
    static_cast<CMode&>(*game).SendMsg(27, kBookIndex, 0, 0, 0);
    ASSERT_TRUE(RunUntil(*game, [&] { return mgr.GetWindow(UIBookWnd::kWindowId) != nullptr; }));
    auto* book = dynamic_cast<UIBookWnd*>(mgr.GetWindow(UIBookWnd::kWindowId));
    ASSERT_NE(book, nullptr);
    EXPECT_GT(book->lineCount, 30);
    EXPECT_EQ(book->page, 1);
    ItemInfo held;
    state.GetInventoryItemByIndex(held, kBookIndex);
    EXPECT_EQ(held.count, 1) << "reading uses nothing up";

    game.reset();
    UIWindowMgr::ResetInstance();
    tal::test::ExpectTableRowsSent(f.server, "the bank: opening, deposits and withdrawals");
}

// The practice bank refuses what the client would refuse too, and another
// account's id; a refusal changes neither side.
TEST(PracticeBank, MovesFlorinOnlyWithinTheLimits) {
    using tal::practice::PracticeBank;
    PracticeBank bank;
    // Builds the ten bytes shared by both requests: a 16-bit id, then the account and the amount
    // at 32 bits each.
    auto request = [](uint16_t id, uint32_t account, uint32_t amount) {
        tal::ByteWriter w;
        w.U16(id);
        w.U32(account);
        w.U32(amount);
        return w.Bytes();
    };
    // The rows share one bank and one purse, so each starts from what the row before left. The
    // deposit gives 12000 + 400 = 12400 and 1000 - 400 = 600, which is why 601 is one too many;
    // the withdrawal leaves 400 banked, which is why 401 is.
    struct Case {
        const char* name;
        uint16_t id;
        uint32_t account, amount;
        uint16_t result;
        int64_t balance;
        int32_t money;
    } cases[] = {
        {"deposit", 0x09A7, 7, 400, 0, 12400, 600},
        {"more than carried", 0x09A7, 7, 601, 2, 12400, 600},
        {"withdraw", 0x09A9, 7, 12000, 0, 400, 12600},
        {"more than banked", 0x09A9, 7, 401, 1, 400, 12600},
        {"another account", 0x09A9, 8, 1, 5, 400, 12600},
        {"nothing", 0x09A7, 7, 0, 5, 400, 12600},
    };
    int32_t money = 1000;
    for (const Case& c : cases) {
        const std::vector<uint8_t> packet = request(c.id, c.account, c.amount);
        // The 7 is the account the session belongs to, checked against the one in the packet. The
        // purse is changed in place, so it is compared after every call as well as in the reply.
        const std::vector<uint8_t> reply = bank.Answer(c.id, packet.data(), static_cast<int>(packet.size()), 7, money);
        tal::ByteReader r(reply.data(), reply.size());
        EXPECT_EQ(r.U16(), c.id + 1) << c.name;
        EXPECT_EQ(r.U16(), c.result) << c.name;
        EXPECT_EQ(r.I64(), c.balance) << c.name;
        EXPECT_EQ(r.I32(), c.money) << c.name;
        // Id 2, result 2, balance 8 and purse 4 make 16 bytes; Ok also shows that no read ran past
        // the end.
        EXPECT_TRUE(r.Ok() && reply.size() == 16u) << c.name;
        EXPECT_EQ(money, c.money) << c.name;
    }
    // The purse's limit.
    int32_t full = 2147483600;
    // The bank still holds 400, so the balance is not the obstacle: 2147483600 + 100 would pass
    // 2147483647, the most a signed 32-bit purse can hold. Byte 2 of the reply is the low byte of
    // the result.
    const std::vector<uint8_t> packet = request(0x09A9, 7, 100);
    const std::vector<uint8_t> reply = bank.Answer(0x09A9, packet.data(), static_cast<int>(packet.size()), 7, full);
    EXPECT_EQ(reply[2], 3);
    EXPECT_EQ(full, 2147483600);
    EXPECT_TRUE(bank.Answer(0x09A9, packet.data(), 9, 7, full).empty()) << "a request cut short";
    // Account 9 still has its opening 12000 (0x2EE0, low byte first, in eight bytes) although
    // account 7 is down to 400, so balances are kept per account.
    EXPECT_EQ(bank.Open(9), (std::vector<uint8_t>{0xA6, 0x09, 0xE0, 0x2E, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace bankbook_session_test
