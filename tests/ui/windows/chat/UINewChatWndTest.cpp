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
#include "ui/windows/chat/UISubChatHisWnd.h"
#include "ui/controls/UIResizer.h"
#include "contents/names/CWhisperBlockMgr.h"
#include "app/ClientInfo.h"
#include "gamestate/ChatTabState.h"
#include "support/GoldenImage.h"

#include "ui/windows/chat/ChatLayoutFile.h"
#include "support/TempDir.h"
#include "platform/Fs.h"
#include <gtest/gtest.h>
#include <sstream>
#include <fstream>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tal::platform;

// A mode that runs the test body and keeps the chat requests it is asked for.
class ChatMode : public CMode {
public:
    // The body is kept by reference, so it must outlive the mode. RunInChatMode sees to that by
    // running the mode to its end before it returns. The frame function is moved in and owned.
    ChatMode(const std::function<void()>& body, std::function<void()> frame) : body_(body), frame_(std::move(frame)) {}
    // Takes the place of the normal mode loop: the body runs once, and Quit afterwards lets the
    // manager's Run come back to the test.
    int Run() override {
        body_();
        GetModeMgr().Quit();
        return 0;
    }
    void OnUpdate() override { frame_(); }
    // Records the two chat requests and answers 1 without carrying them out; any other message
    // goes on to CMode, so the rest behaves as usual.
    int SendMsg(int msg, intptr_t a1, intptr_t a2, intptr_t a3, intptr_t a4) override {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        if (msg == UINewChatWnd::kMsgChatCommand) {
            // The arguments come as a pointer to three strings and may be null, which is recorded
            // as an empty argument. Only the first of the three is kept. The line itself is not
            // passed along but read from the window manager.
            const auto* args = reinterpret_cast<const std::array<std::string, 3>*>(a2);
            requests.push_back({msg, static_cast<int>(a1), windows.m_chatText, args ? (*args)[0] : std::string()});
            // Command 0 is normal chat, so this list holds just the lines spoken aloud while
            // requests also keeps the other commands.
            if (a1 == 0) sent.push_back(windows.m_chatText);
            return 1;
        }
        if (msg == UINewChatWnd::kMsgWhisper) {
            // For a whisper the first argument is the target as a C string; it must not be null,
            // as a std::string is built from it.
            requests.push_back({msg, 0, windows.m_pendingWhisperText, reinterpret_cast<const char*>(a1)});
            return 1;
        }
        return CMode::SendMsg(msg, a1, a2, a3, a4);
    }
    // A request as the chat window left it: message, command, text, argument
    // (the whisper target for 11).
    struct Request {
        int msg, command;
        std::string text, argument;
        // The comparison lets a test hold whole request lists against each other in one
        // expectation.
        bool operator==(const Request&) const = default;
    };
    // Both lists are static so that a test can read them without holding the mode, which the
    // manager's factory creates. They therefore carry over between tests and SetUp has to empty
    // them.
    static inline std::vector<std::string> sent;
    static inline std::vector<Request> requests;

private:
    const std::function<void()>& body_;
    std::function<void()> frame_;
};

