// The pet packets and the monster information packet: what they store, the
// windows they open or refresh, and damaged packets refused whole.
#include "ActorNoticeFixture.h"
#include "ShortPacketCheck.h"
#include "gamestate/CGameState.h"
#include "ui/controls/UIBarGraph.h"
#include "ui/controls/UIEditVariants.h"
#include "ui/framework/UIWindowMgr.h"
#include "ui/windows/common/CommonWindows.h"
#include "ui/windows/common/UIItemIdentifyWnd.h"
#include "ui/windows/common/UIMonsterInfoWnd.h"
#include "ui/windows/common/UIPetInfoWnd.h"

#include <algorithm>

namespace companion_packets_test {

using tal::test::ActorNoticeTest;
using tal::test::PacketBytes;

class CompanionPacketsTest : public ActorNoticeTest {
protected:
    // The window classes come after the base SetUp; the handlers and MakeWindow need them to build
    // the pet and monster windows.
    void SetUp() override {
        ActorNoticeTest::SetUp();
        RegisterCompanionWindows();
    }
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(UIPetInfoWnd::kWindowId, nullptr);
        UIWindowMgr::RegisterWindowClass(UIMonsterInfoWnd::kWindowId, nullptr);
        ActorNoticeTest::TearDown();
        // A fresh record is not enough: the tests expect -1 in the class id while there is no pet,
        // so both ids are set after it.
        GetGameState().m_pet = PetRecord{};
        GetGameState().m_pet.id = -1;
        GetGameState().m_pet.classId = -1;
    }
    // Builds the full 29 bytes of 0x018C. The last nine are the resistances, eight of 0x64 (100)
    // from the two U32 and a final 25, so a reader that is off by one shows up in resist[8].
    static std::vector<uint8_t> Probe(int classId, int element) {
        return PacketBytes(0x018C)
            .U16(static_cast<uint32_t>(classId)).U16(7).U16(1).U32(300).U16(14).U16(2).U16(9)
            .U16(static_cast<uint32_t>(element)).U32(0x64646464).U32(0x64646464).U8(25);
    }
    // Builds the 37 bytes of 0x01A2: id 2, name 24, flag 1 and five words.
    static std::vector<uint8_t> PetInfo(int level, int intimacy, int classId) {
        return PacketBytes(0x01A2)
            .Text("Pipkin", 24).U8(1).U16(static_cast<uint32_t>(level)).U16(60)
            .U16(static_cast<uint32_t>(intimacy)).U16(0).U16(static_cast<uint32_t>(classId));
    }
    // Picks the monster windows by type, as several can be open at once. The manager's order is
    // kept, and the test of repeated probes relies on the newest being last.
    std::vector<UIMonsterInfoWnd*> MonsterWindows() {
        std::vector<UIMonsterInfoWnd*> found;
        for (UIWindow* w : UIWindowMgr::GetInstance().Windows())
            if (auto* info = dynamic_cast<UIMonsterInfoWnd*>(w)) found.push_back(info);
        return found;
    }
};

TEST_F(CompanionPacketsTest, EachProbeOpensItsOwnWindowExceptForTheExcludedClasses) {
    // For these classes the packet counts as handled, yet no window opens.
    for (int excluded : {1285, 1286, 1287, 1829, 1830}) ASSERT_TRUE(Dispatch(Probe(excluded, 23))) << excluded;
    EXPECT_TRUE(MonsterWindows().empty());
    ASSERT_TRUE(Dispatch(Probe(1301, 23)));
    ASSERT_TRUE(Dispatch(Probe(1302, 15)));
    const std::vector<UIMonsterInfoWnd*> windows = MonsterWindows();
    ASSERT_EQ(windows.size(), 2u);
    for (UIMonsterInfoWnd* w : windows) {
        EXPECT_EQ(w->x, 0);
        EXPECT_EQ(w->y, 0);
        const UIMonsterInfoWnd::Values v = w->ReadValues();
        // Both windows must keep their own values: class 1301 came with element 23, which has a
        // text, and class 1302 with 15, which has none.
        EXPECT_EQ(UIMonsterInfoWnd::ElementText(v.element), v.classId == 1301 ? "M417" : "");
        EXPECT_EQ(v.resist[8], 25);
    }
}

// A server repeating the probe keeps a few windows, the newest among them,
// not one per packet.
TEST_F(CompanionPacketsTest, RepeatedProbesKeepAFewWindowsOpen) {
    for (int i = 0; i < 40; ++i) {
        // The class id changes each round, 1301 to 1340, so that the surviving windows can be told
        // apart.
        ASSERT_TRUE(Dispatch(Probe(1301 + i, 23)));
        // Clears out removed windows after each packet, so that the final count covers just those
        // still open.
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
    }
    const std::vector<UIMonsterInfoWnd*> windows = MonsterWindows();
    EXPECT_EQ(windows.size(), 8u);
    ASSERT_FALSE(windows.empty());
    // 40 probes leave 8 windows, and the last of them shows class 1340.
    EXPECT_EQ(windows.back()->ReadValues().classId, 1301 + 39);
}

