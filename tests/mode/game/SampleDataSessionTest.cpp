// The sample data set a player starts on, end to end and headless: the
// client's start-up (the feature tables, the data scripts, the client
// tables, the options, the effect managers) and the way through login onto
// the map and a walk, with every box the client raises collected. A player
// on this data must see no box, every actor must be drawn from its own
// sprite, and the effects placed by the start run and draw.
#include "effect/prim/PrimRandom.h"
#include "support/SentIdRows.h"
#include "GameModeSessionFixture.h"
#include "ProgramStartUp.h"
#include "SampleActors.h"
#include "SampleData.h"
#include "SampleEffectScripts.h"
#include "SampleEffects.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/object/CEmitterEffect.h"
#include "effect/object/CEvilsPawEffect.h"
#include "effect/object/EffectToolHooks.h"
#include "effect/object/StrEffectTables.h"
#include "effect/object/kinds/LevelAuraEffects.h"
#include "effect/skill/CTalEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/TalEffectHost.h"
#include "actor/CEffectMaker.h"
#include "actor/CPc.h"
#include "actor/CNpc.h"
#include "ui/controls/UIPcGage.h"
#include "actor/CPlayer.h"
#include "3dlib/renderer/CRenderer.h"
#include "app/CMouse.h"
#include "platform/WindowMessages.h"
#include "world/C3dActor.h"
#include "world/C3dGround.h"
#include "world/CActorPickNode.h"
#include "world/CView.h"
#include "app/ClientInfo.h"
#include "app/ShellHosts.h"
#include "foundation/UserNotice.h"
#include "gamestate/ActiveStatusList.h"
#include "gamestate/CGameState.h"
#include "platform/MessageBox.h"
#include "resource/CActRes.h"
#include "resource/CSprRes.h"
#include "script/CChampionMonsterMgr.h"
#include "script/MainLuaMgr.h"
#include "ui/windows/worldmap/CWorldViewMgr.h"
#include "script/CTownInfoMgr.h"
#include "script/MsgStr.h"
#include "support/HeadlessFrame.h"
#include "support/NoticeCapture.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <iterator>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace {

using tal::test::GameModeSession;

// Boxes shown through the platform layer directly.
std::vector<std::string> g_platformBoxes;

int CollectPlatformBox(const std::string& caption, const std::string& text, int) {
    g_platformBoxes.push_back(caption + ": " + text);
    return tal::platform::IDOK;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "  " + line + "\n";
    return out;
}

class SampleDataSession : public GameModeSession {
protected:
    void SetUp() override {
        GameModeSession::SetUp();
        const tal::tools::SampleDataSet set = tal::tools::BuildSampleData();
        for (const auto& [name, bytes] : set.archive) dir.Write(name, bytes);
        for (const auto& [name, bytes] : set.disk) dir.Write(name, bytes);
        // The service ./run.sh's start-up configuration names.
        GetClientInfo().serviceType = tal::tools::kPracticeServiceType;
        GetClientInfo().serverType = 0;
        f.server.SetEntryStatus(16, 60000);
        // The application's side of the game state and scripts, as start-up
        // installs it.
        tal::InstallShellHosts();
        g_platformBoxes.clear();
        tal::platform::SetMessageBoxHandler(CollectPlatformBox);
        tal::SetNoticeBoxHandler([this](const std::string& caption, const std::string& text, int) {
            notices.push_back(caption + ": " + text);
            return 1;
        });
    }
    void TearDown() override {
        startUp.End();
        GameModeSession::TearDown();
    }

    // What start-up loads from the data before the first mode runs.
    void StartUp() { startUp.Begin(); }

    tal::test::ProgramStartUp startUp;

    std::vector<std::string> notices;
};

