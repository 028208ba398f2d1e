// Achievement progress and the event windows: what the game state stores,
// the balloon and effect of a first completion, the windows each notice
// opens or refreshes, and the request the styling shop's answer sends.
#include "ItemPacketFixture.h"
#include "ShortPacketCheck.h"
#include "foundation/MessageFormat.h"
#include "script/CAchievementMgr.h"
#include "support/FakeWorldHost.h"
#include "ui/controls/UIBalloonText.h"
#include "ui/windows/common/UITipboxWnd.h"
#include "ui/windows/progress_events_options/roulette/CRoulletteMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

using tal::test::Bytes;
using tal::test::PacketBuilder;
using tal::test::ProbeNotes;
using tal::test::WindowNote;

// SetUp makes this the player's own account, so the first-completion test can check that the
// recorded effect call is owned by the player.
constexpr uint32_t kPlayerAccount = 2200101;

// Adds nothing to the real tip window, so a notice of kind 5 runs that window's own code and the
// test can read the tip it ended on from shownTip.
class TipProbe : public UITipboxWnd {};

// The event windows take their values with message 34 (they have no layout
// record the manager would send with it): this probe keeps every message.
template <int Id>
class EventProbe : public UIWindow {
public:
    // Notes are filed under the template's window id and not under the instance, so they can still
    // be read after the window has closed. The last two values are dropped, and the base class is
    // not called.
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        ProbeNotes()[Id].push_back({msg, a, b});
        return 0;
    }
};
// EventProbe takes its id as a template argument, so SetUp has to name the three windows one by
// one, while TearDown walks this list. An id added to one must be added to the other, or its maker
// stays registered after the test.
constexpr int kEventWindows[] = {95, 267, 328};

class AchievePacketsTest : public tal::test::ItemPacketTest {
protected:
    // The base fixture is set up first. The game state is reached through a global accessor and
    // outlives a test, so the achievements start from a fresh value here. The window classes must
    // be registered before a test makes a window or handles a packet, because the checks read what
    // these probes noted.
    void SetUp() override {
        ItemPacketTest::SetUp();
        GetGameState().m_identity.accountId = kPlayerAccount;
        GetGameState().m_achievements = AchievementState{};
        Probe<270>();
        Probe<271>();
        Probe<307>();
        Probe<259>();
        Probe<321>();
        UIWindowMgr::RegisterWindowClass(95, [] { return new EventProbe<95>; });
        UIWindowMgr::RegisterWindowClass(267, [] { return new EventProbe<267>; });
        UIWindowMgr::RegisterWindowClass(328, [] { return new EventProbe<328>; });
        Probe<281>();
        Probe<269>();
        UIWindowMgr::RegisterWindowClass(UITipboxWnd::kWindowId, [] { return new TipProbe; });
    }
    // Undoes SetUp, with the base fixture last. A null maker takes a window class back out. The
    // roulette manager is assigned a fresh value because it is a singleton, and one test leaves a
    // prize and a stage in it.
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(UITipboxWnd::kWindowId, nullptr);
        for (int id : kEventWindows) UIWindowMgr::RegisterWindowClass(id, nullptr);
        GetGameState().m_achievements = AchievementState{};
        CRoulletteMgr::GetInstance() = CRoulletteMgr{};
        ItemPacketTest::TearDown();
    }

    // Builds one 0x0A24 packet: four totals, then the achievement's id, completed byte, ten
    // progress values, time and reward flag. The totals 11, 22, 33 and 44 all differ, so a swapped
    // pair would show. The false given to the builder leaves out the length field, which the
    // 66-byte total confirms.
    static Bytes Update(int32_t id, uint8_t completed, int32_t firstProgress = 0) {
        PacketBuilder p(0x0A24, false);
        p.w.U32(11);
        p.w.U16(22);
        p.w.U32(33);
        p.w.U32(44);
        p.w.U32(static_cast<uint32_t>(id));
        p.w.U8(completed);
        // Slot 0 takes the caller's value and slots 1 to 9 hold their own index, so a shifted read
        // shows: Update(id, 1, 7) must come back with 7 in slot 0 and 9 in slot 9.
        for (int i = 0; i < 10; ++i) p.w.I32(i == 0 ? firstProgress : i);
        p.w.U32(1700000000);
        p.w.U8(1);
        return p.Done();
    }

    // The table with nameless records of these ids: only their states are kept.
    void DefineAchievements(std::initializer_list<int32_t> ids) {
        // Joins the ids for the script's loop, so 2000101 and 2000102 become "2000101, 2000102".
        // The script stops at the first id that InsertAchieveInfo refuses and returns its reason.
        std::string list;
        for (int32_t id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
        dir.Write("system/Achievement_list.lub",
                  "function main() local ok, why = true, 'good' for _, id in ipairs({" + list +
                      "}) do ok, why = InsertAchieveInfo(id, '', 'b', 'c', 10) if not ok then return ok, why end end "
                      "return ok, why end\n");
        // An earlier manager is dropped first and a new one created after the script is written,
        // so the table comes from this list. ASSERT_TRUE can stand here because the helper returns
        // void.
        CAchievementMgr::DestroyInstance();
        ASSERT_TRUE(CAchievementMgr::CreateInstance());
    }
    // A test declares this guard before it defines the table, so the manager is destroyed even
    // when a failed ASSERT leaves the test early.
    struct DropAchievements {
        ~DropAchievements() { CAchievementMgr::DestroyInstance(); }
    };

    // Looks the balloon up afresh by the serial the mode keeps, so no pointer to a closed window
    // is held. It gives null when no live window has that serial or it is of another type, which
    // the list test uses to show that nothing was announced.
    UIAchBalloonText* Balloon() { return dynamic_cast<UIAchBalloonText*>(FindLiveWindow(mode.achievementBalloonSerial)); }
    UIWindowMgr& Windows() { return UIWindowMgr::GetInstance(); }

    tal::test::FakeEffectHost effects;
};

