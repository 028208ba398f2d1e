// The rights packet sets the mask the guild tabs are opened by, and the open
// tabs are told; a cut packet changes nothing.
#include "gamestate/GuildRoster.h"
#include "ItemPacketFixture.h"
#include "ui/framework/UIWindowMgr.h"

#include <gtest/gtest.h>

namespace guild_window_packets_test {

using tal::test::Bytes;
using tal::test::PacketBuilder;
using tal::test::ProbeNotes;
using tal::test::WindowNote;

class GuildWindowPacketsTest : public tal::test::ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        GetGuildRoster().Reset();
        Probe<61>();
    }
    void TearDown() override {
        GetGuildRoster().Reset();
        ItemPacketTest::TearDown();
    }
};

TEST_F(GuildWindowPacketsTest, TheRightsMaskGatesTheTabsAndRefreshesThem) {
    GuildRoster& roster = GetGuildRoster();
    EXPECT_EQ(roster.windowTabs, -1) << "until the server answers";
    ASSERT_NE(UIWindowMgr::GetInstance().MakeWindow(61), nullptr);
    ProbeNotes().clear();
    PacketBuilder rights(0x014E, false);
    rights.w.U32(0x81);
    Dispatch(rights.Done());
    EXPECT_EQ(roster.windowTabs, 0x81);
    EXPECT_EQ(ProbeNotes()[61], (std::vector<WindowNote>{{60, 0, 0}}));

    const Bytes cut = {0x4E, 0x01, 0x02, 0x00};
    Dispatch(cut);
    EXPECT_EQ(roster.windowTabs, 0x81) << "a cut packet is not read";
}

}  // namespace guild_window_packets_test
