// The quest lists, one new quest, a quest's state and removal, and the
// objective progress notices.
#include "NumberedMessages.h"
#include "ShortPacketCheck.h"
#include "StatusTestSupport.h"
#include "contents/quest/CRenewQuestMgr.h"
#include "foundation/ByteWriter.h"
#include "foundation/MessageFormat.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/game/packets/PacketTable.h"
#include "script/MsgStr.h"
#include "ui/framework/UIFrameWnd.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// One hunting objective as a test spells it out. hunt holds 64 bits so that one value serves both
// forms; the short form keeps only its low 32 bits, so 0x100000002 goes out as 2.
struct ProgressQuestObjectiveIn {
    int64_t hunt;
    uint32_t target;
    std::string name;  // written into 24 bytes
};

// One quest record; longForm writes 48-byte objectives (0x0AFF), else 44.
void ProgressQuestRecord(tal::ByteWriter& w, uint32_t id, uint8_t active, int32_t end, int16_t count,
                 const std::vector<ProgressQuestObjectiveIn>& objectives, bool longForm) {
    // The record head takes 4 + 1 + 4 + 4 + 2 = 15 bytes in both forms, with the objectives right
    // behind it.
    w.U32(id);
    w.U8(active);
    // No assertion looks at this field; it holds the place between the view flag and the end time.
    w.U32(0xA5A5A5A5);
    w.I32(end);
    // The count is written as given, not taken from objectives.size(), so a test can claim more
    // objectives than it sends.
    w.I16(count);
    for (const ProgressQuestObjectiveIn& o : objectives) {
        if (longForm)
            w.U64(static_cast<uint64_t>(o.hunt));
        else
            w.I32(static_cast<int32_t>(o.hunt));
        // Fixed condition flags, read back as huntConditionFlags. With the target, four 16-bit
        // values and the name they bring an objective to 44 bytes, or 48 with the wide hunt id.
        w.U32(77);
        w.U32(o.target);
        // The four values 1 to 4 differ so that a swapped field shows: lowest level, highest
        // level, hunted so far, required.
        w.U16(1);
        w.U16(2);
        w.U16(3);
        w.U16(4);
        // The field starts as zeros, so a short name is padded. A name of 24 characters leaves no
        // terminator, and a longer one is cut by the min.
        Bytes name(24, 0);
        std::copy(o.name.begin(), o.name.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(24, o.name.size())),
                  name.begin());
        w.Raw(name.data(), name.size());
    }
}

