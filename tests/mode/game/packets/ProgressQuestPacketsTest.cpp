// The quest lists and the objective progress notices.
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
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

struct ProgressQuestObjectiveIn {
    int64_t hunt;
    uint32_t target;
    std::string name;  // written into 24 bytes
};

// One quest record; longForm writes 48-byte objectives (0x0AFF), else 44.
void ProgressQuestRecord(tal::ByteWriter& w, uint32_t id, uint8_t active, int32_t end, int16_t count,
                 const std::vector<ProgressQuestObjectiveIn>& objectives, bool longForm) {
    w.U32(id);
    w.U8(active);
    w.U32(0xA5A5A5A5);
    w.I32(end);
    w.I16(count);
    for (const ProgressQuestObjectiveIn& o : objectives) {
        if (longForm)
            w.U64(static_cast<uint64_t>(o.hunt));
        else
            w.I32(static_cast<int32_t>(o.hunt));
        w.U32(77);
        w.U32(o.target);
        w.U16(1);
        w.U16(2);
        w.U16(3);
        w.U16(4);
        Bytes name(24, 0);
        std::copy(o.name.begin(), o.name.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(24, o.name.size())),
                  name.begin());
        w.Raw(name.data(), name.size());
    }
}

Bytes ProgressQuestFramed(tal::ByteWriter& w) {
    Bytes bytes = w.Bytes();
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

class ProgressQuestPacketsTest : public ::testing::Test {
protected:
    tal::test::NumberedMessages messages;
    void SetUp() override {
        UIWindowMgr::RegisterWindowClass(1, [] { return new tal::test::ChatRecorder; });
        UIWindowMgr::GetInstance().MakeWindow(1);
        tal::test::ChatRecorder::Lines().clear();
        CRenewQuestMgr::CreateInstance();
    }
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(1, nullptr);
        CRenewQuestMgr::DestroyInstance();
        UIWindowMgr::ResetInstance();
    }
    bool Dispatch(const Bytes& packet) { return mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())); }
    OngoingQuestInfo Quest(uint32_t id) {
        const OngoingQuestInfo* quest = CRenewQuestMgr::GetInstance()->FindOngoingQuest(id);
        EXPECT_TRUE(quest) << id;
        return quest ? *quest : OngoingQuestInfo{};
    }

    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(ProgressQuestPacketsTest, BothListFormsFillTheRecords) {
    for (bool longForm : {false, true}) {
        SCOPED_TRACE(longForm);
        CRenewQuestMgr::GetInstance()->ClearOngoingQuests();
        tal::ByteWriter w;
        w.U16(longForm ? 0x0AFF : 0x09F8);
        w.U16(0);
        w.I32(2);
        ProgressQuestRecord(w, 7001, 1, 0, 2, {{-5, 2000, std::string(24, 'k')}, {900, 4249, "ignored"}}, longForm);
        ProgressQuestRecord(w, 7002, 0, -40, 1, {{0x100000002ll, 3999, "ignored"}}, longForm);
        ASSERT_TRUE(Dispatch(ProgressQuestFramed(w)));

        const OngoingQuestInfo first = Quest(7001);
        EXPECT_EQ(first.state, 1);
        EXPECT_EQ(first.deadlineYear, 0) << "no end";
        ASSERT_EQ(first.huntCount, 2);
        EXPECT_EQ(first.huntId[0], -5) << "widened with its sign";
        EXPECT_EQ(first.huntName[0], std::string(24, 'k')) << "24 bytes without a terminator";
        EXPECT_EQ(first.huntConditionFlags[0], 77u);
        EXPECT_EQ(first.huntMinLevel[0], 1);
        EXPECT_EQ(first.huntMaxLevel[0], 2);
        EXPECT_EQ(first.huntCurrent[0], 3);
        EXPECT_EQ(first.huntRequired[0], 4);
        EXPECT_EQ(first.huntName[1], MsgStr(3558));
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
    ProgressQuestRecord(w, 7005, 1, 0, 1, {{6, 2000, "f"}}, false);
    // A count of 30000 with one objective in the packet.
    ProgressQuestRecord(w, 7006, 1, 0, 30000, {{7, 2000, "g"}}, false);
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
    ProgressQuestRecord(list, 7007, 1, 0, 2, {{0x200000011ll, 2000, "Frostbite"}, {12, 0, "ignored"}}, true);
    ASSERT_TRUE(Dispatch(ProgressQuestFramed(list)));

    tal::ByteWriter progress;
    progress.U16(0x0AFE);
    progress.U16(0);
    progress.U16(3);  // not read: the records run to the packet's end
    for (const auto& [quest, key, first, second] :
         std::vector<std::tuple<uint32_t, uint64_t, int16_t, int16_t>>{{7007, 0x200000011ull, 3, 10},
                                                                       {7007, 12, 1, 5},
                                                                       {9999, 12, 1, 1}}) {
        progress.U32(quest);
        progress.U64(key);
        progress.I16(first);
        progress.I16(second);
    }
    const size_t before = tal::test::ChatRecorder::Lines().size();
    ASSERT_TRUE(Dispatch(ProgressQuestFramed(progress)));
    const auto lines = tal::test::ChatRecorder::Lines();
    ASSERT_EQ(lines.size(), before + 2) << "a quest the manager does not hold prints nothing";
    const OngoingQuestInfo quest = Quest(7007);
    EXPECT_EQ(quest.huntRequired[0], 3);
    EXPECT_EQ(quest.huntCurrent[0], 10);
    EXPECT_TRUE(quest.huntName[1].empty()) << "target 0 is any monster of the condition";
    EXPECT_EQ(lines[before].text, tal::FormatMessageText(MsgStr(1610), {"", "Frostbite", 10, 3}));
    // Flags 77 hold the large-size bit; the levels 1 and 2 follow it.
    EXPECT_EQ(lines[before + 1].text,
              tal::FormatMessageText(MsgStr(1610), {"", MsgStr(2274) + "  Lv.1~Lv.2", 5, 1}));
    EXPECT_EQ(mode.questLines.size(), 2u);
}

TEST_F(ProgressQuestPacketsTest, ShortAndArbitraryPacketsAreSafe) {
    struct Case {
        uint16_t id;
        int minimum;
    };
    const Case cases[] = {{0x09F8, 8}, {0x0AFF, 8}, {0x0AFE, 6}, {0x09FA, 6}};
    uint8_t seed = 9;
    for (const Case& c : cases) tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, seed++);
}

}  // namespace
