// Closing a window by its id, row by row: what each kind's clean-up finds
// before, what it leaves after, and whether the close reports a window.
#include "UITestSupport.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "ui/framework/UIControlKit.h"
#include "ui/framework/UIWndInfo.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace close_rows_test {

// Remembers the boxes it is told to untick.
class UntickKit : public UIControlKit {
public:
    // The factories answer null and sizes read 0 x 0, so a window opened by a row gets no button
    // or check box from this kit. That is why the storage rows put in boxes of their own.
    UIWindow* NewBitmapButton() override { return nullptr; }
    void SetBitmap(UIWindow*, int, const std::string&) override {}
    void GetBitmapSize(UIWindow*, int& w, int& h) override { w = h = 0; }
    void SetToolTip(UIWindow*, const char*) override {}
    UIWindow* NewCheckBox() override { return nullptr; }
    void SetBitmapsAndLabel(UIWindow*, const std::string&, const std::string&, const char*) override {}
    // The box itself is not touched. Calls are logged in order, so a row can compare the whole
    // list and fail on an extra call as well as on a wrong box.
    void SetCheck(UIWindow* box, bool checked) override { set.emplace_back(box, checked); }
    void SetLabelFont(UIWindow*, int, const char*) override {}
    UIWindow* NewCaptionButton(int, const char*) override { return nullptr; }
    std::vector<std::pair<UIWindow*, bool>> set;
};

class SentHost : public tal::GameStateHost {
public:
    void SendPacket(const std::vector<uint8_t>& packet) override { sent.push_back(packet); }
    std::vector<std::vector<uint8_t>> sent;
};

// Runs the given body as its script, which puts the whole row loop inside a running mode. The log
// belongs to the fixture, so rows can read and clear it while the mode runs.
class MessageLogMode : public ScriptedMode {
public:
    MessageLogMode(std::function<void()> body, std::vector<std::pair<int, intptr_t>>& log)
        : ScriptedMode(std::move(body), nullptr), log_(log) {}
    // Keeps the message and its first argument and drops the other three, so no row can check
    // those. It answers 0 and does not pass the call to ScriptedMode.
    int SendMsg(int msg, intptr_t a, intptr_t, intptr_t, intptr_t) override {
        log_.emplace_back(msg, a);
        return 0;
    }

private:
    std::vector<std::pair<int, intptr_t>>& log_;
};

// The menu icon row: hears which of its icons to refresh.
class MenuWnd : public UIFrameWnd {
public:
    // Message 6 is noted, then every message still goes on to the frame's own handling. Closing
    // the inventory must leave the pair {271, 179} here, closing the inbox {271, 461}.
    int SendMsg(UIWindow* sender, int msg, intptr_t a = 0, intptr_t b = 0, intptr_t c = 0, intptr_t d = 0) override {
        if (msg == 6) heard.emplace_back(a, b);
        return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
    }
    std::vector<std::pair<intptr_t, intptr_t>> heard;
};

using Messages = std::vector<std::pair<int, intptr_t>>;
using Packets = std::vector<std::vector<uint8_t>>;

// The ids whose windows count the places they store.
constexpr int kRecorded[] = {60, 130, 212, 237, 323, 345};
constexpr int kMenu = 307;

