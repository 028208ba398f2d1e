// Sprite projectiles fired from the effect toward its target point: the
// rocket punch in four fading images, its green twin, and fire balls in
// three salvoes of four with a five-degree fan. Each is a sprite primitive
// that covers the whole distance in its twenty frames.
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"

#include <cstdint>
#include <string>

namespace {

#define kProjectileFolder "\xc0\xcc\xc6\xd1\xc6\xae\\"  // 이팩트\.
constexpr const char* kProjectileRocket = kProjectileFolder "\xb3\xb2_\xb7\xce\xc4\xcf\xc6\xae\xc6\xdd\xc4\xa1";  // 남_로켓트펀치
constexpr const char* kProjectileFireBall = kProjectileFolder "fireball";
constexpr const char* kProjectileFireBallWave = "effect\\EF_FireBall.wav";
constexpr int kProjectileLifeTime = 20;
// Dies within 3 units of its target point.
constexpr uint32_t kProjectileStopsAtTarget = 0x100;
// The drawn roll follows the view.
constexpr uint32_t kProjectileRollsWithView = 0x20;
constexpr uint32_t kProjectileFirstImage = 0x200;

struct ProjectileColour {
    int red, green, blue;
};

// The kind-5 sprite aimed at the target point, with the common motion set.
CEffectPrim* ProjectileLaunch(CTalEffect& e, uint32_t flags, bool blended) {
    CEffectPrim* p = e.LaunchPrim(5);
    if (!p) return nullptr;
    p->lifeTime = kProjectileLifeTime;
    p->base = {0.0f, -15.0f, 0.0f};
    p->motionFlags |= flags;
    if (blended) p->renderFlags = 5;
    p->FaceTo(e.targetPoint.x, e.targetPoint.z);
    return p;
}

// Speed over the distance, the heading matrix, size and animation.
void ProjectileFly(CTalEffect& e, CEffectPrim& p) {
    p.speed = -(p.DistanceTo(e.targetPoint.x, e.targetPoint.z) / static_cast<float>(p.lifeTime));
    p.matrix.MakeYRotation(GetRadian(PrimToInt(p.direction)));
    p.scale = 1.0f;
    p.animDelay = 1;
}

void ProjectileSprite(CEffectPrim& p, const char* name) {
    p.SetSprName(std::string(name) + ".spr");
    p.SetActName(std::string(name) + ".act");
}

// The action of the rocket's eight-way sprite as the camera sees its flight.
int ProjectileViewAction(const CTalEffect& e) {
    uint16_t d = 0;
    FloatVectorAngle(e.pos[0] - e.targetPoint.x, e.pos[2] - e.targetPoint.z, d);
    const auto sum = static_cast<int16_t>(PrimToInt(CTalEffect::CameraLongitude()) + d);
    int v = sum % 360;
    if (v < 0) v += 360;
    if (v >= 180 && v <= 269) return 4;
    if (v >= 90 && v <= 179) return 6;
    if (v <= 89) return 0;
    return 2;
}

void ProjectileRocket(CTalEffect& e, bool green) {
    const int f = e.frameCounter;
    if (f != 0 && f != 2 && f != 4 && f != 6) return;
    CEffectPrim* p = ProjectileLaunch(e, kProjectileStopsAtTarget, green);
    if (!p) return;
    p->direction = -p->angle;
    if (p->angle < 0.0f) p->angle += 360.0f;
    ProjectileFly(e, *p);
    // Later images trail fainter behind the first.
    if (f == 0) p->motionFlags |= kProjectileFirstImage;
    else p->alpha = static_cast<float>((8 - f) * 10);
    if (green) {
        p->red = 105;
        p->green = 255;
        p->blue = 105;
        p->alpha = static_cast<float>((5 - f) * 40);
    }
    ProjectileSprite(*p, kProjectileRocket);
    p->SetAction(ProjectileViewAction(e), 16, 1);
    p->CopyToSegments();
}

void ProjectileFireBalls(CTalEffect& e, const ProjectileColour (&salvoColours)[3]) {
    const int f = e.frameCounter;
    if (f == 5) e.ListenerCue(kProjectileFireBallWave);
    if (f < 0 || f > 15 || f % 6 > 3) return;
    const int salvo = f / 6;
    CEffectPrim* p = ProjectileLaunch(e, kProjectileStopsAtTarget | kProjectileRollsWithView, true);
    if (!p) return;
    // Straight, then five degrees one way, then the other.
    if (salvo == 1) p->angle -= 5.0f;
    if (salvo == 2) p->angle += 5.0f;
    if (p->angle < 0.0f) p->angle += 360.0f;
    if (p->angle > 360.0f) p->angle -= 360.0f;
    p->direction = -p->angle;
    p->angle = 180.0f - p->angle;
    if (p->angle < 0.0f) p->angle += 360.0f;
    ProjectileFly(e, *p);
    const ProjectileColour& c = salvoColours[salvo];
    p->red = c.red;
    p->green = c.green;
    p->blue = c.blue;
    p->alpha = static_cast<float>(200 - 40 * (f - 6 * salvo));
    ProjectileSprite(*p, kProjectileFireBall);
    p->CopyToSegments();
}

}  // namespace

void CTalEffect::ProcessRocketPunch() { ProjectileRocket(*this, false); }

void CTalEffect::ProcessRocketPunchGreen() { ProjectileRocket(*this, true); }

void CTalEffect::ProcessFireBall() {
    static constexpr ProjectileColour kProjectileDeep[3] = {{55, 55, 255}, {30, 30, 255}, {5, 5, 255}};
    ProjectileFireBalls(*this, kProjectileDeep);
}

void CTalEffect::ProcessFireBallPale() {
    static constexpr ProjectileColour kProjectilePale[3] = {{155, 155, 255}, {130, 130, 255}, {105, 105, 255}};
    ProjectileFireBalls(*this, kProjectilePale);
}

#undef kProjectileFolder
