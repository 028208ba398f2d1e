// Navigation, the flagged map change, the echo answer, target modes, status
// 184, the guild's houses and the windows these notices drive.
#include "NumberedMessages.h"
#include "ShortPacketCheck.h"
#include "StatusTestSupport.h"
#include "app/CModeMgr.h"
#include "foundation/ByteWriter.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "gamestate/GuildRoster.h"
#include "gamestate/NoticeSettings.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
#include "mode/login/LoginSession.h"
#include "network/NoticePackets.h"
#include "script/MsgStr.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/navigation/CNaviMgr.h"
#include "ui/windows/navigation/UIPrivateAirplaneWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Sends navigation, map change, target mode, status and guild house packets through the game
// mode's dispatch and checks the globals, replies and windows they change. Recording windows write
// their messages to one shared list, a chat recorder stands in as window 1, and a queued
// connection keeps the replies. Modal windows are answered by small modes made current for the
// run, whose OnUpdate sets the result that ends it. Much of this state is shared by the process,
// so TearDown clears it.
constexpr uint32_t kNaviPlayerId = 2400001;
constexpr uint32_t kNaviOtherId = 2400002;

// Shared by the recording windows in order of arrival, so one comparison checks who got a message
// as well as when. An entry reads "window:message:first:second".
std::vector<std::string> g_naviWindowMsgs;

class NaviRecordingWindow : public UIWindow {
public:
    explicit NaviRecordingWindow(int id) : id_(id) {}
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        // Message 34 carries a pointer to text as its first value, copied here because the pointer
        // need not outlive the call. Other messages carry a number, which must not be read as an
        // address.
        const char* text = msg == 34 ? reinterpret_cast<const char*>(a) : nullptr;
        const std::string first = text ? std::string(text) : std::to_string(a);
        g_naviWindowMsgs.push_back(std::to_string(id_) + ":" + std::to_string(msg) + ":" + first + ":" +
                                   std::to_string(b));
        return 0;
    }

private:
    int id_;
};

// Used both to register and to unregister, so an id added here is also cleaned up.
constexpr int kNaviWindowIds[] = {16, 60, 91, 196, 308, 318, 340};