TEST_F(AchievePacketsTest, AFirstCompletionShowsTheBalloonAndEffectAndStoresTheRecord) {
    const DropAchievements drop;
    DefineAchievements({2000101});
    // Both windows are open before the packet arrives, so the messages sent to them land in the
    // notes compared below.
    Windows().MakeWindow(307);
    Windows().MakeWindow(270);
    // The size is 2 bytes of id, 14 of totals (4 + 2 + 4 + 4), 4 of achievement id, 1 completed
    // byte, 40 of progress, 4 of time and 1 flag: 66. It guards the builder before the handler is
    // judged.
    ASSERT_EQ(Update(2000101, 1, 7).size(), 66u);
    ASSERT_TRUE(Handle(Update(2000101, 1, 7)));

    UIAchBalloonText* balloon = Balloon();
    ASSERT_NE(balloon, nullptr);
    ASSERT_FALSE(balloon->lines.empty());
    // The message has a built-in format; the name of a record without one is empty.
    EXPECT_EQ(balloon->lines[0], tal::FormatMessageText(MsgStr(2681), {std::string()}));
    EXPECT_EQ(balloon->y, 50);
    ASSERT_EQ(effects.managerCalls.size(), 1u);
    EXPECT_EQ(effects.managerCalls[0].owner, kPlayerAccount);
    EXPECT_EQ(effects.managerCalls[0].id, 1094);
    EXPECT_EQ(ProbeNotes()[307], (std::vector<WindowNote>{{6, 271, 458}}));
    // A single update passes the achievement's id with message 60. A whole list passes 0 instead,
    // as the list test checks.
    EXPECT_EQ(ProbeNotes()[270], (std::vector<WindowNote>{{60, 2000101, 0}}));

    const AchieveState state = GetGameState().GetAchievementState(2000101);
    EXPECT_EQ(state.completed, 1);
    EXPECT_EQ(state.progress[0], 7);
    EXPECT_EQ(state.progress[9], 9);
    EXPECT_EQ(state.completionTime, 1700000000);
    EXPECT_EQ(state.rewardFlag, 1);
    const AchieveTotals& totals = GetGameState().m_achievements.totals;
    EXPECT_EQ(totals.a, 11u);
    EXPECT_EQ(totals.b, 22);
    EXPECT_EQ(totals.c, 33u);
    EXPECT_EQ(totals.d, 44u);
}

