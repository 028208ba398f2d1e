// The `.str` animation effect: the particle prepared by id (loop, reuse and
// the Lua size flags of hats), the file it loads, where it stands (lifted
// above the feet or moved to the owner's head), how long it lives, its cues
// and render flags, the hidden-owner test, the shade of 1607 and the setters.
// Fixtures: small animations from the effect tool's writer and a Lua hat
// table of two hats.
#include "3dlib/C3dModelRes.h"
#include "3dlib/TrigTables.h"
#include "3dlib/renderer/CRenderer.h"
#include "StrWriter.h"
#include "StrSquareClip.h"
#include "actor/CGameActor.h"
#include "effect/object/CAllocator.h"
#include "effect/object/CEZ2STREffect.h"
#include "effect/object/CEZ2STRParticle.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/StrEffectTables.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/GameStateHost.h"
#include "resource/CResMgr.h"
#include "script/CLuaMgr.h"
#include "script/MainLuaMgr.h"
#include "support/FakeWorldHost.h"
#include "support/TempDir.h"
#include "world/CView.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Hat 1 (effect 1935) plays a file, sits 1.5 right and 3 up, follows the
// owner's size and draws before the character; hat 2 (1936) names no file
// and ignores riding.
constexpr const char* kStrFxHatScript = R"(
hatEffectTable = {
  { res = "hat_wing\\hat_wing.str", x = 1.5, y = 3, size = true, pos = true, before = true },
  { x = -20, y = -40, ignoreRiding = true },
}
local function hat(i) return hatEffectTable[i] or {} end
function GetHatEfResName(i) return hat(i).res end
function GetHatEfPosX(i) return hat(i).x or 0 end
function GetHatEfPos(i) return hat(i).y or 0 end
function IsIgnoredRidingState(i) return hat(i).ignoreRiding == true end
function IsAdjustSizeWhenShrinkState(i) return hat(i).size == true end
function IsAdjustPositionWhenShrinkState(i) return hat(i).pos == true end
function IsRenderBeforeCharacter(i) return hat(i).before == true end
)";

class StrFxGameState : public tal::GameStateHost {
public:
    StrFxGameState() { tal::SetGameStateHost(this); }
    ~StrFxGameState() override { tal::SetGameStateHost(nullptr); }
    bool IsMinEffectOn() override { return minEffect; }
    bool minEffect = false;
};

class StrFxActor : public CGameActor {
public:
    int GetMountVariant() override { return riding; }
    int riding = 0;
};

// Layer 0 without keys; layer 1 shown from frame 0, its last key on the
// last frame.
std::vector<uint8_t> StrFxClip(int frames) {
    tal::tools::StrFile str = tal::test::StrSquareClip(frames, "strfx_dot.bmp");
    tal::tools::StrKey first = tal::test::StrSquareKey(12.0f);
    tal::tools::StrKey last = first;
    last.frame = frames - 1;
    str.layers[1].keys = {first, last};
    return tal::tools::BuildStr(str);
}

// Files of the ids these tests launch, as the data folder keeps them.
const char* const kStrFxFixtureFiles[] = {
    "RL_HAMER_GOD/hogg2.str",          // 1062, an ordinary id
    "red_cross.str",                   // 998, owner-bound
    "Arrows_Effect_finish/pol.str",    // 1090, looping, head-placed
    "efst_qbeetle/qbeetle.str",        // 1085 and 1362
    "hat_wing/hat_wing.str",           // hat 1
    "new_comet/new_comet/new_comet.str",  // 1413
    "grade_enchant/new_intro/new_intro.str",  // 1607
    "lord_of_cinnabar/lord_of_cinnabar.str",  // 1162
    "test_effect/03/03.str",           // 1247
    "Quagmire/Quagmire.str",           // 1161
    "Pneuma1.str", "Pneuma2.str", "Pneuma3.str",  // 141
    "new_reverberation/new_reverberation_hit/new_reverberation_hit.str",
    "mineffect/new_reverberation/new_reverberation_hit/new_reverberation_hit.str",
};
constexpr int kStrFxClipFrames = 10;

class StrEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitTrigTables();
        tal::Register3dResourceTypes();
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
        lua.Init();
        SetMainLuaMgr(&lua);
        ASSERT_EQ(luaL_dostring(lua.GetState(), kStrFxHatScript), 0);
        renderer = std::make_unique<CRenderer>(nullptr, nullptr);
        renderer->SetSize(640, 480);
        g_renderer = renderer.get();
        view.viewMatrix = kIdentityMatrix;
        view.viewMatrix.m[3][2] = 300.0f;
        host.view = &view;
        for (const char* file : kStrFxFixtureFiles)
            dir.Write(std::string("data/texture/effect/") + file, StrFxClip(kStrFxClipFrames));
        tal::SeedPrimRand(7);
    }

    void TearDown() override {
        for (auto& effect : launched) effect->ReleaseParticles();
        launched.clear();
        world.ClearObjects();
        host.view = nullptr;
        g_renderer = nullptr;
        SetMainLuaMgr(nullptr);
        CEffectMemoryMgr::DestroyInstance();
        CResMgr::GetInstance().UnloadAll();
    }

    // As the manager launches it: owner, position and id, then Init and LaunchSound.
    CEZ2STREffect& Launch(int32_t id, int32_t owner = 0) {
        launched.push_back(std::make_unique<CEZ2STREffect>());
        CEZ2STREffect& e = *launched.back();
        e.SetOwner(owner);
        e.position[0] = 10.0f;
        e.position[1] = -5.0f;
        e.position[2] = 20.0f;
        e.effectId = id;
        e.Init();
        e.LaunchSound();
        return e;
    }

    StrFxActor* Actor(uint32_t gid, int job) {
        auto* actor = new StrFxActor;
        world.AddObject(actor);
        world.AddActor(actor);
        actor->SetGid(gid);
        actor->job = job;
        return actor;
    }

    // Process until the effect's alive test fails (at most limit ticks).
    int TicksToEnd(CEZ2STREffect& e, int limit = 400) {
        int ticks = 0;
        while (e.IsAlive() && ticks < limit) {
            e.Process();
            ++ticks;
        }
        return ticks;
    }

    tal::test::TempDir dir{true};
    CLuaMgr lua;
    CWorld world;
    tal::test::FakeWorldHost host{&world};
    StrFxGameState gameState;
    CView view;
    std::unique_ptr<CRenderer> renderer;
    std::vector<std::unique_ptr<CEZ2STREffect>> launched;
};

struct StrFxInitCase {
    int32_t id;
    std::string file;
    uint8_t loop, reuse, followActor, adjustPosition;
    int32_t renderFlags;
};

TEST_F(StrEffectTest, InitPreparesTheParticleById) {
    const StrFxInitCase cases[] = {
        {1062, "RL_HAMER_GOD\\hogg2.str", 0, 0, 0, 0, 5},
        {998, "red_cross.str", 1, 0, 0, 0, 5},
        {1090, "Arrows_Effect_finish\\pol.str", 1, 0, 0, 0, 5},
        {1247, "test_effect\\03\\03.str", 1, 0, 0, 0, 5},
        {1362, "efst_qbeetle\\qbeetle.str", 1, 1, 0, 0, 5},
        {1085, "efst_qbeetle\\qbeetle.str", 1, 1, 0, 0, 5},
        {1413, "new_comet\\new_comet\\new_comet.str", 0, 0, 0, 0, 5},
        {1607, "grade_enchant\\new_intro\\new_intro.str", 0, 0, 0, 0, 517},
        {1935, "hat_wing\\hat_wing.str", 1, 1, 1, 1, 13},
        {1936, "", 1, 1, 0, 0, 5},
    };
    for (const StrFxInitCase& c : cases) {
        CEZ2STREffect& e = Launch(c.id);
        ASSERT_NE(e.particle, nullptr) << c.id;
        EXPECT_EQ(e.particle->fileName, c.file) << c.id;
        EXPECT_EQ(e.particle->res != nullptr, !c.file.empty()) << c.id;
        EXPECT_EQ(e.particle->loop, c.loop) << c.id;
        EXPECT_EQ(e.reuseExisting, c.reuse) << c.id;
        EXPECT_EQ(e.particle->followActor, c.followActor) << c.id;
        EXPECT_EQ(e.adjustPositionWhenShrink, c.adjustPosition) << c.id;
        EXPECT_EQ(e.particle->renderFlags, c.renderFlags) << c.id;
    }
}