class UIWindowCloseRowsTest : public UITest {
protected:
    // The replacements go in before a row opens a window: one made earlier would not be of these
    // classes, and the casts to RecordingWnd and MenuWnd would answer null.
    void SetUp() override {
        UITest::SetUp();
        SetControlKit(&kit);
        tal::SetGameStateHost(&host);
        for (int id : kRecorded) UIWindowMgr::RegisterWindowClass(id, [] { return new RecordingWnd; });
        UIWindowMgr::RegisterWindowClass(kMenu, [] { return new MenuWnd; });
    }
    // Undoes SetUp and what the rows leave behind. The close steps of 140 and 164 hold references
    // to locals of the test body, which are gone by now, so a later test that closes these ids
    // must not find them.
    void TearDown() override {
        for (int id : kRecorded) UIWindowMgr::RegisterWindowClass(id, nullptr);
        UIWindowMgr::RegisterWindowClass(kMenu, nullptr);
        for (int id : {140, 164}) UIWindowMgr::RegisterCloseStep(id, nullptr);
        tal::SetGameStateHost(nullptr);
        SetControlKit(nullptr);
        GetGameState().m_memorialDungeon = {};
        GetGameState().m_mailAttachments.word = 0;
        GetGameState().m_achievements.newTitles.clear();
        UITest::TearDown();
    }
    // Starts a fresh manager whose factory builds the logging mode, lets Run carry the body out,
    // then replaces the manager again. The last step matters because the factory captures this
    // call's parameter by reference, which ends when InMode returns.
    void InMode(std::function<void()> body) {
        GetModeMgr() = CModeMgr();
        // The body is moved into the first mode made, so each call of InMode supports a single
        // mode.
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new MessageLogMode(std::move(body), modeLog); });
        GetModeMgr().Run(0, "reedmoor");
        GetModeMgr() = CModeMgr();
    }
    UIWindow* Open(int id) {
        UIWindow* window = mgr().MakeWindow(id);
        EXPECT_NE(window, nullptr) << "could not open " << id;
        return window;
    }
    bool Shut(int id) { return mgr().GetWindow(id) == nullptr; }
    // Without a MenuWnd the answer is the pair {-1, -1}, not an empty list, so a row that expects
    // silence fails if the menu is missing instead of passing by accident.
    std::vector<std::pair<intptr_t, intptr_t>> MenuHeard() {
        auto* menu = dynamic_cast<MenuWnd*>(mgr().GetWindow(kMenu));
        return menu ? menu->heard : std::vector<std::pair<intptr_t, intptr_t>>{{-1, -1}};
    }

    UntickKit kit;
    SentHost host;
    Messages modeLog;
};

