// The packets that open the synthesis and upgrade boxes and answer their
// requests.
#include "ItemPacketFixture.h"
#include "ShortPacketCheck.h"
#include "ui/controls/UIButton.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/itembox/UILeporeBoxWnd.h"
#include "ui/windows/items/itembox/UILeporeUpgradeBoxWnd.h"

#include <gtest/gtest.h>

namespace itembox_packets_test {

using tal::test::PacketBuilder;

// Opens the synthesis and upgrade boxes by packet and checks how their answer packets change the
// waiting state, the button, the notice and the window itself. An opening packet carries a 32-bit
// item id and an answer a 16-bit result, which is why the builder takes a width flag. Each test
// opens its box first, puts it into the waiting state by hand and then sends answers. Result 0
// closes the box, so it comes after the results that leave it open.
class ItemBoxWindowPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        RegisterItemFamilyWindows();
    }
    static UIWindowMgr& Windows() { return UIWindowMgr::GetInstance(); }
    static tal::test::Bytes Packet(uint16_t id, uint32_t value, bool wide) {
        PacketBuilder p(id, false);
        if (wide)
            p.w.U32(value);
        else
            p.w.U16(static_cast<uint16_t>(value));
        return p.Done();
    }
};

TEST_F(ItemBoxWindowPacketsTest, TheSynthesisBoxOpensOnceAndFollowsItsAnswers) {
    ASSERT_TRUE(Handle(Packet(0x0A4E, 12001, true)));
    auto* box = dynamic_cast<UILeporeBoxWnd*>(Windows().GetWindow(UILeporeBoxWnd::kWindowId));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->boxItemId, 12001u);
    // The second packet still counts as handled, but the window and its first item id stay as they
    // were.
    ASSERT_TRUE(Handle(Packet(0x0A4E, 12002, true)));
    EXPECT_EQ(Windows().GetWindow(UILeporeBoxWnd::kWindowId), box);
    EXPECT_EQ(box->boxItemId, 12001u) << "an open box is not set up again";

    const struct {
        uint16_t result;
        bool waitingAfter;
        const char* notice;
        bool open;
    } cases[] = {{7, false, "M2897", true}, {5, false, "M2897", true}, {1, false, "", true}, {0, true, "", false}};
    // Results 7 and 5 show the same notice, and 1 ends the wait without one. Result 0 is the last
    // row because the rows before it need the box open.
    for (const auto& c : cases) {
        // The wait is set again for each row, since the previous answer ended it; without this, a
        // result that failed to end it would go unnoticed.
        box->SetWaiting(true);
        box->notice.text.clear();
        ASSERT_TRUE(Handle(Packet(0x0A50, c.result, false)));
        EXPECT_EQ(box->pending != 0, c.waitingAfter) << c.result;
        EXPECT_EQ(box->makeButton->disabled, c.waitingAfter) << c.result;
        EXPECT_EQ(box->notice.text, c.notice) << c.result;
        EXPECT_EQ(Windows().GetWindow(UILeporeBoxWnd::kWindowId) != nullptr, c.open) << c.result;
    }
    // An answer with no box open changes nothing.
    EXPECT_TRUE(Handle(Packet(0x0A50, 7, false)));
}

TEST_F(ItemBoxWindowPacketsTest, TheUpgradeBoxOpensOnceAndFollowsItsAnswers) {
    ASSERT_TRUE(Handle(Packet(0x0AB4, 30000, true)));
    auto* box = dynamic_cast<UILeporeUpgradeBoxWnd*>(Windows().GetWindow(UILeporeUpgradeBoxWnd::kWindowId));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->boxItemId, 30000u);
    ASSERT_TRUE(Handle(Packet(0x0AB4, 30001, true)));
    EXPECT_EQ(box->boxItemId, 30000u);

    box->SetWaiting(true);
    // A refusal ends the wait and frees the button, so the player can try again in the same box.
    ASSERT_TRUE(Handle(Packet(0x0AB7, 2, false)));
    EXPECT_EQ(box->pending, 0);
    EXPECT_FALSE(box->makeButton->disabled);
    ASSERT_TRUE(Handle(Packet(0x0AB7, 0, false)));
    EXPECT_EQ(Windows().GetWindow(UILeporeUpgradeBoxWnd::kWindowId), nullptr);
    // With the box already closed, the answer is still reported as handled.
    EXPECT_TRUE(Handle(Packet(0x0AB7, 2, false)));
}

TEST_F(ItemBoxWindowPacketsTest, ShortPacketsAreDroppedAndLongOnesReadInside) {
    // The minimums are the full sizes: 2 bytes of id plus a 4-byte item id make 6, and plus a
    // 2-byte result make 4.
    const std::pair<uint16_t, int> cases[] = {{0x0A4E, 6}, {0x0A50, 4}, {0x0AB4, 6}, {0x0AB7, 4}};
    for (const auto& [id, minimum] : cases) tal::test::ExpectShortPacketsDropped(mode, id, minimum, 5);
}

}  // namespace itembox_packets_test
