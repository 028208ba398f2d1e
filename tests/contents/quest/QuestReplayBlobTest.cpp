// The ongoing quests as a replay blob: the round trip, its exact layout and
// blobs a replay file could carry that we never wrote.
#include "contents/quest/CRenewQuestMgr.h"
#include "foundation/ByteWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;

// Needs the quest manager alone: the blob is written and read without a Lua state or any script.
class QuestReplayBlobTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CRenewQuestMgr::CreateInstance()); }
    void TearDown() override { CRenewQuestMgr::DestroyInstance(); }
    CRenewQuestMgr& quests() { return *CRenewQuestMgr::GetInstance(); }

    // Builds a quest with the first `hunts` slots filled, from 0 to 3 of them. Most values differ
    // from slot to slot, so entries read in the wrong order show up: slot 0 has id -7 and target
    // 2100, slot 2 has id -9 and target 2102.
    static OngoingQuestInfo Hunting(uint8_t state, int hunts) {
        OngoingQuestInfo q;
        q.state = state;
        q.title = "Thaw the Marsh";  // not in the blob
        q.simpleView = 0;            // not in the blob
        q.deadlineYear = 2031;
        q.deadlineMonth = 4;
        q.deadlineDay = 17;
        q.deadlineHour = 23;
        q.deadlineMinute = 59;
        q.huntCount = static_cast<int8_t>(hunts);
        for (size_t i = 0; i < static_cast<size_t>(hunts); ++i) {
            q.huntId[i] = -7 - static_cast<int64_t>(i);
            q.huntConditionFlags[i] = 0x00020010u << i;
            q.huntTargetId[i] = 2100 + static_cast<int32_t>(i);
            q.huntMinLevel[i] = static_cast<int16_t>(10 + i);
            q.huntMaxLevel[i] = static_cast<int16_t>(20 + i);
            q.huntCurrent[i] = static_cast<int16_t>(i);
            q.huntRequired[i] = 9;
            q.huntName[i] = "Glimmer Toad " + std::to_string(i);
        }
        return q;
    }
};

// One header as the recorder writes it.
void Header(tal::ByteWriter& w, uint32_t id, uint8_t state, int16_t hunts) {
    // The header is 24 bytes: id 4, state 1, a zero byte, hunting count 2, five deadline values of
    // 2 bytes each, and six zero bytes. The count is written as given and is not tied to the
    // entries that follow, which lets a test state a wrong one.
    w.U32(id);
    w.U8(state);
    w.U8(0);
    w.I16(hunts);
    for (int16_t v : {2030, 1, 2, 3, 4}) w.I16(v);
    w.Zeros(6);
}

void Entry(tal::ByteWriter& w, int32_t hunt, const std::string& name) {
    // An entry is 44 bytes: id, condition flags and target at 4 each, then lowest level, highest
    // level, current and required count at 2 each, then 24 for the name.
    w.I32(hunt);
    w.U32(0x10);
    w.I32(0);
    w.I16(5);
    w.I16(0);
    w.I16(1);
    w.I16(3);
    w.FixedString(name, 24);
}

// The quest count is written even when there is nothing to count.
TEST_F(QuestReplayBlobTest, EmptyTableIsFourZeroBytes) {
    EXPECT_EQ(quests().GetReplayQuestListSize(), 4u);
    EXPECT_EQ(quests().WriteReplayQuestList(), (Bytes{0, 0, 0, 0}));
}

