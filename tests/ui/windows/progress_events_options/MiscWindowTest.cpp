// The guild storage log, the account-limited tool and the pet evolution
// windows against stores filled here: the log's paging through its three
// lists, the tool's field checks and its answers (requests byte for byte),
// and the evolution request that goes out only when bag and pet allow it.
#include "gamestate/CGameState.h"
#include "network/CConnection.h"
#include "network/CPacketIdSequence.h"
#include "script/CPetEvolutionMgr.h"
#include "support/MessageTableText.h"
#include "support/NoticeCapture.h"
#include "support/TempDir.h"
#include "support/TestServer.h"
#include "ui/controls/ItemInfo.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIStaticText.h"
#include "ui/controls/UITextButton.h"
#include "ui/controls/UITextViewer.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/progress_events_options/utility/GuildStorageLog.h"
#include "ui/windows/progress_events_options/utility/UtilityWindows.h"
#include "ui/windows/progress_events_options/utility/PetEvolutionRequest.h"
#include "ui/windows/progress_events_options/utility/UIAccountLimitedToolWnd.h"
#include "ui/windows/progress_events_options/utility/UIGuild_Storage_Log.h"
#include "ui/windows/progress_events_options/utility/UIPetEvolutionWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace misc_window_test {

using Bytes = std::vector<uint8_t>;

// Runs the utility windows against a local test server while the connection holds back what they
// send, so a test can read each request as bytes. Messages stand in for clicks, keys and server
// answers, and the tests then look at rows, fields, focus and the held bytes. The log, inventory,
// pet and connection are shared by the whole process, so TearDown puts them back.
class MiscWindowTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        RegisterUtilityWindows();
        // Only the texts that a test reads in full are given. An id without an entry comes back as
        // its number, which is why the tests expect rows such as "M2515".
        dir.Write("data/msgStringTable.txt",
                  tal::test::MessageTableText({{2512, "Name the item."}, {2510, "Out of range."},
                                               {3660, "%s x%d %d/%d %d:%d - %d/%d %d:%d"}, {2519, "%s deleted."}}));
        LoadMsgStringTable(0);
        ASSERT_TRUE(server.Start());
        // The requests are compared byte for byte, so no packet id sequence may carry over from an
        // earlier test.
        CPacketIdSequence::DestroyInstance();
        CTalConnection& connection = CTalConnection::GetInstance();
        // The server has to be started first, because its port is known only then.
        ASSERT_TRUE(connection.Connect({"127.0.0.1", server.Port(), ""}));
        connection.SetHoldSend(true);
    }
    void TearDown() override {
        CTalConnection& connection = CTalConnection::GetInstance();
        // Held bytes are dropped before the hold is lifted, so that leftover requests do not go
        // out to the server.
        connection.ClearHeldSend();
        connection.SetHoldSend(false);
        connection.Disconnect();
        connection.ClearBuffers();
        server.Stop();
        // Windows are closed before the stores they read from are emptied.
        UIWindowMgr::ResetInstance();
        GuildStorageLog::Clear();
        CPetEvolutionMgr::DestroyInstance();
        GetGameState().ClearInventory();
        GetGameState().m_pet = PetRecord{};
        UITest::TearDown();
    }
    static Bytes Sent() {
        CTalConnection& connection = CTalConnection::GetInstance();
        // Peek leaves the bytes in the queue, so the queue is cleared afterwards. Each call thus
        // returns only what was sent since the last one, and an empty result means nothing was
        // sent.
        const CByteBuffer& held = connection.GetHeldSendQueue();
        Bytes bytes(static_cast<size_t>(held.Size()));
        held.Peek(held.Size(), bytes.data());
        connection.ClearHeldSend();
        return bytes;
    }

    tal::test::TempDir dir{true};
    tal::test::TestServer server;
};

// `in` entries put in, then `out` taken out; every seventh one marked.
std::vector<GuildStorageLogEntry> Log(int in, int out) {
    std::vector<GuildStorageLogEntry> entries;
    for (int i = 0; i < in + out; ++i) {
        GuildStorageLogEntry e;
        e.kind = i < in ? 1 : 2;
        // Name and amount both carry the index, so a row shows which entry it was filled from:
        // "Item 6" goes with 106.
        e.amount = 100 + i;
        e.itemName = "Item " + std::to_string(i);
        e.firstText = "Oriel";
        e.secondText = "2027-03-0" + std::to_string(i % 9 + 1);
        e.marked = i % 7 == 6 ? 1 : 0;
        entries.push_back(e);
    }
    return entries;
}