class UINewChatWndTest : public tal::test::UIHarnessTest {
protected:
    UINewChatWndTest() : UIHarnessTest(640, 480) {}
    // Language input, key states, chat tabs and the recorded requests are global, so each is put
    // in a known state before a test touches the chat window.
    void SetUp() override {
        UIHarnessTest::SetUp();
        SelectActiveLanguage(0);
        ActiveLanguage().ClearInput();
        ReleaseAllKeys();
        RegisterChatWindows();
        ChatMode::sent.clear();
        ChatMode::requests.clear();
        // One tab that shows every kind.
        ChatTabLists& lists = GetGameState().m_chatTabs;
        lists.Clear();
        lists.Add(true, "General", 0, 0, 0, 0);
        // Options count from 1 and kinds from 0: option n switches kind n - 1. Options 1 to 22
        // thus cover kinds 0 to 21.
        for (int option = 1; option <= 22; ++option) lists.SetOption(true, 0, option, true);
    }
    // Some tests allow sub-windows to be dragged through canDragWnd; it is set back here with the
    // tabs, so that the next test starts from the defaults.
    void TearDown() override {
        ReleaseAllKeys();
        GetGameState().m_chatTabs.Clear();
        GetGameState().m_clientTables.canDragWnd = 0;
        UIHarnessTest::TearDown();
    }
    // Runs the body inside a live mode, which the tests need when a request has to reach a mode.
    // Run blocks until the body is done and Quit has been called.
    void RunInChatMode(const std::function<void()>& body) {
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new ChatMode(body, [this] { Frame(); }); });
        GetModeMgr().Run(0, "frost_fild01");
        // The factory holds references to this call's body and to the fixture; replacing the
        // manager drops it before they can dangle.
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
    // No chat window exists yet, so the line waits in the window manager until one is made.
    windows.SendMsg(1, "Mirelda : early", 0xFFFFFF, 0, 0);
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->history, nullptr);
    EXPECT_TRUE(windows.PendingChatLines().empty()) << "the window took the waiting lines";
    windows.SendMsg(1, "Tamsin Vell : later", 0x00FF00, 0, 0);
    // The waiting line comes first and the new one after it, so taking over the queue keeps the
    // order of arrival.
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
        // Three Enters but two lines: the second Enter meets an empty input. It must send nothing
        // and leave the input ready, or "again" would be lost.
        Script({tal::test::TypedChars("well met"), tal::test::KeyPresses({VK_RETURN}),
                tal::test::KeyPresses({VK_RETURN}), tal::test::TypedChars("again"), tal::test::KeyPresses({VK_RETURN})});
        RunScript();
        EXPECT_EQ(ChatMode::sent, (std::vector<std::string>{"well met", "again"})) << "an empty line sends nothing";
        EXPECT_EQ(chat->edit->GetText(), "");

        // A link to an item the player does not hold never leaves.
        ASSERT_TRUE(CTagMgr::CreateInstance());
        // The inventory is emptied so that the item named in the link is surely not held. The
        // number of sent lines must then stay at two.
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
        // "half" is typed but not entered. Up has to put it aside and show the newest sent line in
        // its place.
        Script({tal::test::TypedChars("first"), tal::test::KeyPresses({VK_RETURN}), tal::test::TypedChars("second"),
                tal::test::KeyPresses({VK_RETURN}), tal::test::TypedChars("half"), tal::test::KeyPresses({VK_UP})});
        RunScript();
        EXPECT_EQ(chat->edit->GetText(), "second");
        // The first Up reaches "first" and the second finds nothing older, so the text stays.
        Script({tal::test::KeyPresses({VK_UP}), tal::test::KeyPresses({VK_UP})});
        RunScript();
        EXPECT_EQ(chat->edit->GetText(), "first") << "the oldest line stays at the top";
        // Down walks the same way back, over "second" to the line that was put aside.
        Script({tal::test::KeyPresses({VK_DOWN}), tal::test::KeyPresses({VK_DOWN})});
        RunScript();
        EXPECT_EQ(chat->edit->GetText(), "half") << "the half-typed line waits at the end";
        Script({tal::test::KeyPresses({VK_UP}), tal::test::KeyPresses({VK_RETURN})});
        RunScript();
        EXPECT_EQ(ChatMode::sent, (std::vector<std::string>{"first", "second", "second"}));
        // Three lines were sent but two entries are kept: sending "second" again does not add a
        // duplicate, and it stays the newest.
        EXPECT_EQ(chat->edit->history, (std::vector<std::string>{"first", "second"}))
            << "a recalled line sent again replaces its entry";

        // Both a full tag pair and a lone closing tag must be caught. Neither reaches the mode,
        // the input still empties, and message 3042 is the last row of the history.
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

        // The blank entry sits just past the names, so its index equals their count: 0 with no
        // names, 2 once two are listed.
        EXPECT_EQ(chat->whisperSelected, 0u) << "the blank entry";
        windows.AddWhisperName("Mirelda");
        windows.AddWhisperName("Tamsin Vell");
        // A name already listed is not added again, so the count and the blank entry's index stay
        // at 2.
        windows.AddWhisperName("Mirelda");
        EXPECT_EQ(chat->whisperNames, (std::vector<std::string>{"Mirelda", "Tamsin Vell"}));
        EXPECT_EQ(chat->whisperSelected, 2u) << "the blank entry stays selected";
        // Index 0 is now "Mirelda", a real choice. A new name must not move it, whereas a blank
        // selection moves along with the end of the list.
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
    // The text mixes an item link, two navigation links and a web link, because the stages that
    // turn them into plain words differ and each must leave the others' markup intact.
    const std::string text = "Take " + link + " to <NAVIL>ferrow9696</NAVIL>, <NAVIL>a0505</NAVIL> " +
                             "<URL>board<INFO>https://example.test</INFO></URL>";
    // What a text viewer shows of the text, on one row.
    const auto shown = [&] {
        // A new viewer is made for each call, so that what it shows depends only on whether a chat
        // window exists at that moment. The text width of 400 keeps the line on a single row.
        UITextViewer viewer;
        viewer.Create(300, 90);
        viewer.AddText(text.c_str(), 400, 0, 0);
        EXPECT_EQ(viewer.GetRowCount(), 1);
        return viewer.GetRowCount() > 0 ? viewer.rows[0] : std::string();
    };
    // Without a chat window the viewer shows only the first navigation link.
    const std::string plain = "Take " + link + " to <ferrow 564,564>, <NAVIL>a0505</NAVIL> board";
    // No chat window has been made yet, so no converter is set. The item link and the second
    // navigation link stay raw; in the first, 96 becomes 564, which fits 9 * 62 + 6.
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
    // With the converter gone the same text must come out as it did at the start, which also shows
    // that the viewer holds nothing of the deleted window.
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
    // The lambda refers to the local string, so the test can let the name arrive later by filling
    // it. An empty answer means the name is not known yet.
    sources.playerName = [&arrived](int32_t id) { return id == 150001 ? arrived : std::string(); };
    SetItemTextSources(sources);
    CGameState& state = GetGameState();
    state.m_noticeState.pendingNameIds.clear();
    ItemInfo made;
    made.SetItemId(1201);
    made.identified = 1;
    made.cards[0] = 254;  // made by a player: cards 2 and 3 hold the maker's id
    // A card holds 16 bits, so the id is split in two: 150001 is 2 * 65536 + 18929, giving 18929
    // in card 2 and 2 in card 3.
    made.cards[2] = 150001 & 0xFFFF;
    made.cards[3] = 150001 >> 16;
    const std::string link = "<ITEML>" + BuildItemLink(made) + "</ITEML>";

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    windows.SendMsg(1, "Orla : " + link, 0xFFFFFF, 0, 0);
    ASSERT_EQ(chat->history->GetRowCount(), 1);
    // While the name is unknown, message 581 stands in its place and the maker's id is queued
    // among the pending names.
    EXPECT_NE(chat->history->rows[0].find(MsgStr(581)), std::string::npos) << chat->history->rows[0];
    EXPECT_EQ(state.m_noticeState.pendingNameIds, (std::set<uint32_t>{150001}));

    arrived = "Tamsin";
    // The source already knows the name when this message arrives, so a caption built again from
    // the kept line can show it.
    chat->SendMsg(nullptr, UINewChatWnd::kMsgMakerName, reinterpret_cast<intptr_t>("Tamsin"));
    ASSERT_EQ(chat->history->GetRowCount(), 1) << "the line is laid out again, not added";
    EXPECT_NE(chat->history->rows[0].find("Tamsin"), std::string::npos) << chat->history->rows[0];
    EXPECT_EQ(chat->history->rows[0].find(MsgStr(581)), std::string::npos);

    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
    // The sources are replaced before the function ends because the lambda points at a local
    // string.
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
    // The history keeps one source text however many rows it was broken into, so a new layout can
    // start from the whole line.
    EXPECT_EQ(chat->history->sourceTexts, (std::vector<std::string>{longLine}));
    // Measures each row against the box width, so a break that came too late is caught on
    // whichever row it happens.
    for (const std::string& row : chat->history->rows)
        EXPECT_LE(chat->history->GetTextWidth(row.c_str(), 0, 0, 12, false, false), chat->history->width) << row;
    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
}


