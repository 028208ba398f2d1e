// The party windows as the player drives them: mini windows dropped on the
// slot column push the occupants on, the party list's menu asks the game
// mode for the right requests, the friend options stay in the game state,
// and a burst of HP updates costs one repaint.
#include "gamestate/CGameState.h"
#include "script/CLuaMgr.h"
#include "support/TempDir.h"
#include "support/RecordingGameMode.h"
#include "ui/controls/UICheckBox.h"
#include "ui/controls/UIPcGage.h"
#include "ui/framework/UITestSupport.h"
#include "ui/windows/guild_party_mail/GuildPartyMailWindows.h"
#include "ui/windows/guild_party_mail/party/UIFriendOptionWnd.h"
#include "ui/windows/guild_party_mail/party/UIMessengerGroupWnd.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyInfoWnd.h"
#include "ui/windows/guild_party_mail/party/UIMiniPartyWnd.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace party_windows_test {

// The role defaults to 1, an ordinary member; tests that need a leader pass 0. Fields not set here
// keep the defaults of PartyMemberInfo.
PartyMemberInfo Member(uint32_t aid, const char* name, int32_t role = 1) {
    PartyMemberInfo m;
    m.valid = 1;
    m.accountId = aid;
    m.characterId = aid + 1000;
    m.name = name;
    m.mapName = "mossgate.gat";
    m.role = role;
    return m;
}

// One call the game mode received. The comparison lets a test check the whole recorded vector at
// once, so a missing, extra or reordered request fails.
struct Request {
    int msg;
    intptr_t a;
    std::string text;
    bool operator==(const Request& o) const { return msg == o.msg && a == o.a && text == o.text; }
};

// The game state is shared by all tests in the process, so the fixture resets the party parts of
// it both before and after each test.
class PartyWindowsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Reset();
        RegisterPartyWindows();
        CGameState& state = GetGameState();
        state.m_identity.accountId = 2001;
        state.m_charName = {};
        std::snprintf(state.m_charName.data(), state.m_charName.size(), "%s", "Mirelda");
    }
    void TearDown() override {
        Reset();
        UITest::TearDown();
    }
    // Key values hold the slot and flag of each pinned member, so leftovers would place the next
    // test's mini windows. It is static and also called between the cases of one test, where SetUp
    // does not run again.
    static void Reset() {
        CGameState& state = GetGameState();
        state.m_partyLists.party.clear();
        state.m_partyLists.friends.clear();
        state.m_partyLists.windowLock = 0;
        state.m_effectWindowWords.partyWord = 0;
        state.ClearKeyValues();
    }
    // Runs the body with a recording game mode. Messages 59 and 268 carry a text pointer in their
    // first argument: the text is copied at once, as the pointer need not outlive the call, and 0
    // is stored for the number so that expectations can be written as {268, 0, "Oruna"}. A null
    // pointer is stored as empty text. Other messages keep the number; the second argument is
    // dropped.
    void InGame(const std::function<void()>& body) {
        tal::test::RunInGameMode(body, [this](int msg, intptr_t a, intptr_t) {
            const bool text = msg == 59 || msg == 268;
            requests.push_back({msg, text ? 0 : a, text && a ? reinterpret_cast<const char*>(a) : ""});
            return 0;
        });
    }
    std::vector<Request> requests;
};

