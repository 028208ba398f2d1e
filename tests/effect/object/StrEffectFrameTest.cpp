// `.str` animation effects drawn headless through the effect manager: a hat
// at a character's head next to an animation lifted above another
// character's feet, and window 293 showing its figure with the animation of
// effect 1090 captured into it. Both compared with golden images.
#include "3dlib/C3dModelRes.h"
#include "StrWriter.h"
#include "StrSquareClip.h"
#include "actor/CCharacterRender.h"
#include "actor/CPc.h"
#include "actor/CharacterRendererFixture.h"
#include "actor/UIRenderTargetWnd.h"
#include "effect/object/CEZ2STREffect.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CEffectMgr.h"
#include "effect/prim/PrimRandom.h"
#include "gamestate/CGameState.h"
#include "script/MainLuaMgr.h"
#include "support/CharacterScene.h"
#include "support/FakeGpuDevice.h"
#include "support/HeadlessFrame.h"
#include "support/ImageWriters.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CView.h"
#include "world/EffectSerial.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace {

using tal::test::RgbImage;

// Two hats; the first plays the wing animation 2 units right of the head.
constexpr const char* kStrFxFrameScript = R"(
hatEffectTable = { { res = "hat_wing\\hat_wing.str", x = 2 }, { } }
local function hat(i) return hatEffectTable[i] or {} end
function GetTableSizeForC(name) local t = _G[name]; return t and #t or 0 end
function IsForceRenderEffect(id) return false end
function GetHatEfResName(i) return hat(i).res end
function GetHatEfPosX(i) return hat(i).x or 0 end
function GetHatEfPos(i) return 0 end
function IsIgnoredRidingState(i) return false end
function IsAdjustSizeWhenShrinkState(i) return false end
function IsAdjustPositionWhenShrinkState(i) return false end
function IsRenderBeforeCharacter(i) return false end
)";

// A frame of four quads around the design centre in one colour, over a
// keyless layer 0; the last key turns the frame a quarter.
std::vector<uint8_t> StrFxFrameClip(const char* texture, float halfSize) {
    tal::tools::StrFile str = tal::test::StrSquareClip(40, texture);
    tal::tools::StrKey first = tal::test::StrSquareKey(halfSize);
    first.colour[3] = 255;
    tal::tools::StrKey last = first;
    last.frame = 39;
    last.rotation = 256;
    str.layers[1].keys = {first, last};
    return tal::tools::BuildStr(str);
}

std::vector<uint8_t> StrFxFrameTexture(uint32_t argb) {
    return tal::test::WriteBmp24(4, 4, std::vector<uint32_t>(16, argb));
}

void WriteStrFxFrameData(const tal::test::TempDir& dir) {
    dir.Write("data/texture/effect/hat_wing/hat_wing.str", StrFxFrameClip("strfx_gold.bmp", 10.0f));
    dir.Write("data/texture/effect/hat_wing/strfx_gold.bmp", StrFxFrameTexture(0xFFE0B030));
    dir.Write("data/texture/effect/RL_HAMER_GOD/hogg2.str", StrFxFrameClip("strfx_teal.bmp", 14.0f));
    dir.Write("data/texture/effect/RL_HAMER_GOD/strfx_teal.bmp", StrFxFrameTexture(0xFF30C0C0));
    dir.Write("data/texture/effect/Arrows_Effect_finish/pol.str", StrFxFrameClip("strfx_rose.bmp", 12.0f));
    dir.Write("data/texture/effect/Arrows_Effect_finish/strfx_rose.bmp", StrFxFrameTexture(0xFFE04080));
}

// The effect manager and its pools on a Lua state with the hat table.
struct StrFxManagerScope {
    void SetUp(CLuaMgr& lua) {
        ASSERT_EQ(luaL_dostring(lua.GetState(), kStrFxFrameScript), 0);
        SetMainLuaMgr(&lua);
        tal::Register3dResourceTypes();
        tal::SeedPrimRand(3);
        ASSERT_TRUE(CEffectMgr::CreateInstance());
        ASSERT_TRUE(CEffectMemoryMgr::CreateInstance());
    }
    void TearDown() {
        if (CEffectMgr* mgr = CEffectMgr::GetInstance()) mgr->ClearAll();
        CEffectMemoryMgr::DestroyInstance();
        CEffectMgr::DestroyInstance();
        SetMainLuaMgr(nullptr);
    }
};