// Fills in the size field that the tests first write as zero at offsets 2 and 3, low byte first,
// counting the whole packet. Two long records with two objectives and one give 8 + 111 + 63 = 182,
// so the bytes become 0xB6 and 0x00. It needs a packet of at least four bytes.
Bytes ProgressQuestFramed(tal::ByteWriter& w) {
    Bytes bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

// Drives packets through a real CGameMode and looks at what they leave behind: the records in
// CRenewQuestMgr and the lines caught by ChatRecorder, which stands in as window 1. Both are
// shared by the whole process, so SetUp and TearDown make and drop them around each test.
class ProgressQuestPacketsTest : public ::testing::Test {
protected:
    tal::test::NumberedMessages messages;
    // The recorder class has to be registered before MakeWindow(1) can build it. Its lines are
    // static and would otherwise carry over from the test before.
    void SetUp() override {
        UIWindowMgr::RegisterWindowClass(1, [] { return new tal::test::ChatRecorder; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        tal::test::ChatRecorder::Lines().clear();
        CRenewQuestMgr::CreateInstance();
    }
    // The factory, the quest manager and the windows go here, while mode and queued are still
    // alive; those members are destroyed only after TearDown returns.
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        CRenewQuestMgr::DestroyInstance();
        UIWindowMgr::ResetInstance();
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    // Returns a copy, so a record fetched before a later packet keeps its old values. A missing
    // quest fails the test but yields a blank record, which lets the remaining checks run without
    // a null pointer.
    OngoingQuestInfo Quest(uint32_t id) {
        const OngoingQuestInfo* quest = CRenewQuestMgr::GetInstance()->FindOngoingQuest(id);
        EXPECT_TRUE(quest) << id;
        return quest ? *quest : OngoingQuestInfo{};
    }

    tal::test::QueuedConnection queued;
    // Declared after queued because it is built on queued.connection; members are built in this
    // order and destroyed in reverse.
    CGameMode mode{queued.connection};
};

TEST_F(ProgressQuestPacketsTest, BothListFormsFillTheRecords) {
    for (bool longForm : {false, true}) {
        SCOPED_TRACE(longForm);
        // Without this the second pass would find 7001 and 7002 already known and change only
        // their view flag, leaving the short form's ids in place.
        CRenewQuestMgr::GetInstance()->ClearOngoingQuests();
        tal::ByteWriter w;
        w.U16(longForm ? 0x0AFF : 0x09F8);
        // Placeholder for the size, which ProgressQuestFramed fills in once the length is known.
        w.U16(0);
        w.I32(2);
        // Target 2000 takes its name from the packet, here one that fills the field. Target 4249
        // takes message 3558 instead, so the name sent with it must not appear.
        ProgressQuestRecord(w, 7001, 1, 0, 2, {{-5, 2000, std::string(24, 'k')}, {900, 4249, "ignored"}}, longForm);
        // This hunt id needs more than 32 bits: the long form must return it whole, while the
        // short form can only deliver 2. Target 3999 is named through the job names, not by the
        // packet.
        ProgressQuestRecord(w, 7002, 0, -40, 1, {{0x100000002ll, 3999, "ignored"}}, longForm);
        ASSERT_TRUE(Dispatch(ProgressQuestFramed(w)));

        const OngoingQuestInfo first = Quest(7001);
        EXPECT_EQ(first.state, 1);
        EXPECT_EQ(first.deadlineYear, 0) << "no end";
        ASSERT_EQ(first.huntCount, 2);
        // The short form sends -5 as the four bytes of 0xFFFFFFFB. Widening them without the sign
        // would give 4294967291.
        EXPECT_EQ(first.huntId[0], -5) << "widened with its sign";
        EXPECT_EQ(first.huntName[0], std::string(24, 'k')) << "24 bytes without a terminator";
        EXPECT_EQ(first.huntConditionFlags[0], 77u);
        EXPECT_EQ(first.huntMinLevel[0], 1);
        EXPECT_EQ(first.huntMaxLevel[0], 2);
        // In the lists the hunted number comes before the required one; the progress records of
        // 0x0AFE carry them the other way round.
        EXPECT_EQ(first.huntCurrent[0], 3);
        EXPECT_EQ(first.huntRequired[0], 4);
        EXPECT_EQ(first.huntName[1], MsgStr(3558));
        // The quest uses two of its three slots, so index 2 must still hold 31999 and -1 rather
        // than zeros or bytes of the next record.
        EXPECT_EQ(first.huntTargetId[2], 31999) << "an unused slot keeps its defaults";
        EXPECT_EQ(first.huntMinLevel[2], -1);
        const OngoingQuestInfo second = Quest(7002);
        EXPECT_EQ(second.deadlineMonth, 0) << "a negative end counts as none";
        EXPECT_EQ(second.huntId[0], longForm ? 0x100000002ll : 2);
        EXPECT_EQ(second.huntName[0], GetGameState().GetJobName(3999, 99));
    }
}

TEST_F(ProgressQuestPacketsTest, AKnownQuestOnlyChangesItsViewFlag) {
    tal::ByteWriter w;
    w.U16(0x0AFF);
    w.U16(0);
    w.I32(1);
    ProgressQuestRecord(w, 7003, 1, 0, 1, {{11, 2000, "Frostbite"}}, true);
    ASSERT_TRUE(Dispatch(ProgressQuestFramed(w)));
    tal::ByteWriter again;
    again.U16(0x0AFF);
    again.U16(0);
    again.I32(1);
    // The same id comes with another hunt id, target and name, so a handler that stored the record
    // anew would fail the checks on slot 0.
    ProgressQuestRecord(again, 7003, 0, 0, 1, {{99, 2001, "Other"}}, true);
    ASSERT_TRUE(Dispatch(ProgressQuestFramed(again)));
    const OngoingQuestInfo quest = Quest(7003);
    EXPECT_EQ(quest.state, 0);
    EXPECT_EQ(quest.huntId[0], 11);
    EXPECT_EQ(quest.huntName[0], "Frostbite");
}

TEST_F(ProgressQuestPacketsTest, ObjectiveCountsBeyondTheSlotsOrThePacketAreClamped) {
    tal::ByteWriter w;
    w.U16(0x09F8);
    w.U16(0);
    w.I32(3);
    // Five objectives: three kept, the next record found after all five.
    ProgressQuestRecord(w, 7004, 1, 0, 5, {{1, 2000, "a"}, {2, 2000, "b"}, {3, 2000, "c"}, {4, 2000, "d"}, {5, 2000, "e"}},
                false);
    // This record is found only if the reader steps over 5 * 44 = 220 bytes of objectives.
    // Stepping over the three it keeps, 132 bytes, would start it inside the fourth.
    ProgressQuestRecord(w, 7005, 1, 0, 1, {{6, 2000, "f"}}, false);
    // A count of 30000 with one objective in the packet.
    ProgressQuestRecord(w, 7006, 1, 0, 30000, {{7, 2000, "g"}}, false);
    // The last record has 44 bytes left behind its head, room for one short objective, so its
    // count of 30000 comes down to 1. It has to stand last, since a following record would supply
    // more bytes to read as objectives.
    ASSERT_TRUE(Dispatch(ProgressQuestFramed(w)));
    EXPECT_EQ(Quest(7004).huntCount, 3);
    EXPECT_EQ(Quest(7004).huntName[2], "c");
    EXPECT_EQ(Quest(7005).huntId[0], 6);
    const OngoingQuestInfo clamped = Quest(7006);
    EXPECT_EQ(clamped.huntCount, 1);
    EXPECT_EQ(clamped.huntName[0], "g");
}

TEST_F(ProgressQuestPacketsTest, ProgressUpdatesTheMatchingObjectiveAndPrintsItsLine) {
    tal::ByteWriter list;
    list.U16(0x0AFF);
    list.U16(0);
    list.I32(1);
    // The first hunt id is above 32 bits, so the progress record finds its objective only when the
    // whole 64-bit key is compared. The second has target 0 and is named by its flags and levels.
    ProgressQuestRecord(list, 7007, 1, 0, 2, {{0x200000011ll, 2000, "Frostbite"}, {12, 0, "ignored"}}, true);
    ASSERT_TRUE(Dispatch(ProgressQuestFramed(list)));

    tal::ByteWriter progress;
    progress.U16(0x0AFE);
    progress.U16(0);
    progress.U16(3);  // not read: the records run to the packet's end
    // Each record is 4 + 8 + 2 + 2 = 16 bytes: quest, hunt id, required, hunted. The third names a
    // quest that is not held.
    for (const auto& [quest, key, first, second] :
         std::vector<std::tuple<uint32_t, uint64_t, int16_t, int16_t>>{{7007, 0x200000011ull, 3, 10},
                                                                       {7007, 12, 1, 5},
                                                                       {9999, 12, 1, 1}}) {
        progress.U32(quest);
        progress.U64(key);
        progress.I16(first);
        progress.I16(second);
    }
    // Taken after the list packet, so only lines printed by the progress packet are counted.
    const size_t before = tal::test::ChatRecorder::Lines().size();
    ASSERT_TRUE(Dispatch(ProgressQuestFramed(progress)));
    const auto lines = tal::test::ChatRecorder::Lines();
    ASSERT_EQ(lines.size(), before + 2) << "a quest the manager does not hold prints nothing";
    const OngoingQuestInfo quest = Quest(7007);
    EXPECT_EQ(quest.huntRequired[0], 3);
    // Ten hunted of three required is stored as sent; the number is not capped at the goal.
    EXPECT_EQ(quest.huntCurrent[0], 10);
    EXPECT_TRUE(quest.huntName[1].empty()) << "target 0 is any monster of the condition";
    // The line names the hunted number before the required one, the reverse of their order in the
    // packet.
    EXPECT_EQ(lines[before].text, tal::FormatMessageText(MsgStr(1610), {"", "Frostbite", 10, 3}));
    // Flags 77 hold the large-size bit; the levels 1 and 2 follow it.
    EXPECT_EQ(lines[before + 1].text,
              tal::FormatMessageText(MsgStr(1610), {"", MsgStr(2274) + "  Lv.1~Lv.2", 5, 1}));
    // The two matched records each leave an entry here as well as a chat line; the unknown quest
    // leaves neither.
    EXPECT_EQ(mode.questLines.size(), 2u);
}

// One slot of a new quest. Flags and the required number vary here, unlike in
// ProgressQuestObjectiveIn, and there is no hunted number because the packet has no field for one.
struct OneQuestSlotIn {
    int64_t hunt;
    uint32_t flags;
    uint32_t target;
    int16_t required;
    std::string name;
};

// One new quest: the fixed three slots, of which count are in use; longForm
// writes 46-byte slots (0x0B0C), else 42 (0x09F9).
Bytes OneQuestPacket(bool longForm, uint32_t id, uint8_t active, int32_t end, int16_t count,
                     const std::vector<OneQuestSlotIn>& slots) {
    // There is no size field, since the length is fixed: a head of 17 bytes and three slots, 17 +
    // 3 * 42 = 143 or 17 + 3 * 46 = 155.
    tal::ByteWriter w;
    w.U16(longForm ? 0x0B0C : 0x09F9);
    w.U32(id);
    w.U8(active);
    w.U32(0x5A5A5A5A);
    w.I32(end);
    w.I16(count);
    // Three slots are written whatever count says. Those the caller leaves out are zeros and a
    // fourth would be dropped, so a wrong count never changes the length.
    for (size_t i = 0; i < 3; ++i) {
        const OneQuestSlotIn slot = i < slots.size() ? slots[i] : OneQuestSlotIn{0, 0, 0, 0, ""};
        if (longForm)
            w.U64(static_cast<uint64_t>(slot.hunt));
        else
            w.I32(static_cast<int32_t>(slot.hunt));
        w.U32(slot.flags);
        w.U32(slot.target);
        w.I16(7);
        w.I16(-1);
        w.I16(slot.required);
        w.FixedString(slot.name, 24);
    }
    return w.Bytes();
}

// Builds id, quest and extra zero bytes, 6 + extra in total. A whole 0x02B4 is six bytes and a
// whole 0x02B7 is seven, so extra decides whether the packet is cut, whole or too long.
Bytes QuestIdPacket(uint16_t id, uint32_t quest, int extra) {
    tal::ByteWriter w;
    w.U16(id);
    w.U32(quest);
    for (int i = 0; i < extra; ++i) w.U8(0);
    return w.Bytes();
}

// Records the quest notice icon being made.
class QuestNoticeProbe : public UIFrameWnd {
public:
    // The counter is handed out by reference so that tests can set it back to zero. It is static
    // and outlives the windows it counts.
    static int& Made() {
        static int made = 0;
        return made;
    }
    QuestNoticeProbe() { ++Made(); }
};

class OneQuestPacketsTest : public ProgressQuestPacketsTest {
protected:
    void SetUp() override {
        ProgressQuestPacketsTest::SetUp();
        QuestNoticeProbe::Made() = 0;
        UIWindowMgr::RegisterWindowClass(143, [] { return new QuestNoticeProbe; });
    }
    // Undone in the reverse order of SetUp: the icon's factory goes first, then the base drops the
    // windows.
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(143, nullptr);
        ProgressQuestPacketsTest::TearDown();
    }
    std::vector<std::string> ChatTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : tal::test::ChatRecorder::Lines()) texts.push_back(line.text);
        return texts;
    }
};