TEST_F(AchievePacketsTest, TheBalloonNamesTheAchievementVerbatimInLinesOfAtMost72Bytes) {
    // Names come from the data scripts: a '%' in one is text, never a format.
    const std::string name = "Keeper of the %s Lantern and the %n Bell of the Long Northern Watch";
    // The manager is created from a script with this one record, so 2000107 has a name and
    // 2000108, used further down, has none.
    dir.Write("system/Achievement_list.lub", "function main() return InsertAchieveInfo(2000107, '" + name +
                                                 "', 'b', 'c', 10) end\n");
    ASSERT_TRUE(CAchievementMgr::CreateInstance());
    struct Drop {
        ~Drop() { CAchievementMgr::DestroyInstance(); }
    } drop;

    ASSERT_TRUE(Handle(Update(2000107, 1)));
    UIAchBalloonText* balloon = Balloon();
    ASSERT_NE(balloon, nullptr);
    const std::string expected = tal::FormatMessageText(MsgStr(2681), {name});
    // Guards the comparison below: if the formatter itself changed the '%' parts, the balloon
    // could match a text that was already wrong.
    ASSERT_NE(expected.find(name), std::string::npos);
    std::string joined;
    for (const std::string& line : balloon->lines) {
        EXPECT_LE(line.size(), 72u) << line;
        joined += line;
    }
    // The name alone is 67 bytes, so a 72-byte line has room for just 5 more and the message has
    // to wrap. The joined lines must equal the text exactly, so a break may neither drop a space
    // nor add one.
    EXPECT_GT(balloon->lines.size(), 1u);
    EXPECT_EQ(joined, expected);

    // The next first completion takes the same balloon with its own text.
    const int serial = balloon->serial;
    // 2000108 is not in the table, yet its completion is still shown, with an empty name. The same
    // pointer and the same serial prove that the balloon was refilled and not replaced.
    ASSERT_TRUE(Handle(Update(2000108, 1)));
    ASSERT_EQ(Balloon(), balloon);
    EXPECT_EQ(balloon->serial, serial);
    ASSERT_FALSE(balloon->lines.empty());
    EXPECT_EQ(balloon->lines[0], tal::FormatMessageText(MsgStr(2681), {std::string()}));
}

TEST_F(AchievePacketsTest, TheListStoresEveryWholeRecordQuietlyWithItsTotals) {
    Windows().MakeWindow(270);
    struct Record {
        int32_t id;
        uint8_t completed;
        int32_t time;
    };
    // The announced count is free of the number of records given, and cut takes bytes off the end,
    // so one helper builds honest lists, lists that promise too much and lists with a broken last
    // record.
    auto list = [](uint32_t announced, const std::vector<Record>& records, size_t cut = 0) {
        PacketBuilder p(0x0A23, true);
        p.w.U32(announced);
        p.w.U32(11);
        p.w.U16(22);
        p.w.U32(33);
        p.w.U32(44);
        for (const Record& r : records) {
            p.w.U32(static_cast<uint32_t>(r.id));
            p.w.U8(r.completed);
            // The last two digits of the id seed the progress, so records differ from one another:
            // 2000101 gets 1 to 10, and 2000102 gets 2 to 11.
            for (int i = 0; i < 10; ++i) p.w.I32(r.id % 100 + i);
            p.w.I32(r.time);
            p.w.U8(0);
        }
        Bytes bytes = p.Done();
        // The length field is rewritten after the cut, low byte first, so the frame stays
        // consistent and only the last record is broken. Two records less one byte give 121,
        // stored as 0x79 and 0x00.
        bytes.resize(bytes.size() - cut);
        bytes[2] = static_cast<uint8_t>(bytes.size());
        bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
        return bytes;
    };
    const DropAchievements drop;
    DefineAchievements({2000101, 2000102, 2000103, 2000104, 2000105});
    const Bytes full = list(2, {{2000101, 1, 1700000000}, {2000102, 0, 0}});
    // The fixed part is 2 bytes of id, 2 of length, 4 of count and 14 of totals: 22. Each record
    // is 4 + 1 + 40 + 4 + 1 = 50.
    ASSERT_EQ(full.size(), 22u + 2 * 50);
    ASSERT_TRUE(Handle(full));
    const AchieveState done = GetGameState().GetAchievementState(2000101);
    EXPECT_EQ(done.known, 1);
    EXPECT_EQ(done.completed, 1);
    EXPECT_EQ(done.progress[0], 1);
    EXPECT_EQ(done.progress[9], 10);
    EXPECT_EQ(done.completionTime, 1700000000);
    EXPECT_NE(done.year, 0) << "the completion keeps its date";
    EXPECT_EQ(GetGameState().GetAchievementState(2000102).known, 1);
    EXPECT_EQ(GetGameState().m_achievements.totals.b, 22);
    EXPECT_EQ(GetGameState().m_achievements.totals.d, 44u);
    EXPECT_EQ(Balloon(), nullptr) << "a list announces no completion";
    EXPECT_TRUE(effects.managerCalls.empty());
    // Two records were stored, but the window is told once, with 0 in place of an id.
    EXPECT_EQ(ProbeNotes()[270], (std::vector<WindowNote>{{60, 0, 0}}));

    // A count beyond the records, or a cut last record, reads only whole records.
    GetGameState().m_achievements = AchievementState{};
    // Nine records are announced, but 99 bytes follow the fixed part: one whole record of 50 and
    // 49 bytes of the next. So 2000103 is stored and 2000104 is not.
    ASSERT_TRUE(Handle(list(9, {{2000103, 1, 5}, {2000104, 1, 5}}, 1)));
    EXPECT_EQ(GetGameState().GetAchievementState(2000103).known, 1);
    EXPECT_EQ(GetGameState().GetAchievementState(2000104).known, 0);
    ASSERT_TRUE(Handle(list(0, {{2000105, 1, 5}})));
    EXPECT_EQ(GetGameState().GetAchievementState(2000105).known, 0) << "a count of 0 lists nothing";
    // An id the table does not have is not kept.
    ASSERT_TRUE(Handle(list(2, {{2000199, 1, 5}, {2000105, 1, 5}})));
    EXPECT_EQ(GetGameState().GetAchievementState(2000199).known, 0);
    // The record after the unknown id is still stored, so an unknown id is skipped and does not
    // end the reading.
    EXPECT_EQ(GetGameState().GetAchievementState(2000105).known, 1);
    // A state with known at 0 could also be the getter's default, so the map itself is checked for
    // having no entry.
    EXPECT_EQ(GetGameState().m_achievements.achievements.count(2000199), 0u);
}