constexpr int kStrFxFrameWidth = 320;
constexpr int kStrFxFrameHeight = 240;

class StrEffectFrameTest : public tal::test::HeadlessFrameTest {
protected:
    StrEffectFrameTest() : HeadlessFrameTest(kStrFxFrameWidth, kStrFxFrameHeight) {}

    void SetUp() override {
        HeadlessFrameTest::SetUp();
        if (HasFatalFailure()) return;
        scene.SetUp();
        if (HasFatalFailure()) return;
        WriteStrFxFrameData(scene.dir);
        effects.SetUp(*GetGameState().m_luaMgr);
        if (HasFatalFailure()) return;
        view.world = &world;
        view.Reset();
        view.distance = view.destDistance = 120.0f;
        host.CellToWorld(20, 20, view.destTarget.x, view.destTarget.z);
        view.target = view.destTarget;
        // The particles project through the camera as they step.
        view.Build();
        host.view = &view;
    }

    void TearDown() override {
        effects.TearDown();
        host.view = nullptr;
        scene.TearDown();
        HeadlessFrameTest::TearDown();
    }

    CPc* Character(uint32_t gid, int x, int y) {
        auto* pc = new CPc;
        world.AddObject(pc);
        world.AddActor(pc);
        pc->SetGid(gid);
        pc->cellX = x;
        pc->cellY = y;
        host.CellToWorld(x, y, pc->pos[0], pc->pos[2]);
        pc->SetLooks(0, 1, 1, 1, 0, 0, 5, 0, 0, 0, 0);
        pc->SetState(CGameActor::kStand, 1);
        return pc;
    }

    // The world's tick steps the effects first.
    void Ticks(int n) { scene.Ticks(n); }

    RgbImage DrawFrame() {
        renderer->backgroundColour = 0xFF34402F;
        renderer->ClearToBackgroundColour();
        ++renderer->framesTotal;
        GetActorPickRoot().Reset();
        view.Build();
        view.Draw();
        CEffectMgr::GetInstance()->RenderAll();
        return DrawSceneAndReadBack();
    }

    tal::test::CharacterScene scene;
    CWorld& world = scene.world;
    tal::test::FakeWorldHost host{&world};
    StrFxManagerScope effects;
    CView view;
};

TEST_F(StrEffectFrameTest, AHatAtTheHeadAndAnAnimationAboveTheFeet) {
    CPc* wearer = Character(41, 18, 20);
    CPc* other = Character(42, 22, 20);
    // No player object: effects are culled from the cell the map was entered at.
    WorldBlock& entry = GetGameState().m_worldBlock;
    entry.startX = 20;
    entry.startY = 20;
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    CEffect* hat = mgr.LaunchEffect(41, 1935, wearer->pos[0], wearer->pos[1], wearer->pos[2], 0, -1, false);
    ASSERT_NE(hat, nullptr);
    // A second launch for the same owner hands back the running hat.
    EXPECT_EQ(mgr.LaunchEffect(41, 1935, wearer->pos[0], wearer->pos[1], wearer->pos[2], 0, -1, false), hat);
    ASSERT_NE(mgr.LaunchEffect(42, 1062, other->pos[0], other->pos[1], other->pos[2], 0, -1, false), nullptr);
    Ticks(12);
    EXPECT_TRUE(tal::test::MatchesGolden(DrawFrame(), "str_effect_hat_and_lifted", 3, 40));
    entry.startX = entry.startY = 0;
}

