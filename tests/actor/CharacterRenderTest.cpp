// The character composer: the quads of body, head and headgears from plain
// look values, the headgear priority map, the hidden head, and the world
// composition's flags and pick box.
#include "CharacterRendererFixture.h"
#include "actor/CCharacterRender.h"
#include "actor/CNpc.h"
#include "world/CView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

class CharacterRenderTest : public tal::test::CharacterRendererTest {
protected:
    void SetUp() override {
        CharacterRendererTest::SetUp();
        composer = std::make_unique<CCharacterRender>(200, 150);
        composer->sex = 1;
        composer->head = 1;
        // The layer tests count layer quads; the shadow has a test of its own.
        composer->shadow = 0;
    }
    void TearDown() override {
        composer.reset();
        CharacterRendererTest::TearDown();
    }

    // The world's camera 200 units from (50, 0, 50).
    void AimCamera(CView& view) {
        view.world = &world;
        view.Reset();
        view.distance = view.destDistance = 200.0f;
        view.target = view.destTarget = Vector3{50.0f, 0.0f, 50.0f};
        view.Build();
        host.view = &view;
    }

    std::unique_ptr<CCharacterRender> composer;
};

TEST_F(CharacterRenderTest, LayersHeadgearPrioritiesAndTheHiddenHead) {
    EXPECT_EQ(composer->ComposeForWindow().size(), 2u) << "body and head";
    composer->top = kCapView;
    EXPECT_EQ(composer->ComposeForWindow().size(), 3u);
    composer->bottom = kCapView;
    EXPECT_EQ(composer->ComposeForWindow().size(), 4u) << "two headgears of different priority";
    // Equal priorities: only the first composed headgear is kept.
    Script("function GetLayerPriority(direction, kind, view) return 1 end");
    EXPECT_EQ(composer->ComposeForWindow().size(), 3u);
    // A priority the script leaves at -1 drops the headgear.
    Script("function GetLayerPriority(direction, kind, view) return -1 end");
    EXPECT_EQ(composer->ComposeForWindow().size(), 2u);
    // Bottom headgear 331 hides the head; the cap still hangs on it.
    Script("function GetLayerPriority(direction, kind, view) return kind end");
    composer->bottom = 331;
    EXPECT_EQ(composer->ComposeForWindow().size(), 2u) << "body and cap";
    EXPECT_EQ(composer->bodyFlags, 0x101);
}

TEST_F(CharacterRenderTest, TheWorldCompositionTakesTheCameraFlagsAndPickBox) {
    bool pickable = true;
    EXPECT_TRUE(composer->ComposeForWorld(true, pickable).empty()) << "no camera";
    EXPECT_FALSE(pickable);

    CView view;
    AimCamera(view);
    composer->middle = kCapView;
    composer->position[0] = 50.0f;
    composer->position[2] = 50.0f;
    auto quads = composer->ComposeForWorld(true, pickable);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_TRUE(pickable);
    EXPECT_EQ(quads[0].first, 0x101u);
    EXPECT_EQ(quads[2].first, 1u) << "a headgear";
    EXPECT_LT(composer->pickBox.left, composer->pickBox.right);
}

// Left and right screen edges of a quad.
std::pair<float, float> Span(const RPQuad* quad) {
    float lo = quad->quadVertices[0].x, hi = lo;
    for (const TLVertex& v : quad->quadVertices) {
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
    }
    return {lo, hi};
}

float QuadWidth(const RPQuad* quad) { return Span(quad).second - Span(quad).first; }

TEST_F(CharacterRenderTest, TheShadowComesFirstSizedByTheLocationRadius) {
    CView view;
    AimCamera(view);
    // As an NPC drawn from character parts makes it.
    CCharacterRender npc(0, 0);
    npc.sex = npc.head = 1;
    npc.position[0] = npc.position[2] = 50.0f;
    bool pickable = false;
    auto quads = npc.ComposeForWorld(false, pickable);
    ASSERT_EQ(quads.size(), 3u) << "shadow, body and head";
    EXPECT_EQ(quads[0].first, 0x101u);
    const RPQuad* small = quads[0].second;
    EXPECT_LT(Span(small).first, static_cast<float>(npc.screenX)) << "at the feet";
    const float smallWidth = QuadWidth(small);

    // A location radius of 3 cells makes the shadow 7 times as wide.
    Script("function GetNpcLocationRadius(job) return 3 end");
    quads = npc.ComposeForWorld(false, pickable);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_NEAR((QuadWidth(quads[0].second) - 2.0f) / (smallWidth - 2.0f), 7.0f, 0.2f);

    // The window composition draws it too, unless it is turned off.
    composer->shadow = 1;
    EXPECT_EQ(composer->ComposeForWindow().size(), 3u);
    composer->shadow = 0;
    EXPECT_EQ(composer->ComposeForWindow().size(), 2u);

    // Without a world there is no ground to lay it on.
    composer->shadow = 1;
    host.world = nullptr;
    EXPECT_EQ(composer->ComposeForWindow().size(), 2u);
    host.world = &world;
}

}  // namespace

namespace {

// A spear mercenary kind drawn from its parts, standing: body, head and
// accessory from frame 0 whatever the motion; no extra accessories.
TEST_F(CharacterRenderTest, ALayeredNpcKindDrawsItsParts) {
    using tal::test::Cp949;
    auto part = [&](const char* utf8, tal::tools::CharacterPartKind kind, int hue) {
        const tal::tools::CharacterPart p = tal::tools::BuildCharacterPart(kind, hue);
        dir.Write(std::string("data/sprite/") + utf8 + ".spr", p.spr);
        dir.Write(std::string("data/sprite/") + utf8 + ".act", p.act);
    };
    using Kind = tal::tools::CharacterPartKind;
    part("인간족/몸통/남/창용병", Kind::Body, 2);
    part("인간족/머리통/남/5_남", Kind::Head, 6);
    part("인간족/용병/창용병_창", Kind::Weapon, 0);
    part("악세사리/남/남_양모자", Kind::Headgear, 3);
    CView view;
    view.world = &world;
    view.Reset();
    view.target = view.destTarget = Vector3{50.0f, 0.0f, 50.0f};
    view.Build();
    auto* npc = Spawn<CNpc>(700);
    npc->SetJob(6030);
    npc->pos[0] = npc->pos[2] = 50.0f;
    npc->visible = npc->shown = 1;
    npc->curAction = 0;
    npc->curMotion = 3;
    npc->Render(view.viewMatrix);
    EXPECT_EQ(npc->layeredLayersDrawn, 0b10111u) << "body, head, spear and hat; no glow file, no extras";
    npc->SetJob(6031);  // its head (6) and hat have no files
    npc->Render(view.viewMatrix);
    EXPECT_EQ(npc->layeredLayersDrawn, 0b00101u);
}

}  // namespace