TEST_F(OneQuestPacketsTest, ANewQuestIsFilledAnnouncedAndAKnownOneOnlyChangesState) {
    for (bool longForm : {false, true}) {
        SCOPED_TRACE(longForm);
        CRenewQuestMgr::GetInstance()->ClearOngoingQuests();
        tal::test::ChatRecorder::Lines().clear();
        QuestNoticeProbe::Made() = 0;
        // The first pass leaves the icon open. Removing it lets the second pass start with no
        // window 143 and a count of zero, as the first did.
        UIWindowMgr::GetInstance().DeleteWindow(143);
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        // The count is 2 but the third slot is filled as well, so a reader that ignores the count
        // would store it and fail the check for 31999.
        const Bytes first = OneQuestPacket(longForm, 7101, 1, 0, 2,
                                           {{longForm ? 0x300000001ll : -3, 0, 2000, 6, std::string(24, 'w')},
                                            {4, 0x00020010, 0, 2, "ignored"},
                                            {5, 0, 2000, 9, "unused"}});
        ASSERT_EQ(first.size(), longForm ? 155u : 143u);
        ASSERT_TRUE(Dispatch(first));
        const OngoingQuestInfo quest = Quest(7101);
        EXPECT_EQ(quest.state, 1);
        ASSERT_EQ(quest.huntCount, 2);
        EXPECT_EQ(quest.huntId[0], longForm ? 0x300000001ll : -3);
        EXPECT_EQ(quest.huntName[0], std::string(24, 'w'));
        EXPECT_EQ(quest.huntRequired[0], 6);
        // The packet sends no hunted number, so the handler has to supply the zero.
        EXPECT_EQ(quest.huntCurrent[0], 0) << "a new quest has nothing hunted";
        EXPECT_EQ(quest.huntMinLevel[0], 7);
        EXPECT_EQ(quest.huntConditionFlags[1], 0x00020010u);
        EXPECT_TRUE(quest.huntName[1].empty()) << "target 0 is a condition";
        EXPECT_EQ(quest.huntTargetId[2], 31999) << "the unused third slot keeps its defaults";
        EXPECT_EQ(ChatTexts(), std::vector<std::string>{MsgStr(1374)});
        EXPECT_EQ(QuestNoticeProbe::Made(), 1);
        EXPECT_NE(UIWindowMgr::GetInstance().GetWindow(143), nullptr);

        // Sent again with other slots: the state changes, nothing else, no notice.
        ASSERT_TRUE(Dispatch(OneQuestPacket(longForm, 7101, 0, 0, 1, {{99, 0, 2001, 1, "Other"}})));
        const OngoingQuestInfo again = Quest(7101);
        EXPECT_EQ(again.state, 0);
        // The second packet said one slot, yet the two from the first stay, because a known quest
        // takes only the new state.
        EXPECT_EQ(again.huntCount, 2);
        EXPECT_EQ(again.huntName[0], std::string(24, 'w'));
        EXPECT_EQ(ChatTexts().size(), 1u);
        EXPECT_EQ(QuestNoticeProbe::Made(), 1);
    }
}

