// The battleground entry queues: the queue list read through the real Lua
// state, the requests on the wire byte for byte, the eight replies turned
// into windows, chat lines, boxes and sounds, and the replay's chunk.
#include "ShortPacketCheck.h"
#include "contents/entryqueue/CEntryQueueMgr.h"
#include "foundation/ByteWriter.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/GameModeHosts.h"
#include "mode/game/QueuedConnection.h"
#include "script/LuaCFunctions.h"
#include "script/MsgStr.h"
#include "support/FakeGameTopicHost.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIModalGate.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIMenuIconWnd.h"
#include "ui/windows/shortcut/ShortcutWindows.h"
#include "ui/windows/shortcut/UIButtonsOfBasicWnd.h"
#include "ui/windows/booking/BookingTestSupport.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <optional>
#include <string>
#include <vector>

namespace entry_queue_test {

using booking_test::Bytes;

// Short names for the three windows that the replies open and close.
constexpr int kStandBy = CEntryQueueMgr::kStandByWnd;
constexpr int kRequest = CEntryQueueMgr::kRequestWnd;
constexpr int kList = CEntryQueueMgr::kQueueListWnd;

// Two queues, a name of 30 bytes among them, and ids whose order as
// unsigned differs from their order as signed.
constexpr const char kQueues[] = R"(
function ReadEntryQueueList()
  AddEntryQueue(7, "cinder_vale01", "Cinder Vale", 5, 4, 1, 2, 3, 4, 2, 30, 0, "win", "draw", "loss", "goal", "a.bmp")
  AddEntryQueue(3, "mirewood_ring_of_thirty_bytes", "Mirewood Ring", 3, 3, 0, 0, 0, 0, 3, 20, 60, "", "", "", "", "")
  AddEntryQueue(-2, "late", "Late", 1, 1, 0, 0, 0, 0, 0, 0, 0, "", "", "", "", "")
end
)";

// The stand-by window as far as the replies reach it.
class StandByProbe : public UIFrameWnd, public tal::EntryQueueStandByView {
public:
    // Writes the three values into one text, so a test can compare the whole call at once.
    void SetInfo(const std::string& name, int needed, int position) override {
        shown = name + " " + std::to_string(needed) + " " + std::to_string(position);
    }
    // Static because the manager creates and deletes the window. The text outlives it, so a test
    // that expects no call must clear it first.
    static inline std::string shown;
};

// Puts the fields in wire order: id, single bytes, one or two names of 24 bytes, then a number.
// The first name is written even when empty, except for 0x090E, which is the id alone. A status
// packet is thus 2 + 24 + 4 = 30 bytes.
Bytes Packet(uint16_t id, std::initializer_list<uint8_t> head, std::string_view name1 = {},
             std::optional<std::string_view> name2 = std::nullopt, std::optional<int32_t> number = std::nullopt) {
    tal::ByteWriter w;
    w.U16(id);
    for (uint8_t b : head) w.U8(b);
    // A name of 24 or more bytes fills the field and leaves no terminator, which the test of full
    // names relies on.
    if (id != 0x090E) w.Raw(std::string(name1.substr(0, 24)) + std::string(24 - std::min<size_t>(24, name1.size()), '\0'));
    if (name2) w.Raw(std::string(name2->substr(0, 24)) + std::string(24 - std::min<size_t>(24, name2->size()), '\0'));
    if (number) w.I32(*number);
    return w.Bytes();
}