TEST_F(QuestReplayBlobTest, WrittenBytesFollowTheLayout) {
    OngoingQuestInfo q = Hunting(2, 1);
    q.huntName[0] = std::string(40, 'n');  // cut to 23 bytes and a zero
    // Four different bytes in the id make a wrong byte order visible.
    quests().StoreOngoingQuest(0x01020304, q);
    const Bytes blob = quests().WriteReplayQuestList();
    // The count, one header and one entry: 72 bytes.
    ASSERT_EQ(blob.size(), 4u + 24 + 44);
    ASSERT_EQ(quests().GetReplayQuestListSize(), blob.size());
    tal::ByteWriter w;
    w.U32(1);
    w.U32(0x01020304);
    w.U8(2);
    w.U8(0);
    w.I16(1);
    for (int16_t v : {2031, 4, 17, 23, 59}) w.I16(v);
    w.Zeros(6);
    // The record holds the hunt id in 64 bits, but the blob has only its low 32.
    w.I32(-7);
    w.U32(0x00020010);
    w.I32(2100);
    w.I16(10);
    w.I16(20);
    w.I16(0);
    w.I16(9);
    w.FixedString(std::string(23, 'n'), 24);
    EXPECT_EQ(blob, w.Bytes());

    // The other overload fills a buffer the caller has sized. The 0xCC filling would show through
    // at any byte left unwritten, including the zero padding.
    Bytes sized(quests().GetReplayQuestListSize(), 0xCC);
    quests().WriteReplayQuestList(sized);
    EXPECT_EQ(sized, blob);
}

// Stores quests out of id order with 0, 3 and 1 hunting entries, so the reader has to use each
// quest's own count to find the next header.
TEST_F(QuestReplayBlobTest, RoundTripRebuildsTheRecordedFields) {
    quests().StoreOngoingQuest(30, Hunting(1, 0));
    quests().StoreOngoingQuest(10, Hunting(0, 3));
    quests().StoreOngoingQuest(20, Hunting(3, 1));
    const Bytes blob = quests().WriteReplayQuestList();
    EXPECT_EQ(blob.size(), 4u + 3 * 24 + 4 * 44);
    // A copy, not a reference, because the table is cleared before the comparison.
    const auto before = quests().Ongoing();

    quests().ClearOngoingQuests();
    ASSERT_TRUE(quests().ReadReplayQuestList(blob));
    ASSERT_EQ(quests().Ongoing().size(), 3u);
    for (const auto& [id, was] : before) {
        SCOPED_TRACE(id);
        const OngoingQuestInfo& now = quests().GetOngoingQuest(id);
        EXPECT_EQ(now.state, was.state);
        EXPECT_EQ(now.deadlineYear, was.deadlineYear);
        EXPECT_EQ(now.deadlineMinute, was.deadlineMinute);
        ASSERT_EQ(now.huntCount, was.huntCount);
        for (int i = 0; i < now.huntCount; ++i) {
            // -7 is stored as 0xFFFFFFF9 and must come back as -7, not as 4294967289.
            EXPECT_EQ(now.huntId[i], was.huntId[i]) << "the low word, widened with its sign";
            EXPECT_EQ(now.huntConditionFlags[i], was.huntConditionFlags[i]);
            EXPECT_EQ(now.huntTargetId[i], was.huntTargetId[i]);
            EXPECT_EQ(now.huntMinLevel[i], was.huntMinLevel[i]);
            EXPECT_EQ(now.huntMaxLevel[i], was.huntMaxLevel[i]);
            EXPECT_EQ(now.huntCurrent[i], was.huntCurrent[i]);
            EXPECT_EQ(now.huntRequired[i], was.huntRequired[i]);
            EXPECT_EQ(now.huntName[i], was.huntName[i]);
        }
        // Texts and the view flag come from the scripts again, not the blob.
        EXPECT_EQ(now.simpleView, 1);
        EXPECT_TRUE(now.title.empty());
    }
    // Writing the rebuilt table again also covers the order of the quests and the fields not
    // compared one by one.
    EXPECT_EQ(quests().WriteReplayQuestList(), blob);
}

