// The compose window's own rules: the fee, the money field, the checks of
// the send button in their order, the recipient check and the messages
// that hand attachments to the game mode.
#include "gamestate/CGameState.h"
#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "ui/controls/UIItemTagCtrl.h"
#include "support/MessageTableText.h"
#include "support/RecordingGameMode.h"
#include "support/TempDir.h"
#include "ui/controls/UIEditCtrl3.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/mail/UITadexComposeWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace compose_window_test {

// The arguments are kept raw. Where one was a pointer it must not be followed after the call; the
// record of message 192 is copied separately for that reason.
struct ModeCall {
    int msg;
    intptr_t a, b;
};

// Kept outside the probe because the window manager creates and destroys the probe, while the
// tests read the lines later.
std::vector<std::string>& ComposeChatLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Stands in for window class 1 and keeps the text of each message 37. The text is copied into a
// string, so the sender's buffer need not outlive the call.
class ComposeChatProbe : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        if (msg == 37 && a) ComposeChatLines().push_back(reinterpret_cast<const char*>(a));
        return 0;
    }
};

// Tests act on the window inside WithWindow and mostly check afterwards, through calls, sentRecord
// and the chat lines, which all remain once the window's game mode has ended.
class ComposeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("data/msgStringTable.txt", tal::test::MessageTableText());
        LoadMsgStringTable(1);
        RegisterMailComposeWindows();
        // The probe has to be registered before MakeWindow can build it. The lines are cleared
        // after that, so each test starts with none.
        UIWindowMgr::RegisterWindowClass(1, [] { return new ComposeChatProbe; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        ComposeChatLines().clear();
        GetGameState().m_identity.money = 10000;
        CTagMgr::CreateInstance();
    }
    void TearDown() override {
        CTagMgr::DestroyInstance();
        // The registration is global; clearing it keeps the probe out of tests that run later in
        // the same process.
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        UIWindowMgr::ResetInstance();
        for (ItemInfo& r : GetGameState().m_mailAttachments.items) r.Clear();
        GetGameState().m_identity = IdentityState{};
        LoadMsgStringTable(0);
    }
    // Runs body with the window open inside a game mode whose messages are kept.
    void WithWindow(const std::function<void(UITadexComposeWnd&)>& body) {
        tal::test::RunInGameMode(
            [&] {
                auto* compose = dynamic_cast<UITadexComposeWnd*>(
                    UIWindowMgr::GetInstance().MakeWindow(UITadexComposeWnd::kWindowId));
                // On failure this leaves the inner lambda before body is called, so body can rely
                // on a real window.
                ASSERT_NE(compose, nullptr);
                body(*compose);
            },
            [&](int msg, intptr_t a, intptr_t b) {
                calls.push_back({msg, a, b});
                // Message 192 carries a pointer to the record being sent. The copy keeps the last
                // one sent and is not reset between the windows a test opens.
                if (msg == 192) sentRecord = *reinterpret_cast<const UITadexComposeWnd::SendRecord*>(a);
                return 0;
            });
    }
    // All reserved items share one item id, so they are added without merging: two calls give two
    // records, which count as two attachments. The inventory is not touched.
    static void Reserve(int32_t index, int32_t count) {
        ItemInfo item;
        item.index = index;
        item.count = count;
        item.SetItemId(11701);
        GetGameState().AddReservedItemNoMerge(item);
    }
    // Gives the window a confirmed recipient directly, without pressing the check button or
    // waiting for a reply.
    static void Confirm(UITadexComposeWnd& w) { w.SetRecipientInfo(150001, 7, 42, "Corvin Dale"); }
    // Returns an empty string when nothing was said, which is also how the send cases mark a mail
    // that goes out.
    std::string LastLine() const { return ComposeChatLines().empty() ? "" : ComposeChatLines().back(); }

    tal::test::TempDir dir{true};
    std::vector<ModeCall> calls;
    UITadexComposeWnd::SendRecord sentRecord;
};