class NaviPacketsTest : public ::testing::Test {
protected:
    tal::test::NumberedMessages messages;
    void SetUp() override {
        // The class must be registered before MakeWindow builds window 1 from it. The recorded
        // lines are static and may hold those of an earlier test, hence the clearing.
        UIWindowMgr::RegisterWindowClass(1, [] { return new tal::test::ChatRecorder; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        tal::test::ChatRecorder::Lines().clear();
        GetGameState().m_identity.accountId = kNaviPlayerId;
        g_naviWindowMsgs.clear();
        // This registers the classes without making windows, so a test decides which of them are
        // open.
        for (int id : kNaviWindowIds) UIWindowMgr::RegisterWindowClass(id, [id] { return new NaviRecordingWindow(id); });
    }
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        GetNoticeSettings() = {};
        GetGuildRoster().ClearAgits();
        GetActiveStatuses().clear();
        // The manager is shared by the process: the reset ends a guidance a test started, and the
        // next call drops the maps it added.
        CNaviMgr::GetInstance().Reset(true);
        CNaviMgr::GetInstance().ClearNaviTables();
        for (int id : kNaviWindowIds) UIWindowMgr::RegisterWindowClass(id, nullptr);
        UIWindowMgr::ResetInstance();
    }
    // As the receive loop does: a handler's boxes open once the packet is done.
    bool Dispatch(const Bytes& packet) {
        // The result is kept first, since opening a box can run a whole modal loop before this
        // returns. A test that expects a box must already have made an answering mode current, or
        // nothing would set the result the box waits for.
        const bool handled = mode.DispatchPacket(packet.data(), static_cast<int>(packet.size()));
        UIModalGate::Get().OpenQueued(UIWindowMgr::GetInstance());
        return handled;
    }
    // The chat lines printed by the dispatch of the packet.
    std::vector<tal::test::ChatLineSeen> Lines(const Bytes& packet) {
        // The recorder's list keeps growing through a test, so the lines past this count are the
        // ones the packet printed.
        const size_t before = tal::test::ChatRecorder::Lines().size();
        // EXPECT and not ASSERT, since a fatal assertion returns without a value and this method
        // has to return one.
        EXPECT_TRUE(Dispatch(packet));
        const auto& all = tal::test::ChatRecorder::Lines();
        return {all.begin() + static_cast<std::ptrdiff_t>(before), all.end()};
    }

    // Comes before the mode, which is constructed with its connection.
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

// The size is 2 + 3 + 16 + 3 * 2 = 27 bytes, with signed coordinates; the tests send an x of -4.
Bytes NaviStart(uint8_t type, uint8_t code, uint8_t value, const std::string& map, int16_t x, int16_t y, int16_t id) {
    tal::ByteWriter w;
    w.U16(0x08E2);
    w.U8(type);
    w.U8(code);
    w.U8(value);
    w.FixedString(map, 16);
    w.I16(x);
    w.I16(y);
    w.I16(id);
    return w.Bytes();
}

// For packets of fixed length: the id goes low byte first and the body follows with no length
// field.
Bytes NaviBytes(uint16_t id, std::initializer_list<uint8_t> body) {
    Bytes bytes = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    bytes.insert(bytes.end(), body);
    return bytes;
}

// Bytes 2 and 3 hold the length of the whole packet, header included, so they are filled in after
// the body. An empty body gives 4 and a body of four bytes gives 8.
Bytes NaviFramed(uint16_t id, const Bytes& body) {
    Bytes bytes = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8), 0, 0};
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

TEST_F(NaviPacketsTest, TheServersNavigationStartsTheRequestWithTheDigitsAsOptionBits) {
    CNaviMgr& navi = CNaviMgr::GetInstance();
    // Sixteen bytes: the name fills its field with no zero after it.
    navi.AddMap(new CNavi_Map(0, "wendmoor_reaches", "Wendmoor Reaches", 120, 80, 5001));
    navi.AddMap(new CNavi_Map(1, "quillhaven", "Quillhaven", 100, 100, 5001));
    struct Case {
        uint8_t code;
        uint8_t options;
    };
    // Each decimal digit of the code that is not zero sets one bit: hundreds 1, tens 2, units 4.
    // So 101 gives 1 + 4 = 5, 10 gives 2, 200 gives 1 and 255 gives 1 + 2 + 4 = 7; the size of a
    // digit does not matter.
    const Case cases[] = {{101, 5}, {10, 2}, {0, 0}, {111, 7}, {200, 1}, {255, 7}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Dispatch(NaviStart(1, c.code, 1, "wendmoor_reaches", -4, 120, 7001)));
        EXPECT_EQ(navi.GetRouteOptions(), c.options) << int(c.code);
        EXPECT_EQ(navi.GetGuidedTarget().kind, 1);
        EXPECT_EQ(navi.GetSelectedMapName(), "wendmoor_reaches");
        EXPECT_TRUE(navi.IsHidden());
    }
    // Type and value both go from 1 to 0 here; the target's kind becomes 0 and the navigation is
    // no longer hidden.
    ASSERT_TRUE(Dispatch(NaviStart(0, 0, 0, "quillhaven", 40, 41, 0)));
    EXPECT_EQ(navi.GetSelectedMapName(), "quillhaven");
    EXPECT_EQ(navi.GetGuidedTarget().kind, 0);
    EXPECT_FALSE(navi.IsHidden());
    // A short packet starts nothing; an unknown map is ignored without a line.
    navi.Reset(true);
    const Bytes full = NaviStart(1, 0, 0, "quillhaven", 1, 1, 0);
    // One byte short, 26 of 27. The kind of -1 checked next is what the reset left, so no field of
    // the cut packet was used.
    Dispatch(Bytes(full.begin(), full.end() - 1));
    EXPECT_EQ(navi.GetGuidedTarget().kind, -1);
    const size_t before = tal::test::ChatRecorder::Lines().size();
    ASSERT_TRUE(Dispatch(NaviStart(1, 0, 0, "nowhere_at_all", 1, 1, 0)));
    EXPECT_EQ(tal::test::ChatRecorder::Lines().size(), before);
}

