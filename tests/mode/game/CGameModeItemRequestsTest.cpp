// The item requests: wearing and taking off, the set exchange, a shortcut
// slot, the close notices; their refusals and their turns on a set clock;
// the camera shake asked by either entry.
#include "app/CModeMgr.h"
#include "app/ShellHosts.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "network/CPacketLengthTable.h"
#include "script/MsgStr.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "script/ItemInfo.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using tal::test::QueuedConnection;

// A window that keeps the messages it was sent.
class NotedWindow : public UIWindow {
public:
    // Keeps the message number and its first two arguments, narrowed to int, and drops the rest.
    // The base class is not called, so the message has no other effect.
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        notes.push_back({msg, static_cast<int>(a), static_cast<int>(b)});
        return 0;
    }
    struct Note {
        int msg, a, b;
    };
    std::vector<Note> notes;
};

// Index and count are all that differ between the items made here. The rest is fixed, so a
// request's bytes can be traced back to the index.
ItemInfo Item(int32_t index, int32_t count) {
    ItemInfo item;
    item.index = index;
    item.count = count;
    item.identified = 1;
    item.location = 0x10;
    item.itemId = "1204";
    return item;
}

// Drives one game mode through SendMsg and reads the outcome from the queued connection and the
// window manager's chat lines. Members are built in the order declared and destroyed in reverse,
// so the mode goes before the connection it was given.
class CGameModeItemRequestsTest : public ::testing::Test {
protected:
    void SetUp() override { LoadMsgStringTable(0); }
    void TearDown() override {
        // The game state and the window manager outlive a test, so what the tests put there is
        // taken out again.
        GetGameState().ClearInventoryAndEquip();
        GetGameState().ClearCostumeEquipItems();
        GetGameState().m_skillShortcuts = SkillShortcutBlocks{};
        // One test registers a factory that holds a reference to its own local variable. It has to
        // go before anything asks for window 138 again.
        UIWindowMgr::RegisterWindowClass(138, nullptr);
        UIWindowMgr::ResetInstance();
    }

