// A conversation as the server drives it: the NPC packets open and fill the
// say, menu, number, text and warp windows, and their answers leave as
// requests, byte for byte.
#include "ActorAppear.h"
#include "app/CModeMgr.h"
#include "app/ShellHosts.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "resource/C3dAttr.h"
#include "script/MsgStr.h"
#include "support/ManualClock.h"
#include "ui/controls/UIButton.h"
#include "ui/controls/UIEditCtrl.h"
#include "ui/controls/UIListBox.h"
#include "ui/controls/UITagTextViewer.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIChooseWarpWnd.h"
#include "ui/windows/common/UIChooseWnd.h"
#include "ui/windows/common/UINpcEditDialogWnd.h"
#include "ui/windows/common/UINpcTextEditDialogWnd.h"
#include "ui/windows/common/UISayDialogWnd.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace npc_flow {

using Bytes = std::vector<uint8_t>;
using tal::test::QueuedConnection;

// 0x7531 in hex, which is why the expected requests below carry 31 75 00 00 after the packet id.
constexpr uint32_t kKeeper = 30001;
constexpr int16_t kKeeperJob = 112;

// A game mode that runs only the test's body, as the current mode, on a
// small map where the keeper stands.
class NpcFlowMode : public CGameMode {
public:
    NpcFlowMode(CConnection& connection, CWorld& map, std::function<void(NpcFlowMode&)> body)
        : CGameMode(connection), map_(map), body_(std::move(body)) {}
    // Replaces the base set-up altogether: no map is loaded by name, and the fixture's own map
    // becomes the mode's world.
    void Init(const char*) override {
        SetGameMode(this);
        world = &map_;
    }
    // Runs the body once instead of a frame loop. The world is detached afterwards because the map
    // belongs to the fixture, and Quit keeps the mode manager from going on to another mode.
    int Run() override {
        body_(*this);
        world = nullptr;
        GetModeMgr().Quit();
        return 0;
    }
    // Left empty so that none of the base clean-up runs on a mode that skipped the base set-up.
    void Exit() override {}

private:
    // Borrowed from the fixture, which must outlive the mode.
    CWorld& map_;
    std::function<void(NpcFlowMode&)> body_;
};

// The six-byte form shared by the next, close, number and text prompts: a packet id and the NPC.
Bytes U32Packet(uint16_t id, uint32_t value) {
    tal::ByteWriter w;
    w.U16(id);
    w.U32(value);
    return w.Bytes();
}

// Gives at most the first n bytes. With fewer bytes than n it gives them all, so the comparison
// fails instead of reading past the end.
Bytes Head(const Bytes& bytes, size_t n) { return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(std::min(n, bytes.size()))); }

// The length field counts the eight header bytes and the text, with no closing zero: "A:B" gives
// 11.
Bytes TextPacket(uint16_t id, uint32_t npc, const std::string& text) {
    tal::ByteWriter w;
    w.U16(id);
    w.U16(static_cast<uint16_t>(8 + text.size()));
    w.U32(npc);
    w.Raw(text);
    return w.Bytes();
}

