// The chat window: lines that waited for it and lines that arrive later fill
// its history; a line typed into its input and entered goes to the mode as
// normal chat, and the input empties.
#include "app/CLanguage.h"
#include "app/CMode.h"
#include "app/CModeMgr.h"
#include "platform/KeyState.h"
#include "platform/WindowMessages.h"
#include "support/KeyScript.h"
#include "support/UIHarness.h"
#include "gamestate/CGameState.h"
#include "script/ItemTables.h"
#include "script/ItemTablesState.h"
#include "script/MsgStr.h"
#include "ui/controls/ChatTextConversion.h"
#include "ui/controls/ItemInfo.h"
#include "ui/controls/UIChatHisBox.h"
#include "ui/controls/UIChatEditCtrl.h"
#include "ui/controls/UITextViewer.h"
#include "ui/controls/text/CTagMgr.h"
#include "ui/controls/text/ItemLink.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/chat/UINewChatWnd.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace tal::platform;

// A mode that runs the test body and keeps the chat requests it is asked for.
class ChatMode : public CMode {
public:
    ChatMode(const std::function<void()>& body, std::function<void()> frame) : body_(body), frame_(std::move(frame)) {}
    int Run() override {
        body_();
        GetModeMgr().Quit();
        return 0;
    }
    void OnUpdate() override { frame_(); }
    int SendMsg(int msg, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4) override {
        if (msg == UINewChatWnd::kMsgNormalChat) {
            sent.push_back(reinterpret_cast<const char*>(a1));
            return 1;
        }
        return CMode::SendMsg(msg, a1, a2, a3, a4);
    }
    static inline std::vector<std::string> sent;

private:
    const std::function<void()>& body_;
    std::function<void()> frame_;
};

class UINewChatWndTest : public tal::test::UIHarnessTest {
protected:
    UINewChatWndTest() : UIHarnessTest(640, 480) {}
    void SetUp() override {
        UIHarnessTest::SetUp();
        SelectActiveLanguage(0);
        ActiveLanguage().ClearInput();
        ReleaseAllKeys();
        RegisterChatWindows();
        ChatMode::sent.clear();
    }
    void TearDown() override {
        ReleaseAllKeys();
        UIHarnessTest::TearDown();
    }
    void RunInChatMode(const std::function<void()>& body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new ChatMode(body, [this] { Frame(); }); });
        GetModeMgr().Run(0, "frost_fild01");
        GetModeMgr() = CModeMgr();
    }
    static std::vector<std::string> Rows(const UIChatHisBox& box) {
        std::vector<std::string> rows;
        for (const auto& row : box.rows) rows.push_back(row);
        return rows;
    }
};

TEST_F(UINewChatWndTest, HistoryTakesWaitingAndArrivingLines) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.SendMsg(1, "Mirelda : early", 0xFFFFFF, 0, 0);
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->history, nullptr);
    EXPECT_TRUE(windows.PendingChatLines().empty()) << "the window took the waiting lines";
    windows.SendMsg(1, "Tamsin Vell : later", 0x00FF00, 0, 0);
    EXPECT_EQ(Rows(*chat->history), (std::vector<std::string>{"Mirelda : early", "Tamsin Vell : later"}));
    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
    EXPECT_EQ(windows.m_chatMode, 0) << "the input line closes with the window";
}

TEST_F(UINewChatWndTest, TypedLineEnteredGoesToTheModeAsNormalChat) {
    RunInChatMode([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
        ASSERT_NE(chat, nullptr);
        Frame();
        EXPECT_EQ(windows.GetFocus(), chat->edit) << "the input line is open and takes the keys";
        Script({tal::test::TypedChars("well met"), tal::test::KeyPresses({VK_RETURN}),
                tal::test::KeyPresses({VK_RETURN}), tal::test::TypedChars("again"), tal::test::KeyPresses({VK_RETURN})});
        RunScript();
        EXPECT_EQ(ChatMode::sent, (std::vector<std::string>{"well met", "again"})) << "an empty line sends nothing";
        EXPECT_EQ(chat->edit->GetText(), "");

        // A link to an item the player does not hold never leaves.
        ASSERT_TRUE(CTagMgr::CreateInstance());
        GetGameState().ClearInventory();
        Script({tal::test::TypedChars("mine <ITEML>00000085&00</ITEML>"), tal::test::KeyPresses({VK_RETURN})});
        RunScript();
        EXPECT_EQ(ChatMode::sent.size(), 2u);
        CTagMgr::DestroyInstance();
    });
}