// The typed line decides the request: a whisper while a name is set, else
// a chat command (normal chat is command 0); refusals print their line and
// send nothing.
TEST_F(UINewChatWndTest, TypedLineBecomesItsRequest) {
    struct Case {
        const char* whisperTo;
        std::string typed;
        int service;
        std::vector<ChatMode::Request> requests;
        int refusal;  // the message printed, 0 for none
    };
    const std::string link = "see <ITEML>000001</ITEML>";
    // Worked cases: "/ex Tamsin" goes out as command 18 even with a whisper name set, and its text
    // is still the "well met" stored beforehand. The byte E9 is refused with message 190 under
    // service type 1, while plain ASCII passes. 300 letters leave as 255.
    const Case cases[] = {
        {"", "well met", 0, {{42, 0, "well met", "well met"}}, 0},
        {"Orrin", "quiet word", 0, {{11, 0, "quiet word", "Orrin"}}, 0},
        {"Orrin", "/ex Tamsin", 0, {{42, 18, "well met", "Tamsin"}}, 0},
        {"", link, 0, {}, 3042},
        {"", "caf\xE9 time", 1, {}, 190},
        {"", "plain ascii", 1, {{42, 0, "plain ascii", "plain ascii"}}, 0},
        {"", std::string(300, 'a'), 0, {{42, 0, std::string(255, 'a'), std::string(255, 'a')}}, 0},
    };
    // The slash commands are looked up in this table, so it has to exist before "/ex" is entered.
    GetGameState().BuildChatCommandTable();
    RunInChatMode([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
        ASSERT_NE(chat, nullptr);
        Frame();
        for (const Case& c : cases) {
            ChatMode::requests.clear();
            // A known text is put in first, which makes it visible when a request leaves the
            // stored chat text untouched.
            windows.SetChatText("well met");
            GetClientInfo().serviceType = c.service;
            chat->whisperEdit->SetText(c.whisperTo);
            // The input must be able to hold all 300 letters; otherwise the input would shorten
            // the line and the cut to 255 on sending would go untested.
            chat->edit->maxLength = 400;
            chat->edit->SetText(c.typed.c_str());
            const size_t rowsBefore = chat->history->rows.size();
            // Message 0 from the input is what Enter amounts to, so the cases run without a key
            // script.
            chat->SendMsg(chat->edit, 0);
            EXPECT_EQ(ChatMode::requests, c.requests) << c.typed;
            EXPECT_EQ(chat->edit->GetText(), "") << c.typed;
            if (c.refusal) {
                // A refusal adds exactly one row. The assertion also guards back() below against
                // an empty history.
                ASSERT_EQ(chat->history->rows.size(), rowsBefore + 1) << c.typed;
                EXPECT_EQ(chat->history->rows.back(), MsgStr(c.refusal)) << c.typed;
            }
        }
        EXPECT_TRUE(CWhisperBlockMgr::Get().IsBlocked("Tamsin")) << "/ex blocks the name";
        // The block list and the service type are global; both are put back so that later cases
        // and tests do not meet a blocked name or the ASCII rule.
        CWhisperBlockMgr::Get().Clear();
        GetClientInfo().serviceType = 0;

        // An empty line sends nothing, keeps the history and the focus.
        ChatMode::requests.clear();
        // The count is taken first because the cases above have filled the recall list, and an
        // empty line must not add to it.
        const size_t kept = chat->edit->history.size();
        chat->whisperEdit->SetText("");
        chat->edit->SetText("");
        chat->SendMsg(chat->edit, 0);
        EXPECT_TRUE(ChatMode::requests.empty());
        EXPECT_EQ(chat->edit->history.size(), kept);
        EXPECT_EQ(windows.GetFocus(), chat->edit);
    });
}