// Play runs a test's body inside a current game mode; the body feeds server packets with Feed,
// works the windows that open, and reads the answers with Sent. The windows and the time of the
// last dialog click are global, so SetUp and TearDown reset them.
class NpcDialogFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCommonWindows();
        grid.SetSize(40, 40);
        map.attr = &grid;
        // With the clock starting at 100000, a last click at 0 lies far outside the 300 ms in
        // which a second click is ignored.
        GetGameState().m_lastNpcDialogClick = 0;
    }
    void TearDown() override {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // The say, menu, warp, number and text windows, in that order; a body may end with some of
        // them still open.
        for (int id : {16, 17, 39, 56, 100}) windows.DeleteWindow(id);
        windows.DeleteRemovedWindows();
        map.ClearObjects();
        GetGameState().m_lastNpcDialogClick = 0;
    }

    // Goes through the real mode manager, so the windows find a current mode to answer through.
    // Run returns once the body has called for the end, which keeps the references captured by the
    // factory valid. The fresh manager and the cleared quit flag let the next test start a run of
    // its own.
    void Play(std::function<void(NpcFlowMode&)> body) {
        tal::InstallShellHosts();
        GetModeMgr() = CModeMgr();
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new NpcFlowMode(queued.connection, map, body); });
        GetModeMgr().Run(1, "lanternfield");
        GetModeMgr() = CModeMgr();
        ClearQuitFlag();
        tal::UninstallShellHosts();
    }

    // A packet the mode does not handle is a failure, but the ASSERT leaves only this function;
    // the body goes on after it.
    static void Feed(CGameMode& mode, const Bytes& packet) {
        ASSERT_TRUE(mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())));
    }
    // What was sent since the last call.
    Bytes Sent() {
        // Each call uses up what it returns. An answer that is not read here would turn up in
        // front of the next one and spoil that comparison.
        const Bytes all = queued.Sent();
        Bytes fresh(all.begin() + static_cast<long>(seen), all.end());
        seen = all.size();
        return fresh;
    }
    template <class T>
    static T* Window(int id) {
        // Null both when the window is not open and when it is of another class.
        return dynamic_cast<T*>(UIWindowMgr::GetInstance().GetWindow(id));
    }
    static std::vector<std::string> Rows(int id) {
        auto* frame = UIWindowMgr::GetInstance().GetWindow(id);
        // The menu and the warp list keep their rows in different classes; any other window, or
        // none, gives no rows.
        if (auto* menu = dynamic_cast<UIChooseWnd*>(frame)) return menu->list->rows;
        if (auto* warp = dynamic_cast<UIChooseWarpWnd*>(frame)) return warp->list->rows;
        return {};
    }
    // Picks row (from 0) of window id and presses OK.
    static void Pick(int id, int row) {
        UIWindow* frame = UIWindowMgr::GetInstance().GetWindow(id);
        ASSERT_NE(frame, nullptr) << id;
        // Only the menu (17) and the warp list (39) are served: any id but 17 is taken for the
        // warp list.
        UIListBox* list = id == 17 ? Window<UIChooseWnd>(17)->list : Window<UIChooseWarpWnd>(39)->list;
        list->selectedRow = row;
        // Message 6 is a button press, and 169 is OK; the tests below use 170 for Cancel.
        frame->SendMsg(nullptr, 6, 169);
    }

    // Time moves only when a test advances it, so the 300 ms limit can be met to the millisecond.
    tal::test::ManualMillisecondClock clock{100000};
    QueuedConnection queued;
    size_t seen = 0;
    C3dAttr grid;
    CWorld map;
};