// Sent lines wait in the input's recall list: Up brings them back, newest
// first; typed link markup is refused with its chat line.
TEST_F(UINewChatWndTest, SentLinesAreRecalledAndTypedMarkupIsRefused) {
    RunInChatMode([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
        ASSERT_NE(chat, nullptr);
        Frame();
        Script({tal::test::TypedChars("first"), tal::test::KeyPresses({VK_RETURN}), tal::test::TypedChars("second"),
                tal::test::KeyPresses({VK_RETURN}), tal::test::TypedChars("half"), tal::test::KeyPresses({VK_UP})});
        RunScript();
        EXPECT_EQ(chat->edit->GetText(), "second");
        Script({tal::test::KeyPresses({VK_UP}), tal::test::KeyPresses({VK_UP})});
        RunScript();
        EXPECT_EQ(chat->edit->GetText(), "first") << "the oldest line stays at the top";
        Script({tal::test::KeyPresses({VK_DOWN}), tal::test::KeyPresses({VK_DOWN})});
        RunScript();
        EXPECT_EQ(chat->edit->GetText(), "half") << "the half-typed line waits at the end";
        Script({tal::test::KeyPresses({VK_UP}), tal::test::KeyPresses({VK_RETURN})});
        RunScript();
        EXPECT_EQ(ChatMode::sent, (std::vector<std::string>{"first", "second", "second"}));
        EXPECT_EQ(chat->edit->history, (std::vector<std::string>{"first", "second"}))
            << "a recalled line sent again replaces its entry";

        for (const char* markup : {"see <NAVIL>x</NAVIL>", "take </ITEML>"}) {
            Script({tal::test::TypedChars(markup), tal::test::KeyPresses({VK_RETURN})});
            RunScript();
            EXPECT_EQ(ChatMode::sent.size(), 3u) << markup;
            EXPECT_EQ(chat->edit->GetText(), "") << markup;
            ASSERT_FALSE(chat->history->rows.empty());
            EXPECT_EQ(chat->history->rows.back(), MsgStr(3042)) << markup;
        }
    });
}

// The window manager's chat services reach the window: the input empties
// only while it has the focus; whisper partners are listed once each.
TEST_F(UINewChatWndTest, ClearedInputAndWhisperPartners) {
    RunInChatMode([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
        ASSERT_NE(chat, nullptr);
        Frame();
        chat->edit->SetText("half a line");
        windows.SetFocus(nullptr);
        windows.ClearChatInput();
        EXPECT_EQ(chat->edit->GetText(), "half a line") << "not the focus: kept";
        windows.SetFocus(chat->edit);
        windows.ClearChatInput();
        EXPECT_EQ(chat->edit->GetText(), "");

        EXPECT_EQ(chat->whisperSelected, 0u) << "the blank entry";
        windows.AddWhisperName("Mirelda");
        windows.AddWhisperName("Tamsin Vell");
        windows.AddWhisperName("Mirelda");
        EXPECT_EQ(chat->whisperNames, (std::vector<std::string>{"Mirelda", "Tamsin Vell"}));
        EXPECT_EQ(chat->whisperSelected, 2u) << "the blank entry stays selected";
        chat->whisperSelected = 0;
        windows.AddWhisperName("Orrin");
        EXPECT_EQ(chat->whisperSelected, 0u) << "a chosen partner stays chosen";
    });
}