// Each tab and sub-window shows the kinds its options select; kind 22 and
// red kind-0 notices reach them all.
TEST_F(UINewChatWndTest, LinesReachTabsAndSubWindowsByKind) {
    ChatTabLists& lists = GetGameState().m_chatTabs;
    // The tab made in SetUp shows every kind and would hide a wrong delivery, so it is replaced by
    // tabs with one kind each.
    lists.Clear();
    lists.Add(true, "Talk", 0, 0, 0, 0);
    lists.SetOption(true, 0, 2, true);  // kind 1
    lists.Add(true, "Party", 0, 0, 0, 0);
    lists.SetOption(true, 1, 4, true);  // kind 3
    // With no option set, this sub-window shows only what reaches all of them.
    lists.Add(false, "Quiet", 40, 40, 300, 95);  // nothing selected
    lists.Add(false, "Whispers", 60, 200, 300, 95);
    lists.SetOption(false, 1, 3, true);  // kind 2
    struct Case {
        int kind;
        uint32_t colour;
        std::array<bool, 4> reaches;  // Talk, Party, Quiet, Whispers
    };
    // The lowest byte of a colour is red, so 0x0000FF is the red notice that reaches all four,
    // while a white line of kind 0 reaches none here. Kind 21 is selected nowhere, and kind 40 has
    // no option at all and is dropped.
    const Case cases[] = {
        {1, 0xFFFFFF, {true, false, false, false}},  {3, 0xFFFFFF, {false, true, false, false}},
        {2, 0x00FFFF, {false, false, false, true}},  {0, 0xFFFFFF, {false, false, false, false}},
        {0, 0x0000FF, {true, true, true, true}},     {22, 0x00FF00, {true, true, true, true}},
        {21, 0xFFFFFF, {false, false, false, false}}, {40, 0xFFFFFF, {false, false, false, false}},
    };
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(chat->Boxes().size(), 2u);
    auto* quiet = dynamic_cast<UISubChatHisWnd*>(windows.GetSubChatWnd(0));
    auto* whispers = dynamic_cast<UISubChatHisWnd*>(windows.GetSubChatWnd(1));
    ASSERT_NE(quiet, nullptr);
    ASSERT_NE(whispers, nullptr);
    EXPECT_EQ(std::make_pair(whispers->x, whispers->y), std::make_pair(60, 200)) << "placed from its definition";
    // The order must match the reaches array: both tabs first, then both sub-windows.
    const UIChatHisBox* boxes[4] = {chat->Boxes()[0], chat->Boxes()[1], quiet->history, whispers->history};
    for (const Case& c : cases) {
        // Source texts are counted, not rows, so a line that wraps still counts as one.
        size_t before[4];
        for (int i = 0; i < 4; ++i) before[i] = boxes[i]->sourceTexts.size();
        const std::string text = "line of kind " + std::to_string(c.kind);
        chat->SendMsg(nullptr, UINewChatWnd::kMsgChatLine, reinterpret_cast<intptr_t>(text.c_str()), c.colour, c.kind);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(boxes[i]->sourceTexts.size() - before[i], c.reaches[static_cast<size_t>(i)] ? 1u : 0u)
                << "kind " << c.kind << " colour " << c.colour << " box " << i;
    }

    // The speaker of public chat comes from the text; the player's own lines keep no name.
    GetGameState().SetCharName("Mirelda");
    // Thirty letters are too long for a speaker's name, so the text before the colon is not taken
    // as one and the name stays empty.
    const std::string longName(30, 'n');
    for (const auto& [text, name] : std::vector<std::pair<std::string, std::string>>{
             {"Tamsin Vell : hello", "Tamsin Vell"}, {"Mirelda : mine", ""}, {longName + " : far", ""}}) {
        // The last argument is the name field. It is empty here, which makes the window look for
        // the speaker in the text. Kind 1 is used because the "Talk" tab shows it.
        chat->SendMsg(nullptr, UINewChatWnd::kMsgChatLine, reinterpret_cast<intptr_t>(text.c_str()), 0xFFFFFF, 1,
                      reinterpret_cast<intptr_t>(""));
        EXPECT_EQ(chat->Boxes()[0]->sourceNames.back(), name) << text;
    }
    const std::string given(40, 'g');
    // A name that is given is used as it stands but cut: 40 letters become 24, leaving one byte of
    // the field for the terminator. Kind 22 makes sure the tab receives the line.
    chat->SendMsg(nullptr, UINewChatWnd::kMsgChatLine, reinterpret_cast<intptr_t>("notice"), 0xFFFFFF, 22,
                  reinterpret_cast<intptr_t>(given.c_str()));
    EXPECT_EQ(chat->Boxes()[0]->sourceNames.back(), std::string(24, 'g')) << "a 25-byte name field";
    GetGameState().SetCharName("");
    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
}