TEST_F(PartyWindowsTest, DroppingAMiniWindowPushesTheOccupantsOn) {
    // 800 x 600 without the menu icons: the column starts at 180, 7 rows, 4 columns: 28 slots.
    struct Case {
        const char* what;
        // The drop point is where the mouse is released, not the corner of the window.
        int dropY;
        int dropX;
        std::vector<int> slots;  // of members 11, 12, 13, 20 after the drop
    };
    // Slots run down a column first: slot = column * 7 + row, with rows 40 high and columns 154
    // wide. In the first case y 225 gives row (225 - 180) / 40 = 1, so slot 1: member 12 moves
    // from 1 to 2, 13 from 2 to 3, and slot 3 was free, so the chain stops there. Slot 27 is
    // column 3, row 6.
    const std::vector<Case> cases = {
        {"onto an occupied slot: it and the next move on", 225, 25, {0, 2, 3, 1}},
        {"onto a free slot: nobody else moves", 180 + 5 * 40 + 5, 25, {0, 1, 2, 5}},
        {"onto the last slot while it is free", 180 + 6 * 40 + 5, 3 * 154 + 25, {0, 1, 2, 27}},
        {"outside the column: back to its own slot", 599, 799, {0, 1, 2, 4}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty column and no remembered slots, as the previous one has
        // moved its windows.
        mgr().RemoveAllIconWindows();
        Reset();
        CGameState& state = GetGameState();
        std::vector<UIMiniPartyWnd*> windows;
        uint32_t aid = 11;
        for (int slot : {0, 1, 2}) windows.push_back(UIMiniPartyWnd::CreateForMember(slot, Member(aid++, "Oruna")));
        // Starting in slot 4 leaves slot 3 free, which is where the push in the first case runs
        // out.
        UIMiniPartyWnd* dropped = UIMiniPartyWnd::CreateForMember(4, Member(20, "Tessaly"));
        windows.push_back(dropped);
        InGame([&] {
            // The button is released at (5, 5) inside the window, so the window stands 5 left of
            // and above the drop point: for a drop at (25, 225) it is moved to (20, 220).
            dropped->Move(c.dropX - 5, c.dropY - 5);
            dropped->OnLBtnUp(5, 5);
        });
        std::vector<int> slots, kept;
        // Ids in the same order as the expected slots. The slot is read from the window and from
        // the game state, because the two are stored separately and must agree.
        for (uint32_t id : {11u, 12u, 13u, 20u}) {
            slots.push_back(static_cast<tal::ui::MiniPartySlotWindow*>(mgr().FindIconWindowByMember(id))->slot);
            kept.push_back(state.GetKeyValue(static_cast<int32_t>(id)).slot);
        }
        EXPECT_EQ(slots, c.slots) << c.what;
        EXPECT_EQ(kept, c.slots) << c.what << ": the game state keeps the slots";
        // The dropped window snaps to the corner of its slot. Slot 27 gives 27 / 7 = 3 and 27 % 7
        // = 6, so (482, 420); the drop outside the column returns to slot 4 at (20, 340).
        EXPECT_EQ(std::make_tuple(dropped->x, dropped->y),
                  std::make_tuple(c.slots[3] / 7 * 154 + 20, 180 + c.slots[3] % 7 * 40))
            << c.what;
    }
}

TEST_F(PartyWindowsTest, TheDroppedWindowIsNeverPushedByItsOwnChain) {
    // A, B, C in slots 0-2, the dragged D in 3 and E in 4: D dropped on slot 1
    // pushes B and C on; the chain ends at D's old place and E stays.
    std::vector<UIMiniPartyWnd*> windows;
    uint32_t aid = 11;
    for (int slot : {0, 1, 2, 3, 4}) windows.push_back(UIMiniPartyWnd::CreateForMember(slot, Member(aid++, "Oruna")));
    UIMiniPartyWnd* dropped = windows[3];
    InGame([&] {
        // The pointer ends at (25, 225), in slot 1. B then takes 2 and C takes 3, which counts as
        // free because D has left it; if D still held it, the chain would run on and push E out of
        // 4.
        dropped->Move(20, 180 + 40 + 5 - 5);
        dropped->OnLBtnUp(5, 5);
    });
    std::vector<int> slots;
    for (UIMiniPartyWnd* w : windows) slots.push_back(w->slot);
    EXPECT_EQ(slots, (std::vector<int>{0, 2, 3, 1, 4}));
    // Account ids start at 11, so 15 is E, the window that must not move.
    EXPECT_EQ(GetGameState().GetKeyValue(15).slot, 4);
}

TEST_F(PartyWindowsTest, ListMenusAskForTheRightRequests) {
    CGameState& state = GetGameState();
    state.AddPartyMember(Member(2001, "Mirelda", 0));
    state.AddPartyMember(Member(3003, "Oruna"));
    state.m_effectWindowWords.partyWord = 1;
    InGame([&] {
        auto* list = dynamic_cast<UIMessengerGroupWnd*>(mgr().MakeWindow(34));
        ASSERT_NE(list, nullptr);
        // The rows exist only after this refresh; the selections below index into them.
        list->SendMsg(nullptr, 23);
        ASSERT_EQ(list->rows.size(), 2u);
        auto entryIds = [&] {
            std::vector<int> ids;
            for (const auto& e : list->menuEntries) ids.push_back(e.id);
            return ids;
        };
        // Message 48 takes the position of an entry in the menu, not its id, so the id is looked
        // up first. The return leaves the loop at the first match; the failure is reached only
        // when no entry has the id.
        auto choose = [&](int id) {
            for (size_t i = 0; i < list->menuEntries.size(); ++i)
                if (list->menuEntries[i].id == id) return static_cast<void>(list->SendMsg(nullptr, 48, static_cast<intptr_t>(i)));
            ADD_FAILURE() << "no entry " << id;
        };
        // The player's own row offers leaving; another's whisper, expel, leadership and pinning.
        list->selected = 0;
        // Message 49 builds the menu for the selected row, so the selection has to be set before
        // it is sent.
        list->SendMsg(nullptr, 49);
        EXPECT_EQ(entryIds(), (std::vector<int>{58, 9, 60, 61}));
        list->selected = 1;
        list->SendMsg(nullptr, 49);
        EXPECT_EQ(entryIds(), (std::vector<int>{58, 7, 0, 43, 60, 61}));
        choose(58);
        choose(60);
        EXPECT_TRUE(mgr().IsIconMember(3003)) << "entry 60 pins the member";
        EXPECT_EQ(state.GetKeyValue(3003).flag, 1);
        // Pinned already: a second pin makes no second window.
        choose(60);
        EXPECT_EQ(mgr().IconWindowCount(), 1u);
        // A locked list opens no menu.
        state.m_partyLists.windowLock = 1;
        // The menu window is removed first; otherwise one left from before would hide whether the
        // right click opened a menu.
        mgr().DeleteWindow(18);
        ASSERT_TRUE(mgr().GetWindow(18) == nullptr);
        // The rows start 17 below the top and are 34 high, so this point lies 5 into the second
        // row: a place where an unlocked list has a member to offer a menu for.
        list->OnRBtnUp(20, 17 + 34 + 5);
        EXPECT_TRUE(mgr().GetWindow(18) == nullptr);
        state.m_partyLists.windowLock = 0;
        // The friend tab invites an online friend who is not in the party.
        PartyMemberInfo friendRecord = Member(4004, "Halvard");
        state.AddFriend(friendRecord);
        // The tab control's value and the list's own number differ: value 1 selects the friend
        // page, which the list keeps as tab 0. The party page is tab 1.
        list->SendMsg(nullptr, 6, UIMessengerGroupWnd::kTabId, 1);
        ASSERT_EQ(list->tab, 0);
        list->selected = 0;
        list->SendMsg(nullptr, 49);
        EXPECT_EQ(entryIds(), (std::vector<int>{7, 58, 19, 5}));
        choose(5);
    });
    // Four entries were chosen but only two requests reach the game mode; pinning, the first time
    // and again, adds none of its own.
    EXPECT_EQ(requests, (std::vector<Request>{{268, 0, "Oruna"}, {59, 0, "Halvard"}}));
}

TEST_F(PartyWindowsTest, TheKeysOpenTheListAtItsPageAndCloseIt) {
    // The key table answers the key's number as the behaviour.
    tal::test::TempDir dir{true};
    // With this script the captured key number is itself the behaviour number, so the test picks a
    // behaviour without depending on a real key assignment.
    dir.Write("keys.lua", "function GetBehaviorOfHotKey(option, key, modifier) return key end\n");
    CGameState& state = GetGameState();
    state.m_luaMgr = std::make_unique<CLuaMgr>();
    state.m_luaMgr->Init();
    ASSERT_TRUE(state.m_luaMgr->LoadFile("keys", false, true));
    state.SetKeyedOption(5, 0, 0);
    // Sets the captured key as a key press would leave it, then lets the window manager look up
    // and run the behaviour.
    auto press = [&](int behaviour) {
        mgr().m_capturedKey = behaviour;
        mgr().m_capturedModifier = 0;
        mgr().RunHotKeyBehaviour(4);
    };
    UIWindowMgr::RegisterWindowClass(0, [] { return static_cast<UIWindow*>(new UIFrameWnd); });
    ASSERT_NE(mgr().MakeWindow(0), nullptr);
    press(105);
    auto* list = dynamic_cast<UIMessengerGroupWnd*>(mgr().GetWindow(34));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->tab, 1) << "the party page";
    // Behaviour 104 belongs to the friend page. As the list is open at the party page, it changes
    // the page and keeps the window; only a key whose page already shows closes the list.
    press(104);
    ASSERT_EQ(mgr().GetWindow(34), list);
    EXPECT_EQ(list->tab, 0) << "the friend page, in the same window";
    press(104);
    EXPECT_EQ(mgr().GetWindow(34), nullptr) << "the same key again closes it";
    // The class registration and the Lua manager are held outside the fixture, so they are taken
    // back here for the tests that follow.
    UIWindowMgr::RegisterWindowClass(0, nullptr);
    state.CloseLuaMgr();
}