TEST_F(UINewChatWndTest, TextViewersShowChatTextOnlyWhileTheChatWindowExists) {
    ASSERT_TRUE(CTagMgr::CreateInstance());
    ItemTables() = ItemTablesState();
    ItemTables().items[1201].identifiedName = "Frostleaf Mantle";
    ItemInfo mantle;
    mantle.SetItemId(1201);
    mantle.identified = 1;
    const std::string link = "<ITEML>" + BuildItemLink(mantle) + "</ITEML>";
    const std::string text = "Take " + link + " to <NAVIL>ferrow9696</NAVIL>, <NAVIL>a0505</NAVIL> " +
                             "<URL>board<INFO>https://example.test</INFO></URL>";
    // What a text viewer shows of the text, on one row.
    const auto shown = [&] {
        UITextViewer viewer;
        viewer.Create(300, 90);
        viewer.AddText(text.c_str(), 400, 0, 0);
        EXPECT_EQ(viewer.GetRowCount(), 1);
        return viewer.GetRowCount() > 0 ? viewer.rows[0] : std::string();
    };
    // Without a chat window the viewer shows only the first navigation link.
    const std::string plain = "Take " + link + " to <ferrow 564,564>, <NAVIL>a0505</NAVIL> board";
    EXPECT_FALSE(tal::ui::HasChatTextConverter());
    EXPECT_EQ(shown(), plain);

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->ConvertChatText("at <NAVIL>a0505</NAVIL> " + link), "at <a 5,5> <Frostleaf Mantle>");
    EXPECT_EQ(shown(), "Take <Frostleaf Mantle> to <ferrow 564,564>, <a 5,5> board")
        << "the chat window shows one link, the viewer the next, the history box the item";

    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
    EXPECT_FALSE(tal::ui::HasChatTextConverter()) << "the window took its conversion with it";
    EXPECT_EQ(shown(), plain);
    ItemTables() = ItemTablesState();
    CTagMgr::DestroyInstance();
}

TEST_F(UINewChatWndTest, ItemCaptionsShowTheMakerOnceItsNameArrives) {
    ASSERT_TRUE(CTagMgr::CreateInstance());
    ItemTables() = ItemTablesState();
    ItemTables().items[1201].identifiedName = "Mantle";
    std::string arrived;
    ItemTextSources sources;
    sources.playerName = [&arrived](int32_t id) { return id == 150001 ? arrived : std::string(); };
    SetItemTextSources(sources);
    CGameState& state = GetGameState();
    state.m_noticeState.pendingNameIds.clear();
    ItemInfo made;
    made.SetItemId(1201);
    made.identified = 1;
    made.cards[0] = 254;  // made by a player: cards 2 and 3 hold the maker's id
    made.cards[2] = 150001 & 0xFFFF;
    made.cards[3] = 150001 >> 16;
    const std::string link = "<ITEML>" + BuildItemLink(made) + "</ITEML>";

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    windows.SendMsg(1, "Orla : " + link, 0xFFFFFF, 0, 0);
    ASSERT_EQ(chat->history->GetRowCount(), 1);
    EXPECT_NE(chat->history->rows[0].find(MsgStr(581)), std::string::npos) << chat->history->rows[0];
    EXPECT_EQ(state.m_noticeState.pendingNameIds, (std::set<uint32_t>{150001}));

    arrived = "Tamsin";
    chat->SendMsg(nullptr, UINewChatWnd::kMsgMakerName, reinterpret_cast<intptr_t>("Tamsin"));
    ASSERT_EQ(chat->history->GetRowCount(), 1) << "the line is laid out again, not added";
    EXPECT_NE(chat->history->rows[0].find("Tamsin"), std::string::npos) << chat->history->rows[0];
    EXPECT_EQ(chat->history->rows[0].find(MsgStr(581)), std::string::npos);

    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
    SetItemTextSources({});
    state.m_noticeState.pendingNameIds.clear();
    ItemTables() = ItemTablesState();
    CTagMgr::DestroyInstance();
}

TEST_F(UINewChatWndTest, LongPlainLinesWrapAndAreKeptForARelayout) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    std::string longLine = "Orla :";
    for (int i = 0; i < 40; ++i) longLine += " word" + std::to_string(i);
    windows.SendMsg(1, longLine, 0x00FF00, 0, 0);
    EXPECT_GT(chat->history->GetRowCount(), 1) << "wider than the box: wrapped";
    EXPECT_EQ(chat->history->sourceTexts, (std::vector<std::string>{longLine}));
    for (const std::string& row : chat->history->rows)
        EXPECT_LE(chat->history->GetTextWidth(row.c_str(), 0, 0, 12, false, false), chat->history->width) << row;
    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
}

}  // namespace