TEST_F(NaviPacketsTest, TheEchoAnswerIsSentByteExact) {
    // The four body bytes come back in the same order behind the id 0x0A2A, itself written low
    // byte first.
    ASSERT_TRUE(Dispatch(NaviBytes(0x0A29, {0x78, 0x56, 0x34, 0x12})));
    EXPECT_EQ(queued.Sent(), (Bytes{0x2A, 0x0A, 0x78, 0x56, 0x34, 0x12}));
}

TEST_F(NaviPacketsTest, AFlaggedMapChangeRaisesTheWarpFlagAndChangesTheMap) {
    ASSERT_TRUE(Dispatch(tal::net::BuildFlaggedMapChange("mossgate.gat", 31, 77)));
    EXPECT_EQ(GetNoticeSettings().warpFlag, 1);
    EXPECT_EQ(mode.m_isRunning, 0) << "the mode ends for the next map";
    // A reference, so the checks after the second packet read what that packet wrote.
    const tal::LoginSession& session = tal::GetLoginSession();
    EXPECT_TRUE(session.mapChange);
    EXPECT_EQ(session.startX, 31);
    EXPECT_EQ(session.startY, 77);

    tal::ByteWriter server;
    server.U16(0x0A4C);
    server.FixedString("reedmarsh.gat", 16);
    server.U16(12);
    server.U16(13);
    server.U32(0x0100007F);
    server.U16(7011);
    // Lowered again so that the second packet has to raise the flag itself.
    GetNoticeSettings().warpFlag = 0;
    ASSERT_TRUE(Dispatch(server.Bytes()));
    EXPECT_EQ(GetNoticeSettings().warpFlag, 1);
    EXPECT_EQ(session.mapServer.port, 7011);
    EXPECT_EQ(session.mapName, "reedmarsh");
    EXPECT_EQ(session.startX, 12);
    // The session is shared by the process, and the map change noted in it would otherwise reach
    // later tests.
    tal::GetLoginSession() = {};
}

TEST_F(NaviPacketsTest, TargetModesNamesAndValues) {
    struct Case {
        uint16_t id;
        int action, range;
    };
    const Case cases[] = {{0x01F8, 20001, 5}, {0x019E, 10000, 5}, {0x08B4, 40000, 1}, {0x01E4, 20000, 5}};
    for (const Case& c : cases) {
        // Emptied for each row, since the expected mode is 2 throughout and a packet that did
        // nothing would pass on the values of the row before.
        mode.pendingTargetAction = {};
        ASSERT_TRUE(Dispatch(NaviBytes(c.id, {})));
        EXPECT_EQ(mode.pendingTargetAction.mode, 2);
        EXPECT_EQ(mode.pendingTargetAction.action, c.action) << std::hex << c.id;
        EXPECT_EQ(mode.pendingTargetAction.range, c.range);
    }

    Bytes name = NaviBytes(0x01E6, {});
    name.insert(name.end(), 24, 'n');  // no terminator
    ASSERT_TRUE(Dispatch(name));
    EXPECT_EQ(mode.name01E6, std::string(24, 'n'));

    // A reference, so each check below reads the setting as the last packet left it.
    int32_t& value = GetNoticeSettings().value0ADE;
    struct ValueCase {
        Bytes packet;
        int32_t after;
    };
    // The rows run in order on one value. 5 is stored, while 0 and four FF bytes, which read as
    // -1, leave it alone. Of the 0x096B packets, 1 and 2 change nothing and 3 sets the value back
    // to 0.
    const ValueCase values[] = {
        {NaviBytes(0x0ADE, {5, 0, 0, 0}), 5},     {NaviBytes(0x0ADE, {0, 0, 0, 0}), 5},
        {NaviBytes(0x0ADE, {0xFF, 0xFF, 0xFF, 0xFF}), 5}, {NaviBytes(0x096B, {1, 0}), 5},
        {NaviBytes(0x096B, {2, 0}), 5},           {NaviBytes(0x096B, {3, 0}), 0},
    };
    for (const ValueCase& c : values) {
        ASSERT_TRUE(Dispatch(c.packet));
        EXPECT_EQ(value, c.after);
    }
}