TEST_F(SampleDataSession, StartsAndEntersTheMapWithoutABoxAndDrawsEveryActorFromItsSprite) {
    tal::test::NoticeCapture capture;
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    // The feature tables read their rows, not just opened their files.
    EXPECT_GT(CChampionMonsterMgr::GetInstance()->GetScale(1), 1.0f);
    // The world map's continent holds every map of its scripts: the map
    // name table knows them all. (The game mode's host loads it at start-up.)
    ASSERT_NE(GetMainLuaMgr(), nullptr);
    CWorldViewMgr::GetInstance().LoadFromLua(*GetMainLuaMgr());
    ASSERT_EQ(CWorldViewMgr::GetInstance().Worlds.size(), 1u);
    EXPECT_NE(CWorldViewMgr::GetInstance().Worlds[0]->HasMap("sky_fild12.rsw"), nullptr);
    EXPECT_EQ(CWorldViewMgr::GetInstance().Worlds[0]->Fields.size(), 3u);
    // The pointer is drawn from its sprite on every screen.
    EXPECT_NE(CResMgr::GetInstance().Get("cursors.act"), nullptr);
    EXPECT_NE(CResMgr::GetInstance().Get("cursors.spr"), nullptr);
    // The server list's crowd texts.
    for (int message = 825; message <= 829; ++message) EXPECT_NE(MsgStr(message), "NO MSG") << message;

    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CWorld& world = *game->world;
    ASSERT_TRUE(RunUntil(*game, [&] { return world.GetActorByAID(20003) && world.GetActorByAID(30001); }));

    CPlayer* player = world.GetPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->GetLayerSpr(CPc::kBody), nullptr);
    EXPECT_NE(player->GetLayerAct(CPc::kBody), nullptr);
    EXPECT_NE(player->GetLayerSpr(CPc::kHead), nullptr);
    EXPECT_NE(player->GetLayerAct(CPc::kHead), nullptr);
    // Each monster and the keeper from the sprite of its own class.
    for (uint32_t gid : {20001u, 20002u, 20003u, 30001u}) {
        CGameActor* actor = world.GetActorByAID(gid);
        ASSERT_NE(actor, nullptr) << gid;
        ASSERT_NE(actor->GetSprRes(), nullptr) << gid;
        EXPECT_NE(actor->GetActRes(), nullptr) << gid;
        const std::string sprite = actor->GetSprName();
        std::string expected = gid == 30001 ? tal::tools::kSampleNpc.sprite
                                            : tal::tools::kSampleMonsters[gid - 20001].sprite;
        // The client asks for the sprite by its lower-case name (game paths ignore case).
        for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(sprite.find(expected), std::string::npos) << gid << ": " << sprite;
    }

    // The server's timed status of the entry is on, and its line has a text.
    ASSERT_TRUE(RunUntil(*game, [] { return HasActiveStatus(16); }));
    EXPECT_EQ(MsgStr(467), "Your steps quicken.");

    // A walk: the player asks, the server's reply moves it.
    player->SendMsg(nullptr, 91, 45, 44);
    ASSERT_TRUE(RunUntil(*game, [&] { return player->cellX == 45 && player->cellY == 44; }));
    game->Exit();

    // Nor a chat line about a file that did not load.
    for (const std::string& line : capture.chat) EXPECT_NE(line, "Resource File Loading fail") << Joined(capture.chat);
    EXPECT_TRUE(capture.boxes.empty()) << Joined(capture.boxes);
    EXPECT_TRUE(notices.empty()) << Joined(notices);
    EXPECT_TRUE(g_platformBoxes.empty()) << Joined(g_platformBoxes);
}

