// End to end with the practice server: the account whose characters come
// from several servers reaches the choice of the ones to keep (sub-state 19)
// and keeps two; a character is renamed from the character list.
#include "LoginTestSupport.h"
#include "PracticeBot.h"

#include "gamestate/CGameState.h"
#include "mode/login/LoginWindows.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/occasions/OccasionWindows.h"
#include "network/GamePackets.h"
#include "ui/windows/occasions/UIChangeNameWnd.h"
#include "ui/windows/occasions/UISelCharForUServerWnd.h"

#include <cstring>
#include <string>

using tal::test::PracticeFixture;

namespace keep_rename_test {

// Plays the choice of characters to keep and the character rename against a practice server that
// is stepped in the test's own thread. A test logs in, sends a request over the shared connection
// or opens its window, then runs server and mode by turns until the answer shows in the mode's
// sub-state, message or records. LoginTo covers the common way in: the server list has to arrive
// before SelectServer can take its row 0, and the caller names the sub-state it expects to end in.
// The game state and the window manager outlive a test, so tests that change them put them back.
bool LoginTo(PracticeFixture& f, CLoginMode& mode, const char* account, const char* secret, int state) {
    mode.Init("");
    std::string password = secret;
    if (!mode.RequestLogin(account, password)) return false;
    if (!f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kServerList; })) return false;
    return mode.SelectServer(0) && f.RunUntil(mode, [&] { return mode.m_subState == state; });
}

// Parses the raw 155-byte record afresh, so a check sees what the mode holds at that moment.
std::string NameOf(const std::array<uint8_t, 155>& record) {
    return tal::net::ParseCharacterRecord(record.data()).name;
}

TEST(LoginKeepAndRename, TheMergingAccountChoosesTheCharactersToKeep) {
    PracticeFixture f;
    auto& store = f.server.Store();
    ASSERT_TRUE(store.AddAccount(tal::practice::AccountStore::kMergingAccount, "ember5gate", 0));
    // The looked-up account is dereferenced unchecked, which holds only because the assertion
    // above has just added it.
    const uint32_t accountId = store.CheckAccountName(tal::practice::AccountStore::kMergingAccount)->accountId;
    // Thirteen is more than the nine characters an account may keep, so this login ends in the
    // choice and not in the character list.
    ASSERT_EQ(store.AddMergedCharacters(accountId, 13), 13);
    CLoginMode mode(f.connection);
    mode.showWindows = false;
    ASSERT_TRUE(LoginTo(f, mode, tal::practice::AccountStore::kMergingAccount, "ember5gate",
                        CLoginMode::kUServerCharSelect))
        << mode.message;
    ASSERT_EQ(mode.characterRecords.size(), 13u);
    EXPECT_EQ(GetGameState().m_looks.characterCount, 13);
    ASSERT_NE(mode.CharacterRecordOfSlot(12), nullptr) << "slots past the ninth are listed";

    // Remembers the characters by id, because their slots change once the choice is made: 3 and 11
    // become 0 and 1.
    const int32_t first = tal::net::ParseCharacterRecord(mode.CharacterRecordOfSlot(3)).charId;
    const int32_t second = tal::net::ParseCharacterRecord(mode.CharacterRecordOfSlot(11)).charId;
    // No window is open here, so the test builds the request with the window's own function and
    // sends it itself.
    const std::vector<uint8_t> keep = UISelCharForUServerWnd::BuildKeepRequest(accountId, {first, second});
    f.connection.Send(static_cast<int>(keep.size()), keep.data());
    // Nothing but the server's answer is awaited here; it takes the mode from the choice to the
    // ordinary character list.
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kCharSelect; })) << mode.message;
    ASSERT_EQ(mode.characterRecords.size(), 2u);
    // The kept characters are numbered anew from slot 0, in the order the request named them.
    EXPECT_EQ(tal::net::ParseCharacterRecord(mode.CharacterRecordOfSlot(0)).charId, first);
    EXPECT_EQ(tal::net::ParseCharacterRecord(mode.CharacterRecordOfSlot(1)).charId, second);
    EXPECT_EQ(GetGameState().m_looks.characterCount, 2);
    // The count is global state; left at 2 it would carry over into the next test.
    GetGameState().m_looks.characterCount = 0;
}