TEST_F(AchievePacketsTest, OnlyTheFirstCompletionIsCelebrated) {
    struct Case {
        const char* name;
        Bytes before;  // empty: nothing stored before
        uint8_t completed;
        bool celebrated;
    };
    const Case cases[] = {
        {"new and completed", {}, 1, true},
        {"progress only", {}, 0, false},
        {"completed again", Update(2000102, 1), 1, false},
        {"stored open, now completed", Update(2000102, 0), 1, true},
    };
    const DropAchievements drop;
    DefineAchievements({2000102});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing stored, since a completion left by the case before would
        // decide whether the next one counts as the first.
        GetGameState().m_achievements = AchievementState{};
        if (!c.before.empty()) {
            ASSERT_TRUE(Handle(c.before));
        }
        // The packet that prepares a case can itself be a first completion and launch an effect,
        // as in "completed again". Clearing here leaves just the calls of the packet under test.
        effects.managerCalls.clear();
        // The preparing packets carry progress 0, so the 3 read back below proves that this packet
        // replaced the stored record even when nothing was celebrated.
        ASSERT_TRUE(Handle(Update(2000102, c.completed, 3)));
        EXPECT_EQ(effects.managerCalls.size(), c.celebrated ? 1u : 0u);
        // The record is stored either way.
        EXPECT_EQ(GetGameState().GetAchievementState(2000102).progress[0], 3);
        EXPECT_EQ(GetGameState().GetAchievementState(2000102).completed, c.completed);
    }
}

TEST_F(AchievePacketsTest, ATrackedAchievementOpensTheTrackingWindow) {
    const DropAchievements drop;
    DefineAchievements({2000103});
    ASSERT_TRUE(Handle(Update(2000103, 0)));
    EXPECT_EQ(Windows().GetWindow(271), nullptr);
    // SetUp left nothing tracked, so one toggle switches tracking on. The packet before and the
    // one after are identical, which leaves tracking as the only reason for window 271 to open.
    GetGameState().ToggleTrackedAchievement(2000103);
    ASSERT_TRUE(Handle(Update(2000103, 0)));
    EXPECT_NE(Windows().GetWindow(271), nullptr);
}