// The figures the world draws register in the pick tree, and a press on
// one goes to it: the keeper takes the click without a walk, a monster
// becomes the player's target and is attacked, and the session goes on.
TEST_F(SampleDataSession, APressOnAFigureGoesThroughThePickTree) {
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CWorld& world = *game->world;
    ASSERT_TRUE(RunUntil(*game, [&] { return world.GetActorByAID(20001) && world.GetActorByAID(30001); }));
    CPlayer* player = world.GetPlayer();
    CRenderer renderer{nullptr, nullptr};
    renderer.SetSize(640, 480);
    g_renderer = &renderer;
    // The monsters' gauges are theirs to remove: they keep them.
    // So are the gauges over companions, such as the character's pet.
    for (CGameObject* object : world.actors) {
        if (CGameActor* actor = object->AsActor()) actor->SendMsg(nullptr, 145, -1, -1);
        if (auto* npc = dynamic_cast<CNpc*>(object)) {
            UIWindowMgr::GetInstance().RemoveWindow(npc->companionGauge);
            UIWindowMgr::GetInstance().RemoveWindow(npc->npcGauge);
            npc->companionGauge = nullptr;
            npc->npcGauge = nullptr;
        }
    }
    UIWindowMgr::GetInstance().RemoveAllWindows();

    // A drawn frame, and the centre of the figure's pick rectangle.
    auto centreOf = [&](uint32_t gid, float& x, float& y) {
        GetActorPickRoot().Reset();
        game->view->Draw();
        const auto& entries = GetActorPickRoot().entries;
        for (const auto& entry : entries)
            if (entry->gid == gid) {
                // The press lands on whole pixels.
                x = std::floor((entry->x1 + entry->x2) / 2), y = std::floor((entry->y1 + entry->y2) / 2);
                const PickEntry* found = GetActorPickRoot().FindAt(x, y);
                if (!found || found->gid != gid) return false;
                // A wandering figure over the same point may take the press
                // instead: wait until the figure stands alone there.
                for (const auto& other : entries)
                    if (other->gid != gid && x >= other->x1 && x <= other->x2 && y >= other->y1 && y <= other->y2)
                        return false;
                return true;
            }
        return false;
    };
    auto press = [&](float x, float y) {
        using namespace tal::platform;
        const intptr_t at = PointLParam(static_cast<int>(x), static_cast<int>(y));
        GetMouse().OnMessage(nullptr, WM_MOUSEMOVE, 0, at);
        GetMouse().OnMessage(nullptr, WM_LBUTTONDOWN, 0, at);
        GetMouse().Update();
        game->ProcessInput();
        GetMouse().OnMessage(nullptr, WM_LBUTTONUP, 0, at);
        GetMouse().Update();
        game->ProcessInput();
    };

    float x = 0, y = 0;
    // The view may need a few ticks to settle on the player before the figure
    // is on screen (a loaded machine runs fewer between the first frames).
    ASSERT_TRUE(RunUntil(*game, [&] { return centreOf(30001, x, y); })) << "the keeper is drawn and found where it stands";
    const int cellX = player->cellX, cellY = player->cellY;
    press(x, y);
    EXPECT_EQ(player->targetKind, CPlayer::kNoTarget) << "targeted " << player->targetId;
    for (int i = 0; i < 30; ++i) Frame(*game);
    EXPECT_EQ(std::make_pair(player->cellX, player->cellY), std::make_pair(cellX, cellY)) << "no walk onto the keeper";

    ASSERT_TRUE(RunUntil(*game, [&] { return centreOf(20001, x, y); })) << "the monster is drawn and found where it stands";
    press(x, y);
    EXPECT_EQ(player->targetId, 20001u);
    EXPECT_NE(player->targetKind, CPlayer::kNoTarget);
    ASSERT_TRUE(RunUntil(*game, [&] { return player->attackRequestCount > 0; }))
        << "the player walks up to the monster and asks to attack it";
    for (int i = 0; i < 20; ++i) Frame(*game);
    EXPECT_EQ(game->m_isRunning, 1) << "the server took the attack request";
    g_renderer = nullptr;
    GetActorPickRoot().Reset();
    tal::test::ExpectTableRowsSent(f.server, "the map stage: entry, walking, chat, monsters, skills");
    game->Exit();
}

// The wandering character stands at the data's base-level limit: the level
// aura and its sparks circle it, and no monster has them.
TEST_F(SampleDataSession, TheCharacterAtTheBaseLevelLimitCarriesTheLevelAura) {
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    constexpr uint32_t kWanderer = tal::practice::PracticeServer::kWandererGid;
    CWorld& world = *game->world;
    ASSERT_TRUE(RunUntil(*game, [&] { return world.GetActorByAID(kWanderer) && world.GetActorByAID(20001); }));
    EXPECT_EQ(world.GetActorByAID(kWanderer)->level, tal::practice::PracticeServer::kAuraLevel);
    CEffectMgr& effects = *CEffectMgr::GetInstance();
    auto* rings = dynamic_cast<CLevel99Effect*>(effects.FindOwnerEffect(static_cast<int32_t>(kWanderer), 200));
    ASSERT_NE(rings, nullptr);
    EXPECT_EQ(rings->rings.size(), 66u);
    EXPECT_NE(dynamic_cast<CLevel99Orb1Effect*>(effects.FindOwnerEffect(static_cast<int32_t>(kWanderer), 976)), nullptr);
    EXPECT_EQ(effects.FindOwnerEffect(20001, 976), nullptr);
    // It circles the character where it walks: the effect takes the
    // position at the start of a tick, the character may step after it.
    ASSERT_TRUE(RunUntil(*game, [&] { return rings->frameCount >= 30; }));
    float at[3] = {};
    ASSERT_TRUE(world.GetActorByAID(kWanderer)->GetWorldPosition(at));
    EXPECT_NEAR(rings->position[0], at[0], 1.0f);
    EXPECT_NEAR(rings->position[2], at[2], 1.0f);
    game->Exit();
}