TEST(LoginKeepAndRename, ARenameIsAnsweredAndTheListFollows) {
    PracticeFixture f;
    CLoginMode mode(f.connection);
    mode.showWindows = false;
    ASSERT_TRUE(f.LoginToCharSelect(mode)) << mode.message;
    tal::net::CharMake make;
    make.name = "Tamsin Reed";
    make.stats = {5, 5, 5, 5, 5, 5};
    make.slot = 2;
    ASSERT_TRUE(mode.MakeCharacter(make));
    // The account starts without characters, so the first record to appear is the one just made.
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.characterRecords.size() == 1; })) << mode.message;
    const int32_t charId = tal::net::ParseCharacterRecord(mode.characterRecords[0].data()).charId;

    // The name asked for, the message expected and the name the list shows afterwards.
    struct Case {
        std::string name;
        std::string message;
        std::string listed;
    };
    // The order matters, since all rows rename the same character: the second asks for the name
    // the first has given it, and the third expects that name to have survived.
    const Case cases[] = {
        {"Tamsin Hollow", "The character was renamed.", "Tamsin Hollow"},
        {"Tamsin Hollow", "The name was not changed.", "Tamsin Hollow"},  // taken now, by itself
        {"x", "The name was not changed.", "Tamsin Hollow"},
    };
    for (const Case& c : cases) {
        // The wait below ends at the first non-empty message; an old one left here would end it
        // before the server had answered.
        mode.message.clear();
        // Fills in by hand the rename that is under way, as the request goes out without the
        // rename window. The mode clears the id when the answer comes.
        PendingRename& pending = GetGameState().m_identity.pendingRename;
        pending.charId = static_cast<uint32_t>(charId);
        // The copy below brings no terminating zero. Without the fill, "x" written over "Tamsin
        // Hollow" would read "xamsin Hollow".
        pending.name.fill(0);
        std::memcpy(pending.name.data(), c.name.data(), c.name.size());
        const std::vector<uint8_t> request = UIChangeNameWnd::BuildRenameRequest(charId, c.name);
        f.connection.Send(static_cast<int>(request.size()), request.data());
        ASSERT_TRUE(f.RunUntil(mode, [&] { return !mode.message.empty(); })) << c.name;
        EXPECT_EQ(mode.message, c.message) << c.name;
        EXPECT_EQ(NameOf(mode.characterRecords[0]), c.listed) << c.name;
        EXPECT_EQ(GetGameState().m_identity.pendingRename.charId, 0u) << "forgotten once answered";
    }
    // The server's own record must agree with the client's list, also after the two refusals.
    EXPECT_EQ(f.server.Store().FindCharacter(static_cast<uint32_t>(charId))->record.name, "Tamsin Hollow");
}

}  // namespace keep_rename_test

namespace keep_rename_test {

// The store keeps only a choice that is the account's own: one to nine
// distinct characters of its own; anything else changes nothing.
TEST(LoginKeepAndRename, TheStoreRefusesAChoiceThatIsNotTheAccountsOwn) {
    // The store is used directly, without server or connection, so each result comes from its
    // rules alone.
    tal::practice::AccountStore store;
    ASSERT_TRUE(store.AddAccount(tal::practice::AccountStore::kMergingAccount, "ember5gate", 0));
    ASSERT_TRUE(store.AddAccount("wayfarer", "lantern7", 1));
    const uint32_t mine = store.CheckAccountName(tal::practice::AccountStore::kMergingAccount)->accountId;
    const uint32_t other = store.CheckAccountName("wayfarer")->accountId;
    ASSERT_EQ(store.AddMergedCharacters(mine, 12), 12);
    tal::net::CharMake make;
    make.name = "Odrin Vale";
    make.stats = {5, 5, 5, 5, 5, 5};
    tal::net::CharacterRecord foreign;
    // A result of 0 means the character was made; its record comes back in the last argument and
    // supplies an id that belongs to another account.
    ASSERT_EQ(store.MakeCharacter(other, make, foreign), 0);
    std::vector<uint32_t> ids;
    for (const auto* c : store.CharactersOf(mine)) ids.push_back(static_cast<uint32_t>(c->record.charId));
    ASSERT_TRUE(store.IsMerging(mine));
    EXPECT_FALSE(store.IsMerging(other));
    // In turn: no character, ten where nine is the limit, the same one twice, one of the other
    // account, and an id that no character here has.
    const std::vector<uint32_t> refused[] = {
        {},
        std::vector<uint32_t>(ids.begin(), ids.begin() + 10),
        {ids[0], ids[0]},
        {ids[0], static_cast<uint32_t>(foreign.charId)},
        {ids[0], 999999},
    };
    for (const auto& keep : refused) {
        EXPECT_FALSE(store.KeepCharacters(mine, keep)) << keep.size();
        // A refusal must leave all twelve in place; the next row relies on that too.
        EXPECT_EQ(store.CharactersOf(mine).size(), 12u);
    }
    // The ids need not be in ascending order: the eleventh is named before the third.
    ASSERT_TRUE(store.KeepCharacters(mine, {ids[10], ids[2]}));
    const auto kept = store.CharactersOf(mine);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_FALSE(store.IsMerging(mine)) << "two fit on one server";
    EXPECT_EQ(store.CharactersOf(other).size(), 1u);
}

}  // namespace keep_rename_test