TEST_F(NaviPacketsTest, Status184ComesAndGoesOneRecordAtATime) {
    ActiveStatusList& statuses = GetActiveStatuses();
    ASSERT_TRUE(Dispatch(NaviBytes(0x0AF5, {1})));
    // A repeated 1 is not merged with the record already there but adds a second one.
    ASSERT_TRUE(Dispatch(NaviBytes(0x0AF5, {1})));
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[0].id, 184);
    EXPECT_EQ(statuses[0].endTime, kStatusNoEnd);
    EXPECT_EQ(statuses[0].total, 9999);
    EXPECT_EQ(statuses[0].remaining, 9999);
    ASSERT_TRUE(Dispatch(NaviBytes(0x0AF5, {0})));
    EXPECT_EQ(statuses.size(), 1u);
    ASSERT_TRUE(Dispatch(NaviBytes(0x0AF5, {0})));
    // The third removal for two records meets an empty list and has to leave it empty.
    ASSERT_TRUE(Dispatch(NaviBytes(0x0AF5, {0})));
    EXPECT_TRUE(statuses.empty());
}

// The player's own id as the game mode's world would give it.
class NaviPlayerHost : public tal::GameStateHost {
public:
    uint32_t GetPlayerActorId() override { return kNaviPlayerId; }
};

TEST_F(NaviPacketsTest, TheGuildsHousesListAndItsChanges) {
    // The player's id comes from the host here, and the house changes are compared with it.
    NaviPlayerHost host;
    tal::SetGameStateHost(&host);
    GuildRoster& roster = GetGuildRoster();
    // Gives the list something to lose, so that the empty packet is seen to clear it.
    roster.AddAgit(40);
    ASSERT_TRUE(Dispatch(NaviFramed(0x0B27, {})));
    EXPECT_TRUE(roster.castles.empty()) << "length 4 only empties the list";
    // Each body byte is one house id. The second 3 is not added again, and 200 shows that the
    // bytes are read unsigned; as a signed byte it would be -56.
    ASSERT_TRUE(Dispatch(NaviFramed(0x0B27, {3, 9, 3, 200})));
    EXPECT_EQ(roster.castles, (std::vector<int32_t>{3, 9, 200}));

    auto change = [](uint8_t value, uint32_t id1, uint32_t id2) {
        tal::ByteWriter w;
        w.U16(0x0B2B);
        w.U8(value);
        w.U32(id1);
        w.U32(id2);
        return w.Bytes();
    };
    ASSERT_TRUE(Dispatch(change(9, kNaviPlayerId, kNaviPlayerId)));
    EXPECT_EQ(roster.castles, (std::vector<int32_t>{3, 200})) << "id 1 the player removes, whatever id 2";
    // With the player as id 2 alone, the list stays as it is.
    ASSERT_TRUE(Dispatch(change(12, kNaviOtherId, kNaviPlayerId)));
    EXPECT_EQ(roster.castles, (std::vector<int32_t>{3, 200}));
    // With the player in neither id the house is added, and the repeat leaves a single 12.
    ASSERT_TRUE(Dispatch(change(12, kNaviOtherId, kNaviOtherId)));
    ASSERT_TRUE(Dispatch(change(12, kNaviOtherId, kNaviOtherId)));
    EXPECT_EQ(roster.castles, (std::vector<int32_t>{3, 200, 12}));
    tal::SetGameStateHost(nullptr);
}

// Reads the text of each modal box and answers it.
class NaviBoxReadingMode : public CMode {
public:
    // Runs once a frame inside a box's modal loop. The cast gives null when the modal window is no
    // message box, and then no text is kept, but the result is set either way so that the loop
    // ends.
    void OnUpdate() override {
        if (auto* box = dynamic_cast<UIMessageBox*>(UIWindowMgr::GetInstance().GetModal())) texts.push_back(box->Text());
        UIWindowMgr::GetInstance().SetModalResult(UIMessageBox::kOkId);
    }
    std::vector<std::string> texts;
};