TEST_F(UINewChatWndTest, SizeLevelsStepAndFollowTheGrip) {
    struct Case {
        int level;
        bool grow;
        int next;
    };
    // The levels are not consecutive, so stepping is more than adding one: 1 grows to 4 and 5 to
    // 7. Both ends wrap, growing from 13 to 0 and shrinking from 0 to 15.
    const Case steps[] = {{0, true, 1},  {1, true, 4},   {5, true, 7},   {13, true, 0},
                          {0, false, 15}, {15, false, 13}, {4, false, 1}, {1, false, 0}};
    for (const Case& c : steps) EXPECT_EQ(UINewChatWnd::NextSizeLevel(c.level, c.grow), c.next) << c.level;
    EXPECT_EQ(UINewChatWnd::LevelForHeight(72, 0), 1);
    EXPECT_EQ(UINewChatWnd::LevelForHeight(400, 3), 15);
    EXPECT_EQ(UINewChatWnd::LevelForHeight(50, 3), 0);

    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // The stored level is read when the window is made, so it has to be set before MakeWindow.
    windows.m_chatWndStatus = 5;
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->GetSizeLevel(), 5);
    const int bottom = chat->y + chat->height;
    chat->SendMsg(nullptr, 6, UINewChatWnd::kIdSizeStep);
    EXPECT_EQ(chat->GetSizeLevel(), 7);
    // Level 7 gives 14 * 10 + 16 + 24 = 180 pixels. The window grows upwards, and the history box
    // takes the height less 44, here 136.
    EXPECT_EQ(chat->height, 14 * 10 + 16 + 24);
    EXPECT_EQ(chat->y + chat->height, bottom) << "the bottom edge stays";
    EXPECT_EQ(chat->Boxes()[0]->height, chat->height - 44);
    chat->SendMsg(nullptr, UINewChatWnd::kMsgSetInput, 13);
    chat->SendMsg(nullptr, UINewChatWnd::kMsgSizeStep, 0);
    EXPECT_EQ(chat->GetSizeLevel(), 0);
    EXPECT_EQ(chat->height, 24);
    // At level 0 only the 24-pixel input line remains. The box is not destroyed but moved left by
    // more than the window's width.
    EXPECT_EQ(chat->Boxes()[0]->x, -chat->width - 100) << "the history goes out of sight";
    // The grip reports 72 + 42 = 114. Level 1 begins at 72 and a level is 14 high, so three more
    // lead to level 4.
    chat->SendMsg(nullptr, UINewChatWnd::kMsgGrip, 2, 0, 72 + 14 * 3);
    EXPECT_EQ(chat->GetSizeLevel(), 4);
    // The level goes back to the window manager, from which the next chat window takes its size.
    chat->StoreInfo();
    EXPECT_EQ(windows.m_chatWndStatus, 4);
    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
}