TEST_F(NpcDialogFlowTest, AScriptedConversationSendsItsAnswersByteForByte) {
    Play([&](NpcFlowMode& mode) {
        ASSERT_TRUE(tal::test::AppearOnMap(mode, kKeeper, tal::net::kKindNpc, kKeeperJob, 5, 5));
        // Two pages accumulate, then "next".
        Feed(mode, TextPacket(0x00B4, kKeeper, "Lanterns at dusk."));
        Feed(mode, TextPacket(0x00B4, kKeeper, "Will you help?"));
        Feed(mode, U32Packet(0x00B5, kKeeper));
        auto* say = Window<UISayDialogWnd>(16);
        ASSERT_NE(say, nullptr);
        EXPECT_EQ(say->viewer->texts, (std::vector<std::string>{"Lanterns at dusk.", "Will you help?"}));
        // The default control tells which prompt the say window shows: 203 for "next" here, 186
        // for "close" in CloseAndEnter.
        EXPECT_EQ(say->defaultControlId, 203);
        EXPECT_EQ(mode.interactionFlag, 1);
        EXPECT_EQ(mode.interactionNpcId, kKeeper);

        say->SendMsg(nullptr, 6, 203);
        EXPECT_EQ(Sent(), (Bytes{0xB9, 0x00, 0x31, 0x75, 0, 0}));
        EXPECT_TRUE(say->buttons.empty()) << "the button goes with the click";
        // A second "next" within 300 ms is one click.
        Feed(mode, U32Packet(0x00B5, kKeeper));
        // The first click was at 100000. At 299 ms the second is ignored, at exactly 300 it
        // counts. The ignored click does not start the wait again, or the third, 1 ms later, would
        // be dropped too.
        clock.Advance(299);
        say->SendMsg(nullptr, 6, 203);
        EXPECT_TRUE(Sent().empty());
        clock.Advance(1);
        say->SendMsg(nullptr, 6, 203);
        EXPECT_EQ(Sent(), (Bytes{0xB9, 0x00, 0x31, 0x75, 0, 0}));

        // The next page starts afresh.
        Feed(mode, TextPacket(0x00B4, kKeeper, "Choose."));
        // After "next" the first new text replaces the old pages instead of joining them.
        EXPECT_EQ(say->viewer->texts, std::vector<std::string>{"Choose."});

        // The answer is a position in the server's menu counted from 1, not the row on screen.
        // Empty items are neither shown nor counted: in "A::B", B is answered as 2. Hidden items
        // are not shown but do count: with one between Keep and Go, Go stands in row 1 and is
        // answered as 3. An item with a bare item tag keeps its row, with an empty text.
        struct MenuCase {
            std::string menu;
            std::vector<std::string> rows;
            int pick;
            uint8_t answer;
        };
        // The text that hides an item stands between two letters here, so finding it inside the
        // item must be enough.
        const std::string hidden = "x" + MsgStr(666) + "x";
        const MenuCase menus[] = {
            {"A:B:C", {"A", "B", "C"}, 2, 3},
            {"A::B", {"A", "B"}, 1, 2},
            {":A:", {"A"}, 0, 1},
            {"Keep:" + hidden + ":Go", {"Keep", "Go"}, 1, 3},
            {"^nItemID^0:Go", {"", "Go"}, 1, 2},
            {"^nItemID^1234567890:Go", {"", "Go"}, 1, 2},
        };
        for (const MenuCase& c : menus) {
            // Well past the 300 ms, so the click of the case before has no bearing on this one.
            clock.Advance(1000);
            Feed(mode, TextPacket(0x00B7, kKeeper, c.menu));
            EXPECT_EQ(Rows(17), c.rows) << c.menu;
            Pick(17, c.pick);
            EXPECT_EQ(Sent(), (Bytes{0xB8, 0x00, 0x31, 0x75, 0, 0, c.answer})) << c.menu;
            UIWindowMgr::GetInstance().DeleteRemovedWindows();
            EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(17), nullptr) << c.menu;
        }

        // Cancel answers 255 and closes every NPC window.
        clock.Advance(1000);
        Feed(mode, TextPacket(0x00B7, kKeeper, "A:B"));
        UIWindowMgr::GetInstance().GetWindow(17)->SendMsg(nullptr, 6, 170);
        // Closing the shop windows with the NPC's tells the server of some of them too.
        EXPECT_EQ(Head(Sent(), 7), (Bytes{0xB8, 0x00, 0x31, 0x75, 0, 0, 255}));
        // Cancel in the menu takes the say window along, although the say window itself was not
        // touched.
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(16), nullptr);
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(17), nullptr);
        EXPECT_EQ(mode.interactionFlag, 0);
        // A menu whose items are all hidden: OK acts as Cancel.
        clock.Advance(1000);
        Feed(mode, TextPacket(0x00B7, kKeeper, hidden));
        // Pressed directly and not through Pick, as there is no row to choose.
        UIWindowMgr::GetInstance().GetWindow(17)->SendMsg(nullptr, 6, 169);
        EXPECT_EQ(Head(Sent(), 7), (Bytes{0xB8, 0x00, 0x31, 0x75, 0, 0, 255}));
    });
}

