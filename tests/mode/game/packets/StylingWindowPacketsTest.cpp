// The server's open-window notice: kind 1 makes the styling shop, an open
// shop is kept, other kinds and short notices open nothing.
#include "ItemPacketFixture.h"
#include "ShortPacketCheck.h"
#include "ui/windows/items/ItemWindows.h"
#include "ui/windows/items/styling/UIStylingShopWnd.h"

#include <gtest/gtest.h>

namespace tal::test {

// Sends 0x0A69 notices through the base fixture's handler and looks the window up in the shared
// UIWindowMgr, where SetUp has registered the item family's windows.
class StylingWindowPacketsTest : public ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        RegisterItemFamilyWindows();
    }
    static Bytes Open(uint32_t kind) {
        PacketBuilder p(0x0A69, false);
        p.w.U32(kind);
        return p.Done();
    }
};

TEST_F(StylingWindowPacketsTest, KindOneOpensTheStylingShopOnce) {
    UIWindowMgr& windows = UIWindowMgr::GetInstance();
    // These kinds go first, while no shop exists, so a window opened by mistake shows up as
    // non-null.
    for (uint32_t kind : {0u, 2u, 5u, 0xFFFFFFFFu}) {
        ASSERT_TRUE(Handle(Open(kind)));
        EXPECT_EQ(windows.GetWindow(UIStylingShopWnd::kWindowId), nullptr) << kind;
    }
    ASSERT_TRUE(Handle(Open(1)));
    UIWindow* shop = windows.GetWindow(UIStylingShopWnd::kWindowId);
    ASSERT_NE(dynamic_cast<UIStylingShopWnd*>(shop), nullptr);
    ASSERT_TRUE(Handle(Open(1)));
    // Comparing the pointers tells a kept window from one closed and made again.
    EXPECT_EQ(windows.GetWindow(UIStylingShopWnd::kWindowId), shop) << "the open shop is reused";
    // The whole notice is 6 bytes, 2 of id and 4 of kind.
    ExpectShortPacketsDropped(mode, 0x0A69, 6, 3);
}

}  // namespace tal::test