// Column 0 holds the item name and column 1 the amount. A row without an entry gives an empty
// string.
std::string RowName(UIGuild_Storage_Log* log, int row) { return log->rows[static_cast<size_t>(row)][0]->GetFullText(); }

TEST_F(MiscWindowTest, TheStorageLogPagesThroughItsThreeLists) {
    GuildStorageLog::Show(Log(25, 5));
    auto* log = dynamic_cast<UIGuild_Storage_Log*>(mgr().GetWindow(UIGuild_Storage_Log::kWindowId));
    ASSERT_NE(log, nullptr);
    // At ten rows a page, 30 entries in all need 3 pages, the 25 put in need 3 and the 5 taken out
    // need 1.
    EXPECT_EQ(log->pageCounts, (std::array<int, 3>{3, 3, 1}));
    // Showing the log or changing tab or page only sets where to read; the rows are written by
    // FillRows, so the test calls it before reading them.
    log->FillRows();
    EXPECT_EQ(RowName(log, 0), "Item 0");
    EXPECT_EQ(RowName(log, 9), "Item 9");
    EXPECT_EQ(log->rows[6][1]->GetFullText(), "106");
    EXPECT_EQ(log->rows[6][0]->red, 255) << "marked rows are red";
    EXPECT_EQ(log->rows[5][0]->red, 0);
    // nextEntry already stands behind the page, so filling again must not run on into entries 10
    // to 19.
    log->FillRows();
    EXPECT_EQ(log->nextEntry, 10) << "a full page fills once";

    // The put-in tab: three pages, the last of five.
    log->SendMsg(nullptr, 22, 1);
    log->FillRows();
    for (int page = 2; page <= 3; ++page) {
        log->SendMsg(nullptr, 6, UIGuild_Storage_Log::kNextId);
        log->FillRows();
    }
    EXPECT_EQ(log->page, 3);
    // nextEntry counts within the tab's own list: after two full pages and five more rows it is
    // 25, the list's size.
    EXPECT_EQ(log->nextEntry, 25);
    EXPECT_EQ(log->rowKinds.size(), 5u);
    EXPECT_EQ(RowName(log, 4), "Item 24");
    EXPECT_EQ(RowName(log, 5), "") << "the rest of the page stays empty";
    EXPECT_EQ(log->PageText(), "03 / 03");
    log->SendMsg(nullptr, 6, UIGuild_Storage_Log::kNextId);
    EXPECT_EQ(log->page, 3) << "no page after the last";
    log->SendMsg(nullptr, 6, UIGuild_Storage_Log::kPrevId);
    // Going back sets nextEntry to the start of page 2, (2 - 1) * 10, before anything is filled.
    // Left at 25, it would have the page start behind the list's end.
    EXPECT_EQ(log->nextEntry, 10);
    EXPECT_EQ(log->page, 2);
    log->FillRows();
    EXPECT_EQ(RowName(log, 0), "Item 10");

    // The taken-out tab: the five others on one page.
    log->SendMsg(nullptr, 22, 2);
    log->FillRows();
    EXPECT_EQ(log->PageText(), "01 / 01");
    // Item 25 is the first of kind 2, since entries 0 to 24 were put in.
    EXPECT_EQ(RowName(log, 0), "Item 25");
    EXPECT_EQ(log->rowKinds, (std::vector<int>{2, 2, 2, 2, 2}));
    log->SendMsg(nullptr, 6, UIGuild_Storage_Log::kPrevId);
    EXPECT_EQ(log->page, 1) << "no page before the first";

    log->SendMsg(nullptr, 6, UIGuild_Storage_Log::kCloseButtonId);
    // The window can no longer be found as soon as it is closed, but its object lives until
    // DeleteRemovedWindows. After that call the log pointer must not be used, and the three lists
    // are empty as well.
    EXPECT_EQ(mgr().GetWindow(UIGuild_Storage_Log::kWindowId), nullptr);
    mgr().DeleteRemovedWindows();
    EXPECT_TRUE(GuildStorageLog::all.empty() && GuildStorageLog::kind1.empty() && GuildStorageLog::other.empty());
}