TEST_F(CompanionPacketsTest, PetInformationIsStoredAndShownByTheOpenWindow) {
    GetGameState().m_pet.classId = 1302;
    // Made before the packets, because the test watches an open window being refreshed.
    auto* pet = dynamic_cast<UIPetInfoWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIPetInfoWnd::kWindowId));
    ASSERT_NE(pet, nullptr);
    ASSERT_TRUE(Dispatch(PetInfo(12, 950, 1302)));
    // A reference, so the checks below follow the later packets without fetching the record again.
    const PetRecord& stored = GetGameState().m_pet;
    EXPECT_EQ(stored.NameText(), "Pipkin");
    EXPECT_EQ(stored.level, 12);
    EXPECT_EQ(stored.intimacy, 950);
    EXPECT_EQ(stored.nameFlag, 1);
    EXPECT_EQ(pet->intimacyText, "M675");
    EXPECT_EQ(pet->gauge->percent, 50u);
    // Kind 1 carries the pet's id and a new intimacy. The drop from 950 to 120 also changes the
    // window's text from M675 to M673.
    ASSERT_TRUE(Dispatch(PacketBytes(0x01A4).U8(1).U32(30001).U32(120)));
    EXPECT_EQ(stored.intimacy, 120);
    EXPECT_EQ(stored.id, 30001);
    EXPECT_EQ(pet->intimacyText, "M673");
    // A bare name of 24 bytes renames the pet, both in the record and in the window's edit field.
    ASSERT_TRUE(Dispatch(PacketBytes(0x08DA).Text("Bramble", 24)));
    EXPECT_EQ(stored.NameText(), "Bramble");
    EXPECT_EQ(pet->nameEdit->GetText(), "Bramble");
}

TEST_F(CompanionPacketsTest, AnAcceptedHatchingMarksTheChosenEggAndClosesTheList) {
    RegisterCommonItemWindows();
    CGameState& state = GetGameState();
    ItemInfo egg;
    egg.Clear();
    egg.SetItemId(9012);
    // The inventory index ties the steps together: the list is given 7, and the pet must end up
    // with item index 7.
    egg.index = 7;
    egg.count = 1;
    egg.identified = 1;
    ASSERT_TRUE(state.AddInventoryItem(egg, false));
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    auto* list = dynamic_cast<UIItemIdentifyWnd*>(windows.MakeWindow(90));
    ASSERT_NE(list, nullptr);
    list->SendMsg(nullptr, 31, 0, 7);
    // Chooses the first row, the egg. The packet below does not name the egg, so the handler has
    // to take it from this open list.
    list->selected = 0;
    // Kind 0 confirms the hatching. It marks the egg through its damaged field, stores the egg's
    // index and the pet's id, and closes window 90.
    ASSERT_TRUE(Dispatch(PacketBytes(0x01A4).U8(0).U32(30001).U32(0)));
    ItemInfo now;
    state.GetInventoryItemByIndex(now, 7);
    EXPECT_EQ(now.damaged, 1);
    EXPECT_EQ(state.m_pet.itemIndex, 7);
    EXPECT_EQ(state.m_pet.id, 30001);
    EXPECT_EQ(windows.GetWindow(90), nullptr);
    // The fixture's cleanup names the pet and monster windows and the pet record, so this test
    // takes back window class 90 and the egg itself.
    UIWindowMgr::RegisterWindowClass(90, nullptr);
    state.ClearInventory();
}

TEST_F(CompanionPacketsTest, AnEggLevelDoesNotTouchThePlayersPet) {
    // The level 10012 is what sets this packet apart from the usual one; it is handled, but class
    // id and name stay as they were.
    ASSERT_TRUE(Dispatch(PetInfo(10012, 300, 1302)));
    EXPECT_EQ(GetGameState().m_pet.classId, -1);
    EXPECT_EQ(GetGameState().m_pet.NameText(), "");
}

TEST_F(CompanionPacketsTest, DamagedPacketsAreRefusedWhole) {
    // Each minimum is the full size of its packet, for example 2 + 24 = 26 for the new name.
    const struct {
        uint16_t id;
        int minimum;
    } cases[] = {{0x01A2, 37}, {0x01A4, 11}, {0x08DA, 26}, {0x018C, 29}};
    for (const auto& c : cases) tal::test::ExpectShortPacketsDropped(mode, c.id, c.minimum, 11);
}

}  // namespace companion_packets_test