// The fee is 2500 for each item plus two percent of the money, with the fraction dropped. For 99
// and two items that is 5000 + 1 = 5001, as 1.98 becomes 1. The rows with 9999999999 need 64-bit
// arithmetic.
TEST(ComposeFee, ItemsAndTwoPercentOfTheMoneyRoundedDown) {
    struct Case {
        int64_t amount;
        int items;
        int64_t fee;
    };
    const Case cases[] = {{0, 0, 0},           {0, 1, 2500},       {0, 5, 12500},       {49, 0, 0},
                          {50, 0, 1},          {99, 2, 5001},      {1000, 3, 7520},     {9999999999, 0, 199999999},
                          {9999999999, 5, 200012499}};
    for (const Case& c : cases)
        EXPECT_EQ(UITadexComposeWnd::ComputeFee(c.amount, c.items), c.fee) << c.amount << " x " << c.items;
}

// One unreadable character makes the whole amount 0: "12a" does not count as 12, and a minus sign
// is refused as well.
TEST(ComposeFee, TheMoneyTextIsReadWithoutItsCommas) {
    const std::pair<const char*, int64_t> cases[] = {
        {"", 0}, {"0", 0}, {"1,500", 1500}, {"9,999,999,999", 9999999999}, {"12a", 0}, {"-5", 0}};
    for (const auto& [text, amount] : cases) EXPECT_EQ(UITadexComposeWnd::ParseAmount(text), amount) << text;
}

// Thirteen characters are just enough for "9,999,999,999". Without commas they hold at most
// thirteen digits, which gives the upper bound on the amount.
TEST_F(ComposeWindowTest, TheMoneyFieldHoldsThirteenCharacters) {
    WithWindow([&](UITadexComposeWnd& w) {
        EXPECT_EQ(w.moneyEdit->GetText(), "0");
        w.moneyEdit->SetText("123456789012345678");
        EXPECT_LE(w.moneyEdit->GetText().size(), 13u);
        EXPECT_LE(w.Amount(), 9999999999999);
    });
}