TEST_F(AchievePacketsTest, EventWindowsGetTheirValues) {
    {
        PacketBuilder p(0x0A15, false);
        p.w.U8(3);
        p.w.U8(9);
        p.w.U32(1200);
        p.w.U32(3400);
        ASSERT_TRUE(Handle(p.Done()));
    }
    // The window was not open before, so the packet both opens it and sends the message. The probe
    // keeps the first two values, so the check covers the 1 and the 1200.
    EXPECT_EQ(ProbeNotes()[267], (std::vector<WindowNote>{{34, 1, 1200}}));
    PacketBuilder costume(0x0A02, false);
    costume.w.U16(0);
    ASSERT_TRUE(Handle(costume.Done()));
    EXPECT_NE(Windows().GetWindow(259), nullptr);

    struct Case {
        int kind;
        int value;
        int window;
        std::vector<WindowNote> notes;
    };
    const Case cases[] = {
        {6, 31, 321, {{23, 31, 0}}},
        {7, 4, 328, {{34, 4, 0}}},
    };
    for (const Case& c : cases) {
        PacketBuilder p(0x0AE2, false);
        p.w.U8(static_cast<uint8_t>(c.kind));
        p.w.I32(c.value);
        ASSERT_TRUE(Handle(p.Done()));
        EXPECT_EQ(ProbeNotes()[c.window], c.notes) << c.kind;
    }
    // From here the notices are given to the mode directly, without a packet. Kind 5 opens the tip
    // window on tip 17, and kind 2 is checked through lastNotice.
    mode.NotifyByKind(5, 17);
    auto* tips = dynamic_cast<UITipboxWnd*>(Windows().GetWindow(UITipboxWnd::kWindowId));
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->shownTip, 17);
    mode.NotifyByKind(2, 5);
    EXPECT_EQ(mode.lastNotice.kind, 2);
    EXPECT_EQ(mode.lastNotice.values[0], 5);
}

TEST_F(AchievePacketsTest, UnknownKindsOpenNothing) {
    const size_t before = Windows().WindowCount();
    mode.lastNotice = {};
    // 255 is the largest kind that the one-byte field of 0x0AE2 can carry. A kind still at -1
    // afterwards shows that an unknown notice is not even noted as the last one.
    for (int kind : {8, 255}) mode.NotifyByKind(kind, 1);
    EXPECT_EQ(Windows().WindowCount(), before);
    EXPECT_EQ(mode.lastNotice.kind, -1);
}

TEST_F(AchievePacketsTest, TheCartListReachesItsWindowOnlyWithRecords) {
    // This packet ends right after its 32-bit value, with no record bytes, and must leave window
    // 95 unopened.
    PacketBuilder empty(0x097F);
    empty.w.U32(5);
    ASSERT_TRUE(Handle(empty.Done()));
    EXPECT_EQ(Windows().GetWindow(95), nullptr);

    PacketBuilder p(0x097F);
    p.w.U32(5);
    p.w.U8(1);
    p.w.U8(2);
    p.w.U8(3);
    ASSERT_TRUE(Handle(p.Done()));
    ASSERT_EQ(ProbeNotes()[95].size(), 1u);
    EXPECT_EQ(ProbeNotes()[95][0].msg, 34);
    EXPECT_EQ(ProbeNotes()[95][0].b, 3);
}

TEST_F(AchievePacketsTest, TheStylingShopsSuccessSendsTheTwoByteNoticeAndClosesTheShop) {
    Windows().MakeWindow(281);
    PacketBuilder p(0x0A47, false);
    p.w.U8(0);
    ASSERT_TRUE(Handle(p.Done()));
    // The answer is a bare packet id, 0x0A48 with its low byte first, and nothing after it.
    EXPECT_EQ(queued.Sent(), (Bytes{0x48, 0x0A}));
    EXPECT_EQ(Windows().GetWindow(281), nullptr);

    for (uint8_t result : {1, 2, 3}) {
        PacketBuilder q(0x0A47, false);
        q.w.U8(result);
        ASSERT_TRUE(Handle(q.Done()));
    }
    // The bytes sent so far add up, so a size still at 2 means that results 1, 2 and 3 sent
    // nothing.
    EXPECT_EQ(queued.Sent().size(), 2u);
}