TEST_F(NpcDialogFlowTest, NumberAndTextInputs) {
    Play([&](NpcFlowMode& mode) {
        ASSERT_TRUE(tal::test::AppearOnMap(mode, kKeeper, tal::net::kKindNpc, kKeeperJob, 5, 5));
        // What is typed is read as a leading number: blanks and a sign are accepted, reading stops
        // at the first character that is no digit, no digits at all give 0, and values beyond 32
        // bits stop at the nearest limit.
        struct Case {
            std::string typed;
            int32_t sent;
        };
        const Case cases[] = {{"12abc", 12},        {"-5", -5},           {"abc", 0},
                              {"  +7", 7},          {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}};
        for (const Case& c : cases) {
            Feed(mode, U32Packet(0x0142, kKeeper));
            auto* number = Window<UINpcEditDialogWnd>(56);
            ASSERT_NE(number, nullptr);
            // The edit opens with "0" in it, so an empty one means that the player cleared it.
            EXPECT_EQ(number->edit->GetText(), "0");
            number->edit->SetText(c.typed.c_str());
            number->SendMsg(nullptr, 6, 169);
            tal::ByteWriter expected;
            expected.U16(0x0143);
            expected.U32(kKeeper);
            // Negative numbers travel as two's complement: -5 becomes FB FF FF FF.
            expected.U32(static_cast<uint32_t>(c.sent));
            EXPECT_EQ(Sent(), expected.Bytes()) << c.typed;
            UIWindowMgr::GetInstance().DeleteRemovedWindows();
        }
        // An empty edit sends nothing and keeps the window.
        Feed(mode, U32Packet(0x0142, kKeeper));
        Window<UINpcEditDialogWnd>(56)->edit->SetText("");
        Window<UINpcEditDialogWnd>(56)->SendMsg(nullptr, 6, 169);
        EXPECT_TRUE(Sent().empty());
        EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(56), nullptr);
        // An NPC that is not on the map asks nothing.
        UIWindowMgr::GetInstance().DeleteWindow(56);
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        // Actor 777 never appeared. The packet still counts as handled, which Feed checks, but no
        // window opens.
        Feed(mode, U32Packet(0x0142, 777));
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(56), nullptr);

        // The text input keeps what stands before a line break.
        Feed(mode, U32Packet(0x01D4, kKeeper));
        auto* text = Window<UINpcTextEditDialogWnd>(100);
        ASSERT_NE(text, nullptr);
        text->edit->SetText("lights\nout");
        text->SendMsg(nullptr, 6, 169);
        // Eight header bytes and the six letters of "lights" make 14; the line break and "out" are
        // left behind.
        EXPECT_EQ(Sent(), (Bytes{0xD5, 0x01, 14, 0, 0x31, 0x75, 0, 0, 'l', 'i', 'g', 'h', 't', 's'}));
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        // Link tags typed by hand are refused.
        Feed(mode, U32Packet(0x01D4, 0));
        text = Window<UINpcTextEditDialogWnd>(100);
        ASSERT_NE(text, nullptr);
        text->edit->SetText("<ITEML>x</ITEML>");
        text->SendMsg(nullptr, 6, 169);
        EXPECT_TRUE(Sent().empty());
        // The refused text is also wiped from the edit, so pressing OK again cannot send it.
        EXPECT_EQ(text->edit->GetText(), "");
    });
}

TEST_F(NpcDialogFlowTest, CloseAndEnter) {
    Play([&](NpcFlowMode& mode) {
        Feed(mode, TextPacket(0x00B4, kKeeper, "Farewell."));
        Feed(mode, U32Packet(0x00B6, kKeeper));
        auto* say = Window<UISayDialogWnd>(16);
        ASSERT_NE(say, nullptr);
        EXPECT_EQ(say->defaultControlId, 186);
        ASSERT_EQ(say->buttons.size(), 1u);
        // The button's windowId is 203 while the default control is 186, so the two values must
        // not be taken for one another.
        EXPECT_EQ(say->buttons[0]->windowId, 203);
        GetGameState().m_lastNpcDialogClick = clock.Now();  // a click just now does not hold Enter back
        // Message 0 is the Enter key. It closes the conversation at once, although the last click
        // has the very same time.
        say->SendMsg(nullptr, 0);
        EXPECT_EQ(Sent(), (Bytes{0x46, 0x01, 0x31, 0x75, 0, 0}));
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(16), nullptr);
        EXPECT_EQ(mode.interactionFlag, 0);
        // 0x00B6 without a say window ends the conversation.
        mode.interactionFlag = 1;
        // The say window is gone by now, so this menu stands alone when the close packet comes,
        // and the packet has to take it away.
        Feed(mode, TextPacket(0x00B7, kKeeper, "A"));
        Feed(mode, U32Packet(0x00B6, kKeeper));
        EXPECT_EQ(mode.interactionFlag, 0);
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(17), nullptr);
    });
}

TEST_F(NpcDialogFlowTest, OverlongTextsAndMenusAreRefused) {
    Play([&](NpcFlowMode& mode) {
        // The limits differ: a page may have 2,050 bytes, a menu only 2,047. No "next" is clicked
        // in between, so an accepted second page would raise the count to 2.
        Feed(mode, TextPacket(0x00B4, kKeeper, std::string(2050, 'a')));
        ASSERT_NE(Window<UISayDialogWnd>(16), nullptr);
        EXPECT_EQ(Window<UISayDialogWnd>(16)->viewer->texts.size(), 1u);
        Feed(mode, TextPacket(0x00B4, kKeeper, std::string(2051, 'a')));
        EXPECT_EQ(Window<UISayDialogWnd>(16)->viewer->texts.size(), 1u) << "past 2,050 bytes";
        Feed(mode, TextPacket(0x00B7, kKeeper, std::string(2048, 'm')));
        EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(17), nullptr) << "2,048 bytes";
        Feed(mode, TextPacket(0x00B7, kKeeper, std::string(2047, 'm')));
        EXPECT_EQ(Rows(17).size(), 1u);
        // A short text packet gives no text at all, never a negative length.
        Feed(mode, Bytes{0xB4, 0x00, 8, 0, 0x31, 0x75, 0, 0});
    });
}