// Ids such as 8, 255 and 318 are closed once open and once not, since some clean-up runs either
// way and some only for a window that was there.
TEST_F(UIWindowCloseRowsTest, EveryRowFindsItsStateAndLeavesWhatItsKindNeeds) {
    // The result is what DeleteWindow must answer, which need not mean that a window of that id
    // existed: 59 answers true for the open tab 63, and 187 answers true with nothing open.
    struct Row {
        int id;
        const char* what;
        std::function<void()> seed;
        bool result;
        std::function<void()> after;
    };
    int stepRan = 0;
    RecordingWnd* stored = nullptr;  // removed at the next input pass, so still readable after the close
    bool mapGoneWhenStepRan = false;
    UIWindow* storageBoxes[8] = {};
    // Opens storage and replaces its check boxes with eight plain windows whose addresses are
    // known. Position in the list decides which box a category owns: 146 is expected at index 0,
    // 152 at index 6, and 309, outside that run of ids, at index 7.
    const auto openStorage = [&] {
        auto* storage = dynamic_cast<UIFrameWnd*>(Open(33));
        if (!storage) return;
        storage->checkBoxes.clear();
        for (UIWindow*& box : storageBoxes) {
            box = new UIWindow;
            box->Create(23, 23);
            storage->AddChild(box);
            storage->checkBoxes.emplace_back(box);
        }
    };
    // The lambdas capture the locals above by reference and run later, inside InMode, so those
    // locals must live until the loop ends.
    const std::vector<Row> rows = {
        {1, "the chat window takes its pop-up list",
         [&] { Open(1), Open(26), mgr().m_chatWndShow = 1; }, true,
         [&] { EXPECT_TRUE(Shut(26)); EXPECT_EQ(mgr().m_chatWndShow, 0); }},
        {8, "the inventory tells the menu its new items are seen",
         [&] { Open(307), Open(8), mgr().GetWndInfo("ITEMWNDINFO").show = 1; }, true,
         [&] {
             EXPECT_EQ(MenuHeard(), (std::vector<std::pair<intptr_t, intptr_t>>{{271, 179}}));
             EXPECT_EQ(mgr().GetWndInfo("ITEMWNDINFO").show, 0);
         }},
        {8, "no inventory: no menu message, the flag still clears",
         [&] { Open(307), mgr().GetWndInfo("ITEMWNDINFO").show = 1; }, false,
         [&] { EXPECT_TRUE(MenuHeard().empty()); EXPECT_EQ(mgr().GetWndInfo("ITEMWNDINFO").show, 0); }},
        {10, "the equipment's titles have been seen",
         [&] { Open(10), mgr().GetWndInfo("EQUIPWNDINFO").show = 1, GetGameState().m_achievements.newTitles = {4}; },
         true,
         [&] {
             EXPECT_EQ(mgr().GetWndInfo("EQUIPWNDINFO").show, 0);
             EXPECT_TRUE(GetGameState().m_achievements.newTitles.empty());
         }},
        {11, "status", [&] { Open(11), mgr().GetWndInfo("STATUSWNDINFO").show = 1; }, true,
         [&] { EXPECT_EQ(mgr().GetWndInfo("STATUSWNDINFO").show, 0); }},
        {12, "the item view takes its comparison", [&] { Open(12), Open(234); }, true,
         [&] { EXPECT_TRUE(Shut(234)); }},
        {234, "the comparison takes the item view", [&] { Open(12), Open(234); }, true,
         [&] { EXPECT_TRUE(Shut(12)); }},
        {23, "an NPC deal tells the mode", [&] { Open(23); }, true,
         [&] { EXPECT_EQ(modeLog, (Messages{{291, 0}})); }},
        {24, "an NPC deal tells the mode", [&] { Open(24); }, true,
         [&] { EXPECT_EQ(modeLog, (Messages{{291, 0}})); }},
        {25, "a deal that is not open says nothing", [] {}, false, [&] { EXPECT_TRUE(modeLog.empty()); }},
        {34, "the messenger takes its companions",
         [&] { Open(34), Open(53), Open(68), mgr().GetWndInfo("MESSENGERGROUPWNDINFO").show = 1; }, true,
         [&] {
             EXPECT_TRUE(Shut(53)); EXPECT_TRUE(Shut(68));
             EXPECT_EQ(mgr().GetWndInfo("MESSENGERGROUPWNDINFO").show, 0);
         }},
        {37, "the skill list takes its description",
         [&] { Open(37), Open(46), mgr().GetWndInfo("SKILLLISTWNDINFO").show = 1, mgr().m_show46 = 1; }, true,
         [&] {
             // The row for 46 alone expects the same reset of m_show46, so closing the list must
             // leave the companion's flag as closing the companion itself would.
             EXPECT_TRUE(Shut(46)); EXPECT_EQ(mgr().m_show46, 0);
             EXPECT_EQ(mgr().GetWndInfo("SKILLLISTWNDINFO").show, 0);
         }},
        {40, "merchant items", [&] { Open(40), mgr().GetWndInfo("MERCHANTITEMWNDINFO").show = 1; }, true,
         [&] { EXPECT_EQ(mgr().GetWndInfo("MERCHANTITEMWNDINFO").show, 0); }},
        {41, "the shop set-up takes its stock", [&] { Open(41), Open(42); }, true, [&] { EXPECT_TRUE(Shut(42)); }},
        {46, "the skill description", [&] { Open(46), mgr().m_show46 = 1; }, true,
         [&] { EXPECT_EQ(mgr().m_show46, 0); }},
        {59, "the guild has no window: one open tab answers for it", [&] { Open(63); }, true,
         [&] { EXPECT_TRUE(Shut(63)); }},
        {59, "no tab open", [] {}, false, [] {}},
        {60, "a guild tab stores its place first", [&] { stored = dynamic_cast<RecordingWnd*>(Open(60)); }, true,
         [&] { EXPECT_EQ(stored->stored, 1); }},
        {130, "so do the other windows that keep their places",
         [&] { stored = dynamic_cast<RecordingWnd*>(Open(130)); }, true, [&] { EXPECT_EQ(stored->stored, 1); }},
        {345, "so do the other windows that keep their places",
         [&] { stored = dynamic_cast<RecordingWnd*>(Open(345)); }, true, [&] { EXPECT_EQ(stored->stored, 1); }},
        {69, "the mini party answers with the messenger", [&] { Open(34); }, true, [&] { EXPECT_TRUE(Shut(34)); }},
        {90, "the egg list tells the mode", [&] { Open(90); }, true,
         [&] { EXPECT_EQ(modeLog, (Messages{{146, -1}})); }},
        {114, "its shown flag", [&] { Open(114), mgr().GetWndInfo("SKILLLIST114").show = 1; }, true,
         [&] { EXPECT_EQ(mgr().GetWndInfo("SKILLLIST114").show, 0); }},
        {126, "its shown flag", [&] { Open(126), mgr().GetWndInfo("SKILLLIST126").show = 1; }, true,
         [&] { EXPECT_EQ(mgr().GetWndInfo("SKILLLIST126").show, 0); }},
        {137, "the memorial dungeon is forgotten",
         [&] {
             // Name and values have to be in place before the window is opened: once they are
             // blank again, MakeWindow(137) answers null, as the last check of this row shows.
             MemorialDungeonState& m = GetGameState().m_memorialDungeon;
             m.name = "Lanternreach Vault";
             m.values = {3, 2, 100, 200};
             Open(137);
             // The seed does not write state itself. Opening the window sets it to 1, which gives
             // the close something to put back to 0.
             EXPECT_EQ(m.state, 1);
         },
         true,
         [&] {
             const MemorialDungeonState& m = GetGameState().m_memorialDungeon;
             EXPECT_TRUE(m.name.empty());
             EXPECT_EQ(m.state, 0);
             EXPECT_EQ(m.values, (std::array<int32_t, 4>{}));
             EXPECT_EQ(mgr().MakeWindow(137), nullptr) << "nothing left to reopen";
         }},
        {140, "the world map's own step runs once it is gone",
         [&] {
             Open(140);
             // The step asks for window 140 while it runs. Null at that moment proves the window
             // was already out of the manager, and the counter proves the step ran exactly once.
             UIWindowMgr::RegisterCloseStep(140, [&] {
                 ++stepRan;
                 mapGoneWhenStepRan = mgr().GetWindow(140) == nullptr;
             });
         },
         true, [&] { EXPECT_EQ(stepRan, 1); EXPECT_TRUE(mapGoneWhenStepRan); }},
        {146, "a storage category unticks its box", [&] { openStorage(), Open(146); }, true,
         [&] { EXPECT_EQ(kit.set, (std::vector<std::pair<UIWindow*, bool>>{{storageBoxes[0], false}})); }},
        {152, "the seventh category", [&] { openStorage(), Open(152); }, true,
         [&] { EXPECT_EQ(kit.set, (std::vector<std::pair<UIWindow*, bool>>{{storageBoxes[6], false}})); }},
        {309, "the eighth category has its own id", [&] { openStorage(), Open(309); }, true,
         [&] { EXPECT_EQ(kit.set, (std::vector<std::pair<UIWindow*, bool>>{{storageBoxes[7], false}})); }},
        {147, "a category not open leaves the box alone", [&] { openStorage(); }, false,
         [&] { EXPECT_TRUE(kit.set.empty()); }},
        {148, "storage closed: nothing to untick", [&] { Open(148); }, true, [&] { EXPECT_TRUE(kit.set.empty()); }},
        {156, "the hot keys when not open", [] {}, false, [] {}},
        {164, "a piece's own step", [&] { UIWindowMgr::RegisterCloseStep(164, [&] { ++stepRan; }), Open(164); },
         true, [&] { EXPECT_EQ(stepRan, 1); }},
        {174, "the buying set-up takes its stock", [&] { Open(174), Open(175); }, true,
         [&] { EXPECT_TRUE(Shut(175)); }},
        {181, "the store search forgets its results",
         [&] {
             // No window 181 is opened, so DeleteWindow answers false, yet the search state must
             // be cleared all the same: open from 1 to 0, counter1 from 4 to 0.
             GetGameState().m_storeSearch.open = 1;
             GetGameState().m_storeSearch.counter1 = 4;
         },
         false,
         [&] {
             EXPECT_EQ(GetGameState().m_storeSearch.open, 0);
             EXPECT_EQ(GetGameState().m_storeSearch.counter1, 0);
         }},
        {187, "the replay control answers true even when not open", [] {}, true, [] {}},
        {207, "the party setting answers with its shared window", [&] { Open(53); }, true,
         [&] { EXPECT_TRUE(Shut(53)); }},
        {229, "a window without a pointer of its own", [&] { Open(229); }, true, [&] { EXPECT_TRUE(Shut(229)); }},
        {255, "an open para shop is closed on the server", [&] { Open(255); }, true,
         [&] { EXPECT_EQ(modeLog, (Messages{{292, 0}})); }},
        {255, "a para shop that is not open is not", [] {}, false, [&] { EXPECT_TRUE(modeLog.empty()); }},
        {256, "the para result without a game mode", [&] { Open(256); }, true, [&] { EXPECT_TRUE(modeLog.empty()); }},
        {263, "the inbox takes its list and tells the menu", [&] { Open(307), Open(263), Open(262); }, true,
         [&] {
             EXPECT_TRUE(Shut(262));
             EXPECT_EQ(MenuHeard(), (std::vector<std::pair<intptr_t, intptr_t>>{{271, 461}}));
         }},
        {264, "a mail being written gives its items back",
         [&] { Open(264), GetGameState().m_mailAttachments.word = 3; }, true,
         [&] {
             // Exactly one packet is expected, and the word drops from 3 to 0. The next row closes
             // 265 with the same 3 and expects it kept.
             EXPECT_EQ(host.sent, (Packets{{0x03, 0x0A}}));
             EXPECT_EQ(GetGameState().m_mailAttachments.word, 0);
         }},
        {265, "a read mail leaves the draft's items", [&] { Open(265), GetGameState().m_mailAttachments.word = 3; },
         true, [&] { EXPECT_EQ(GetGameState().m_mailAttachments.word, 3); }},
        {269, "the roulette tells the server", [&] { Open(269); }, true,
         [&] { EXPECT_EQ(host.sent, (Packets{{0x1D, 0x0A}})); }},
        {276, "its flag", [&] { Open(276), mgr().m_show276 = 1; }, true, [&] { EXPECT_EQ(mgr().m_show276, 0); }},
        {285, "the macro question's edit", [&] { Open(285); }, true,
         [&] { EXPECT_EQ(mgr().m_macroAnswerEdit, nullptr); }},
        {286, "the reporter", [&] { Open(286), mgr().m_macroReporterOpen = 1; }, true,
         [&] { EXPECT_EQ(mgr().m_macroReporterOpen, 0); }},
        {305, "graphic settings take the pop-up list", [&] { Open(305), Open(26); }, true,
         [&] { EXPECT_TRUE(Shut(26)); }},
        {318, "an open cash shop is closed on the server", [&] { Open(318); }, true,
         [&] { EXPECT_EQ(host.sent, (Packets{{0x4A, 0x08}})); }},
        {318, "one that is not open is not", [] {}, false, [&] { EXPECT_TRUE(host.sent.empty()); }},
        {321, "quests", [&] { Open(321), mgr().GetWndInfo("QUESTWNDINFO").show = 1; }, true,
         [&] { EXPECT_EQ(mgr().GetWndInfo("QUESTWNDINFO").show, 0); }},
        {335, "the barter purchase tells the mode", [&] { Open(335); }, true,
         [&] { EXPECT_EQ(modeLog, (Messages{{309, 0}})); }},
        {341, "the barter market takes its purchase window", [&] { Open(341), Open(342); }, true,
         [&] { EXPECT_TRUE(Shut(342)); EXPECT_EQ(modeLog, (Messages{{322, 0}})); }},
        {342, "the purchase window tells the mode and takes the market", [&] { Open(341), Open(342); }, true,
         [&] { EXPECT_TRUE(Shut(341)); EXPECT_EQ(modeLog, (Messages{{322, 0}})); }},
    };
    // The loop runs as the mode's script, since rows such as 23 and 341 check messages that reach
    // the current mode.
    InMode([&] {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::to_string(row.id) + ": " + row.what);
            // Frees what the last row closed, then takes out what it left open, such as the menu.
            // The window behind stored goes here, so stored may be read only in the row that set
            // it.
            mgr().DeleteRemovedWindows();
            mgr().RemoveAllWindows();
            // The logs are emptied after the windows are removed, so anything those windows send
            // on the way out is not charged to the next row. The loop does not reset flags or game
            // state itself; a row has to seed what it checks.
            modeLog.clear();
            host.sent.clear();
            kit.set.clear();
            stepRan = 0;
            row.seed();
            // Lists the id as active even when no window is open. Without this the count below
            // could be 0 simply because the id was never listed.
            mgr().ActivateId(row.id);
            EXPECT_EQ(mgr().DeleteWindow(row.id), row.result);
            EXPECT_EQ(mgr().GetWindow(row.id), nullptr);
            if (row.result) {
                EXPECT_EQ(std::count(mgr().m_activeIdList.begin(), mgr().m_activeIdList.end(), row.id), 0);
            }
            // Must come before the next DeleteRemovedWindows, because the rows for 60, 130 and 345
            // read the closed window through stored.
            row.after();
        }
        mgr().DeleteRemovedWindows();
        mgr().RemoveAllWindows();
    });
}

}  // namespace close_rows_test
