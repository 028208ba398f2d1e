// Characters drawn headless as the game draws them, through the camera and
// the renderer: eight composed player characters (body, head, cap) walking
// in the eight directions, a character attacking with its blade, and a
// monster hit with its damage digits rising, compared with a golden image.
#include "actor/CNpc.h"
#include "actor/CPc.h"
#include "gamestate/CGameState.h"
#include "support/CharacterScene.h"
#include "support/FakeWorldHost.h"
#include "support/HeadlessFrame.h"
#include "world/CActorPickNode.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using tal::test::RgbImage;

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kMonsterJob = 1002;

class CharacterFrameTest : public tal::test::HeadlessFrameTest {
protected:
    CharacterFrameTest() : HeadlessFrameTest(kWidth, kHeight) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        scene.SetUp();
        if (HasFatalFailure()) return;
        view.world = &world;
        view.Reset();
        view.distance = view.destDistance = 200.0f;
        host.view = &view;
    }

    void TearDown() override {
        scene.TearDown();
        HeadlessFrameTest::TearDown();
    }

    template <typename T>
    T* Spawn(uint32_t gid, int x, int y) {
        auto* actor = new T;
        world.AddObject(actor);
        world.AddActor(actor);
        actor->SetGid(gid);
        actor->cellX = x;
        actor->cellY = y;
        host.CellToWorld(x, y, actor->pos[0], actor->pos[2]);
        return actor;
    }

    CPc* Character(uint32_t gid, int x, int y, int sex, bool shield) {
        CPc* pc = Spawn<CPc>(gid, x, y);
        pc->SetLooks(0, sex, sex == 1 ? 1 : 2, 1, 0, 0, 5, 0, shield ? 1 : 0, 0, 0);
        pc->SetState(CGameActor::kStand, 1);
        return pc;
    }

    void Ticks(int n) { scene.Ticks(n); }

    RgbImage DrawFrame() {
        // The camera looks at the middle of the scene (there is no player).
        host.CellToWorld(20, 19, view.destTarget.x, view.destTarget.z);
        view.target = view.destTarget;
        renderer->backgroundColour = 0xFF4A5A4A;
        renderer->ClearToBackgroundColour();
        ++renderer->framesTotal;
        GetActorPickRoot().Reset();
        view.Build();
        view.Draw();
        return DrawSceneAndReadBack();
    }

    tal::test::CharacterScene scene;
    CWorld& world = scene.world;
    tal::test::FakeWorldHost host{&world};
    CView view;
};

TEST_F(CharacterFrameTest, WalkingCharactersAndAHitMonsterDrawAsTheGolden) {
    // Eight characters on a row, each walking slowly two cells so that it shows
    // sprite direction d (0 faces the camera, which looks toward +y).
    static constexpr int kStep[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};
    std::vector<CPc*> walkers;
    for (int d = 0; d < 8; ++d) {
        const int x = 16 + d, y = 21;
        CPc* pc = Character(10 + static_cast<uint32_t>(d), x, y, d % 2, false);
        pc->moveSpeed = 2400;
        MoveRecord move;
        const int cell = (4 - d + 8) % 8;
        move.words = {static_cast<int32_t>(GetGameState().GetServerTick()), x, y, 8, 8, x + 2 * kStep[cell][0],
                      y + 2 * kStep[cell][1]};
        pc->SendMsg(nullptr, 0, reinterpret_cast<intptr_t>(&move));
        ASSERT_EQ(pc->state, CGameActor::kWalk) << d;
        walkers.push_back(pc);
    }
    // A character with blade and shield attacks a monster in front.
    CNpc* monster = Spawn<CNpc>(900, 21, 16);
    monster->SetJobAndSex(kMonsterJob, 0, 0);
    monster->objectType = 5;
    monster->SetState(CGameActor::kStand, 1);
    CPc* fighter = Character(30, 18, 17, 1, true);
    ActionRecord attack;
    attack.words[1] = 1234;
    attack.words[3] = 0;
    attack.words[4] = 900;
    attack.words[6] = 1;
    attack.words[7] = attack.words[8] = -1;
    attack.words[9] = 432;
    attack.words[10] = 288;
    fighter->SendMsg(nullptr, 11, reinterpret_cast<intptr_t>(&attack));
    ASSERT_EQ(monster->delayedMsgs.size(), 1u);
    Ticks(37);  // a character's hit lands at frame 6 of its attack (576 ms)
    ASSERT_TRUE(monster->delayedMsgs.empty());
    Ticks(20);  // the digits are shrinking to their size as they rise

    // Every walker shows its own direction and a walk action.
    for (int d = 0; d < 8; ++d) {
        EXPECT_EQ(walkers[d]->baseAction, 8) << d;
        EXPECT_EQ(walkers[d]->curAction - walkers[d]->baseAction, d) << d;
    }
    EXPECT_EQ(fighter->baseAction, 32) << "after the attack the battle stance, which shows the weapon";
    EXPECT_EQ(fighter->curAction, 32 + 6) << "facing the monster on its right";
    size_t digits = 0;
    for (const auto& f : monster->followers) digits += world.FindBySerial(f.serial) != nullptr;
    EXPECT_EQ(digits, 4u);

    const RgbImage frame = DrawFrame();
    EXPECT_EQ(display.device3D->LastError(), "");
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "character_frame", 3, 24));

    // The layers of a character are registered for picking as one box.
    const PickEntry* picked = GetActorPickRoot().FindAt(static_cast<float>(fighter->screenX),
                                                        static_cast<float>(fighter->screenY - 20));
    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(picked->gid, 30u);
}

}  // namespace