// Each refused row names the line expected from the first check that stops it. 10,001 breaks two
// rules, being more than the 10000 held and also too much with the fee, and M2613 shows that the
// plain comparison comes first. 9,900 passes that one, but its fee of 198 brings the total to
// 10098, hence M2643. With one item and no money, the fee of 2500 exceeds a purse of 2000.
TEST_F(ComposeWindowTest, TheSendChecksRefuseInTheirOrder) {
    struct Case {
        const char* what;
        bool confirmed;
        std::string title, body, money;
        int reserved;
        int32_t florin;
        std::string line;  // empty: sent
    };
    // The field takes 50 characters: a longer title never reaches the check.
    const std::string title50(50, 't'), title60(60, 't');
    const Case cases[] = {
        {"no recipient at all", false, "Spare tonics", "", "0", 0, 10000, "M2595"},
        {"a short title", true, "abc", "", "0", 0, 10000, "M2596"},
        {"more money than held", true, "Spare tonics", "", "10,001", 0, 10000, "M2613"},
        {"money and fee above the purse", true, "Spare tonics", "", "9,900", 0, 10000, "M2643"},
        {"the item fee alone", true, "Spare tonics", "", "", 1, 2000, "M2643"},
        {"a link in the body", true, "Spare tonics", "see <ITEML>x</ITEML>", "0", 0, 10000, "M3042"},
        {"four characters", true, "abcd", "", "0", 0, 10000, ""},
        {"a title cut to the field", true, title60, "hello", "1,000", 2, 10000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reserved items outlive the window and raise the fee, so those of the previous row must
        // go before this row adds its own.
        for (ItemInfo& r : GetGameState().m_mailAttachments.items) r.Clear();
        for (int i = 0; i < c.reserved; ++i) Reserve(10 + i, 1);
        GetGameState().m_identity.money = c.florin;
        // The result is judged by the last call and the last chat line, so both lists must hold
        // this row's entries alone.
        calls.clear();
        ComposeChatLines().clear();
        WithWindow([&](UITadexComposeWnd& w) {
            if (c.confirmed) Confirm(w);
            w.titleEdit->SetText(c.title.c_str());
            w.bodyEdit->SetText(c.body.c_str());
            w.moneyEdit->SetText(c.money.c_str());
            w.SendMsg(nullptr, 6, UITadexComposeWnd::kSendId);
            if (c.line == "M3042") EXPECT_TRUE(w.bodyEdit->GetText().empty()) << "the body is emptied";
        });
        const bool sent = !calls.empty() && calls.back().msg == 192;
        EXPECT_EQ(sent, c.line.empty());
        EXPECT_EQ(LastLine(), c.line);
    }
    // The last row is a sent one, so its record is what remains here. The 60-character title
    // arrives cut to 50, and "1,000" arrives as 1000. The purse covered it: 1000 + 20 + 5000 =
    // 6020 out of 10000.
    EXPECT_EQ(sentRecord.recipientId, 150001);
    EXPECT_EQ(sentRecord.recipient, "Corvin Dale");
    EXPECT_EQ(sentRecord.title, title50);
    EXPECT_EQ(sentRecord.body, "hello");
    EXPECT_EQ(sentRecord.money, 1000);
}

// A typed name is not enough. The line differs from the M2595 given for an empty name, and nothing
// at all reaches the game mode.
TEST_F(ComposeWindowTest, NoConfirmedRecipientNoMail) {
    WithWindow([&](UITadexComposeWnd& w) {
        w.recipientEdit->SetText("Corvin Dale");
        w.SendMsg(nullptr, 6, UITadexComposeWnd::kSendId);
    });
    EXPECT_EQ(LastLine(), "M2611");
    EXPECT_TRUE(calls.empty());
}

// The expected lines are compared as a whole list, so their order counts. A name of 24 characters
// gives M2599 and then the empty-name line M2595, while 23 characters pass without a line. An
// overlong name with a link tag still gets the link refusal after M2599.
TEST_F(ComposeWindowTest, TheRecipientCheckRefusesEmptyLongAndLinkedNames) {
    struct Case {
        std::string name;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {"M2595"}},
        {std::string(24, 'n'), {"M2599", "M2595"}},
        {std::string(30, 'n') + "<ITEML>", {"M2599", "M2812"}},
        {"<NAVIL>x</NAVIL>", {"M2812"}},
        {std::string(23, 'n'), {}},
    };
    for (const Case& c : cases) {
        ComposeChatLines().clear();
        WithWindow([&](UITadexComposeWnd& w) {
            w.recipientEdit->SetText(c.name.c_str());
            w.SendMsg(nullptr, 6, UITadexComposeWnd::kCheckId);
        });
        EXPECT_EQ(ComposeChatLines(), c.lines) << c.name;
    }
}

TEST_F(ComposeWindowTest, TheWindowListsTheReservedRecordsThatHoldACount) {
    Reserve(4, 2);
    Reserve(5, 1);
    // The first record keeps its index but no longer holds a count, so the window has to skip it
    // and list index 5 alone.
    GetGameState().m_mailAttachments.items[0].count = 0;
    WithWindow([&](UITadexComposeWnd& w) {
        ASSERT_EQ(w.attachments.size(), 1u);
        EXPECT_EQ(w.attachments[0].index, 5);
        // A miss is reported as an item with index 0. At height 320, x = 40 falls in the first
        // slot and x = 70 in the second, while x = 30 lies on the border and hits nothing.
        const ItemInfo hit = w.HitTestAttachment(40, 320);
        EXPECT_EQ(hit.index, 5);
        EXPECT_EQ(w.HitTestAttachment(30, 320).index, 0) << "a slot's left edge is outside";
        EXPECT_EQ(w.HitTestAttachment(70, 320).index, 0) << "an empty slot";
        Reserve(6, 3);
        // The new reservation is in the game state; this message has the open window build its
        // list from the records again.
        w.SendMsg(nullptr, UITadexComposeWnd::kMsgRebuild);
        ASSERT_EQ(w.attachments.size(), 2u) << "in record order: the new one took the freed first record";
        EXPECT_EQ(w.HitTestAttachment(40, 320).index, 6);
        EXPECT_EQ(w.HitTestAttachment(70, 320).index, 5);
        // The slot of the last hit is remembered, counted from 0, so the second slot gives 1.
        EXPECT_EQ(w.hitSlot, 1);
    });
}