TEST_F(NpcDialogFlowTest, WarpLists) {
    Play([&](NpcFlowMode& mode) {
        // One map and "Random" in 0x011C, then the cancel row the handler adds.
        tal::ByteWriter list;
        // 0x011C has no length field: an id, a two-byte value that the answer must repeat, and
        // four names of 16 bytes each, with unused ones left empty.
        list.U16(0x011C);
        list.U16(27);
        list.FixedString("lanternfield.gat", 16);  // 16 bytes: no zero inside the field
        list.FixedString("Random", 16);
        list.FixedString("", 16);
        list.FixedString("", 16);
        Feed(mode, list.Bytes());
        auto* warp = Window<UIChooseWarpWnd>(39);
        ASSERT_NE(warp, nullptr);
        // The empty names are dropped, and the added "cancel" comes last.
        EXPECT_EQ(warp->destinations, (std::vector<std::string>{"lanternfield.gat", "Random", "cancel"}));
        // The rows show texts of the message table while destinations keeps the server's names.
        // The answer is taken from destinations, so row 1 sends "Random" and not the text on
        // screen.
        EXPECT_EQ(Rows(39)[1], MsgStr(212));
        EXPECT_EQ(Rows(39)[2], MsgStr(218));
        Pick(39, 1);
        tal::ByteWriter random;
        random.U16(0x011B);
        random.U16(27);
        random.FixedString("Random", 16);
        EXPECT_EQ(Sent(), random.Bytes());
        UIWindowMgr::GetInstance().DeleteRemovedWindows();

        Feed(mode, list.Bytes());
        // A name that fills its field has no closing zero, so it must be read and sent back by its
        // length of 16.
        Pick(39, 0);
        tal::ByteWriter full;
        full.U16(0x011B);
        full.U16(27);
        full.FixedString("lanternfield.gat", 16);
        EXPECT_EQ(Sent(), full.Bytes()) << "sent as its 16 bytes";
        UIWindowMgr::GetInstance().DeleteRemovedWindows();

        // 0x0ABE cuts each name to 15 bytes; Cancel answers "cancel".
        tal::ByteWriter wide;
        wide.U16(0x0ABE);
        // Unlike 0x011C this packet carries its length: six header bytes and two names of 16
        // bytes, 38 in all.
        wide.U16(6 + 32);
        wide.U16(5);
        wide.FixedString("abcdefghijklmnop", 16);
        wide.FixedString("", 16);
        Feed(mode, wide.Bytes());
        warp = Window<UIChooseWarpWnd>(39);
        ASSERT_NE(warp, nullptr);
        // The sixteenth letter, p, is lost.
        EXPECT_EQ(warp->destinations, (std::vector<std::string>{"abcdefghijklmno", "cancel"}));
        // OK without a row sends nothing and leaves the window in place, so Cancel can still be
        // pressed on it.
        warp->list->selectedRow = -1;
        warp->SendMsg(nullptr, 6, 169);
        EXPECT_TRUE(Sent().empty()) << "no row chosen";
        warp->SendMsg(nullptr, 6, 170);
        tal::ByteWriter cancel;
        cancel.U16(0x011B);
        cancel.U16(5);
        // Cancel is an ordinary answer with the word as its map name, together with the value 5
        // from the list.
        cancel.FixedString("cancel", 16);
        EXPECT_EQ(Sent(), cancel.Bytes());
    });
}

TEST_F(NpcDialogFlowTest, AClickOnAnNpcAsksToTalk) {
    Play([&](NpcFlowMode& mode) {
        // The keeper was not put on the map in this test, so the request depends only on the id
        // given. It is the packet id, the NPC and a closing byte of 1.
        mode.TalkToNpc(kKeeper);
        EXPECT_EQ(Sent(), (Bytes{0x90, 0x00, 0x31, 0x75, 0, 0, 1}));
    });
}

}  // namespace npc_flow