TEST_F(MiscWindowTest, AnEmptyLogReadsOnePageOfNoneAndANewLogReplacesAnOpenOne) {
    GuildStorageLog::Show({});
    auto* log = dynamic_cast<UIGuild_Storage_Log*>(mgr().GetWindow(UIGuild_Storage_Log::kWindowId));
    ASSERT_NE(log, nullptr);
    // With no entries the first tab counts no pages, while the two others still count one. The
    // current page reads 01 on all three.
    const char* expected[3] = {"01 / 00", "01 / 01", "01 / 01"};
    for (int tab = 0; tab < 3; ++tab) {
        log->SendMsg(nullptr, 22, tab);
        log->FillRows();
        EXPECT_EQ(log->PageText(), expected[tab]) << tab;
        EXPECT_TRUE(log->rowKinds.empty());
    }
    // Only tabs 0 to 2 exist. Another number leaves the tab chosen last, here 2, in place.
    log->SendMsg(nullptr, 22, 7);
    EXPECT_EQ(log->curTab, 2) << "no such tab";

    // A second log while the first is open: the window starts over on it.
    GuildStorageLog::Show(Log(3, 12));
    // Deleting the closed window now tests the order that matters: closing a log empties the
    // lists, but the old window going away must not empty those just filled for the new one. The
    // pointer is fetched again because the old one belongs to the replaced window.
    mgr().DeleteRemovedWindows();
    log = dynamic_cast<UIGuild_Storage_Log*>(mgr().GetWindow(UIGuild_Storage_Log::kWindowId));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->curTab, 0);
    // 15 entries need two pages, the 3 put in one, and the 12 taken out two.
    EXPECT_EQ(log->pageCounts, (std::array<int, 3>{2, 1, 2}));
    EXPECT_EQ(GuildStorageLog::all.size(), 15u) << "the closed window leaves the new log";
    // Lists emptied under an open window are not read past their end.
    GuildStorageLog::Clear();
    log->FillRows();
    EXPECT_TRUE(log->rowKinds.empty());
}

std::string LastLogRow(UIAccountLimitedToolWnd* tool) {
    // back() on an empty vector is undefined, so a log without rows gives an empty string.
    return tool->logView->rows.empty() ? std::string() : tool->logView->rows.back();
}

void Fill(UIAccountLimitedToolWnd* tool, const tal::tool::FormTexts& texts) {
    // The count starts at 1 because edits[0] is the item name. The first text of each list is left
    // empty and is not used.
    for (size_t i = 1; i < texts.size(); ++i) tool->edits[i]->SetText(texts[i].c_str());
}