    // The bytes one message sends (the connection's queue grows by them).
    Bytes Send(int message, intptr_t a = 0, intptr_t b = 0) {
        // The queue is not emptied between messages, so its old length marks where the new bytes
        // start. If 8 bytes were queued and a message adds 4, just those 4 are returned; a refused
        // message gives an empty result.
        const size_t before = queued.Sent().size();
        asMode.SendMsg(message, a, b, 0, 0);
        const Bytes all = queued.Sent();
        return Bytes(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    }

    std::string LastChatLine() {
        const auto lines = UIWindowMgr::GetInstance().PendingChatLines();
        return lines.empty() ? std::string() : lines.back().text;
    }

    tal::test::ManualMillisecondClock clock{500000};
    QueuedConnection queued;
    CGameMode mode{queued.connection};
    CMode& asMode = mode;  // as the windows reach it
};

TEST_F(CGameModeItemRequestsTest, EachMessageSendsItsPacket) {
    GetGameState().SetEquipSlot(4, Item(0x0207, 1));
    GetGameState().SetCostumeSlot(3, Item(0x0309, 1));
    // The last two arguments are the slot and the bank: this fills slot 2 of bank 0. The "main
    // bank" case below must send the same values, 1, then 0x01020304 low byte first, then 7 in two
    // bytes.
    GetGameState().SetShortcutSlot(1, 0x01020304, 7, 2, 0);
    GetGameState().SetShortcutSlot(0, 501, 3, 5, 1);
    // Extra slots are numbered from 0 here but follow the ordinary ones in message 313, where
    // extra slot 1 is asked for as 36 + 1 = 37.
    GetGameState().SetExtraShortcutSlot(0, 0x0A0B, 9, 1);
    const ItemInfo setItem = Item(0x0C0D, 1);
    // An empty packet means that nothing may be sent. Numbers travel low byte first: "wear" turns
    // 0x0105 into 05 01 and 0x00200010 into 10 00 20 00. A cash-shop tab of 10 goes out as it is,
    // while 11 and -3 go out as 0.
    struct Case {
        const char* what;
        int message;
        intptr_t a, b;
        Bytes packet;
    } cases[] = {
        {"wear", 19, 0x0105, 0x00200010, {0x98, 0x09, 0x05, 0x01, 0x10, 0x00, 0x20, 0x00}},
        {"take off", 20, 4, 0, {0xAB, 0x00, 0x07, 0x02}},
        {"take off a costume", 20, 3, 1, {0xAB, 0x00, 0x09, 0x03}},
        {"nothing worn there", 20, 5, 0, {}},
        {"exchange the sets", 304, 0, 0, {0x9C, 0x0A}},
        {"a slot of the main bank", 313, 2, 0, {0x21, 0x0B, 0, 0, 2, 0, 1, 0x04, 0x03, 0x02, 0x01, 7, 0}},
        {"a slot of the second bank", 313, 5, 1, {0x21, 0x0B, 1, 0, 5, 0, 0, 0xF5, 0x01, 0, 0, 3, 0}},
        {"the second extra slot", 313, 37, 0, {0x21, 0x0B, 0, 0, 37, 0, 0, 0x0B, 0x0A, 0, 0, 9, 0}},
        {"an empty slot", 313, 8, 0, {0x21, 0x0B, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no extra slots on the second bank", 313, 36, 1, {}},
        {"no such slot", 313, -1, 0, {}},
        {"no such bank", 313, 1, 2, {}},
        {"a cash-shop tab", 323, 10, 0, {0x6D, 0x0B, 10, 0, 0, 0}},
        {"a tab out of range", 323, 11, 0, {0x6D, 0x0B, 0, 0, 0, 0}},
        {"a negative tab", 323, -3, 0, {0x6D, 0x0B, 0, 0, 0, 0}},
        {"para shop closed", 292, 0, 0, {0xD8, 0x09}},
        {"barter closed", 309, 0, 0, {0x12, 0x0B}},
        {"expanded barter closed", 322, 0, 0, {0x58, 0x0B}},
        {"a shortcut key", 41, 3, 1, {}},
        {"egg list closed", 146, -1, 0, {}},
        {"shop window closed", 291, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock moves on before each case, so that a turn taken by the case before cannot be
        // the reason for an empty result.
        clock.Advance(CGameMode::kSetSwitchGapMs);
        EXPECT_EQ(Send(c.message, c.a, c.b), c.packet);
        if (c.packet.empty()) continue;
        // The first two bytes are the packet type, so 98 09 is looked up as 0x0998. The length
        // table has to agree with the number of bytes sent, or the receiver would split the stream
        // in the wrong place.
        const auto [kind, size] = PacketLengthTable().Find(c.packet[0] | (c.packet[1] << 8));
        EXPECT_EQ(size, static_cast<int>(c.packet.size()));
    }
    clock.Advance(CGameMode::kSetSwitchGapMs);
    // Message 305 carries the address of an ItemInfo, not an index. The packet holds the item's
    // index, 0x0C0D as 0D 0C.
    EXPECT_EQ(Send(305, reinterpret_cast<intptr_t>(&setItem)), (Bytes{0xCE, 0x0A, 0x0D, 0x0C}));
    clock.Advance(CGameMode::kSetSwitchGapMs);
    EXPECT_EQ(Send(305, 0), Bytes{}) << "no item, no request";
}

// With G as the gap, a wear goes out at 0 and a take-off at G-1. The wear at G passes, and the
// take-off is refused at 2G-2, when G-1 has elapsed, but passes at 2G-1. So a request passes once
// exactly G has elapsed, and a refused one does not restart the wait.
TEST_F(CGameModeItemRequestsTest, WearAndTakeOffWaitTheirTurn) {
    GetGameState().SetEquipSlot(4, Item(12, 1));
    ASSERT_FALSE(Send(87, 10, 1).empty());
    clock.Advance(CGameMode::kEquipGapMs - 1);
    EXPECT_TRUE(Send(19, 11, 1).empty()) << "one turn for both wear messages";
    EXPECT_TRUE(Send(87, 11, 1).empty());
    EXPECT_FALSE(Send(20, 4, 0).empty()) << "taking off keeps its own turn";
    clock.Advance(1);
    EXPECT_FALSE(Send(19, 11, 1).empty());
    clock.Advance(CGameMode::kEquipGapMs - 2);
    EXPECT_TRUE(Send(20, 4, 0).empty());
    clock.Advance(1);
    EXPECT_FALSE(Send(20, 4, 0).empty());
}

TEST_F(CGameModeItemRequestsTest, SetExchangeWaitsTenSecondsAndSaysHowLong) {
    const ItemInfo setItem = Item(3, 1);
    ASSERT_FALSE(Send(304).empty());
    // The seconds left are rounded up: 1500 ms after the request 8500 remain, shown as 9, and 8999
    // ms after it 1001 remain, shown as 2. The two messages alternate because they share one turn.
    const struct {
        uint32_t after;
        int message;
        const char* secondsLeft;
    } waits[] = {{0, 305, "10"}, {1500, 304, "9"}, {8999, 305, "2"}, {9999, 304, "1"}};
    for (const auto& w : waits) {
        SCOPED_TRACE(w.after);
        // Times are counted from the first request at 500000. The refusals in between must not
        // push the end of the wait further away.
        clock.Set(500000 + w.after);
        EXPECT_TRUE(Send(w.message, reinterpret_cast<intptr_t>(&setItem)).empty());
        EXPECT_EQ(LastChatLine(), w.secondsLeft + MsgStr(3230));
    }
    clock.Set(500000 + CGameMode::kSetSwitchGapMs);
    EXPECT_FALSE(Send(305, reinterpret_cast<intptr_t>(&setItem)).empty());
    // The item request passed at exactly the gap and began a new wait, so one millisecond short of
    // the next gap is still too early.
    clock.Advance(CGameMode::kSetSwitchGapMs - 1);
    EXPECT_TRUE(Send(304).empty()) << "the item request stamps the same turn";
}

TEST_F(CGameModeItemRequestsTest, WearIsRefusedWithANotice) {
    ItemInfo damaged = Item(21, 1), binding = Item(22, 1);
    damaged.damaged = 1;
    binding.bindWord = 1;
    // Index 20, used in the window cases below, is not in the bag. Those refusals therefore come
    // from the open window and not from the item.
    GetGameState().m_itemLists.inventory = {damaged, binding};
    // Something is worn in slot 4, so the take-off has an item to send and its silence is due to
    // window 31.
    GetGameState().SetEquipSlot(4, Item(23, 1));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();

    // A window of 0 means none is opened, which leaves the damaged item, index 21, as the reason
    // for the refusal. For message 20 the index is a worn slot.
    const struct {
        int window;
        int message;
        intptr_t index;
        int notice;
    } refusals[] = {
        {31, 19, 20, 1699}, {31, 20, 4, 1699}, {335, 19, 20, 3688}, {342, 19, 20, 3688}, {0, 19, 21, 699},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.notice);
        if (r.window) {
            ASSERT_NE(windows.MakeWindow(r.window), nullptr);
        }
        EXPECT_TRUE(Send(r.message, r.index, 0x10).empty());
        EXPECT_EQ(LastChatLine(), MsgStr(r.notice));
        // The window is removed so that the next row is refused for its own window.
        if (r.window) windows.RemoveAllWindows();
    }
    // The clock has not moved since the refusals, so this also shows that they took no turn.
    EXPECT_FALSE(Send(87, 21, 0x10).empty()) << "the other wear message checks nothing of the item";

    // A binding item asks first; the request waits for the answer. Without
    // the asking window the item is worn at once.
    clock.Advance(CGameMode::kEquipGapMs);
    EXPECT_FALSE(Send(19, 22, 0x10).empty());
    EXPECT_EQ(UIWindowMgr::GetInstance().GetWindow(138), nullptr);
    clock.Advance(CGameMode::kEquipGapMs);
    NotedWindow* confirm = nullptr;
    // The factory stores the new window in the local pointer, which lets the test read the notes
    // of a window that the manager asked for.
    UIWindowMgr::RegisterWindowClass(138, [&confirm] { return confirm = new NotedWindow; });
    EXPECT_TRUE(Send(19, 22, 0x10).empty());
    ASSERT_NE(confirm, nullptr);
    // The window gets one message with the index and the location, the two values needed to send
    // the request once the player agrees.
    ASSERT_EQ(confirm->notes.size(), 1u);
    EXPECT_EQ(confirm->notes[0].msg, 91);
    EXPECT_EQ(confirm->notes[0].a, 22);
    EXPECT_EQ(confirm->notes[0].b, 0x10);
    // The clock stands still between the question and this message, so it would be refused if
    // asking had used up the turn.
    EXPECT_FALSE(Send(87, 22, 0x10).empty()) << "the asking took no turn";
}

TEST_F(CGameModeItemRequestsTest, TheCameraShakesWhenThePlayerAllowsIt) {
    // With the option on, 1 gives 200, and the other values tried come out as no less than 650: 0
    // and 649 become 650, 900 stays 900. With the option off the view is left untouched.
    const struct {
        uint8_t option;
        int64_t value;
        bool shakes;
        uint32_t duration;
    } cases[] = {{1, 0, true, 650}, {1, 1, true, 200}, {1, 649, true, 650}, {1, 900, true, 900}, {0, 1, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        GetCameraOptions().shake = c.option;
        // The cases share one view. Without clearing it, the last case would still see the 900 of
        // the case before.
        mode.view->shaking = 0;
        mode.view->shakeDuration = 0;
        // Actors reach the game mode through the world's entry, windows and timed jobs through the mode's.
        const bool fromWorld = c.value % 2 == 0;
        if (fromWorld)
            static_cast<tal::WorldHost&>(mode).SendMsg(122, c.value, 0, 0, 0);
        else
            mode.SendMsg(122, static_cast<int>(c.value), 0, 0, 0);
        EXPECT_EQ(mode.view->shaking != 0, c.shakes);
        EXPECT_EQ(mode.view->shakeDuration, c.duration);
        if (c.shakes) {
            EXPECT_FLOAT_EQ(mode.view->shakeDistAmp, 0.24f);
        }
    }
    // The camera options are global and TearDown leaves them alone, so the test puts the defaults
    // back itself.
    GetCameraOptions() = CameraOptions{};
}

TEST_F(CGameModeItemRequestsTest, TheShakeAmplitudesComeFromThreeAddressesWhateverTheOption) {
    GetCameraOptions().shake = 0;
    // The three values differ, so the 0.3 found in the view can have come from the second address
    // alone.
    const float target = 1.5f, distance = 0.3f, lateral = 0.25f;
    static_cast<tal::WorldHost&>(mode).SendMsg(135, reinterpret_cast<intptr_t>(&target),
                                               reinterpret_cast<intptr_t>(&distance),
                                               reinterpret_cast<intptr_t>(&lateral), 0);
    EXPECT_FLOAT_EQ(mode.view->shakeDistAmp, 0.3f);
    // A missing address changes nothing.
    const float other = 0.9f;
    // The null is the second address, the one that the amplitude checked here is read from, so the
    // 0.3 of the first call must still stand.
    asMode.SendMsg(135, reinterpret_cast<intptr_t>(&other), 0, reinterpret_cast<intptr_t>(&other), 0);
    EXPECT_FLOAT_EQ(mode.view->shakeDistAmp, 0.3f);
    GetCameraOptions() = CameraOptions{};
}

TEST_F(CGameModeItemRequestsTest, AShoutSaysALineOfItsFileAsThePlayersChat) {
    tal::test::TempDir dir(true);
    GetGameState().SetCharName("Mirelda");
    std::string scream, joke;
    // All lines of a file are alike, so the expected text is the same whichever line is picked.
    for (int i = 0; i < 114; ++i) scream += "Aaah\r\n";
    // Overlong lines are cut to a chat line's length.
    for (int i = 0; i < 117; ++i) joke += std::string(1000, 'z') + "\n";
    dir.Write("data/DC_scream.txt", scream);
    dir.Write("data/BA_frostjoke.txt", joke);
    // A new manager starts without pending lines, so what is read afterwards comes from the shout
    // just made.
    UIWindowMgr::ResetInstance();
    asMode.SendMsg(165, 0, 0, 0, 0);
    EXPECT_EQ(LastChatLine(), "Mirelda : Aaah");
    UIWindowMgr::ResetInstance();
    asMode.SendMsg(165, 1, 0, 0, 0);
    // The chat window wraps the long line into pieces.
    std::string shown;
    for (const auto& piece : UIWindowMgr::GetInstance().PendingChatLines()) shown += piece.text;
    EXPECT_EQ(shown.rfind("Mirelda :", 0), 0u);
    // The name holds no z, so this counts the joke's own letters: 255 of the 1000 are left,
    // however the window split them.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 'z'), 255);
    // A missing, empty or unknown file says nothing.
    dir.Write("data/DC_scream.txt", "");
    // Variant 0 now finds an empty file, while 2 and -1 belong to no file.
    for (int variant : {0, 2, -1}) {
        UIWindowMgr::ResetInstance();
        asMode.SendMsg(165, variant, 0, 0, 0);
        EXPECT_EQ(LastChatLine(), "") << variant;
    }
    ::remove("data/BA_frostjoke.txt");
    asMode.SendMsg(165, 1, 0, 0, 0);
    EXPECT_EQ(LastChatLine(), "");
    GetGameState().SetCharName(nullptr);
}

// A game mode that runs only the test's body, as the current mode.
class BodyMode : public CGameMode {
public:
    BodyMode(CConnection& connection, std::function<void()> body) : CGameMode(connection), body_(std::move(body)) {}
    // Takes the place of the normal set-up. Registering itself is what lets the game state and the
    // windows find this mode while the body runs.
    void Init(const char*) override { SetGameMode(this); }
    // Quit is called after the body, so the manager's loop ends after this one pass.
    int Run() override {
        body_();
        GetModeMgr().Quit();
        return 0;
    }
    void Exit() override {}

private:
    std::function<void()> body_;
};

class CurrentGameModeTest : public CGameModeItemRequestsTest {
protected:
    // Runs the body inside a real mode manager. The BodyMode it makes writes to the fixture's
    // queue, so the test can check the bytes after the run is over.
    void RunAsCurrentMode(std::function<void()> body) {
        tal::InstallShellHosts();
        GetModeMgr() = CModeMgr();
        // The factory refers to the body and the queue by reference. The manager is replaced right
        // after the run, before those references end.
        GetModeMgr().SetModeFactory([&](int) -> CMode* { return new BodyMode(queued.connection, body); });
        GetModeMgr().Run(1, "frostwick");
        GetModeMgr() = CModeMgr();
        ClearQuitFlag();
        tal::UninstallShellHosts();
    }
};

// No message is sent by hand: setting the slot must reach the current mode by itself and give the
// packet of message 313, here slot 4 of bank 0 with 1, 77 and 2.
TEST_F(CurrentGameModeTest, ASlotSetInTheGameStateGoesToTheServer) {
    RunAsCurrentMode([] { GetGameState().SetShortcutSlot(1, 77, 2, 4, 0); });
    EXPECT_EQ(queued.Sent(), (Bytes{0x21, 0x0B, 0, 0, 4, 0, 1, 77, 0, 0, 0, 2, 0}));
}

TEST_F(CurrentGameModeTest, ClosingTheShopAndBarterWindowsTellsTheServer) {
    RunAsCurrentMode([] {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        // The first three windows send their notices in this order, the same bytes as messages
        // 292, 309 and 322. Windows 90 and 23 must add nothing.
        for (int id : {256, 335, 342, 90, 23}) {
            // A failed ASSERT leaves just the lambda, so the mode still quits and the manager is
            // still put back.
            ASSERT_NE(windows.MakeWindow(id), nullptr) << id;
            windows.DeleteWindow(id);
        }
    });
    EXPECT_EQ(queued.Sent(), (Bytes{0xD8, 0x09, 0x12, 0x0B, 0x58, 0x0B}));
}

TEST_F(CGameModeItemRequestsTest, TheSavedCaptureRootGoesAfterTheModalBox) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    UIWindow* held = windows.MakeWindow(8);
    ASSERT_NE(held, nullptr);

    // The saved pointer is dropped in both halves; the flag decides whether the window is also
    // queued for removal. The flag is cleared along with it, so that a later call does not remove
    // another window.
    windows.m_savedCaptureRoot = held;
    windows.m_deleteSavedCaptureRoot = 0;
    mode.DeleteSavedCaptureRoot();
    EXPECT_EQ(windows.m_savedCaptureRoot, nullptr);
    EXPECT_FALSE(windows.IsRemovalQueued(held)) << "not asked for: it stays";

    windows.m_savedCaptureRoot = held;
    windows.m_deleteSavedCaptureRoot = 1;
    mode.DeleteSavedCaptureRoot();
    EXPECT_TRUE(windows.IsRemovalQueued(held));
    EXPECT_EQ(windows.m_savedCaptureRoot, nullptr);
    EXPECT_EQ(windows.m_deleteSavedCaptureRoot, 0);
}

}  // namespace