TEST_F(PartyWindowsTest, ARowDroppedOutsideTheListPinsItsMemberOnce) {
    CGameState& state = GetGameState();
    state.AddPartyMember(Member(2001, "Mirelda", 0));
    state.AddPartyMember(Member(3003, "Oruna"));
    InGame([&] {
        auto* list = dynamic_cast<UIMessengerGroupWnd*>(mgr().MakeWindow(34));
        ASSERT_NE(list, nullptr);
        // At (400, 100) the list covers the first drop point, (450, 200), but leaves the slot
        // column at the left edge uncovered.
        list->Move(400, 100);
        list->SendMsg(nullptr, 23);
        // Pressing the second row makes the drag image; a drop inside the list makes nothing.
        list->OnLBtnDown(60, 17 + 34 + 10);
        ASSERT_TRUE(mgr().IsDraggingIconWindow());
        list->DropMember(450, 200, 1);
        EXPECT_EQ(mgr().IconWindowCount(), 0u);
        // Dropped in the column at its third row: that slot.
        list->DropMember(60, 180 + 2 * 40 + 5, 1);
        ASSERT_EQ(mgr().IconWindowCount(), 1u);
        EXPECT_EQ(static_cast<tal::ui::MiniPartySlotWindow*>(mgr().FindIconWindowByMember(3003))->slot, 2);
        EXPECT_EQ(state.GetKeyValue(3003).slot, 2);
        // A pinned member's row neither drags nor pins again.
        mgr().CancelDragMiniPartyWnd();
        list->OnLBtnDown(60, 17 + 34 + 10);
        EXPECT_FALSE(mgr().IsDraggingIconWindow());
        list->DropMember(60, 300, 1);
        EXPECT_EQ(mgr().IconWindowCount(), 1u);
    });
}