class EntryQueueTest : public booking_test::BookingWndTest {
protected:
    void SetUp() override {
        // Registered ahead of the base SetUp, after which the Lua state is in use; the queue list
        // cannot be read without this function.
        tal::lua::SetMainStateFunction("AddEntryQueue", AddEntryQueue);
        BookingWndTest::SetUp();
        StandByProbe::shown.clear();
        UIWindowMgr::RegisterWindowClass(kStandBy, [] { return new StandByProbe; });
        // This only defines the script function. The queues are added when CreateInstance runs it,
        // so the definition must be loaded first.
        ASSERT_EQ(luaL_dostring(GetGameState().m_luaMgr->GetState(), kQueues), 0);
        ASSERT_TRUE(CEntryQueueMgr::CreateInstance());
        queues = CEntryQueueMgr::GetInstance();
    }
    // Undoes SetUp in reverse: the manager goes before the windows and the Lua state it works
    // with.
    void TearDown() override {
        CEntryQueueMgr::DestroyInstance();
        UIWindowMgr::RegisterWindowClass(kStandBy, {});
        BookingWndTest::TearDown();
        tal::lua::SetMainStateFunction("AddEntryQueue", nullptr);
    }
    // Boxes a handler asks for open once the packet is done, as after a receive pass.
    bool Dispatch(const Bytes& packet) {
        const bool handled = mode.DispatchPacket(packet.data(), static_cast<int>(packet.size()));
        UIModalGate::Get().OpenQueued(UIWindowMgr::GetInstance());
        return handled;
    }
    // rfind from position 0 tests for the prefix alone. The nine characters of "PlayWave " are
    // then cut off, leaving the file name.
    std::vector<std::string> Waves() const {
        std::vector<std::string> waves;
        for (const std::string& e : events)
            if (e.rfind("PlayWave ", 0) == 0) waves.push_back(e.substr(9));
        return waves;
    }
    // The requests sent since the last call, as the host kept them.
    std::vector<Bytes> Sent() {
        // Turns the host's text lines back into bytes: after "SendPacket" and a separator, two hex
        // digits start at each third position from 11. The whole event list is emptied at the end,
        // sounds included, so Waves() has to be read before this.
        std::vector<Bytes> sent;
        for (const std::string& e : events) {
            if (e.rfind("SendPacket", 0) != 0) continue;
            Bytes b;
            for (size_t i = 11; i + 1 < e.size() + 1; i += 3) b.push_back(static_cast<uint8_t>(std::stoi(e.substr(i, 2), nullptr, 16)));
            sent.push_back(std::move(b));
        }
        events.clear();
        return sent;
    }
    // Takes the lines out of the manager, so a call whose result is ignored serves to discard
    // them. The colour is appended as a decimal number.
    std::vector<std::string> ChatLines() {
        std::vector<std::string> lines;
        for (const auto& line : mgr().TakePendingChatLines()) lines.push_back(line.text + " #" + std::to_string(line.colour));
        return lines;
    }

    // Must be declared before host, which is constructed with it and writes the events into it.
    std::vector<std::string> events;
    tal::test::FakeGameTopicHost host{events};
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
    // Not owned here. It becomes invalid with DestroyInstance, so a test that builds the manager
    // anew must fetch it again.
    CEntryQueueMgr* queues = nullptr;
};

TEST_F(EntryQueueTest, TheLuaListFillsTheMapInUnsignedIdOrderFirstDefinitionKept) {
    lua_State* L = GetGameState().m_luaMgr->GetState();
    // A numeric text passes as a number and a number as a text; the id 7 is taken already.
    ASSERT_EQ(luaL_dostring(L, "AddEntryQueue('0', 12, 'Zero', '2', 2, 0, 0, 0, 0, 261, 1.9, -3.7, 'w', 'd', 'l', 'o', 'i')"
                               "AddEntryQueue(7, 'again', 'Again', 9, 9, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '')"),
              0);
    std::vector<int32_t> ids;
    for (const auto& [key, record] : CEntryQueueMgr::GetMap()) ids.push_back(record->id);
    // The keys sort as unsigned: -2 becomes 4294967294 and comes last instead of first.
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 3, 7, -2}));
    const EntryQueueInfo& zero = *queues->Find(0);
    // The number 12 was given where a text belongs, and Lua turns it into "12". The text '2'
    // becomes the team size 2 in the same way.
    EXPECT_STREQ(zero.name, "12");
    EXPECT_EQ(zero.teamSize, 2);
    EXPECT_EQ(zero.levelRule, 5);  // 261 keeps its low 8 bits
    // Fractions are cut towards zero: 1.9 gives 1 and -3.7 gives -3.
    EXPECT_EQ(zero.baseLevel, 1);
    EXPECT_EQ(zero.baseLevelMax, -3);
    EXPECT_STREQ(zero.imageFile, "i");
    const EntryQueueInfo& seven = *queues->Find(7);
    // The second definition of 7, named 'again' with sizes of 9, left no trace in the record.
    EXPECT_STREQ(seven.name, "cinder_vale01");
    EXPECT_EQ(seven.opponentSize, 4);
    EXPECT_EQ(std::vector<int>({seven.extra1, seven.extra2, seven.extra3, seven.extra4}), std::vector<int>({1, 2, 3, 4}));
    EXPECT_STREQ(seven.objective, "goal");
    // The first queue is the one with the smallest unsigned id, not the one added first.
    EXPECT_EQ(queues->First(), queues->Find(0));
}