// The server's answers to an airship trip, one a frame, from inside the trip
// window's modal run; the notice each leaves is kept.
class NaviAirshipAnswerMode : public CMode {
public:
    NaviAirshipAnswerMode(CGameMode& game, std::vector<uint32_t> kinds) : game_(game), kinds_(std::move(kinds)) {}
    void OnUpdate() override {
        // With the answers used up the run is ended from here, with a result of its own, so that
        // the caller can tell it from a run the game ended.
        if (next_ == kinds_.size()) {
            UIWindowMgr::GetInstance().SetModalResult(kNoMoreAnswers);
            return;
        }
        tal::ByteWriter w;
        w.U16(0x0A4A);
        // The index moves on before the dispatch, so each frame sends the next kind.
        w.U32(kinds_[next_++]);
        const Bytes packet = w.Bytes();
        game_.DispatchPacket(packet.data(), static_cast<int>(packet.size()));
        // Read after the dispatch, so it is the notice that answer left. A plain frame window
        // fails the cast and adds nothing.
        if (auto* window = dynamic_cast<UIPrivateAirplaneWnd*>(UIWindowMgr::GetInstance().GetModal()))
            notices.push_back(window->notice);
    }
    std::vector<std::string> notices;
    static constexpr int kNoMoreAnswers = 7;

private:
    CGameMode& game_;
    std::vector<uint32_t> kinds_;
    size_t next_ = 0;
};

TEST_F(NaviPacketsTest, TheAirshipWindowTakesTheTripAnswersWhileItRuns) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    std::vector<std::string> notices;
    // Runs one modal window to its end and returns the result. The answering mode is a local, so
    // it is taken out as current mode before the lambda returns, and its notices are copied out
    // first.
    auto run = [&](std::vector<uint32_t> kinds, bool airship) {
        NaviAirshipAnswerMode answering(mode, std::move(kinds));
        GetModeMgr().SetCurMode(&answering, 1);
        UIFrameWnd* window = airship ? new UIPrivateAirplaneWnd : new UIFrameWnd;
        window->Create(UIPrivateAirplaneWnd::kWidth, UIPrivateAirplaneWnd::kHeight);
        windows.AddWindow(window);
        // RunAirshipWindow makes the window known to the manager as the one waiting for trip
        // answers; RunModalWindow runs it without that.
        const int result = airship ? windows.RunAirshipWindow(window) : windows.RunModalWindow(window);
        GetModeMgr().SetCurMode(nullptr, 0);
        notices = answering.notices;
        return result;
    };
    // Refusals show their texts, other kinds leave the notice, and success
    // ends the run after its frame: the last answer never comes.
    EXPECT_EQ(run({2, 9, 5, 0, 1}, true), UIWindowMgr::kModalShutDown);
    // Kind 2 sets text 3333 and 9 leaves it; kind 5 sets 3352 and 0 leaves it while ending the
    // run. That makes four notices for five kinds, since kind 1 is not sent.
    EXPECT_EQ(notices, (std::vector<std::string>{MsgStr(3333), MsgStr(3333), MsgStr(3352), MsgStr(3352)}));
    EXPECT_EQ(windows.GetAirshipWindow(), nullptr) << "kept for the run only";
    // Another modal window is not waiting for a trip: success does not end it.
    EXPECT_EQ(run({0}, false), NaviAirshipAnswerMode::kNoMoreAnswers);
}

TEST_F(NaviPacketsTest, AGuildHouseNoticeShowsOnlyWhileTheGuildWindowIsOpen) {
    NaviBoxReadingMode reading;
    // Made current before the dispatches, because Dispatch opens the queued box and needs
    // something to answer it.
    GetModeMgr().SetCurMode(&reading, 1);
    tal::ByteWriter w;
    w.U16(0x0B2D);
    w.U8(1);
    w.U32(37);
    w.U32(82);
    ASSERT_TRUE(Dispatch(w.Bytes()));
    EXPECT_TRUE(reading.texts.empty());
    // The same packet is sent again and window 60 is the one thing changed, so the box depends on
    // that window being open.
    UIWindowMgr::GetInstance().MakeWindow(60);
    ASSERT_TRUE(Dispatch(w.Bytes()));
    EXPECT_EQ(reading.texts, std::vector<std::string>{MsgStr(3632)});
    GetModeMgr().SetCurMode(nullptr, 0);
}