TEST_F(StrEffectTest, RandomAndReducedFiles) {
    std::set<std::string> pneuma;
    for (int i = 0; i < 30; ++i) pneuma.insert(Launch(141).particle->fileName);
    EXPECT_EQ(pneuma, (std::set<std::string>{"Pneuma1.str", "Pneuma2.str", "Pneuma3.str"}));

    EXPECT_EQ(Launch(1593).particle->fileName, "new_reverberation\\new_reverberation_hit\\new_reverberation_hit.str");
    gameState.minEffect = true;
    EXPECT_EQ(Launch(1593).particle->fileName,
              "mineffect\\new_reverberation\\new_reverberation_hit\\new_reverberation_hit.str");
}

TEST_F(StrEffectTest, AnOrdinaryIdPlaysOnceOrAsOftenAsAskedThenEnds) {
    CEZ2STREffect& once = Launch(1062);
    const int single = TicksToEnd(once);
    EXPECT_GE(single, kStrFxClipFrames);
    EXPECT_LE(single, kStrFxClipFrames + 2);
    EXPECT_EQ(once.particle->life, -1.0f);

    CEZ2STREffect& thrice = Launch(1062);
    thrice.SetRepeatCount(3);
    EXPECT_EQ(thrice.particle->repeatCount, 2);
    int runs = 1, lastFrame = 0;
    while (thrice.IsAlive() && runs < 10) {
        thrice.Process();
        if (thrice.particle->frame < lastFrame) ++runs;
        lastFrame = thrice.particle->frame;
    }
    EXPECT_EQ(runs, 3);

    // 400 ms at 16 per tick: the first 25 ticks only count the delay down.
    CEZ2STREffect& late = Launch(1062);
    late.SetStartDelay(400);
    for (int i = 0; i < 25; ++i) late.Process();
    EXPECT_EQ(late.particle->frame, 0);
    late.Process();
    EXPECT_EQ(late.particle->frame, 1);
}

TEST_F(StrEffectTest, AFileThatDoesNotLoadEndsAnOrdinaryIdAtOnce) {
    CEZ2STREffect& missing = Launch(1063);  // its file is not in the data folder
    ASSERT_NE(missing.particle, nullptr);
    EXPECT_EQ(missing.particle->res, nullptr);
    EXPECT_FALSE(missing.IsAlive());

    // An owner-bound id lives as long as its owner, loaded or not.
    Actor(500, 7);
    CEZ2STREffect& hat = Launch(1936, 500);
    EXPECT_EQ(hat.particle->res, nullptr);
    EXPECT_TRUE(hat.IsAlive());
}

TEST_F(StrEffectTest, OwnerBoundIdsOutliveTheirAnimationButNotTheirOwner) {
    StrFxActor* owner = Actor(600, 7);
    CEZ2STREffect& cross = Launch(998, 600);
    for (int i = 0; i < 3 * kStrFxClipFrames; ++i) cross.Process();
    EXPECT_TRUE(cross.IsAlive());
    world.RemoveObject(owner);
    EXPECT_FALSE(cross.IsAlive());
}

struct StrFxHeadOffsetCase {
    int32_t id;
    int job;
    int riding;
    float x;
    int32_t y;
};