// The index and the count pass through unchanged in message 294, and message 18 must follow it.
// The test expects exactly these two calls.
TEST_F(ComposeWindowTest, AnAttachmentDroppedOnTheInventoryIsTakenBack) {
    WithWindow([&](UITadexComposeWnd& w) { w.SendMsg(nullptr, UITadexComposeWnd::kMsgTakeBack, 5, 3); });
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].msg, 294);
    EXPECT_EQ(calls[0].a, 5);
    EXPECT_EQ(calls[0].b, 3);
    EXPECT_EQ(calls[1].msg, 18);
}

// Reserve adds to the attachments without taking from the inventory, so the stack starts at 6 with
// 2 more reserved. Closing returns those 2 to the same index, which makes 8.
TEST_F(ComposeWindowTest, ClosingTheWindowGivesTheReservedItemsBack) {
    ItemInfo held;
    held.index = 4;
    held.count = 6;
    held.SetItemId(11701);
    GetGameState().AddInventoryItem(held, false);
    Reserve(4, 2);
    WithWindow([&](UITadexComposeWnd& w) { w.SendMsg(nullptr, 6, UIFrameWnd::kCloseId); });
    EXPECT_EQ(UIWindowMgr::GetInstance().mailComposeWnd, nullptr);
    EXPECT_EQ(GetGameState().CountReservedItems(), 0);
    ItemInfo back;
    GetGameState().GetInventoryItemByIndex(back, 4);
    EXPECT_EQ(back.count, 8);
    // The fixture's TearDown does not clear the inventory, so this test removes its own item.
    GetGameState().ClearInventoryAndEquip();
}

// In the field a tag appears as the item's name in angle brackets; in the sent body that text must
// have been replaced by an ITEML link.
TEST_F(ComposeWindowTest, ShiftClickedItemsBecomeTagsThatGoOutAsLinks) {
    // The tag text is taken from this table entry, so the name has to be there before the tag is
    // added.
    ItemTables().items[11701].identifiedName = "Fernleaf Tonic";
    ItemInfo tonic;
    tonic.SetItemId(11701);
    tonic.index = 2;
    tonic.count = 1;
    tonic.identified = 1;
    WithWindow([&](UITadexComposeWnd& w) {
        Confirm(w);
        w.titleEdit->SetText("Look at this");
        w.bodyEdit->SetText("Take ");
        UIWindowMgr::GetInstance().AddMailItemTag(tonic);
        EXPECT_EQ(w.bodyEdit->GetText(), "Take <Fernleaf Tonic>");
        ASSERT_NE(w.itemTags, nullptr);
        // One tag was already added through the window manager, so these three calls make four
        // attempts, and the last one must be refused.
        for (int more = 0; more < 3; ++more) w.AddItemTag(tonic);
        EXPECT_EQ(w.itemTags->tags.size(), 3u) << "three tags at most";
        w.OnDraw();
        w.SendMsg(nullptr, 6, UITadexComposeWnd::kSendId);
    });
    // Erased before the assertion below, which would leave the test early on failure and keep the
    // entry in the shared table.
    ItemTables().items.erase(11701);
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().msg, 192);
    EXPECT_NE(sentRecord.body.find("<ITEML>"), std::string::npos) << sentRecord.body;
    EXPECT_EQ(sentRecord.body.find("<Fernleaf Tonic>"), std::string::npos);
}

}  // namespace compose_window_test