// The asked height is first held to the layout's minimum, then cut to whole rows below 58 of fixed
// height. A height of 100 is raised to 326, and (326 - 58) / 34 gives 7 rows, so 296. In the small
// layout 179 gives (179 - 58) / 27 = 4 rows, so 166. The limit of twelve rows holds 1000 down to
// 466.
TEST_F(PartyWindowsTest, TheListSizesToWholeRows) {
    auto* list = dynamic_cast<UIMessengerGroupWnd*>(mgr().MakeWindow(34));
    ASSERT_NE(list, nullptr);
    const struct {
        const char* what;
        int control, w, h;
        int width, height, visible;
    } cases[] = {
        {"full, as tall as asked: twelve rows at most", 7, 273, 1000, 273, 12 * 34 + 58, 12},
        {"full, too small: at least 326", 7, 100, 100, 273, 58 + 7 * 34, 7},
        {"small layout: 243 wide, at least 179", 187, 0, 0, 243, 58 + 4 * 27, 4},
        {"back to the full layout", 508, 0, 0, 273, 58 + 7 * 34, 7},
    };
    // The cases share one window and build on each other: the last one returns from the small
    // layout that the one before it set.
    for (const auto& c : cases) {
        // Control 7 is the resize handle, which sends message 14 with the wanted size; the other
        // ids are layout buttons pressed through message 6, and their w and h are unused.
        if (c.control == 7)
            list->SendMsg(nullptr, 14, 7, c.w, c.h);
        else
            list->SendMsg(nullptr, 6, c.control);
        EXPECT_EQ(std::make_tuple(list->width, list->height, list->visibleRows),
                  std::make_tuple(c.width, c.height, c.visible))
            << c.what;
    }
}

TEST_F(PartyWindowsTest, FriendOptionsStayInTheGameState) {
    // A reference into the game state, so later checks see what the window writes without fetching
    // it again.
    OptionBlock& options = GetGameState().m_options;
    options.m_isShowWhisperWnd = 1;
    options.m_isShowWhisperWnd_Friend = 0;
    options.m_isPlayWhisperOpenSound = 1;
    auto* window = dynamic_cast<UIFriendOptionWnd*>(mgr().MakeWindow(68));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::make_tuple(options.m_isShowWhisperWnd, options.m_isShowWhisperWnd_Friend, options.m_isPlayWhisperOpenSound),
              std::make_tuple(1, 0, 1))
        << "opening writes back what the game state held";
    // The change reaches the game state as soon as the box changes; the window needs no
    // confirmation and need not be closed.
    window->friendsBox->SetCheck(1);
    EXPECT_EQ(std::make_tuple(options.m_isShowWhisperWnd, options.m_isShowWhisperWnd_Friend, options.m_isPlayWhisperOpenSound),
              std::make_tuple(1, 1, 1));
    window->soundBox->SetCheck(0);
    EXPECT_EQ(options.m_isPlayWhisperOpenSound, 0);
    mgr().DeleteWindow(68);
    MouseFrame(700, 500);
    window = dynamic_cast<UIFriendOptionWnd*>(mgr().MakeWindow(68));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::make_tuple(window->othersBox->state, window->friendsBox->state, window->soundBox->state),
              std::make_tuple(1, 1, 0))
        << "reopened, the boxes show the kept values";

    // Any other true value reads as a ticked box, and the game state keeps what the box shows.
    mgr().DeleteWindow(68);
    MouseFrame(700, 500);
    options.m_isShowWhisperWnd = 7;
    options.m_isPlayWhisperOpenSound = -1;
    // Nothing is clicked between opening and checking: making the window is what turns 7 and -1
    // into 1.
    ASSERT_NE(mgr().MakeWindow(68), nullptr);
    EXPECT_EQ(std::make_tuple(options.m_isShowWhisperWnd, options.m_isShowWhisperWnd_Friend, options.m_isPlayWhisperOpenSound),
              std::make_tuple(1, 1, 1));
}

