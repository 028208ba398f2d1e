// Two monsters brought into sight by the newest standing notice and drawn
// headless as the game draws them, through the camera and the window
// manager: one with its health gauge, one with its gauge and darkened by
// option bit 0x20, compared with a golden image.
#include "MonsterFrameFixture.h"
#include "network/AppearancePackets.h"

namespace {

using tal::test::RgbImage;

class ActorAppearanceFrameTest : public tal::test::MonsterFrameTest {};

TEST_F(ActorAppearanceFrameTest, AGaugedAndATintedMonsterDrawAsTheGolden) {
    tal::net::Appearance monster;
    monster.id = tal::net::kActorStandingV3;
    monster.objectType = 5;
    monster.job = 1002;
    monster.level = 4;
    monster.gaugeFlag = 1;
    monster.gid = 901;
    monster.x = 18;
    monster.y = 19;
    monster.maxHp = 100;
    monster.hp = 70;
    monster.name = "Bristlecap";
    std::vector<uint8_t> packet = tal::net::BuildAppearance(monster);
    ASSERT_TRUE(mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())));
    monster.gid = 902;
    monster.x = 22;
    monster.hp = 25;
    monster.option = 0x20;
    packet = tal::net::BuildAppearance(monster);
    ASSERT_TRUE(mode.DispatchPacket(packet.data(), static_cast<int>(packet.size())));
    CGameActor* plain = world.GetActorByAID(901);
    CGameActor* tinted = world.GetActorByAID(902);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(plain->GetGaugeCurrent(), 70);
    EXPECT_EQ(tinted->GetGaugeMax(), 100);

    // The gauges follow their actors' screen places, which a drawn frame gives.
    DrawFrame();
    Ticks(30);
    EXPECT_EQ(tinted->colorR, 64) << "the tint holds over the ticks";
    EXPECT_EQ(plain->colorR, 255);
    const RgbImage frame = DrawFrame();
    EXPECT_EQ(display.device3D->LastError(), "");
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "actor_appearance_frame", 3, 24));
}

}  // namespace