TEST_F(EntryQueueTest, AddEntryQueueCutsLongTextsAndRefusesWrongArguments) {
    lua_State* L = GetGameState().m_luaMgr->GetState();
    // 258 bytes and a double-byte character that would straddle the 259th.
    const std::string longText = std::string(258, 'a') + "\xB0\xA1" + "tail";
    // The call is built on the Lua stack, function first and then its 17 arguments, which hands
    // the long text over as raw bytes.
    lua_getglobal(L, "AddEntryQueue");
    lua_pushnumber(L, 40);
    for (int i = 2; i <= 17; ++i) {
        // Arguments 2, 3 and 13 to 17 are texts; the id and 4 to 12 are numbers.
        if (i == 2 || i == 3 || i >= 13)
            lua_pushlstring(L, longText.data(), longText.size());
        else
            lua_pushnumber(L, 1);
    }
    ASSERT_EQ(lua_pcall(L, 17, LUA_MULTRET, 0), 0);
    // LUA_MULTRET would leave any results on the stack, so an empty stack shows that the function
    // returns none.
    EXPECT_EQ(lua_gettop(L), 0);  // no values
    const EntryQueueInfo* cut = queues->Find(40);
    ASSERT_NE(cut, nullptr);
    // The first byte of the double-byte character would have been the 259th, so the character is
    // dropped whole instead of being split.
    EXPECT_EQ(std::string(cut->name), std::string(258, 'a'));
    EXPECT_EQ(std::string(cut->imageFile), std::string(258, 'a'));

    const size_t before = CEntryQueueMgr::GetMap().size();
    // Three ways to be wrong: too few arguments, a table where the name belongs, and a text that
    // is no number as the id.
    for (const char* call : {"AddEntryQueue(41, 'a')", "AddEntryQueue(41, {}, 'b', 1, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '')",
                             "AddEntryQueue('x', 'a', 'b', 1, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '')"}) {
        ASSERT_NE(luaL_dostring(L, call), 0) << call;
        EXPECT_NE(std::string(lua_tostring(L, -1)).find("expected"), std::string::npos) << call;
        // Each failed call leaves its message on the stack, so the stack is cleared before the
        // next one.
        lua_settop(L, 0);
    }
    // A refused call must not leave a half-filled record behind.
    EXPECT_EQ(CEntryQueueMgr::GetMap().size(), before);
}

TEST_F(EntryQueueTest, ALuaErrorKeepsTheQueuesAddedBeforeItAndReloadKeepsKnownIds) {
    // SetUp has already read the usual list, so the manager is taken down to start again from an
    // empty map.
    CEntryQueueMgr::DestroyInstance();
    EXPECT_TRUE(CEntryQueueMgr::GetMap().empty());
    lua_State* L = GetGameState().m_luaMgr->GetState();
    // Replaces the script function. Its second call has too few arguments and raises an error,
    // after queue 5 has been added.
    ASSERT_EQ(luaL_dostring(L, "function ReadEntryQueueList()\n"
                               "  AddEntryQueue(5, 'first', 'First', 1, 1, 0, 0, 0, 0, 0, 0, 0, '', '', '', '', '')\n"
                               "  AddEntryQueue(6, 'second')\n"
                               "end"),
              0);
    // The script error does not make the creation fail.
    InMode([&] { EXPECT_TRUE(CEntryQueueMgr::CreateInstance()); });
    queues = CEntryQueueMgr::GetInstance();
    // While an instance exists, another creation is refused.
    EXPECT_FALSE(CEntryQueueMgr::CreateInstance());
    ASSERT_EQ(CEntryQueueMgr::GetMap().size(), 1u);
    EntryQueueInfo* first = queues->Find(5);
    InMode([&] { queues->Reload(); });
    // Compares addresses: the reload keeps the record itself, so a pointer such as current stays
    // valid across it.
    EXPECT_EQ(queues->Find(5), first);
    queues->current = first;
    queues->ReleaseRecords();
    EXPECT_TRUE(CEntryQueueMgr::GetMap().empty());
    // The current queue points into the records, so releasing them has to clear it as well.
    EXPECT_EQ(queues->current, nullptr);
}