TEST_F(StrEffectTest, HeadOffsetsByIdJobRidingAndHat) {
    const StrFxHeadOffsetCase cases[] = {
        {1090, 7, 0, 0.0f, 18 - 8 - 7},      // plain job, no head raise
        {1090, 13, 0, 0.0f, 21 - 8 - 7},     // a job whose head is raised by 3
        {1314, 7, 0, 0.0f, 18 - 11},         // its own rule, no other adjustment
        {1090, 7, 1, 0.0f, 23 - 8 - 7},      // riding
        {1090, 4218, 1, 0.0f, 18 - 8 - 7},   // riding, one of 4217..4221
        {1090, 4030, 0, 0.0f, 16 - 8 - 7},   // a scaled job
        {1090, 4036, 0, 0.0f, 19 - 8 - 7},   // scaled, head raised by 3
        {1090, 4030, 1, 0.0f, 21 - 8 - 7},   // scaled, riding
        {1035, 7, 0, 5.0f, 18 + 5 - 7},
        {1935, 7, 0, 1.5f, 18 + 3 - 7},      // hat 1: Lua offsets added
        {1936, 7, 1, -20.0f, 18 - 40 - 7},   // hat 2 ignores riding
    };
    for (const StrFxHeadOffsetCase& c : cases) {
        StrFxActor* owner = Actor(700, c.job);
        owner->riding = c.riding;
        EXPECT_EQ(GetHatEffectOffsetY(c.id, owner), c.y) << c.id << " job " << c.job;
        EXPECT_FLOAT_EQ(GetHatEffectOffsetX(c.id, ""), c.x) << c.id;
        world.ClearObjects();
    }
    EXPECT_EQ(GetHatEffectOffsetY(1090, nullptr), 0 - 8 - 7);
    EXPECT_EQ(GetHatEffectOffsetX(1090, "efst_ljosalfar\\ljosalfar.str"), 8.0f);
    EXPECT_EQ(GetHatEffectOffsetX(1090, "x\\strangelights.str"), 5.0f);
    EXPECT_EQ(GetHatEffectOffsetX(1219, "superstar.str"), 5.0f);
}

TEST_F(StrEffectTest, HatOffsetsFromABrokenScriptStayFinite) {
    ASSERT_EQ(luaL_dostring(lua.GetState(), "function GetHatEfPosX(i) return 0/0 end "
                                            "function GetHatEfPos(i) return 2147483647 end"), 0);
    StrFxActor* owner = Actor(710, 7);
    EXPECT_EQ(GetHatEffectOffsetX(1935, ""), 0.0f);
    EXPECT_EQ(GetHatEffectOffsetY(1935, owner), 1000000 - 7);
    ASSERT_EQ(luaL_dostring(lua.GetState(), "function GetHatEfPosX(i) return -1/0 end"), 0);
    EXPECT_EQ(GetHatEffectOffsetX(1935, ""), 0.0f);
    ASSERT_EQ(luaL_dostring(lua.GetState(), "function GetHatEfPosX(i) return 'wide' end"), 0);
    EXPECT_EQ(GetHatEffectOffsetX(1935, ""), 0.0f);
}