// Window 293 on the CPU drawing device, as the window tests draw it.
class StrEffectWindowTest : public tal::test::CharacterRendererTest {
protected:
    void SetUp() override {
        CharacterRendererTest::SetUp();
        if (HasFatalFailure()) return;
        WriteStrFxFrameData(dir);
        manager.SetUp(*GetGameState().m_luaMgr);
        if (HasFatalFailure()) return;
        view.world = &world;
        view.Reset();
        view.Build();
        host.view = &view;
        UIWindowMgr::GetInstance().SetScreenSize(800, 600);
        UIRenderTargetWnd::Register();
    }
    void TearDown() override {
        UIWindowMgr& windows = UIWindowMgr::GetInstance();
        windows.DeleteWindow(UIRenderTargetWnd::kWindowId);
        windows.DeleteRemovedWindows();
        UIWindowMgr::RegisterWindowClass(UIRenderTargetWnd::kWindowId, nullptr);
        manager.TearDown();
        CharacterRendererTest::TearDown();
    }

    RgbImage Picture(const UIRenderTargetWnd& w) {
        RgbImage image;
        const auto* surface = dynamic_cast<const tal::test::FakeTexture*>(w.ownedTexture->surface);
        if (!surface) {
            ADD_FAILURE() << "no texture surface";
            return image;
        }
        image.width = w.width;
        image.height = w.height;
        for (int y = 0; y < w.height; ++y)
            for (int x = 0; x < w.width; ++x)
                image.pixels.push_back(surface->Texel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) & 0xFFFFFF);
        return image;
    }

    // The window with the fixtures' novice in its cap (they have no body of
    // the window's own figure).
    UIRenderTargetWnd* Open() {
        auto* w = dynamic_cast<UIRenderTargetWnd*>(UIWindowMgr::GetInstance().MakeWindow(UIRenderTargetWnd::kWindowId));
        if (!w) return nullptr;
        CCharacterRender& c = *w->Composer();
        c.job = c.headJob = 0;
        c.sex = 1;
        c.head = 1;
        c.bottom = c.middle = 0;
        c.top = kCapView;
        c.SetRobe(0);
        c.action = 0;
        c.motion = 0;
        return w;
    }

    StrFxManagerScope manager;
    CView view;
};

TEST_F(StrEffectWindowTest, TheWindowShowsItsFigureWithTheAnimation) {
    UIRenderTargetWnd* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Effects().size(), 1u);
    CEffect* effect = tal::FindEffectBySerial(window->Effects()[0]);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->effectId, UIRenderTargetWnd::kEffectId);
    EXPECT_EQ(effect->ownerId, 0);
    for (int i = 0; i < 6; ++i) CEffectMgr::GetInstance()->ProcessAll();
    EXPECT_EQ(effect->frameCount, 6);
    CEffectMgr::GetInstance()->RenderAll();
    EXPECT_GT(window->CapturedCount(), 0u);
    window->DoDraw(true);
    EXPECT_EQ(window->CapturedCount(), 0u);
    ASSERT_NE(window->ownedTexture, nullptr);
    EXPECT_TRUE(tal::test::MatchesGolden(Picture(*window), "render_target_window_effect", 3, 16));

    // Closing the window hands its effect to the manager's deletion.
    UIWindowMgr::GetInstance().DeleteWindow(UIRenderTargetWnd::kWindowId);
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    EXPECT_EQ(CEffectMgr::GetInstance()->QueuedCount(), 1u);
}

TEST_F(StrEffectWindowTest, AfterTheMapIsClearedTheWindowHoldsNoStaleEffect) {
    UIRenderTargetWnd* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->Effects().size(), 1u);
    const uint64_t serial = window->Effects()[0];
    ASSERT_NE(tal::FindEffectBySerial(serial), nullptr);
    CEffectMgr::GetInstance()->ClearAll();
    EXPECT_EQ(tal::FindEffectBySerial(serial), nullptr);
    // Closing the window now hands nothing back (ASan would see a stale pointer).
    UIWindowMgr::GetInstance().DeleteWindow(UIRenderTargetWnd::kWindowId);
    UIWindowMgr::GetInstance().DeleteRemovedWindows();
    EXPECT_EQ(CEffectMgr::GetInstance()->QueuedCount(), 0u);
}

}  // namespace