TEST_F(OneQuestPacketsTest, StateRemovalAndTargetCountsChangeOnlyTheNamedQuest) {
    CRenewQuestMgr& quests = *CRenewQuestMgr::GetInstance();
    OngoingQuestInfo held;
    // The title matters twice below: the target counts reach only a quest that has one, and the
    // removal line prints it.
    held.title = "Ferry Rope";
    held.huntCount = 2;
    held.huntTargetId[0] = 2000;
    held.huntTargetId[1] = 0;
    held.huntTargetId[2] = 2000;  // beyond the count: not an entry
    quests.StoreOngoingQuest(7201, held);
    OngoingQuestInfo untitled;
    untitled.huntCount = 1;
    untitled.huntTargetId[0] = 2000;
    quests.StoreOngoingQuest(7202, untitled);

    tal::ByteWriter state;
    state.U16(0x02B7);
    state.U32(7201);
    state.U8(0);
    ASSERT_TRUE(Dispatch(state.Bytes()));
    EXPECT_EQ(Quest(7201).state, 0);

    tal::ByteWriter counts;
    counts.U16(0x08FE);
    // The size is worked out by hand here: a head of 4 bytes and three records of 4 + 4 + 2 + 2 =
    // 12, so 40.
    counts.U16(4 + 3 * 12);
    for (const auto& [quest, target, required, hunted] :
         std::vector<std::tuple<uint32_t, int32_t, int16_t, int16_t>>{
             {7201, 2000, 8, 3}, {7202, 2000, 8, 4}, {9999, 2000, 8, 5}}) {
        counts.U32(quest);
        counts.I32(target);
        counts.I16(required);
        counts.I16(hunted);
    }
    ASSERT_TRUE(Dispatch(counts.Bytes()));
    const OngoingQuestInfo counted = Quest(7201);
    EXPECT_EQ(counted.huntRequired[0], 8);
    EXPECT_EQ(counted.huntCurrent[0], 3);
    EXPECT_EQ(counted.huntCurrent[1], 0) << "a condition slot has another target";
    EXPECT_EQ(counted.huntCurrent[2], 0) << "a slot beyond the count is not matched";
    EXPECT_EQ(Quest(7202).huntCurrent[0], 0) << "a quest without a title is not in the list";
    // Counts for a quest that is not held must not create it.
    EXPECT_EQ(quests.FindOngoingQuest(9999), nullptr);
    EXPECT_TRUE(ChatTexts().empty()) << "the oldest form prints nothing";

    ASSERT_TRUE(Dispatch(QuestIdPacket(0x02B4, 7201, 0)));
    EXPECT_EQ(quests.FindOngoingQuest(7201), nullptr);
    // Removing it again is still a handled packet and returns true, but there is no title left to
    // print.
    ASSERT_TRUE(Dispatch(QuestIdPacket(0x02B4, 7201, 0)));
    EXPECT_EQ(ChatTexts(), std::vector<std::string>{tal::FormatMessageText(MsgStr(1611), {std::string("Ferry Rope")})})
        << "a quest no longer held is not named again";
    EXPECT_EQ(QuestNoticeProbe::Made(), 0);
}