// Counts the repaints of the list and otherwise draws as the real one does. The counter is static,
// so it can be read and reset without going through a particular window.
class CountingList : public UIMessengerGroupWnd {
public:
    void OnDraw() override {
        ++draws;
        UIMessengerGroupWnd::OnDraw();
    }
    static int draws;
};
int CountingList::draws = 0;

TEST_F(PartyWindowsTest, TwelveHpUpdatesInAFrameRepaintOnce) {
    CGameState& state = GetGameState();
    state.AddPartyMember(Member(2001, "Mirelda", 0));
    state.m_identity.statusParams[5] = 300;
    state.m_identity.statusParams[6] = 900;
    // The list is made by id, so the counting class has to be registered under 34 before
    // MakeWindow is called.
    UIWindowMgr::RegisterWindowClass(34, [] { return static_cast<UIWindow*>(new CountingList); });
    InGame([&] {
        auto* list = dynamic_cast<CountingList*>(mgr().MakeWindow(34));
        ASSERT_NE(list, nullptr);
        UIMiniPartyWnd* mini = UIMiniPartyWnd::CreateForMember(0, state.GetPartyMemberAt(0));
        // The first draw uses up the repaint that opening the windows causes; the counter starts
        // after it.
        mgr().Draw();
        CountingList::draws = 0;
        for (int i = 0; i < 12; ++i) {
            state.m_identity.statusParams[5] = 300 + i;
            // Each update goes to the list and to the pinned window, with the game state kept in
            // step, so whichever source a gauge reads gives the same HP.
            list->SendMsg(nullptr, 6, 34, 2001, 300 + i, 900);
            mgr().NotifyIconWindowOfRecord(2001, 300 + i, 900);
        }
        mgr().Draw();
        EXPECT_EQ(CountingList::draws, 1);
        // The last update has i = 11, so both gauges must show 300 + 11 = 311: one repaint must
        // not mean that an earlier value is kept.
        EXPECT_EQ(list->gauges[0]->cur1, 311);
        EXPECT_EQ(mini->info->gauge->cur1, 311);
        mgr().Draw();
        EXPECT_EQ(CountingList::draws, 1) << "a steady frame repaints nothing";
    });
}

// A change of the member list redraws the world map's party marks (message
// 60), as an open map would otherwise keep the marks it opened with.
TEST_F(PartyWindowsTest, TheMemberListTellsTheWorldMap) {
    // Counts message 60 and hands each message on to the frame window, so the probe still behaves
    // as an ordinary window.
    struct WorldMapProbe : UIFrameWnd {
        int SendMsg(UIWindow* sender, int msg, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
            if (msg == 60) ++told;
            return UIFrameWnd::SendMsg(sender, msg, a, b, c, d);
        }
        int told = 0;
    };
    GetGameState().AddPartyMember(Member(2001, "Mirelda", 0));
    GetGameState().m_effectWindowWords.partyWord = 1;
    UIWindowMgr::RegisterWindowClass(140, [] { return static_cast<UIWindow*>(new WorldMapProbe); });
    InGame([&] {
        auto* map = dynamic_cast<WorldMapProbe*>(mgr().MakeWindow(140));
        ASSERT_NE(map, nullptr);
        auto* list = dynamic_cast<UIMessengerGroupWnd*>(mgr().MakeWindow(34));
        ASSERT_NE(list, nullptr);
        // Taken after the list is made, so that a message sent while it opens is not counted; only
        // the refresh below has to raise the number.
        const int before = map->told;
        list->SendMsg(nullptr, 23);
        EXPECT_GT(map->told, before);
    });
    // The probe class is local to this test, so its registration goes with it.
    UIWindowMgr::RegisterWindowClass(140, nullptr);
}

}  // namespace party_windows_test