// The effects placed by the start: launched when the map loads, the
// fountain and the cycling picture tuned by the map's effect-tool tables,
// each drawing its pictures while the player plays; and a frame of them on
// the map.
// The portal the server stands on its cell: an NPC of the warp job, drawn
// as its ring set, which stays live for as long as the portal stands.
TEST_F(SampleDataSession, ThePortalStandsOnItsCellWithItsRingSetLive) {
    tal::test::NoticeCapture capture;
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CWorld& world = *game->world;
    using Server = tal::practice::PracticeServer;
    ASSERT_TRUE(RunUntil(*game, [&] { return world.GetActorByAID(Server::kPortalGid) != nullptr; }));
    CGameActor* portal = world.GetActorByAID(Server::kPortalGid);
    EXPECT_EQ(portal->cellX, Server::kPortalX);
    EXPECT_EQ(portal->cellY, Server::kPortalY);
    auto rings = [&] {
        std::vector<CTalEffect*> found;
        for (CGameObject* object : world.objects)
            if (auto* effect = dynamic_cast<CTalEffect*>(object); effect && effect->effectId == 321)
                found.push_back(effect);
        return found;
    };
    ASSERT_TRUE(RunUntil(*game, [&] { return !rings().empty(); }));
    // Two seconds on: the one ring set still stands, over the portal, and
    // keeps its primitives going.
    CTalEffect* first = rings().front();
    ASSERT_TRUE(RunUntil(*game, [&] { return first->frameCounter >= 120; }));
    ASSERT_EQ(rings().size(), 1u);
    EXPECT_EQ(rings().front(), first);
    float at[3] = {};
    ASSERT_TRUE(portal->GetWorldPosition(at));
    EXPECT_NEAR(first->pos[0], at[0], 1.0f);
    EXPECT_NEAR(first->pos[2], at[2], 1.0f);
    size_t prims = 0;
    for (CGameObject* object : world.objects)
        if (auto* prim = dynamic_cast<CEffectPrim*>(object); prim && prim->owner == first) ++prims;
    EXPECT_GT(prims, 0u);
    game->Exit();
    for (const std::string& line : capture.chat) EXPECT_NE(line, "Resource File Loading fail") << Joined(capture.chat);
}