// Tabs are added, torn off into sub-windows, docked back and deleted; the
// two lists stay dense and the sub-windows' numbers follow their indices.
TEST_F(UINewChatWndTest, TabsTearOffDockAndRenumber) {
    GetGameState().m_clientTables.canDragWnd = 1;
    ChatTabLists& lists = GetGameState().m_chatTabs;
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    // Reduces a definition list to its captions, so that order and membership can be checked
    // together.
    const auto captions = [](const std::vector<ChatWndInfo>& list) {
        std::vector<std::string> names;
        for (const ChatWndInfo& info : list) names.push_back(info.TabName);
        return names;
    };
    chat->SendMsg(nullptr, 6, UINewChatWnd::kIdDeleteTab);
    EXPECT_EQ(lists.ChatTabList.size(), 1u) << "the last tab stays";
    chat->SendMsg(nullptr, UINewChatWnd::kMsgTearOff, 0);
    EXPECT_TRUE(lists.SubChatWndList.empty()) << "tearing off needs two tabs";

    chat->SendMsg(nullptr, 6, UINewChatWnd::kIdAddTab);
    chat->SendMsg(nullptr, 6, UINewChatWnd::kIdAddTab);
    chat->SendMsg(nullptr, 6, UINewChatWnd::kIdAddTab);
    EXPECT_EQ(captions(lists.ChatTabList), (std::vector<std::string>{"General", "NewTab_2", "NewTab_3", "NewTab_4"}));
    // A new tab is appended and becomes the current one, so after three additions the last index,
    // 3, is selected.
    EXPECT_EQ(chat->GetCurTab(), 3);
    // Lines shown in a tab go with it into its sub-window.
    lists.SetOption(true, 1, 1, true);
    // Selects tab 1, for which kind 0 was just switched on. The line sent next is of kind 0 and so
    // lands in its history.
    chat->SendMsg(nullptr, 22, 1);
    chat->SendMsg(nullptr, UINewChatWnd::kMsgChatLine, reinterpret_cast<intptr_t>("kept line"), 0xFFFFFF, 0);
    for (int i = 0; i < 3; ++i) {
        // Index 1 is chosen each time because the list closes up after a tear-off: "NewTab_2"
        // leaves first, then "NewTab_3" and "NewTab_4" move into its place.
        chat->SendMsg(nullptr, 22, 1);
        chat->SendMsg(nullptr, 6, UINewChatWnd::kIdTearOff);
    }
    EXPECT_EQ(captions(lists.ChatTabList), (std::vector<std::string>{"General"}));
    EXPECT_EQ(captions(lists.SubChatWndList), (std::vector<std::string>{"NewTab_2", "NewTab_3", "NewTab_4"}));
    ASSERT_EQ(windows.SubChatWnds().size(), 3u);
    auto* first = dynamic_cast<UISubChatHisWnd*>(windows.GetSubChatWnd(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->history->sourceTexts, (std::vector<std::string>{"kept line"}));
    EXPECT_EQ(std::make_pair(first->x, first->y), std::make_pair(100, 100)) << "cascaded";

    // Closing sub-window 0 of three: the old 1 and 2 become 0 and 1.
    UIWindow* oldSecond = windows.GetSubChatWnd(1);
    // Both pointers are taken before the closing, so the checks below can tell that the same
    // windows were renumbered, not replaced by new ones.
    UIWindow* oldThird = windows.GetSubChatWnd(2);
    first->SendMsg(nullptr, 6, UISubChatHisWnd::kIdClose);
    EXPECT_EQ(captions(lists.SubChatWndList), (std::vector<std::string>{"NewTab_3", "NewTab_4"}));
    ASSERT_EQ(windows.SubChatWnds().size(), 2u);
    EXPECT_EQ(windows.GetSubChatWnd(0), oldSecond);
    EXPECT_EQ(windows.GetSubChatWnd(1), oldThird);
    EXPECT_EQ(dynamic_cast<UISubChatHisWnd*>(oldThird)->GetNumber(), 1);

    // A sub-window moved keeps its definition current; dropped with its
    // bottom-left corner on the chat window it docks.
    oldThird->Move(30, 40);
    // After the closing this window is number 1. The move must be written to that definition, not
    // to the one at its old index 2.
    EXPECT_EQ(std::make_pair(lists.SubChatWndList[1].XPos, lists.SubChatWndList[1].YPos), std::make_pair(30, 40));
    // Puts the bottom-left corner 10 pixels inside the chat window's left edge and 2 above its
    // bottom edge, where a release counts as a drop on it.
    oldSecond->Move(chat->x + 10, chat->y + chat->height - oldSecond->height - 2);
    oldSecond->OnLBtnUp(5, 5);
    // The docked definition is appended to the tabs and becomes current. The pointer to its
    // sub-window is not used after this, and the remaining sub-window moves down to number 0.
    EXPECT_EQ(captions(lists.ChatTabList), (std::vector<std::string>{"General", "NewTab_3"}));
    EXPECT_EQ(captions(lists.SubChatWndList), (std::vector<std::string>{"NewTab_4"}));
    EXPECT_EQ(windows.GetSubChatWnd(0), oldThird);
    EXPECT_EQ(dynamic_cast<UISubChatHisWnd*>(oldThird)->GetNumber(), 0);
    EXPECT_EQ(chat->GetCurTab(), 1);

    // Ten definitions at most: the eleventh is refused with a box.
    while (lists.Count() < 10) lists.Add(false, "more", 0, 0, 0, 0);
    // Two tabs and a sub-window were filled up to ten definitions. The modal result is set before
    // the press, because the refusal brings up a box.
    windows.SetModalResult(0);
    chat->SendMsg(nullptr, 6, UINewChatWnd::kIdAddTab);
    EXPECT_EQ(lists.Count(), 10u);
    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
}

TEST_F(UINewChatWndTest, SubWindowSizesCaptionsAndEnter) {
    GetGameState().m_clientTables.canDragWnd = 1;
    struct Size {
        int w, h, wantW, wantH;
    };
    // The limits work on each side separately: 600 comes down to 504 while 50 goes up to 74, and
    // 10 goes up to 280 while 400 comes down to 362. Sizes between the limits snap as well,
    // 300x120 to 280x106.
    for (const Size& c : std::initializer_list<Size>{{600, 50, 504, 74}, {300, 120, 280, 106}, {10, 400, 280, 362}}) {
        int w = 0, h = 0;
        UISubChatHisWnd::SnapSize(c.w, c.h, w, h);
        EXPECT_EQ(std::make_pair(w, h), std::make_pair(c.wantW, c.wantH)) << c.w << "x" << c.h;
    }
    // A text 40 wide gets 10 more, while an empty caption still gets 25, which leaves something to
    // grab.
    EXPECT_EQ(UISubChatHisWnd::CaptionWidthFor(0), 25);
    EXPECT_EQ(UISubChatHisWnd::CaptionWidthFor(40), 50);

    ChatTabLists& lists = GetGameState().m_chatTabs;
    // The definition has no caption, no place and no size. It is added before the chat window is
    // made, since that window creates the sub-windows from the list.
    lists.Add(false, "", -1, -1, 0, 0);
    RunInChatMode([&] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
        ASSERT_NE(chat, nullptr);
        Frame();
        auto* sub = dynamic_cast<UISubChatHisWnd*>(windows.GetSubChatWnd(0));
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->GetCaptionWidth(), 25) << "an empty caption";
        // The resize goes through the same snapping as above. The result must also reach the
        // definition, or the sub-window would come back in its old size.
        sub->SendMsg(nullptr, UIResizer::kMsgResize, UIResizer::kBottomRight, 600, 50);
        EXPECT_EQ(std::make_pair(sub->width, sub->height), std::make_pair(504, 74));
        EXPECT_EQ(std::make_pair(lists.SubChatWndList[0].Width, lists.SubChatWndList[0].Height),
                  std::make_pair(504, 74));
        // Enter outside a rename sends the chat window's line.
        chat->edit->SetText("from the side");
        // The sub-window has no input line for chat of its own, so Enter there has to make the
        // chat window send what its input holds.
        sub->SendMsg(nullptr, 0);
        EXPECT_EQ(ChatMode::sent, (std::vector<std::string>{"from the side"}));
    });
}

