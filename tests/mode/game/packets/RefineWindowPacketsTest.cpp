// The packets of the refine window and the choice lists: the material list
// reaching the window (cut records, the "none" index), the refine result
// played by an open window or printed without one, and short packets.
#include "mode/game/packets/ItemPacketFixture.h"
#include "mode/game/packets/ShortPacketCheck.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/refine/UIRefiningWnd.h"
#include "ui/windows/items/refine/UIRefining_Notice.h"

namespace refine_packets_test {

using tal::test::Bytes;
using tal::test::ChatNotes;
using tal::test::PacketBuilder;

// Puts a known item in the inventory, id 1201 at index 5 with refine level 4, which the material
// and result packets below refer to. The item windows are registered so that the real refine
// window can open.
class RefineWindowPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        RegisterItemFamilyWindows();
        ItemInfo blade;
        blade.index = 5;
        blade.SetItemId(1201);
        blade.count = 1;
        blade.identified = 1;
        blade.refine = 4;
        GetGameState().AddInventoryItem(blade, false);
    }
    // Opens the window as the server does, with 0x0AA0, which is nothing but its id. The result is
    // null if no such window came up, so callers check it first.
    UIRefiningWnd* Open() {
        Dispatch(Bytes{0xA0, 0x0A});
        return dynamic_cast<UIRefiningWnd*>(UIWindowMgr::GetInstance().GetWindow(UIRefiningWnd::kWindowId));
    }
    // Builds a material list of 9-byte records whose values rise with their place: item 984 + i,
    // chance 50 + i, cost 1000 * (i + 1). A tail of 1 to 8 bytes imitates a record that was cut
    // short.
    static Bytes Materials(uint16_t index, uint8_t extra, int records, int tail = 0) {
        PacketBuilder p(0x0AA2);
        p.w.U16(index);
        p.w.U8(extra);
        for (int i = 0; i < records; ++i) {
            p.w.U32(984 + static_cast<uint32_t>(i));
            p.w.U8(static_cast<uint8_t>(50 + i));
            p.w.I32(1000 * (i + 1));
        }
        for (int i = 0; i < tail; ++i) p.w.U8(0xEE);
        return p.Done();
    }
    // A packet of fixed length, 8 bytes, without a size field: id, result, inventory index and new
    // refine level.
    static Bytes Result(int16_t result, int16_t index, int16_t refine) {
        PacketBuilder p(0x0188, false);
        p.w.I16(result);
        p.w.I16(index);
        p.w.I16(refine);
        return p.Done();
    }
};

TEST_F(RefineWindowPacketsTest, TheMaterialListReachesTheOpenWindow) {
    UIRefiningWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // Two whole records and five bytes of a third. The last whole one must read 985, 51 and 2000.
    Dispatch(Materials(5, 2, 2, 5));
    EXPECT_EQ(window->state, UIRefiningWnd::kReady);
    EXPECT_EQ(window->placed.index, 5);
    EXPECT_EQ(window->extraCount, 2);
    ASSERT_EQ(window->materials.size(), 2u) << "a record cut short is not one";
    EXPECT_EQ(window->materials[1].itemId, 985u);
    EXPECT_EQ(window->materials[1].chance, 51);
    EXPECT_EQ(window->materials[1].cost, 2000);
}

TEST_F(RefineWindowPacketsTest, NoneAndEmptyListsAreRefusedOnTheNoticeLine) {
    UIRefiningWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // One list names no item but has materials, the other names the item but has none. Either lack
    // alone is enough for a refusal.
    for (const Bytes& packet : {Materials(0xFFFF, 0, 2), Materials(5, 0, 0)}) {
        // Without this the text left by the first packet would satisfy the check for the second.
        window->notice->Clear();
        Dispatch(packet);
        EXPECT_EQ(window->state, UIRefiningWnd::kWaiting);
        EXPECT_EQ(window->notice->current, "M2970");
        EXPECT_EQ(window->notice->colourFlag, 1);
    }
}

TEST_F(RefineWindowPacketsTest, AResultStoresTheLevelAndPlaysInTheWindowOrPrints) {
    struct Case {
        int16_t result;
        bool open;
        int pending;
        std::string chat;
    };
    // With the window open, results 0, 3 and -1 set pending to 3, 6 and 7 and print nothing.
    // Without it, 0, 1 and 2 print a message, while 3 stays silent.
    const Case cases[] = {{0, true, 3, ""}, {3, true, 6, ""}, {0, false, 0, "M498"}, {1, false, 0, "M499"},
                          {2, false, 0, "M1537"}, {3, false, 0, ""}, {-1, true, 7, ""}};
    int16_t level = 5;
    for (const Case& c : cases) {
        // A window left by the case before would take the result, and the cases without one would
        // print nothing.
        UIWindowMgr::GetInstance().DeleteWindow(UIRefiningWnd::kWindowId);
        UIWindowMgr::GetInstance().DeleteRemovedWindows();
        UIRefiningWnd* window = c.open ? Open() : nullptr;
        // Places the item and one material, so the result meets a window that is ready to refine.
        if (window) Dispatch(Materials(5, 0, 1));
        ChatNotes().clear();
        // The level rises before use, from 6 in the first case to 12 in the last. A result that
        // failed to store its level would leave the old one and be noticed, whatever the result
        // code.
        Dispatch(Result(c.result, 5, ++level));
        EXPECT_EQ(Inventory(5).refine, level) << c.result;
        EXPECT_EQ(LastChat(), c.chat) << c.result;
        if (window) EXPECT_EQ(window->pending, c.pending) << c.result;
        // Result -1, the case with pending 7, is left out: its state is not checked.
        if (window && c.pending != 7) EXPECT_EQ(window->state, UIRefiningWnd::kProcess);
    }
}

TEST_F(RefineWindowPacketsTest, ShortPacketsAreDropped) {
    // For 0x0AA2 the minimum is the part before the records, 2 + 2 + 2 + 1 = 7; for 0x0188 it is
    // the whole packet of 8 bytes.
    const std::pair<uint16_t, int> cases[] = {{0x0AA2, 7}, {0x0188, 8}, {0x01FE, 5}, {0x0223, 10}, {0x018F, 8}};
    for (const auto& [id, minimum] : cases) tal::test::ExpectShortPacketsDropped(mode, id, minimum, 5);
}

}  // namespace refine_packets_test