TEST_F(SampleDataSession, TheEffectsByTheStartRunAndDrawAsTheGolden) {
    tal::test::HeadlessDisplay screen(640, 480);
    ASSERT_TRUE(screen.Open());
    CRenderer& renderer = *screen.renderer;
    StartUp();
    ASSERT_FALSE(HasFatalFailure());
    CEffectMgr& effects = *CEffectMgr::GetInstance();
    // The animations are written under the names their ids play.
    for (const tal::tools::SampleStrFile& file : tal::tools::kSampleStrFiles)
        EXPECT_EQ(tal::StrFileOfId(file.effectId, 1, false), file.file) << file.effectId;
    // The data's two hats, and no third.
    EXPECT_TRUE(effects.IsRegistered(1935));
    EXPECT_TRUE(effects.IsRegistered(1936));
    EXPECT_FALSE(effects.IsRegistered(1937));

    std::unique_ptr<CGameMode> game = EnterMap();
    ASSERT_TRUE(game && game->IsMapEntered());
    CWorld& world = *game->world;
    auto placed = [&] {
        std::multiset<int> ids;
        for (CEffect* effect : effects.ownerEffects[0]) ids.insert(effect->effectId);
        return ids;
    };
    std::multiset<int> expected;
    const auto isSkillEffect = [](int id) {
        return std::find(std::begin(tal::tools::kSampleSkillEffectIds), std::end(tal::tools::kSampleSkillEffectIds),
                         id) != std::end(tal::tools::kSampleSkillEffectIds);
    };
    for (const auto& source : tal::tools::kSampleEffectSources)
        if (!isSkillEffect(source.effectId)) expected.insert(source.effectId);
    ASSERT_EQ(placed(), expected);
    // What stays after the short ones have played.
    for (int id : tal::tools::kSampleShortEffectIds) expected.erase(id);
    auto* fountain = dynamic_cast<CEmitterEffect*>(effects.find(974, 0));
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(fountain->red, tal::tools::kSampleFountainColour[0]);
    EXPECT_EQ(fountain->green, tal::tools::kSampleFountainColour[1]);
    EXPECT_EQ(fountain->blue, tal::tools::kSampleFountainColour[2]);
    auto* beacon = dynamic_cast<CEvilsPawEffect*>(effects.find(1039, 0));
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->pawSize, tal::tools::kSampleBeaconSize);
    EXPECT_EQ(beacon->pawOffset[1], tal::tools::kSampleBeaconLift);

    // Two seconds of play: every placed effect lives on, steps and draws.
    ASSERT_TRUE(RunUntil(*game, [&] { return fountain->frameCount >= 120; }));
    EXPECT_EQ(placed(), expected);
    // The skill-effect sources stand in the world and keep their effects
    // going while the player is near.
    std::set<int> makers, skillEffects;
    for (CGameObject* object : world.objects) {
        if (const auto* maker = dynamic_cast<CEffectMaker*>(object)) makers.insert(maker->effectId);
        if (const auto* effect = dynamic_cast<CTalEffect*>(object)) skillEffects.insert(effect->effectId);
    }
    for (int id : tal::tools::kSampleSkillEffectIds) EXPECT_TRUE(makers.count(id)) << id;
    for (int id : {45, 48, 690, 558}) EXPECT_TRUE(skillEffects.count(id)) << id;
    auto queued = [&] {
        size_t n = 0;
        for (int list = 0; list < CRenderer::kListCount; ++list) n += renderer.ListSize(list);
        return n;
    };
    for (CEffect* effect : effects.ownerEffects[0]) {
        EXPECT_EQ(effect->isFar, 0) << effect->effectId;
        const size_t before = queued();
        effect->RenderIfVisible();
        EXPECT_GT(queued(), before) << effect->effectId << " drew nothing";
    }
    renderer.ClearRenderLists();

    // The frame: the effects launched anew from a fixed seed and stepped a
    // fixed number of ticks, the models posed and the water at a fixed
    // frame, the camera on the player. The actors are left out of it: the
    // monsters wander as the server pleases.
    CView& view = *game->view;
    float at[3] = {};
    ASSERT_TRUE(world.GetPlayer() && world.GetPlayer()->GetWorldPosition(at));
    view.target = view.destTarget = {at[0], at[1], at[2]};
    view.distance = view.destDistance = 300.0f;
    view.latitude = view.destLatitude = -45.0f;
    view.longitude = view.destLongitude = 0.0f;
    view.frameHadTick = 0;
    view.Build();
    effects.ClearAll();
    tal::SeedPrimRand(45);
    world.LoadEffectSources();
    for (int tick = 0; tick < 270; ++tick) effects.ProcessAll();
    EXPECT_EQ(placed(), expected);
    for (const auto& model : world.models) model->SetAnimTime(0.0);
    world.ground->waterFrame = -1;
    world.ground->wavePhase = 0;
    world.ground->AnimateWater();
    decltype(world.objects) actors;
    std::swap(actors, world.objects);
    renderer.backgroundColour = 0xFF6C90B8;
    renderer.ClearToBackgroundColour();
    ++renderer.framesTotal;
    view.Build();
    view.Draw();
    std::swap(actors, world.objects);
    ASSERT_TRUE(renderer.DrawScene());
    const tal::test::RgbImage frame = screen.ReadBack();
    EXPECT_EQ(renderer.Flip(false), 0);
    renderer.ClearRenderLists();
    EXPECT_EQ(screen.display.device3D->LastError(), "");
    EXPECT_TRUE(tal::test::MatchesGolden(frame, "effect_sample_map", 3, 24));

    game->Exit();
    CEffectMgr::DestroyInstance();
    CEffectMemoryMgr::DestroyInstance();
    CResMgr::GetInstance().UnloadAll();
    screen.Close();
}

}  // namespace