// The chat family: three tabs, a torn-off sub-window and the input line open.
TEST_F(UINewChatWndTest, ChatFamilyGolden) {
    GetGameState().m_clientTables.canDragWnd = 1;
    ChatTabLists& lists = GetGameState().m_chatTabs;
    lists.Add(true, "Party", 0, 0, 0, 0);
    lists.Add(true, "Trade", 0, 0, 0, 0);
    lists.Add(false, "Whispers", 340, 60, 280, 106);
    lists.SetOption(false, 0, 3, true);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    windows.m_chatWndStatus = 7;
    windows.m_chatWndX = 20;
    // Places the window by the height of its level, so its bottom edge rests on the lower edge of
    // the 480-pixel screen.
    windows.m_chatWndY = 480 - UINewChatWnd::HeightOfLevel(7);
    Play([&] {
        auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
        ASSERT_NE(chat, nullptr);
        windows.SendMsg(1, "Mirelda : the river is frozen", 0xFFFFFF, 1, 0);
        windows.SendMsg(1, "Orrin : meet at the mill", 0x00FFFF, 2, 0);
        // A red notice of kind 0 reaches all tabs and the sub-window, so both kinds of history
        // show a line next to their own.
        windows.SendMsg(1, "The gate opens at dusk.", 0x0000FF, 0, 0);
        Frame();  // the input line opens
        // The text is set after the first frame because that frame opens the input line, and more
        // frames follow so the picture shows it settled.
        chat->edit->SetText("on my way");
        Frames(2);
        Frame(true);
    });
    EXPECT_TRUE(tal::test::MatchesGolden(lastFrame, "chat_family", 3, 40));
}

}  // namespace

namespace chat_files_test {

// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// search in the test. Binary mode keeps the line ends as written.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace chat_files_test

// The chat window hands its tabs to the log files and, as it goes, its
// layout to the layout file (only where the program turned that on).
TEST_F(UINewChatWndTest, TheWindowSavesItsLogsAndLeavesItsLayoutBehind) {
    tal::test::TempDir dir{true};
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    chat->SendMsg(nullptr, UINewChatWnd::kMsgChatLine, reinterpret_cast<intptr_t>("Ilsa : tide at noon"), 0xFFFFFF, 1);
    // The folder is made first so that the log has a place to go; the file name then carries the
    // tab's caption.
    ASSERT_TRUE(tal::platform::MakeDirectory("Chat"));
    chat->SaveChatLogs();
    EXPECT_NE(chat_files_test::ReadWhole("Chat/Chat_General.txt").find("Ilsa : tide at noon"), std::string::npos);

    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
    EXPECT_FALSE(tal::platform::PathExists("SaveData/ChatWndInfo_U.lua")) << "not turned on: nothing written";
    // Saving is turned on before the second window is made and off once it is gone. The switch is
    // global, and left on it would have later tests write layout files.
    tal::chat::SetChatLayoutSaving(true);
    windows.MakeWindow(UINewChatWnd::kWindowId);
    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
    tal::chat::SetChatLayoutSaving(false);
    EXPECT_NE(chat_files_test::ReadWhole("SaveData/ChatWndInfo_U.lua").find("\"General\""), std::string::npos);
}

// The "/bm" choice is the player's: neither the window's frames without the
// basic window nor its destruction (at a map change or at exit, before the
// options are saved) write it.
TEST_F(UINewChatWndTest, ThePlayersChatModeChoiceOutlivesTheWindow) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const uint8_t saved = windows.m_bCanSetChatMode;
    // Both values are tried because a stray write of a fixed value would go unnoticed if the
    // choice happened to be the same.
    for (const uint8_t choice : {uint8_t{0}, uint8_t{1}}) {
        windows.m_bCanSetChatMode = choice;
        ASSERT_NE(windows.MakeWindow(UINewChatWnd::kWindowId), nullptr);
        Frames(2);
        EXPECT_EQ(windows.m_chatMode, 1) << "without the basic window the line stays open";
        EXPECT_EQ(windows.m_bCanSetChatMode, choice) << "while the window stands";
        windows.DeleteWindow(UINewChatWnd::kWindowId);
        windows.DeleteRemovedWindows();
        EXPECT_EQ(windows.m_bCanSetChatMode, choice) << "after the window is gone";
        // A second window is made to test the other way out, where all windows are removed at once
        // and not this one by its number.
        ASSERT_NE(windows.MakeWindow(UINewChatWnd::kWindowId), nullptr);
        windows.RemoveAllWindows();
        EXPECT_EQ(windows.m_bCanSetChatMode, choice) << "after every window is removed";
    }
    windows.m_bCanSetChatMode = saved;
}