TEST_F(NaviPacketsTest, WindowNoticesReachOpenWindowsOnly) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // Not open: nothing happens.
    ASSERT_TRUE(Dispatch(NaviBytes(0x0B49, {1, 0})));
    ASSERT_TRUE(Dispatch(NaviBytes(0x01A0, {1})));
    EXPECT_TRUE(g_naviWindowMsgs.empty());

    // This packet makes window 340 itself; the three below are made by the test.
    ASSERT_TRUE(Dispatch(NaviBytes(0x0B50, {})));
    ASSERT_NE(windows.GetWindow(340), nullptr);
    for (int id : {16, 91, 196}) windows.MakeWindow(id);
    g_naviWindowMsgs.clear();  // what making them sent
    ASSERT_TRUE(Dispatch(NaviBytes(0x0B49, {3, 0})));
    ASSERT_TRUE(Dispatch(NaviBytes(0x0B4B, {0, 0})));
    ASSERT_TRUE(Dispatch(NaviBytes(0x0B4B, {1, 0})));
    // The last four bytes are 10 27 00 00, low byte first 0x2710 = 10000, the second value of the
    // third expected message.
    ASSERT_TRUE(Dispatch(NaviBytes(0x0B54, {0, 0, 0x10, 0x27, 0, 0})));
    ASSERT_TRUE(Dispatch(NaviBytes(0x01A0, {1})));
    ASSERT_TRUE(Dispatch(NaviBytes(0x08B6, {0})));
    ASSERT_TRUE(Dispatch(NaviBytes(0x08D6, {0, 0, 0, 0})));

    // The warp list: made afresh, each name cut at 15 letters, empty ones left out.
    Bytes names;
    const std::string full(16, 'p');
    for (const std::string& n : {std::string("frost"), std::string(), full}) {
        // The field starts as zeros, so "frost" is padded, while the 16 letters of the last name
        // fill it and leave no zero at its end.
        Bytes field(16, 0);
        std::copy(n.begin(), n.end(), field.begin());
        names.insert(names.end(), field.begin(), field.end());
    }
    ASSERT_TRUE(Dispatch(NaviFramed(0x0ABF, names)));
    // In the order the packets were sent. Window 308 comes from the warp list and was not made by
    // the test; its three fields give two messages, as the empty one is skipped.
    const std::vector<std::string> expected = {
        "340:64:1:3", "340:64:2:0", "340:64:0:10000", "91:80:1:7", "196:80:1:3", "16:75:0:0",
        "308:34:frost:0", "308:34:" + std::string(15, 'p') + ":0"};
    EXPECT_EQ(g_naviWindowMsgs, expected);

    // With 3 this packet sent window 340 a message; with 2 it prints a chat line.
    const auto lines = Lines(NaviBytes(0x0B49, {2, 0}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, MsgStr(2517));
    EXPECT_EQ(lines[0].colour, 0x0000FFu);
}

TEST_F(NaviPacketsTest, ShortAndArbitraryPacketsAreSafe) {
    struct Case {
        uint16_t id;
        int minimum;
    };
    // The minimum is the full size of a fixed packet, such as 2 + 16 + 2 + 2 + 4 + 2 = 28 for
    // 0x0A4C. For the framed 0x0ABF and 0x0B27 it is the 4 header bytes.
    const Case cases[] = {{0x0A29, 6},  {0x08D6, 6},  {0x0A4A, 6},  {0x08E2, 27}, {0x0A4B, 22}, {0x0A4C, 28},
                          {0x01E6, 26}, {0x0ADE, 6},  {0x096B, 4},  {0x0AF5, 3},  {0x01A0, 3},  {0x08B6, 3},
                          {0x0ABF, 4},  {0x0B27, 4},  {0x0B2B, 11}, {0x0B2D, 11}, {0x0B2E, 4},  {0x0B49, 4},  {0x0B4B, 4},
                          {0x0B54, 8},  {0x0B6E, 14}};
    // Raised for each id, so that no two packets are tried with the same seed.
    uint8_t seed = 3;
    for (const Case& c : cases) tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, seed++);
    // Arbitrary bytes of full length can count as a map change and write into the shared session.
    tal::GetLoginSession() = {};
}

}  // namespace
