// Screen-anchored sparks and small effect hooks: sparks sprayed from the
// owner while the keyframe animation follows its screen point, the begin
// spell rings, the dark cloaking and an animation that ends its effect.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CRenderObject.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

namespace {

constexpr const char* kScreenSparkTexture = "effect\\ac_center2.tga";
constexpr const char* kScreenSparkBeginWave = "effect\\EF_BeginSpell.wav";
constexpr const char* kScreenSparkRingTexture = "effect\\ring_white.tga";

struct ScreenSparkColour {
    int red, green, blue;
};

// Each channel pale (140) two times in three, else full.
ScreenSparkColour ScreenSparkPastel(int) {
    ScreenSparkColour c{};
    c.red = CTalEffect::Rand() % 3 < 2 ? 140 : 255;
    c.green = CTalEffect::Rand() % 3 < 2 ? 140 : 255;
    c.blue = CTalEffect::Rand() % 3 < 2 ? 140 : 255;
    return c;
}

// Style 2 from blue to white, the others from red to white.
ScreenSparkColour ScreenSparkShade(int style) {
    const int shade = CTalEffect::RandRange(0, 255);
    if (style == 2) return {shade, shade, 255};
    return {255, shade, shade};
}

// The keyframe animation is drawn where the owner stands on screen; this
// runs on every frame, the sparks only on even ones.
void ScreenSparkAnchor(CTalEffect& e) {
    Vector3 screen;
    if (CTalEffect::ProjectToScreen(e.OwnerPos(), screen)) {
        e.screenPointX = screen.x;
        e.screenPointY = screen.y;
    }
}

void ScreenSpark(CTalEffect& e, int style, float accel, float lift, ScreenSparkColour (*colour)(int)) {
    ScreenSparkAnchor(e);
    e.FollowOwner();
    if ((e.frameCounter & 1) != 0) return;
    CEffectPrim* p = e.LaunchPrim(16);
    if (!p) return;
    p->lifeTime = 50;
    p->matrix.MakeYRotation(GetRadian(CTalEffect::RandRange(0, 359)));
    const float d = static_cast<float>(3 + CTalEffect::RandRange(0, 6));
    p->base = p->matrix.TransformPoint({0.0f, 0.0f, d});
    p->base.y -= lift;
    p->matrix.MakeXRotation(GetRadian(-90));
    p->speedAccel = accel;
    p->width = static_cast<float>(30 + CTalEffect::RandRange(0, 59)) / 10.0f;
    p->height = 0.18f;
    p->alpha = 0.0f;
    p->alphaMax = 200.0f;
    const ScreenSparkColour c = colour(style);
    p->red = c.red;
    p->green = c.green;
    p->blue = c.blue;
    p->alphaSpeed = p->alphaMax / 20.0f;
    p->fadeOutFrame = p->lifeTime - 20;
    CTalEffect::SetPrimTextures(p, {kScreenSparkTexture});
    p->bands[0].enabled = 0;
}

}  // namespace

void CTalEffect::ProcessAcCenterSparks(int) { ScreenSpark(*this, 0, 0.015f, 20.0f, ScreenSparkPastel); }

void CTalEffect::ProcessAcCenterSparksTinted(int style) {
    ScreenSpark(*this, style, -0.015f, 5.0f, ScreenSparkShade);
}

void CTalEffect::ProcessBeginSpellRings() {
    FollowOwner();
    if (frameCounter != 0) return;
    PlayEffectWave(kScreenSparkBeginWave, -100.0f);
    LaunchTexturePrim30(45, kScreenSparkRingTexture, 15);
    LaunchTexturePrim30(25, kScreenSparkRingTexture, 15);
}

void CTalEffect::ProcessYBFireBegin() {
    FollowOwner();
    if (frameCounter != 0) return;
    PlayEffectWave(kScreenSparkBeginWave);
    LaunchTexturePrim23("effect\\YBfire_01.bmp", 6);
}

void CTalEffect::ProcessDarkCloaking() {
    if (frameCounter == 0) PlayEffectWave("effect\\assasin_cloaking.wav");
    ColourOwner(50, 0, 0, 0);
    drawShadow = 0;
}

bool CTalEffect::ProcessStrUntilDone() { return StepStrAnimation(0.0f, -80.0f, 0.0f); }