TEST_F(MiscWindowTest, TheToolChecksItsFieldsAndFollowsTheServersAnswers) {
    auto* tool = dynamic_cast<UIAccountLimitedToolWnd*>(mgr().MakeWindow(UIAccountLimitedToolWnd::kWindowId));
    ASSERT_NE(tool, nullptr);
    // Whether a date exists or lies in order can depend on the year, so it is fixed and the result
    // does not change with the day the test runs.
    tool->yearOverride = 2027;
    for (size_t i = 1; i < 10; ++i) EXPECT_EQ(tool->edits[i]->disabled, 1) << i;
    EXPECT_TRUE(tool->addButton->disabled);
    EXPECT_TRUE(tool->deleteButton->disabled);

    tool->SendMsg(nullptr, 6, UIAccountLimitedToolWnd::kSearchId);
    EXPECT_EQ(LastLogRow(tool), "Name the item.");
    // A refused form puts the focus on the field to correct, here the name.
    EXPECT_EQ(mgr().GetFocus(), tool->edits[0]);
    EXPECT_TRUE(Sent().empty());

    tool->edits[0]->SetText("Lantern oil");
    tool->SendMsg(nullptr, 6, UIAccountLimitedToolWnd::kSearchId);
    EXPECT_EQ(Sent(), *tal::tool::BuildSearchRequest("Lantern oil"));
    tool->SendMsg(nullptr, 6, UIAccountLimitedToolWnd::kAddId);
    EXPECT_TRUE(Sent().empty()) << "add waits for the item";

    // The first number tells which request is answered: 0 for search, 1 for add, 2 for delete. For
    // a search the second is the item id, for the other two a result code with 0 as success.
    tool->SendMsg(nullptr, 64, 0, 7001);
    EXPECT_EQ(tool->itemIdText->GetFullText(), "7001");
    for (size_t i = 1; i < 10; ++i) EXPECT_EQ(tool->edits[i]->disabled, 0) << i;
    EXPECT_FALSE(tool->addButton->disabled);

    // After the empty name come the count, then month, day, hour and minute of the start and of
    // the end. edits[3] is the start's day, and April has no 31st, so the focus lands there.
    Fill(tool, {"", "5", "4", "31", "10", "30", "6", "20", "23", "59"});
    tool->SendMsg(nullptr, 6, UIAccountLimitedToolWnd::kAddId);
    EXPECT_EQ(LastLogRow(tool), "Out of range.");
    EXPECT_EQ(mgr().GetFocus(), tool->edits[3]) << "31 April";
    EXPECT_TRUE(Sent().empty());

    Fill(tool, {"", "5", "4", "30", "10", "30", "6", "20", "23", "59"});
    tool->SendMsg(nullptr, 0);  // Enter presses add
    // The expected times come from the same check and the same year, so the comparison covers how
    // the tool passes on id, count and period, not the date arithmetic itself.
    const tal::tool::FormVerdict v =
        tal::tool::CheckAddForm({"", "5", "4", "30", "10", "30", "6", "20", "23", "59"}, 2027);
    EXPECT_EQ(Sent(), tal::tool::BuildAddRequest(7001, 5, v.start, v.end));

    tool->SendMsg(nullptr, 64, 1, 2);
    EXPECT_EQ(tool->edits[1]->disabled, 0) << "code 2 changes nothing";
    tool->SendMsg(nullptr, 64, 1, 0);
    const std::vector<std::string>& log = tool->logView->rows;
    // Without this guard, size() - 2 would wrap around for a log with fewer than two rows.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Lantern oil x5 4/30 10:30 - 6/20 23:59");
    EXPECT_EQ(log.back(), "M2515");
    // Once an entry is kept, its fields lock and delete opens, so the same item cannot be added a
    // second time from this state.
    for (size_t i = 1; i < 10; ++i) EXPECT_EQ(tool->edits[i]->disabled, 1) << i;
    EXPECT_FALSE(tool->deleteButton->disabled);

    tool->SendMsg(nullptr, 6, UIAccountLimitedToolWnd::kDeleteId);
    EXPECT_EQ(Sent(), tal::tool::BuildDeleteRequest(7001));
    // A refused delete only adds a row. The name and id remain, which lets the accepted answer
    // after it still name the item.
    tool->SendMsg(nullptr, 64, 2, 1);
    EXPECT_EQ(LastLogRow(tool), "M2518");
    tool->SendMsg(nullptr, 64, 2, 0);
    EXPECT_EQ(LastLogRow(tool), "Lantern oil deleted.");
    EXPECT_EQ(tool->edits[0]->GetText(), "");
    EXPECT_EQ(tool->itemIdText->GetFullText(), "");
    EXPECT_TRUE(tool->addButton->disabled);
    EXPECT_TRUE(tool->deleteButton->disabled);
    // With the name cleared the tool is back to waiting for a search, and the focus rests on the
    // window itself, not on a field.
    EXPECT_EQ(mgr().GetFocus(), tool);

    tool->SendMsg(nullptr, 64, 1, 1);
    EXPECT_EQ(LastLogRow(tool), "M2516");
}

// Adds recipes and a bag to the fixture. 9001 becomes 9002 with three of 7001 and two of 7002, or
// 9003 with one each of the 64 items from 7100 to 7163. No recipe leads to 9004.
class PetEvolutionWindowTest : public MiscWindowTest {
protected:
    void SetUp() override {
        MiscWindowTest::SetUp();
        std::string rows = "  { InsertEvolutionRecipeLGU, 9001, 9002, 7001, 3 },\n"
                           "  { InsertEvolutionRecipeLGU, 9001, 9002, 7002, 2 },\n";
        for (int k = 0; k < 64; ++k)
            rows += "  { InsertEvolutionRecipeLGU, 9001, 9003, " + std::to_string(7100 + k) + ", 1 },\n";
        dir.Write("System/PetEvolutionCln_true.lub", "rows = {\n" + rows +
                                                         "}\nfunction main()\n  for _, row in ipairs(rows) do\n"
                                                         "    local ok, message = row[1](unpack(row, 2))\n"
                                                         "    if not ok then return false, message end\n  end\n"
                                                         "  return true, 'good'\nend\n");
        // The recipes are read from the script, so the file has to be written before the instance
        // is made.
        ASSERT_TRUE(CPetEvolutionMgr::CreateInstance());
        // The bag has enough of 7001 but one too few of 7002, so the first press of OK must fail
        // on the second material alone.
        Carry(2, 7001, 5);
        Carry(3, 7002, 1);
    }
    static void Carry(int index, int itemId, int count) {
        ItemInfo item;
        item.SetItemId(itemId);
        item.index = index;
        item.count = count;
        item.identified = 1;
        GetGameState().AddInventoryItem(item, false);
    }
    UIPetEvolutionWnd* Open(int32_t target) {
        auto* window = dynamic_cast<UIPetEvolutionWnd*>(mgr().MakeWindow(UIPetEvolutionWnd::kWindowId));
        // The window learns its pair only from this message. A failed MakeWindow returns null,
        // which the tests check before they go on.
        if (window) window->SendMsg(nullptr, UIPetEvolutionWnd::kMsgPair, 9001, target);
        return window;
    }
    static std::vector<std::string> Chat() {
        std::vector<std::string> lines;
        // Taking the lines removes them from the queue, so each call shows only the chat since the
        // one before.
        for (const auto& line : mgr().TakePendingChatLines()) lines.push_back(line.text);
        return lines;
    }
};

