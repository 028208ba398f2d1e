// Two monsters brought into sight by the newest standing notice and drawn
// headless as the game draws them, through the camera and the window
// manager: one with its health gauge, one with its gauge and darkened by
// option bit 0x20, compared with a golden image.
#include "3dlib/TrigTables.h"
#include "CharacterSprites.h"
#include "actor/CGameActor.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "mode/game/CGameMode.h"
#include "network/AppearancePackets.h"
#include "network/CConnection.h"
#include "resource/C3dAttr.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "support/FakeWorldHost.h"
#include "support/HeadlessFrame.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CActorPickNode.h"
#include "world/CPathFinder.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace {

using tal::test::RgbImage;

class ActorAppearanceFrameTest : public tal::test::HeadlessFrameTest {
protected:
    ActorAppearanceFrameTest() : HeadlessFrameTest(320, 240) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        InitTrigTables();
        for (const auto& [name, bytes] : tal::tools::BuildSampleCharacters()) dir.Write("data/" + name, bytes);
        CGameState& game = GetGameState();
        game.SetServerTick(100000);
        game.m_luaMgr = std::make_unique<CLuaMgr>();
        game.m_luaMgr->Init();
        ASSERT_EQ(luaL_dostring(game.m_luaMgr->GetState(), tal::tools::CharacterScript()), 0);
        game.BuildJobNameTableKR();
        game.BuildJobNameTable();
        GetActorViewOptions() = ActorViewOptions{};
        GetCameraOptions() = CameraOptions{};
        grid.SetSize(40, 40);
        grid.cellSize = 5;
        world.attr = &grid;
        GetPathFinder().SetAttr(&grid);
        mode.world = &world;
        CView& view = *mode.view;
        view.world = &world;
        view.Reset();
        view.distance = view.destDistance = 140.0f;
    }

    void TearDown() override {
        world.ClearObjects();
        mode.world = nullptr;
        world.attr = nullptr;
        GetPathFinder().SetAttr(nullptr);
        GetActorPickRoot().Reset();
        CResMgr::GetInstance().UnloadAll();
        GetGameState().m_luaMgr.reset();
        HeadlessFrameTest::TearDown();
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(16);
            world.OnProcess();
        }
    }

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

    tal::test::ManualMillisecondClock clock{50000};
    tal::test::TempDir dir{true};
    tal::test::FakeEffectHost effects;
    C3dAttr grid;
    CWorld world;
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