TEST_F(AchievePacketsTest, AttendanceAndNoticesByKind) {
    Windows().MakeWindow(328);
    PacketBuilder a(0x0AF0, false);
    a.w.U32(0);
    a.w.I32(3);
    ASSERT_TRUE(Handle(a.Done()));
    // The window gets ten times the packet's number plus one: 3 gives 31.
    EXPECT_EQ(ProbeNotes()[328], (std::vector<WindowNote>{{34, 31, 0}}));
    PacketBuilder wide(0x0AF0, false);
    wide.w.U32(0);
    wide.w.I32(INT32_MAX);
    ASSERT_TRUE(Handle(wide.Done()));
    // 2147483647 times ten is ten short of five times 2^32, which leaves -10 in 32 bits, and
    // adding one gives -9.
    EXPECT_EQ(ProbeNotes()[328].back(), (WindowNote{34, -9, 0})) << "wraps as a 32-bit sum";

    PacketBuilder b(0x0AF0, false);
    b.w.U32(1);
    b.w.I32(0);
    ASSERT_TRUE(Handle(b.Done()));
    EXPECT_EQ(LastChat(), "M3472");
    EXPECT_EQ(Windows().GetWindow(328), nullptr);

    for (uint32_t kind : {0u, 1u, 2u, 3u}) {
        PacketBuilder n(0x0A57, false);
        n.w.U32(kind);
        ASSERT_TRUE(Handle(n.Done()));
    }
    const auto texts = ChatTexts();
    // Four kinds are sent, but only the last three chat lines are compared, so the outcome for
    // kind 0 is not pinned here.
    EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
              (std::vector<std::string>{"M2877", "M2878", "M2879"}));
}

TEST_F(AchievePacketsTest, ARewardNotesTheGroupOnceAndTheRouletteCloses) {
    Windows().MakeWindow(270);
    PacketBuilder r(0x0A26, false);
    r.w.U8(0);
    r.w.U32(2000104);
    ASSERT_TRUE(Handle(r.Done()));
    EXPECT_EQ(ProbeNotes()[270], (std::vector<WindowNote>{{60, 0, 0}}));

    PacketBuilder refused(0x0A26, false);
    refused.w.U8(1);
    refused.w.U32(2000104);
    ASSERT_TRUE(Handle(refused.Done()));
    // The first byte is the result. A refused reward adds no second note, so the window is
    // refreshed for a granted one only.
    EXPECT_EQ(ProbeNotes()[270].size(), 1u);

    CRoulletteMgr::GetInstance().AddPrize(1, 2, 501, 1);
    // The manager is put into a running stage first, so the 0 read after the closing packet must
    // come from its handler.
    CRoulletteMgr::GetInstance().stage = 3;
    Windows().MakeWindow(269);
    PacketBuilder closed(0x0A1E, false);
    closed.w.U8(0);
    ASSERT_TRUE(Handle(closed.Done()));
    EXPECT_EQ(CRoulletteMgr::GetInstance().stage, 0);
    EXPECT_EQ(Windows().GetWindow(269), nullptr);
    PacketBuilder busy(0x0A1E, false);
    busy.w.U8(1);
    ASSERT_TRUE(Handle(busy.Done()));
    EXPECT_EQ(tal::test::ChatNotes().back().text, "M2633");
    EXPECT_EQ(tal::test::ChatNotes().back().colour, 0x6464FFu);
}

TEST_F(AchievePacketsTest, TheHeldSendNoticeClearsKeyedOptionFive) {
    // The option is filled beforehand, as an option that was never set could read as 0 without the
    // packet doing anything.
    GetGameState().SetKeyedOption(5, 3, 4);
    ASSERT_TRUE(Handle(PacketBuilder(0x0B1B, false).Done()));
    EXPECT_EQ(GetGameState().GetKeyedOption(5), 0);
}

TEST_F(AchievePacketsTest, ShortPacketsAreDroppedAndLongOnesReadInside) {
    // The second number is the smallest size accepted, id included: 0x0A26 is 2 + 1 + 4 = 7 and
    // 0x0AF0 is 2 + 4 + 4 = 10. For the lists it covers the part before the records: 22 for 0x0A23
    // and 2 + 2 + 4 = 8 for 0x097F.
    const std::pair<uint16_t, int> cases[] = {{0x0A23, 22}, {0x0A24, 66}, {0x0A26, 7}, {0x0A15, 12}, {0x0A02, 4},
                                              {0x097F, 8},  {0x0AE2, 7}, {0x0A57, 6},  {0x0AF0, 10},
                                              {0x0A1E, 3},  {0x0A47, 3}};
    for (const auto& [id, minimum] : cases) tal::test::ExpectShortPacketsDropped(mode, id, minimum, 3);
}

}  // namespace