// The line opened only because no basic window offered its key (the chat
// window is made while the map loads) closes again, empty, once the basic
// window is there: the player meets a closed line that the first Enter opens.
// A line with text in it stays open.
TEST_F(UINewChatWndTest, ALineOpenedForWantOfTheBasicWindowClosesWhenItComes) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    const uint8_t saved = windows.m_bCanSetChatMode;
    windows.m_bCanSetChatMode = 1;
    // The empty text must let the line close and the typed one must keep it open, with the same
    // steps for both.
    for (const char* typed : {"", "half a line"}) {
        auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(windows.m_chatMode, 0) << "made closed, as the player's choice says";
        Frames(2);
        ASSERT_EQ(windows.m_chatMode, 1) << "open while no basic window offers the key";
        chat->edit->SetText(typed);
        // Window 0 is the basic window. It comes after the line was opened for want of it, and the
        // frames that follow let the chat window notice.
        ASSERT_NE(windows.MakeWindow(0), nullptr);
        Frames(2);
        // The first character of an empty string is its terminator, so the expected mode is 0 for
        // the empty line and 1 for the other.
        EXPECT_EQ(windows.m_chatMode, *typed ? 1 : 0) << "'" << typed << "'";
        // The basic window has to go as well, or the second round would begin with it present and
        // the line would not open by itself.
        windows.RemoveAllWindows();
        windows.DeleteRemovedWindows();
    }
    windows.m_bCanSetChatMode = saved;
}

// A name cut to its 24 bytes never ends on the first byte of a double-byte
// character: that byte would pair with whatever follows on screen or on the
// wire.
TEST_F(UINewChatWndTest, WhisperNamesAreCutOnACharacterBoundary) {
    const int codePage = ServiceCodePage();
    // Under code page 949 the byte B0 starts a two-byte character. The old page is restored at the
    // end because the setting is global.
    SetServiceCodePage(949);
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* chat = dynamic_cast<UINewChatWnd*>(windows.MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    // Both names are 25 bytes long. Cut at 24, the first would end on a lone B0, so it goes back
    // to 23. The second keeps its pair, which ends exactly at 24, and loses only the "c".
    const std::string straddling = std::string(23, 'a') + "\xB0\xA1";   // the pair would end at byte 25
    const std::string fitting = std::string(22, 'b') + "\xB0\xA1" + "c";  // the pair ends at byte 24
    chat->AddWhisperName(straddling);
    // The chosen target takes the other way into the list, so the cut is checked for both calls.
    chat->SetWhisperTarget(fitting);
    EXPECT_EQ(chat->whisperNames,
              (std::vector<std::string>{std::string(23, 'a'), std::string(22, 'b') + "\xB0\xA1"}));
    windows.DeleteWindow(UINewChatWnd::kWindowId);
    windows.DeleteRemovedWindows();
    SetServiceCodePage(codePage);
}

// The factory's sub-chat rows make the sub-chat window itself, hidden, and
// take no numbered sub-window's place.
TEST_F(UINewChatWndTest, TheFactorysSubChatRowsMakeTheSubChatWindow) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    for (const int id : {130, 131}) {
        auto* sub = dynamic_cast<UISubChatHisWnd*>(windows.MakeWindow(id));
        ASSERT_NE(sub, nullptr) << id;
        EXPECT_EQ(sub->width, 300);
        EXPECT_EQ(sub->height, 95);
        EXPECT_FALSE(sub->shown);
        // Checked while the window still exists: a window made by its number must not show up
        // among the numbered sub-windows, whose indices follow the definitions.
        EXPECT_EQ(windows.GetSubChatWnd(0), nullptr);
        // Removed before the next number is tried, so each is checked with no other sub-chat
        // window around.
        windows.DeleteWindow(id);
        windows.DeleteRemovedWindows();
    }
}
