// The slot machine's practice opener: 0x08B5 from the server makes window 196
// and hands it the value its click will send; a cut packet is refused.
#include "ShortPacketCheck.h"
#include "mode/game/CGameMode.h"
#include "mode/game/QueuedConnection.h"
#include "mode/login/LoginSession.h"
#include "ui/framework/UIWindow.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace collection_packets_test {

// Kept outside the window because the manager creates it from the class registration. SetUp
// empties it for each test.
std::vector<std::string> g_slotMachineMsgs;

// Stands in for window 196 and notes each message as "msg:a:b".
class SlotMachineRecorder : public UIWindow {
public:
    int SendMsg(UIWindow*, int msg, intptr_t a, intptr_t b, intptr_t, intptr_t) override {
        g_slotMachineMsgs.push_back(std::to_string(msg) + ":" + std::to_string(a) + ":" + std::to_string(b));
        return 0;
    }
};

class CollectionPacketsTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_slotMachineMsgs.clear();
        // Must be in place before the packet arrives, since its handler makes the window.
        UIWindowMgr::RegisterWindowClass(196, [] { return new SlotMachineRecorder; });
    }
    void TearDown() override {
        UIWindowMgr::RegisterWindowClass(196, nullptr);
        UIWindowMgr::ResetInstance();
        tal::GetLoginSession() = {};
    }
    tal::test::QueuedConnection queued;
    CGameMode mode{queued.connection};
};

TEST_F(CollectionPacketsTest, TheOpenerMakesTheWindowWithTheValue) {
    // The value is stored low byte first: 0x39, 0x30 is 0x3039, or 12345.
    const std::vector<uint8_t> packet = {0xB5, 0x08, 0x39, 0x30, 0x00, 0x00};  // 12345
    ASSERT_TRUE(mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())));
    ASSERT_NE(UIWindowMgr::GetInstance().GetWindow(196), nullptr);
    ASSERT_FALSE(g_slotMachineMsgs.empty());
    // Compares the last message, so others sent while the window opens do not matter.
    EXPECT_EQ(g_slotMachineMsgs.back(), "80:0:12345");
}

// Two bytes of id and four of value make the minimum of 6.
TEST_F(CollectionPacketsTest, CutOpenersAreRefused) { tal::test::ExpectShortPacketsDropped(mode, 0x08B5, 6, 11); }

}  // namespace collection_packets_test
