// The shortcut list: a set of records (and for set 0 the two quick slots)
// stored as sent, the bar turned to the server's page; short, long and
// garbage packets and sets that do not exist.
#include "ActorNoticeFixture.h"
#include "ShortPacketCheck.h"

namespace shortcut_list_test {

using tal::test::ActorNoticeTest;
using tal::test::PacketBytes;

constexpr uint16_t kListId = 0x0A00;
constexpr int kListLength = 269;

std::vector<std::array<intptr_t, 3>>& BarNotes() {
    static std::vector<std::array<intptr_t, 3>> notes;
    return notes;
}

class BarProbe : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        BarNotes().push_back({msg, a, b});
        return 0;
    }
};

class ShortcutListPacketsTest : public ActorNoticeTest {
protected:
    void SetUp() override {
        ActorNoticeTest::SetUp();
        Clear();
        UIWindowMgr::RegisterWindowClass(36, [] { return new BarProbe; });
    }
    void TearDown() override {
        Clear();
        UIWindowMgr::RegisterWindowClass(36, nullptr);
        ActorNoticeTest::TearDown();
    }
    static void Clear() {
        GetGameState().m_skillShortcuts = SkillShortcutBlocks{};
        BarNotes().clear();
    }
    // Record r holds (r odd: a skill) id 1000 + r at level r % 5; the quick
    // slots hold items 7001 and 7002.
    static std::vector<uint8_t> List(int set, int page) {
        PacketBytes p(kListId);
        p.U8(static_cast<uint32_t>(set << 4 | page));
        for (int r = 0; r < 36; ++r) p.U8(r % 2).U32(1000 + r).U16(r % 5);
        p.U8(0).U32(7001).U16(0).U8(0).U32(7002).U16(0);
        return p.Bytes();
    }
};

TEST_F(ShortcutListPacketsTest, ASetIsStoredAndTheBarTurnsToTheServersPage) {
    UIWindowMgr::GetInstance().MakeWindow(36);
    BarNotes().clear();
    GetGameState().SetShortcutPageOffset(0, 1);
    const std::vector<uint8_t> list = List(0, 3);
    ASSERT_EQ(list.size(), static_cast<size_t>(kListLength));
    ASSERT_TRUE(Dispatch(list));
    const CGameState& state = GetGameState();
    for (int r : {0, 1, 17, 35}) {
        const ShortcutSlot slot = state.GetShortcutSlot(0, r);
        EXPECT_EQ(slot.kind, r % 2) << r;
        EXPECT_EQ(slot.id, 1000u + static_cast<uint32_t>(r)) << r;
        EXPECT_EQ(slot.count, r % 5) << r;
    }
    EXPECT_EQ(state.GetShortcutSlot(0, 36).id, 7001u);
    EXPECT_EQ(state.GetShortcutSlot(0, 37).id, 7002u);
    ASSERT_EQ(BarNotes().size(), 1u);
    EXPECT_EQ(BarNotes()[0], (std::array<intptr_t, 3>{143, 3 - 1 + 4, 0}));

    // Set 1 takes its 36 records and leaves the quick slots alone.
    ASSERT_TRUE(Dispatch(List(1, 0)));
    EXPECT_EQ(state.GetShortcutSlot(1, 5).id, 1005u);
    EXPECT_EQ(state.GetShortcutSlot(0, 36).id, 7001u);
    EXPECT_EQ(BarNotes().back(), (std::array<intptr_t, 3>{143, 4, 1}));
}

TEST_F(ShortcutListPacketsTest, WithoutABarThePageWaitsInTheGameState) {
    ASSERT_TRUE(Dispatch(List(1, 2)));
    EXPECT_EQ(GetGameState().GetShortcutPageOffset(1), 2);
    EXPECT_TRUE(BarNotes().empty());
}

TEST_F(ShortcutListPacketsTest, ShortLongGarbageAndForeignSetsAreSafe) {
    uint8_t seed = 3;
    tal::test::ExpectShortPacketsDropped(mode, kListId, kListLength, seed);
    Clear();
    // A set that does not exist changes nothing.
    for (int set : {2, 15}) {
        ASSERT_TRUE(Dispatch(List(set, 1)));
        EXPECT_EQ(GetGameState().GetShortcutSlot(0, 1).id, 0u) << set;
        EXPECT_EQ(GetGameState().GetShortcutSlot(1, 1).id, 0u) << set;
    }
    // A longer packet is read for its own fields only.
    std::vector<uint8_t> longer = List(0, 0);
    longer.resize(longer.size() + 40, 0xEE);
    ASSERT_TRUE(Dispatch(longer));
    EXPECT_EQ(GetGameState().GetShortcutSlot(0, 37).id, 7002u);
}

}  // namespace shortcut_list_test