TEST_F(OneQuestPacketsTest, CutLongAndOverCountedPacketsAreRefusedWhole) {
    const Bytes newQuest = OneQuestPacket(false, 7301, 1, 0, 1, {{1, 0, 2000, 2, "Reed"}});
    Bytes longQuest = OneQuestPacket(true, 7301, 1, 0, 1, {{1, 0, 2000, 2, "Reed"}});
    Bytes cut(newQuest.begin(), newQuest.end() - 1);
    Bytes overLong = newQuest;
    overLong.push_back(0);
    // Only the id of 0x08FE is filled in, low byte first. The size field stays zero, in ragged
    // too.
    Bytes counts(4, 0);
    counts[0] = 0xFE;
    counts[1] = 0x08;
    Bytes ragged = counts;
    // A head, one whole record and 5 bytes of a second. The whole record must not be applied
    // either.
    ragged.resize(4 + 12 + 5);
    struct Case {
        const char* what;
        Bytes packet;
    };
    const Case cases[] = {
        {"new quest cut", cut},
        {"new quest too long", overLong},
        {"new quest of 0x0B0C cut", Bytes(longQuest.begin(), longQuest.end() - 2)},
        {"four slots", OneQuestPacket(false, 7301, 1, 0, 4, {})},
        {"negative count", OneQuestPacket(true, 7301, 1, 0, -1, {})},
        {"state cut", QuestIdPacket(0x02B7, 7301, 0)},
        {"state too long", QuestIdPacket(0x02B7, 7301, 2)},
        {"removal cut", Bytes{0xB4, 0x02, 1, 2, 3}},
        {"removal too long", QuestIdPacket(0x02B4, 7301, 1)},
        {"counts cut to the id", Bytes{0xFE, 0x08, 0}},
        {"counts with a partial record", ragged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The handler is looked up and called directly, so that the result checked is its own. The
        // id is put together from the first two bytes, low byte first.
        const auto* route = tal::packets::GameModePacketTable().Find(static_cast<uint16_t>(c.packet[0] | c.packet[1] << 8));
        ASSERT_NE(route, nullptr);
        EXPECT_FALSE(route->handler(mode, c.packet.data(), static_cast<int>(c.packet.size()), route->form));
        // Nothing may be stored before the refusal: the length and the count have to be checked
        // ahead of the quest record.
        EXPECT_TRUE(CRenewQuestMgr::GetInstance()->Ongoing().empty());
    }
    EXPECT_TRUE(ChatTexts().empty());
    EXPECT_EQ(QuestNoticeProbe::Made(), 0);
    const auto* route = tal::packets::GameModePacketTable().Find(0x08FE);
    EXPECT_TRUE(route->handler(mode, counts.data(), 4, 0)) << "no records at all is a whole packet";
    // Five whole records of arbitrary bytes. Offsets 2 and 3 hold 95 and 132, a size of 33887
    // against the 64 bytes passed in, and the packet is still accepted, so the handler has to go
    // by the length argument.
    Bytes garbage(4 + 5 * 12);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 21);
    garbage[0] = 0xFE;
    garbage[1] = 0x08;
    EXPECT_TRUE(route->handler(mode, garbage.data(), static_cast<int>(garbage.size()), 0));
}

TEST_F(ProgressQuestPacketsTest, ShortAndArbitraryPacketsAreSafe) {
    struct Case {
        uint16_t id;
        int minimum;
    };
    // The minimum is the fixed part before the records: for the two lists id, size and a four-byte
    // count make 8, and for 0x0AFE a two-byte count makes 6.
    const Case cases[] = {{0x09F8, 8}, {0x0AFF, 8}, {0x0AFE, 6}, {0x09FA, 6}};
    uint8_t seed = 9;
    for (const Case& c : cases) tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, seed++);
}

}  // namespace