TEST_F(StrEffectTest, HeadPlacedIdsMoveToTheOwnersHeadElseAreLifted) {
    StrFxActor* owner = Actor(800, 7);
    owner->pos[0] = 10.0f;
    owner->pos[1] = -5.0f;
    owner->pos[2] = 20.0f;
    // With the identity camera, camera space is world space: x right, y up the screen.
    CEZ2STREffect& arrows = Launch(1090, 800);
    arrows.Process();
    EXPECT_FLOAT_EQ(arrows.particle->position[0], 10.0f);
    EXPECT_FLOAT_EQ(arrows.particle->position[1], -5.0f - 3.0f);
    EXPECT_FLOAT_EQ(arrows.particle->position[2], 20.0f);

    CEZ2STREffect& hat = Launch(1935, 800);
    hat.Process();
    EXPECT_FLOAT_EQ(hat.particle->position[0], 10.0f + 1.5f);
    EXPECT_FLOAT_EQ(hat.particle->position[1], -5.0f - 14.0f);

    // Both offsets negative (hat 2): no placement, the usual lift.
    CEZ2STREffect& low = Launch(1936, 800);
    EXPECT_FALSE(low.AttachToOwner(low.particle));

    // Without an owner the animation is lifted by 80 screen units.
    CEZ2STREffect& alone = Launch(1090);
    CEZ2STREffect& tool = Launch(1412);
    tool.SetStrFileName("red_cross.str");
    alone.Process();
    tool.Process();
    EXPECT_FLOAT_EQ(alone.particle->position[1], -5.0f);
    EXPECT_FLOAT_EQ(tool.particle->anchor[1] - alone.particle->anchor[1], 80.0f);
}

// Counts what a particle hands over instead of queueing it.
int g_strFxQuads = 0;
void StrFxCountSubmit(RPQuad*, int32_t) { ++g_strFxQuads; }

TEST_F(StrEffectTest, AHatIsNotDrawnWhileItsOwnerIsHidden) {
    StrFxActor* owner = Actor(900, 7);
    CEZ2STREffect& hat = Launch(1935, 900);
    hat.SetSubmitFunction(&StrFxCountSubmit);
    hat.Process();
    struct Hide {
        uint32_t optionBits;
        uint8_t shown, visible;
        bool drawn;
    };
    const Hide cases[] = {{0, 1, 1, true}, {4, 1, 1, false}, {0, 0, 1, false}, {0, 1, 0, false}, {2, 1, 1, true}};
    for (const Hide& c : cases) {
        owner->optionBits = c.optionBits;
        owner->shown = c.shown;
        owner->visible = c.visible;
        g_strFxQuads = 0;
        hat.Render();
        EXPECT_EQ(g_strFxQuads > 0, c.drawn) << c.optionBits << " " << int(c.shown) << int(c.visible);
    }
}

TEST_F(StrEffectTest, TheIntroShadeDarkensTheScreenOver85FramesAndStays) {
    CEZ2STREffect& intro = Launch(1607);
    std::vector<uint32_t> alphas;
    for (int i = 0; i < 90; ++i) {
        intro.Render();
        alphas.push_back(intro.shadeColor >> 24);
        EXPECT_EQ(intro.shadeColor & 0xFFFFFFu, 0u);
    }
    EXPECT_EQ(alphas[0], 2u);
    EXPECT_EQ(alphas[1], 4u);
    EXPECT_EQ(alphas[83], 168u);
    EXPECT_EQ(alphas[84], 170u);
    EXPECT_EQ(alphas[89], 170u);
}

TEST_F(StrEffectTest, LaunchCues) {
    const CEZ2STREffect& meteors = Launch(1162);
    ASSERT_EQ(meteors.soundCues.size(), 16u);
    EXPECT_EQ(meteors.soundCues[0].name, "effect\\wizard_meteo.wav");
    EXPECT_EQ(meteors.soundCues[1].name, "effect\\hunter_blastmine.wav");
    EXPECT_EQ(meteors.soundCues[11].type, 1);
    EXPECT_EQ(meteors.soundCues[11].name, "");

    // The quagmire's sound comes with about one launch in twelve.
    int withCue = 0;
    for (int i = 0; i < 120; ++i) {
        const CEZ2STREffect& mire = Launch(1161);
        ASSERT_LE(mire.soundCues.size(), 1u);
        if (mire.soundCues.empty()) continue;
        ++withCue;
        EXPECT_EQ(mire.soundCues[0].value, -100.0f);
    }
    EXPECT_GE(withCue, 3);
    EXPECT_LE(withCue, 25);

    EXPECT_TRUE(Launch(1090).soundCues.empty());
}