// Quest 5 is already in the table and takes only the new state, 4. Its two entries, 88 bytes, must
// still be stepped over, or the header of quest 6 would be read from the middle of them.
TEST_F(QuestReplayBlobTest, AKnownQuestOnlyTakesItsStateAndTheNextIsReadWhole) {
    OngoingQuestInfo known = Hunting(1, 2);
    quests().StoreOngoingQuest(5, known);
    tal::ByteWriter w;
    w.U32(2);
    Header(w, 5, 4, 2);
    Entry(w, 100, "Ignored One");
    Entry(w, 101, "Ignored Two");
    Header(w, 6, 1, 1);
    Entry(w, -2, "Bramble Hare");
    ASSERT_TRUE(quests().ReadReplayQuestList(w.Bytes()));
    const OngoingQuestInfo& five = quests().GetOngoingQuest(5);
    EXPECT_EQ(five.state, 4);
    EXPECT_EQ(five.title, known.title);
    EXPECT_EQ(five.huntName[0], known.huntName[0]);
    const OngoingQuestInfo& six = quests().GetOngoingQuest(6);
    EXPECT_EQ(six.huntCount, 1);
    EXPECT_EQ(six.huntId[0], -2);
    EXPECT_EQ(six.huntName[0], "Bramble Hare");
    EXPECT_EQ(six.huntMinLevel[0], 5);
    EXPECT_EQ(six.deadlineYear, 2030);
}

// A blob is taken whole or not at all. Each case must be refused and leave the table exactly as it
// was.
TEST_F(QuestReplayBlobTest, HostileBlobsChangeNothing) {
    tal::ByteWriter good;
    good.U32(1);
    Header(good, 9, 1, 1);
    Entry(good, 1, "Bramble Hare");
    // 72 bytes: 4 for the count, 24 for the header, 44 for the entry. Cut to 20 it ends inside the
    // header, and cut by one it ends inside the name.
    const Bytes valid = good.Bytes();

    auto with = [](std::function<void(tal::ByteWriter&)> build) {
        tal::ByteWriter w;
        build(w);
        return w.Bytes();
    };
    struct Case {
        const char* what;
        Bytes blob;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"count cut short", {1, 0}},
        {"count without quests", {1, 0, 0, 0}},
        {"header cut short", Bytes(valid.begin(), valid.begin() + 20)},
        {"entry cut short", Bytes(valid.begin(), valid.end() - 1)},
        {"bytes after the last quest", [&] {
             Bytes b = valid;
             b.push_back(0);
             return b;
         }()},
        {"four hunting entries", with([](tal::ByteWriter& w) {
             // The data for all four entries is present, so only the limit of three slots can
             // refuse it.
             w.U32(1);
             Header(w, 9, 1, 4);
             for (int i = 0; i < 4; ++i) Entry(w, i, "x");
         })},
        {"negative hunting count", with([](tal::ByteWriter& w) {
             w.U32(1);
             Header(w, 9, 1, -1);
         })},
        {"count far beyond the data", with([](tal::ByteWriter& w) {
             // The space needed for this count, at 24 bytes each, does not even fit 32 bits, so a
             // size check worked out in that width would wrap.
             w.U32(0xFFFFFFFF);
             Header(w, 9, 1, 0);
         })},
        {"second quest over-counted", with([](tal::ByteWriter& w) {
             // Quest 9 is sound and comes first, but must not be stored once quest 10 turns out to
             // be bad.
             w.U32(2);
             Header(w, 9, 1, 0);
             Header(w, 10, 1, 0x7FFF);
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quests().ClearOngoingQuests();
        // Quest 77 stands as the witness: it must be the one record left after the refused read.
        quests().StoreOngoingQuest(77, Hunting(1, 1));
        EXPECT_FALSE(quests().ReadReplayQuestList(c.blob));
        EXPECT_EQ(quests().Ongoing().size(), 1u);
        EXPECT_EQ(quests().GetOngoingQuest(77).state, 1);
    }
    // A name of 24 bytes with no zero is taken whole and no further.
    ASSERT_TRUE(quests().ReadReplayQuestList(with([](tal::ByteWriter& w) {
        // The writer ends a name with a zero after at most 23 bytes, but the reader has to accept
        // a field that is full to its last byte.
        w.U32(1);
        Header(w, 9, 1, 1);
        Entry(w, 1, std::string(24, 'z'));
    })));
    EXPECT_EQ(quests().GetOngoingQuest(9).huntName[0], std::string(24, 'z'));
}

}  // namespace