TEST_F(EntryQueueTest, TheRequestsGoOutByteForByte) {
    InMode([&] {
        // Nothing names the current queue while there is none.
        queues->SendCancelWaiting();
        queues->SendRequestAnswer(CEntryQueueMgr::kAccept);
        queues->SendCurrentQueueName();
        EXPECT_TRUE(Sent().empty());

        queues->current = queues->Find(3);  // a name of 30 bytes
        queues->SetEchoName("echo_of_Mirelda");
        queues->waiting = 1;
        // The name is handed over whole; cutting it to the field width is up to the sender.
        queues->SendJoinRequest(CEntryQueueMgr::kJoinGuild, queues->current->name);
        queues->SendCancelWaiting();
        queues->SendRequestAnswer(CEntryQueueMgr::kAccept);
        // Accepting leaves the waiting flag alone, while the decline below clears it.
        EXPECT_EQ(queues->waiting, 1);
        queues->SendCurrentQueueName();
        queues->SendNameAndByte(9, "Tovan");
        queues->SendRequestAnswer(CEntryQueueMgr::kDecline);
        EXPECT_EQ(queues->waiting, 0);
        // The name as it goes out: 23 characters and a terminator fill the 24 bytes, so the last
        // character that would fit gives way to the zero.
        const std::string cut = std::string("mirewood_ring_of_thirty") + '\0';
        // 15 characters and 9 zeros make up the 24 bytes of the second name.
        const std::string echo = std::string("echo_of_Mirelda") + std::string(9, '\0');
        // Puts the id in front of a body, low byte first. The bodies are strings built with
        // explicit lengths, because they contain zeros.
        auto bytes = [](uint16_t id, std::string body) {
            Bytes b{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
            b.insert(b.end(), body.begin(), body.end());
            return b;
        };
        // All six requests in the order they were made. The answer 0x08E0 is the longest: 2 + 1 +
        // 24 + 24 = 51 bytes, its choice byte being 1 to accept and 2 to decline.
        EXPECT_EQ(Sent(), (std::vector<Bytes>{bytes(0x08D7, std::string("\x04\x00", 2) + cut),
                                              bytes(0x08DA, cut),
                                              bytes(0x08E0, std::string(1, '\x01') + cut + echo),
                                              bytes(0x090A, cut),
                                              bytes(0x08DD, std::string(1, '\x09') + "Tovan" + std::string(19, '\0')),
                                              bytes(0x08E0, std::string(1, '\x02') + cut + echo)}));
    });
}

// One row holds the state before a reply, the reply, and all that should be seen afterwards. The
// boxes are message numbers. The windows in openAfter must be listed in the order list, stand-by,
// request, because the loop gathers them that way.
struct ReplyCase {
    const char* what;
    Bytes packet;
    int currentId;  // 0: none
    std::vector<int> openBefore;
    uint8_t waitingBefore;
    std::vector<int> boxes;
    std::vector<std::string> chat;  // the text after the brackets' name, with its colour
    std::vector<std::string> waves;
    std::vector<int> openAfter;
    uint8_t waitingAfter;
    int currentAfter;  // 0: none
};

TEST_F(EntryQueueTest, RepliesBecomeWindowsChatLinesBoxesAndSounds) {
    // The text in brackets is the title of the current queue, not the name in the packet; with no
    // current queue it is "[]".
    const std::string cv = "[Cinder Vale]";
    // An accepted join or a ready notice toggles its window, so one already open is closed. The
    // cancel rows all print message 2114 and end without a current queue, but just results 1 and
    // 14 also clear the waiting flag and close the stand-by window. A status reply looks its queue
    // up by name when there is no current one, and otherwise keeps the current one.
    const std::vector<ReplyCase> cases = {
        {"join accepted", Packet(0x08D8, {1}, "cinder_vale01"), 7, {}, 0, {}, {cv + MsgStr(2099) + " #4678655"},
         {"se_btg_request.wav"}, {kStandBy}, 1, 7},
        {"join accepted with the stand-by open closes it", Packet(0x08D8, {1}, "cinder_vale01"), 0, {kStandBy}, 0, {},
         {"[]" + MsgStr(2099) + " #4678655"}, {"se_btg_request.wav"}, {}, 1, 0},
        {"join full", Packet(0x08D8, {2}, "x"), 7, {}, 0, {2100}, {}, {}, {}, 0, 7},
        {"join leader only", Packet(0x08D8, {9}, "x"), 7, {}, 0, {2108}, {}, {}, {}, 0, 7},
        {"join job", Packet(0x08D8, {10}, "x"), 7, {}, 0, {2107}, {}, {}, {}, 0, 7},
        {"join member busy", Packet(0x08D8, {15}, "x"), 7, {}, 0, {2109}, {}, {}, {}, 0, 7},
        {"join unknown result", Packet(0x08D8, {12}, "x"), 7, {}, 0, {}, {}, {}, {}, 0, 7},
        {"status finds its queue", Packet(0x08D9, {}, "cinder_vale01", std::nullopt, 4), 0, {kList}, 0, {}, {}, {},
         {kStandBy}, 1, 7},
        {"status keeps another current queue", Packet(0x08D9, {}, "cinder_vale01", std::nullopt, 2), 3, {kStandBy}, 0,
         {}, {}, {}, {kStandBy}, 1, 3},
        {"cancel done", Packet(0x08DB, {1}), 7, {kStandBy}, 1, {2110}, {cv + MsgStr(2114) + " #255"}, {}, {}, 0, 0},
        {"cancel wrong name", Packet(0x08DB, {3}), 7, {kStandBy}, 1, {2111}, {cv + MsgStr(2114) + " #255"}, {},
         {kStandBy}, 1, 0},
        {"cancel not waiting", Packet(0x08DB, {11}), 7, {}, 1, {2112}, {cv + MsgStr(2114) + " #255"}, {}, {}, 1, 0},
        {"cancel closed", Packet(0x08DB, {14}), 7, {kStandBy}, 1, {2113}, {cv + MsgStr(2114) + " #255"}, {}, {}, 0, 0},
        {"cancel other", Packet(0x08DB, {2}), 7, {kStandBy}, 1, {}, {cv + MsgStr(2114) + " #255"}, {}, {kStandBy}, 1, 0},
        {"ignored", Packet(0x08DC, {}, "x"), 7, {kStandBy}, 1, {}, {}, {}, {kStandBy}, 1, 7},
        {"error wrong name", Packet(0x08DE, {3}, "x"), 7, {}, 1, {2111}, {}, {}, {}, 1, 7},
        {"error not waiting", Packet(0x08DE, {11}, "x"), 7, {}, 1, {2112}, {}, {}, {}, 1, 7},
        {"error other", Packet(0x08DE, {1}, "x"), 7, {}, 1, {}, {}, {}, {}, 1, 7},
        {"ready", Packet(0x08DF, {}, "cinder_vale01", "Mirelda"), 7, {kStandBy}, 1, {},
         {cv + MsgStr(2115) + " #4678655"}, {"se_btg_ready.wav"}, {kStandBy, kRequest}, 1, 7},
        {"ready with the request open closes it", Packet(0x08DF, {}, "cinder_vale01", "Mirelda"), 7, {kRequest}, 1, {},
         {}, {}, {}, 1, 7},
        {"forward", Packet(0x08E1, {1}, "x", "y"), 7, {}, 1, {}, {}, {"se_btg_forward.wav"}, {}, 1, 7},
        {"forward other", Packet(0x08E1, {0}, "x", "y"), 7, {}, 1, {}, {}, {}, {}, 1, 7},
        {"reset", Packet(0x090E, {}), 7, {kStandBy}, 1, {}, {}, {}, {kStandBy}, 0, 0},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        events.clear();
        InMode([&] {
            // The state is set directly for each row, so no row depends on what the one before it
            // left.
            queues->current = c.currentId ? queues->Find(c.currentId) : nullptr;
            queues->waiting = c.waitingBefore;
            for (int id : c.openBefore) mgr().MakeWindow(id);
            // Discards lines that opening the windows may have produced, so that the check below
            // sees those of the reply.
            ChatLines();
            EXPECT_TRUE(Dispatch(c.packet));
            std::vector<int> open;
            for (int id : {kList, kStandBy, kRequest})
                if (mgr().GetWindow(id)) open.push_back(id);
            EXPECT_EQ(open, c.openAfter);
            EXPECT_EQ(ChatLines(), c.chat);
            // Closes whatever the reply left open; the same replies would otherwise toggle
            // differently in the next row.
            for (int id : {kList, kStandBy, kRequest}) mgr().DeleteWindow(id);
        });
        std::vector<std::string> wantBoxes;
        for (int m : c.boxes) wantBoxes.push_back(MsgStr(m));
        EXPECT_EQ(boxes, wantBoxes);
        EXPECT_EQ(Waves(), c.waves);
        EXPECT_EQ(queues->waiting, c.waitingAfter);
        EXPECT_EQ(queues->current, c.currentAfter ? queues->Find(c.currentAfter) : nullptr);
    }
}

TEST_F(EntryQueueTest, TheStandByWindowTakesThePacketsNameTheCurrentSizesAndThePosition) {
    InMode([&] {
        queues->current = queues->Find(3);
        EXPECT_TRUE(Dispatch(Packet(0x08D9, {}, "cinder_vale01", std::nullopt, 6)));
        // The name comes from the packet, but the 6 needed players are the 3 + 3 of the current
        // queue 3; queue 7, which the packet names, would give 5 + 4 = 9. The second 6 is the
        // position from the packet.
        EXPECT_EQ(StandByProbe::shown, "cinder_vale01 6 6");
        // No current queue and no record of the name: the window opens without information.
        mgr().DeleteWindow(kStandBy);
        // The text is static and still holds the first call's values, so it is emptied to show
        // that no further call comes.
        StandByProbe::shown.clear();
        queues->current = nullptr;
        EXPECT_TRUE(Dispatch(Packet(0x08D9, {}, "nowhere", std::nullopt, 1)));
        EXPECT_NE(mgr().GetWindow(kStandBy), nullptr);
        EXPECT_EQ(StandByProbe::shown, "");
    });
}

TEST_F(EntryQueueTest, NamesFillingAllTwentyFourBytesAreKeptTerminated) {
    const std::string full(24, 'n');
    InMode([&] {
        EXPECT_TRUE(Dispatch(Packet(0x08DF, {}, full, full)));
        // The field arrives with no terminator; the copy keeps 23 characters and gives the last
        // place to a zero.
        EXPECT_EQ(std::string(queues->lastQueueName), std::string(23, 'n'));
        EXPECT_EQ(std::string(queues->echoName), std::string(23, 'n'));
        // The setter takes the same path as a script or replay would, so it has to cut the name as
        // the packet handler does.
        queues->SetLastQueueName(full);
        EXPECT_EQ(queues->lastQueueName[23], '\0');
        // A lookup by a full field finds no record with a longer name's head.
        queues->current = nullptr;
        EXPECT_TRUE(Dispatch(Packet(0x08D9, {}, "mirewood_ring_of_thirty_", std::nullopt, 1)));
        EXPECT_EQ(queues->current, nullptr);
    });
}

TEST_F(EntryQueueTest, ShortRepliesAreRefusedAndLongGarbageIsReadSafely) {
    // Some replies are accepted shorter than Packet builds them: 0x08E1 needs just its result byte
    // and 0x08DC only the id, so their names may be absent.
    const struct {
        uint16_t id;
        int minimum;
    } replies[] = {{0x08D8, 27}, {0x08D9, 30}, {0x08DB, 3}, {0x08DC, 2},
                   {0x08DE, 3},  {0x08DF, 50}, {0x08E1, 3}, {0x090E, 2}};
    for (const auto& r : replies) tal::test::ExpectShortPacketsDropped(mode, r.id, r.minimum, 11);
}

TEST_F(EntryQueueTest, TheBattlegroundButtonsAskWhereTheWaitStandsWhileWaiting) {
    RegisterShortcutWindows();
    RegisterCommonWindows();
    // The basic window takes its place from the data scripts.
    ASSERT_EQ(luaL_dostring(GetGameState().m_luaMgr->GetState(), "function GetWindowInfo(id) return 100, 200, 0, 0 end"), 0);
    InMode([&] {
        UIWindow* basic = mgr().MakeWindow(UIButtonsOfBasicWnd::kWindowId);
        UIWindow* menu = mgr().MakeWindow(UIMenuIconWnd::kWindowId);
        ASSERT_NE(basic, nullptr);
        ASSERT_NE(menu, nullptr);
        queues->current = queues->Find(7);
        queues->waiting = 1;
        // Empties the event list, so that requests or sounds from opening the two windows are not
        // counted below.
        Sent();
        // Message 6 with a button's id is what the window receives when that button is pressed.
        basic->SendMsg(nullptr, 6, UIButtonsOfBasicWnd::kBattleFieldId);
        menu->SendMsg(nullptr, 6, UIMenuIconWnd::kBattle);
        EXPECT_EQ(mgr().GetWindow(kList), nullptr);
        // The expected request 0x090A: two id bytes, low byte first, then the name padded with
        // zeros to 2 + 24 = 26.
        Bytes where = {0x0A, 0x09};
        const std::string name = "cinder_vale01";
        where.insert(where.end(), name.begin(), name.end());
        where.resize(26);
        // Both buttons lead to the same request, and while the player waits neither opens the
        // queue list.
        EXPECT_EQ(Sent(), (std::vector<Bytes>{where, where}));

        queues->waiting = 0;
        basic->SendMsg(nullptr, 6, UIButtonsOfBasicWnd::kBattleFieldId);
        EXPECT_NE(mgr().GetWindow(kList), nullptr);
        // The two buttons toggle one shared list window: the first press opened it, and this one
        // from the other window closes it.
        menu->SendMsg(nullptr, 6, UIMenuIconWnd::kBattle);
        EXPECT_EQ(mgr().GetWindow(kList), nullptr);
        EXPECT_TRUE(Sent().empty());
    });
}

TEST_F(EntryQueueTest, TheReplayChunkCarriesTheManagersStateBothWays) {
    tal::GameModeStateHost gameHost;
    // The real host is needed for the chunk in place of the fake one. It is a local object, so the
    // fake must be set again before the test ends.
    tal::SetGameStateHost(&gameHost);
    queues->current = queues->Find(7);
    queues->waiting = 1;
    queues->SetLastQueueName("cinder_vale01");
    queues->SetEchoName("Mirelda");
    const std::vector<uint8_t> chunk = GetGameState().WriteReplayGroup6500();

    // Wipes all four values first, so that what is found after reading can only come from the
    // chunk.
    queues->current = nullptr;
    queues->waiting = 0;
    queues->SetLastQueueName("");
    queues->SetEchoName("");
    EXPECT_GE(GetGameState().ReadReplayGroup6500(chunk), 0);
    // The current queue comes back as the manager's own record for id 7, not as a copy.
    EXPECT_EQ(queues->current, queues->Find(7));
    EXPECT_EQ(queues->waiting, 1);
    EXPECT_STREQ(queues->lastQueueName, "cinder_vale01");
    EXPECT_STREQ(queues->echoName, "Mirelda");

    // Without a current queue and names the chunk carries only the flag.
    queues->current = nullptr;
    queues->waiting = 0;
    queues->SetLastQueueName("");
    queues->SetEchoName("");
    const std::vector<uint8_t> bare = GetGameState().WriteReplayGroup6500();
    EXPECT_LT(bare.size(), chunk.size());
    // Set before reading to show that a chunk without a current queue leaves the present one alone
    // instead of clearing it.
    queues->current = queues->Find(3);
    EXPECT_GE(GetGameState().ReadReplayGroup6500(bare), 0);
    EXPECT_EQ(queues->current, queues->Find(3));
    EXPECT_EQ(queues->waiting, 0);
    // Reached even when a check above fails, since this test uses EXPECT throughout and does not
    // return early.
    tal::SetGameStateHost(&host);
}

}  // namespace entry_queue_test