TEST_F(StrEffectTest, SettersReachTheParticle) {
    CEZ2STREffect& e = Launch(1062);
    e.SetStopTime(12.9f);
    EXPECT_EQ(e.particle->stopTime, 12);
    e.SetStopTime(std::nanf(""));
    EXPECT_EQ(e.particle->stopTime, 0);
    e.SetStopTime(1e30f);
    EXPECT_GT(e.particle->stopTime, 2000000000);
    e.SetStartDelay(350);
    EXPECT_EQ(e.particle->startDelay, 350);
    e.SetRotation(30.0f);
    EXPECT_EQ(e.particle->rotation, 30.0f);
    e.SetRenderFlags(13);
    EXPECT_EQ(e.particle->renderFlags, 13);
    e.SetScale(2.0f);
    EXPECT_EQ(e.particle->scale, 2.0f);
    e.SetAlphaFactor(0.5f);
    EXPECT_EQ(e.particle->alphaFactor, 0.5f);
    e.SetVectorParam(1.0f, 2.0f, 3.0f, true, 4);

    CEZ2STREffect& skipped = Launch(1062);
    skipped.Skip(0.5f);
    EXPECT_EQ(skipped.particle->frame, kStrFxClipFrames / 2);
}

TEST_F(StrEffectTest, TheToolsFileNameSwapsTheParticleAndKeepsTheWindowsSubmit) {
    CEZ2STREffect& tool = Launch(1412);
    EXPECT_EQ(tool.particle->fileName, "\xBB\xA1\xB0\xA3\xC6\xF7\xBC\xC7.str");
    tool.SetSubmitFunction(&StrFxCountSubmit);
    for (int i = 0; i < 4; ++i) tool.Process();
    tool.SetStrFileName("red_cross.str");
    ASSERT_NE(tool.particle, nullptr);
    EXPECT_EQ(tool.strFileName, "red_cross.str");
    EXPECT_EQ(tool.particle->fileName, "red_cross.str");
    EXPECT_EQ(tool.particle->frame, 0);
    EXPECT_EQ(tool.particle->submit, &StrFxCountSubmit);
    EXPECT_EQ(tool.particle->loop, 1);

    // A particle given back by a window's effect draws to the renderer again,
    // and one given back by a hat does not follow its new owner's size.
    CEZ2STRParticle* reused = tool.particle;
    tool.ReleaseParticles();
    CEZ2STREffect& next = Launch(1062);
    ASSERT_EQ(next.particle, reused);
    EXPECT_EQ(next.particle->submit, &SubmitToRenderer);
    CEZ2STREffect& hat = Launch(1935);
    ASSERT_EQ(hat.particle->followActor, 1);
    reused = hat.particle;
    hat.ReleaseParticles();
    CEZ2STREffect& after = Launch(1062);
    ASSERT_EQ(after.particle, reused);
    EXPECT_EQ(after.particle->followActor, 0);
}

TEST_F(StrEffectTest, AnEffectDrawnIntoAWindowIsNeverFar) {
    CEZ2STREffect& shown = Launch(1090);
    shown.position[0] = 5000.0f;
    shown.isFar = 1;
    shown.SetSubmitFunction(&StrFxCountSubmit);
    EXPECT_FALSE(shown.DistanceCull());
    EXPECT_EQ(shown.isFar, 0);
}

// The registry and the tables agree: the kind serves exactly the fixed ids
// that have a file (hats come with a hat table only).
TEST(StrEffectRegistry, TheKindServesExactlyTheIdsOfItsTables) {
    ASSERT_TRUE(CEffectMgr::CreateInstance());
    std::vector<int32_t> served;
    for (const auto& [id, allocator] : CEffectMgr::GetInstance()->registry) {
        CEffect* made = allocator ? allocator->New() : nullptr;
        if (dynamic_cast<CEZ2STREffect*>(made)) served.push_back(id);
        delete made;
    }
    CEffectMgr::DestroyInstance();
    EXPECT_EQ(served, tal::StrFixedIds());
}

}  // namespace
