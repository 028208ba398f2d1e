// Two monsters brought into sight by the newest standing notice and drawn
// headless as the game draws them, through the camera and the window
// manager: one with its health gauge, one with its gauge and darkened by
// option bit 0x20, compared with a golden image.
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "mode/game/CGameMode.h"
#include "network/AppearancePackets.h"
#include "network/CConnection.h"
#include "support/CharacterScene.h"
#include "support/FakeWorldHost.h"
#include "support/HeadlessFrame.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CActorPickNode.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

namespace {

using tal::test::RgbImage;

class ActorAppearanceFrameTest : public tal::test::HeadlessFrameTest {
protected:
    ActorAppearanceFrameTest() : HeadlessFrameTest(320, 240) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        scene.SetUp();
        if (HasFatalFailure()) return;
        // Windows an earlier test of the process left would draw into the frame.
        UIWindowMgr::ResetInstance();
        mode.world = &world;
        CView& view = *mode.view;
        view.world = &world;
        view.Reset();
        view.distance = view.destDistance = 140.0f;
    }

    void TearDown() override {
        scene.TearDown();
        mode.world = nullptr;
        HeadlessFrameTest::TearDown();
    }

    void Ticks(int n) { scene.Ticks(n); }

    RgbImage DrawFrame() {
        CView& view = *mode.view;
        float x = 0.0f, z = 0.0f;
        mode.CellToWorld(20, 19, x, z);
        view.destTarget.x = x;
        view.destTarget.z = z;
        view.target = view.destTarget;
        renderer->backgroundColour = 0xFF4A5A4A;
        renderer->ClearToBackgroundColour();
        ++renderer->framesTotal;
        GetActorPickRoot().Reset();
        view.Build();
        view.Draw();
        UIWindowMgr::GetInstance().Draw();
        RgbImage image;
        if (!renderer->DrawScene()) {
            ADD_FAILURE() << "the scene did not begin";
            return image;
        }
        image = ReadBack();
        EXPECT_EQ(renderer->Flip(false), 0);
        return image;
    }

    tal::test::CharacterScene scene;
    CWorld& world = scene.world;
    CTalConnection connection;
    CGameMode mode{connection};
};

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
