// Effects on the owner itself: one sprite picture on it (holy water,
// Christmas, dark breath, chimney smoke), the cloak that makes it
// transparent, and a trail of tinted copies that walk in from the launch
// point.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "actor/CHalluPC.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "world/WorldHost.h"

#include <bit>
#include <cmath>
#include <string>

namespace {

void OwnerSpriteName(CEffectPrim* prim, const char* name) {
    prim->SetSprName(std::string(name) + ".spr");
    prim->SetActName(std::string(name) + ".act");
}

float OwnerSpriteParam(const CTalEffect& effect, int index) { return std::bit_cast<float>(effect.param[index]); }

void OwnerSpriteSetParam(CTalEffect& effect, int index, float value) {
    effect.param[index] = std::bit_cast<int32_t>(value);
}

}  // namespace

void CTalEffect::ProcessAqua() {
    FollowOwner();
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_Aqua.wav");
    CEffectPrim* p = LaunchPrim(5);
    if (!p) return;
    p->lifeTime = GetLifeTime();
    p->base.y = -20.0f;
    p->animDelay = 2;
    p->loopAnim = 0;
    OwnerSpriteName(p, "\xc0\xcc\xc6\xd1\xc6\xae\\\xbc\xba\xbc\xf6\xb6\xdf\xb1\xe2");  // 이팩트\성수뜨기
    p->CopyToSegments();
}

void CTalEffect::ProcessChristmas() {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchPrim(5);
    if (!p) return;
    p->motionFlags |= 0x200;
    p->lifeTime = 125;
    p->base.y = -10.0f;
    // Written this way so that values that are no number count as too small.
    if (!(OwnerSpriteParam(*this, 0) > 0.0f)) OwnerSpriteSetParam(*this, 0, 1.0f);
    if (!(OwnerSpriteParam(*this, 1) >= 1.0f)) OwnerSpriteSetParam(*this, 1, 1.0f);
    p->animDelay = PrimToInt(OwnerSpriteParam(*this, 1));
    OwnerSpriteName(p, "\xc0\xcc\xc6\xd1\xc6\xae\\\xc5\xa9\xb8\xae\xbd\xba\xb8\xb6\xbd\xba");  // 이팩트\크리스마스
    const int a = RandRange(0, 9);
    p->scale = a % 3 == 1 ? 0.01f : 1.0f;
    p->SetAction(a / 2, 1, 1);
    p->CopyToSegments();
}

void CTalEffect::ProcessDarkBreath() {
    if (frameCounter != 0) return;
    CEffectPrim* p = LaunchPrim(5);
    if (!p) return;
    p->lifeTime = 65;
    p->renderFlags |= 0x200;
    p->base.y -= 20.0f;
    p->scale = 0.8f;
    p->animDelay = 1;
    p->green = 0;
    p->blue = 0;
    p->fadeOutFrame = 60;
    OwnerSpriteName(p, "\xc0\xcc\xc6\xd1\xc6\xae\\DarkBreath");  // 이팩트\DarkBreath
    p->CopyToSegments();
}

void CTalEffect::ProcessChimneySmoke() {
    FollowOwner();
    if (frameCounter != 0) return;
    lastPrim = LaunchEffectPrim(5, targetPoint.x, targetPoint.y, targetPoint.z);
    CEffectPrim* p = lastPrim;
    if (!p) return;
    p->lifeTime = GetLifeTime();
    p->spinSpeed = 0.75f;
    p->matrix.MakeXRotation(GetRadian(RandRange(75, 104)));
    p->matrix.AppendYRotation(GetRadian(RandRange(0, 359)));
    p->base.y = -9.0f;
    p->speed = static_cast<float>(RandRange(3, 5)) / 10.0f;
    p->scale = 1.5f;
    p->fadeOutFrame = p->lifeTime - p->lifeTime / 3;
    OwnerSpriteName(p, "\xc0\xcc\xc6\xd1\xc6\xae\\\xb1\xbc\xb6\xd2\xbf\xac\xb1\xe2");  // 이팩트\굴뚝연기
    p->CopyToSegments();
}

void CTalEffect::ProcessCloaking() {
    if (frameCounter == 0) PlayEffectWave("effect\\assasin_cloaking.wav");
    ColourOwner(50, -1, -1, -1);
    drawShadow = 0;
}

void CTalEffect::ProcessHalluTrail() {
    if (!owner) return;
    const Vector3 toOwner = Vector3{owner->pos[0], owner->pos[1], owner->pos[2]} - targetPoint;
    const float distance =
        std::sqrt(toOwner.x * toOwner.x + toOwner.y * toOwner.y + toOwner.z * toOwner.z);
    TintOwner(200, 200, 0);
    if (frameCounter % 5 != 0) return;
    // The copies are of a player character; other owners leave none.
    auto* source = dynamic_cast<CPc*>(owner);
    tal::WorldHost* host = tal::GetWorldHost();
    if (source && host) {
        auto* copy = new CHalluPC(*source);
        copy->pos[0] = targetPoint.x;
        copy->pos[1] = targetPoint.y;
        copy->pos[2] = targetPoint.z;
        copy->SendMsg(this, 0, 200, 200, 0, 0);
        host->AddWorldObject(copy);
    }
    // Halfway to the owner; on the owner the point stays where it is.
    if (distance > 0.0f && std::isfinite(distance)) targetPoint += toOwner * 0.5f;
}