TEST_F(PetEvolutionWindowTest, SendsOnlyWhenTheBagHoldsEveryMaterialAndThePetWearsNothing) {
    UIPetEvolutionWnd* window = Open(9002);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->materials.size(), 2u);
    ASSERT_EQ(window->materialButtons.size(), 2u);
    EXPECT_EQ(window->materialButtons[1]->windowId, 7002);
    EXPECT_EQ(window->materialButtons[1]->y, 250);

    window->SendMsg(nullptr, 6, UIPetEvolutionWnd::kOkButtonId);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"M2574"})) << "the second material is short";
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(mgr().GetWindow(UIPetEvolutionWnd::kWindowId), window);

    // The bag is now sufficient, which leaves the worn accessory as the only reason to refuse.
    Carry(3, 7002, 2);
    GetGameState().m_pet.accessoryId = 5021;
    window->SendMsg(nullptr, 6, UIPetEvolutionWnd::kOkButtonId);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"M2607"}));
    EXPECT_TRUE(Sent().empty());

    GetGameState().m_pet.accessoryId = 0;
    window->SendMsg(nullptr, 6, UIPetEvolutionWnd::kOkButtonId);
    // After the two id bytes comes the length 16, which is 8 plus 4 for each of two materials.
    // 0x2A 0x23 is the target 9002, low byte first. Then follow pairs of bag index and count
    // needed: 2 and 3, then 3 and 2.
    EXPECT_EQ(Sent(), (Bytes{0xFB, 0x09, 16, 0, 0x2A, 0x23, 0, 0, 2, 0, 3, 0, 3, 0, 2, 0}));
    EXPECT_EQ(mgr().GetWindow(UIPetEvolutionWnd::kWindowId), nullptr);
}

TEST_F(PetEvolutionWindowTest, APairWithoutARecipeAsksForNothingAndAnOverlongOneIsRefused) {
    UIPetEvolutionWnd* window = Open(9004);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->materialButtons.empty());
    window->SendMsg(nullptr, 6, UIPetEvolutionWnd::kOkButtonId);
    // Without materials nothing can be short, so the request goes out with its first 8 bytes only;
    // 0x2C 0x23 is 9004.
    EXPECT_EQ(Sent(), (Bytes{0xFB, 0x09, 8, 0, 0x2C, 0x23, 0, 0}));

    tal::test::NoticeCapture notices;
    // Every material is in the bag, so a shortage cannot be what stops the request. At 4 bytes
    // each the 64 pairs would make it 8 + 256 = 264 bytes long.
    for (int k = 0; k < 64; ++k) Carry(10 + k, 7100 + k, 1);
    window = Open(9003);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->materials.size(), 64u);
    window->SendMsg(nullptr, 6, UIPetEvolutionWnd::kOkButtonId);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(notices.log.size(), 1u);
    // The refusal raises one notice and leaves the window open, so Cancel is still there to close
    // it.
    EXPECT_EQ(mgr().GetWindow(UIPetEvolutionWnd::kWindowId), window);
    window->SendMsg(nullptr, 6, UIPetEvolutionWnd::kCancelButtonId);
    EXPECT_EQ(mgr().GetWindow(UIPetEvolutionWnd::kWindowId), nullptr);
}

}  // namespace misc_window_test