namespace keep_rename_test {

// "!slots" opens the slot machine with the value its click sends; the click's
// request is answered with a win.
TEST(LoginKeepAndRename, TheSlotMachineWordOpensItAndAPullIsAnswered) {
    PracticeFixture f;
    tal::test::PracticeBot bot(f.server);
    ASSERT_TRUE(bot.EnterMap("wayfarer", "lantern7", "Ressa Vale"));
    bot.Send(tal::net::BuildChatRequest("Ressa Vale : !slots"));
    std::vector<uint8_t> p;
    // Take leaves the awaited packet in p, its two id bytes included.
    ASSERT_TRUE(bot.Take(p, tal::net::kCollectionStart));
    ASSERT_EQ(p.size(), 6u);
    // The value follows the id with its lowest byte first, so 1 arrives as 1, 0, 0, 0. The top
    // byte is widened to unsigned before the shift, which could otherwise reach the sign bit of an
    // int.
    const int32_t value = static_cast<int32_t>(p[2] | (p[3] << 8) | (p[4] << 16) | (uint32_t{p[5]} << 24));
    // The click sends back the same four value bytes behind its own id, 0x08B5, also lowest byte
    // first.
    bot.Send({0xB5, 0x08, p[2], p[3], p[4], p[5]});
    ASSERT_TRUE(bot.Take(p, 0x08B6));
    EXPECT_EQ(p, (std::vector<uint8_t>{0xB6, 0x08, 1}));
    EXPECT_EQ(value, 1);
}

}  // namespace keep_rename_test

namespace keep_rename_test {

// With its windows: the choice opens window 127 over the list it was sent,
// and the character list's rename button opens 128 holding the picked name.
TEST(LoginKeepAndRename, TheWindowsOfTheChoiceAndOfTheRename) {
    // The window kinds have to be registered before a login reaches the states that open them.
    RegisterLoginWindows();
    RegisterOccasionWindows();
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SetScreenSize(1024, 768);
    PracticeFixture f;
    auto& store = f.server.Store();
    ASSERT_TRUE(store.AddAccount(tal::practice::AccountStore::kMergingAccount, "ember5gate", 0));
    const uint32_t accountId = store.CheckAccountName(tal::practice::AccountStore::kMergingAccount)->accountId;
    ASSERT_EQ(store.AddMergedCharacters(accountId, 10), 10);
    {
        // This mode lives in a block of its own, so that it has left and is gone before a second
        // one logs in over the same connection.
        CLoginMode mode(f.connection);
        ASSERT_TRUE(LoginTo(f, mode, tal::practice::AccountStore::kMergingAccount, "ember5gate",
                            CLoginMode::kUServerCharSelect));
        windows.DeleteRemovedWindows();
        // The cast gives null both when no such window is open and when the id belongs to another
        // kind of window.
        auto* choice = dynamic_cast<UISelCharForUServerWnd*>(windows.GetWindow(UISelCharForUServerWnd::kWindowId));
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->count, 10) << "the count of the list it was sent";
        mode.Exit();
    }
    CLoginMode mode(f.connection);
    ASSERT_TRUE(f.LoginToCharSelect(mode)) << mode.message;
    tal::net::CharMake make;
    make.name = "Odrin Vale";
    make.stats = {5, 5, 5, 5, 5, 5};
    make.slot = 1;
    ASSERT_TRUE(mode.MakeCharacter(make));
    ASSERT_TRUE(f.RunUntil(mode, [&] { return mode.m_subState == CLoginMode::kCharSelect; }));
    windows.DeleteRemovedWindows();
    auto* select = dynamic_cast<UINewSelectCharWnd*>(windows.GetWindow(277));
    ASSERT_NE(select, nullptr);
    // The only character was made in slot 1, so slot 0 is empty and the rename button must answer
    // 0.
    select->PickSlot(0);
    EXPECT_EQ(select->SendMsg(nullptr, 6, UINewSelectCharWnd::kRenameId), 0) << "an empty slot has no name to change";
    select->PickSlot(1);
    EXPECT_EQ(select->SendMsg(nullptr, 6, UINewSelectCharWnd::kRenameId), 1);
    auto* rename = dynamic_cast<UIChangeNameWnd*>(windows.GetWindow(UIChangeNameWnd::kWindowId));
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->nameEdit->GetText(), "Odrin Vale");
    // The mode takes leave of its windows while their manager still exists; only then is the
    // manager reset.
    mode.Exit();
    windows.DeleteRemovedWindows();
    UIWindowMgr::ResetInstance();
    GetGameState().m_looks.characterCount = 0;
}

}  // namespace keep_rename_test
