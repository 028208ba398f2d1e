/*
 * Keeps a ring of layered orbs turning around the effect's position, pulsing and bobbing as they
 * go. SetOrbCount frees the old ring and has Init build a new one, where SetupOrbLook adjusts the
 * defaults for the effect id. Process then moves the ring and writes the particle matrices that
 * Render draws from.
 */
#include "effect/object/kinds/EnergyOrbEffect.h"

#include <algorithm>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "effect/prim/PrimRandom.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kOrbRenderFlags = 5;
constexpr int kOrbFadeInTicks = 200;

float OrbViewLatitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? view->latitude : 0.0f;
}

}  // namespace

CEnergyOrbEffect::CEnergyOrbEffect() : CEffect(228) {}
CEnergyOrbEffect::~CEnergyOrbEffect() = default;

void CEnergyOrbEffect::SetOrbCount(int32_t count) {
    count = std::clamp(count, 0, kMaxOrbs);
    if (count == orbCount) return;
    // Appending to the orbs already there would draw both rings at once.
    ReleaseParticles();
    // Init reads the count, so it is stored first; a count of 0 leaves the ring empty.
    orbCount = count;
    Init();
}

void CEnergyOrbEffect::Init() {
    if (orbCount <= 0) return;
    // Whole degrees: 7 orbs stand 51 apart with the last at 306, which leaves 54 for the closing
    // gap.
    const int spacing = 360 / orbCount;
    for (int i = 0; i < orbCount; ++i) {
        // Shared by the orb's layers.
        const int phase = tal::PrimRand() % 360;
        // Degrees the wave gains per tick, 0 to 2. Process also scales the height bob by it, so an
        // orb that draws 0 neither pulses nor moves up and down.
        const int step = tal::PrimRand() % 3;
        for (int j = 0; j < layersPerOrb; ++j) {
            CParticle* p = NewParticle(position[0], position[1], position[2], kOrbRenderFlags);
            if (!p) continue;
            p->effectId = effectId;
            p->counter = i;
            p->index = j;
            p->state = 1;
            p->angle = static_cast<float>(i * spacing);
            p->SetTexture("effect\\thunder_center.bmp");
            p->alpha = 0;
            p->size = 0.8f;
            p->speed = 0.15f;
            p->fParam0 = 8.0f;  // circle radius
            p->iParam1 = phase;
            p->fParam1 = static_cast<float>(step);
            p->fParam2 = -12.0f;  // height: above the feet
            if (j == 0) p->destBlend = 6;
            SetupOrbLook(p);
            orbParticles.push_back(p);
        }
    }
}

void CEnergyOrbEffect::SetupOrbLook(CParticle* p) {
    switch (p->effectId) {
        case 228:
            if (p->index == 0)
                p->SetColor(0, 0, 255);
            else
                p->SetColor(255, 255, 0);
            break;
        case 735: p->SetTexture("effect\\FireOrb.bmp"), p->size = 2.3f; break;
        case 736: p->SetTexture("effect\\LightningOrb.bmp"), p->size = 2.3f; break;
        case 737: p->SetTexture("effect\\WaterOrb.bmp"), p->size = 1.3f; break;
        case 738: p->SetTexture("effect\\StoneOrb.bmp"), p->size = 2.3f; break;
        case 1005:
            p->SetTexture("effect\\fog1.tga");
            p->size = 6.0f;
            p->speed = 0.05f;
            p->fParam0 = 4.0f;
            p->fParam1 = 0.0f;
            p->fParam2 = -8.0f;
            p->destBlend = 6;
            break;
        default: break;
    }
}

void CEnergyOrbEffect::Process() {
    const float latitude = OrbViewLatitude() / 180.0f * kTablePi;
    for (CParticle* p : orbParticles) {
        std::copy_n(position, 3, p->position);
        if (p->age <= kOrbFadeInTicks) p->alpha += 1;
        // At speed 0.15 this is 0.75 degrees a tick, a full turn in 480 ticks; the fog's 0.05
        // takes 1440.
        p->angle += p->speed * 5.0f;
        if (p->angle > 360.0f) p->angle -= 360.0f;
        if (p->alpha > 0) {
            p->iParam1 = static_cast<int>(static_cast<float>(p->iParam1) + p->fParam1) % 360;
            const float wave = GetSin(p->iParam1);
            // With size 0.8 the wave moves s between 0.72 and 0.88, and for the first of several
            // layers between 0.8 and 0.96.
            double grow = static_cast<double>(p->size) * 0.1 * wave;
            // The first layer stands a tenth larger than the ones over it.
            if (layersPerOrb > 1 && p->index == 0) grow = static_cast<double>(p->size) * 0.1 + grow;
            const float s = p->size + static_cast<float>(grow);
            const float bob = 0.6f * wave;
            const int around = static_cast<int>(p->angle);
            p->localMatrix.MakeScale(s, s, s);
            // Tilted to the camera's pitch and turned upside down.
            p->localMatrix.AppendXRotation(latitude);
            p->localMatrix.AppendXRotation(kTablePi);
            // The move comes last so that the scale and tilt do not act on it. For the default
            // radius of 8 the orb swings between 7.4 and 8.6, and with a step of 2 its height runs
            // from -13.2 to -10.8.
            p->localMatrix.AppendTranslation({GetCos(around) * (p->fParam0 + bob), p->fParam1 * bob + p->fParam2,
                                              GetSin(around) * (p->fParam0 + bob)});
        }
        p->age += 1;
    }
}

void CEnergyOrbEffect::Render() {
    for (CParticle* p : orbParticles) p->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
}

void CEnergyOrbEffect::ReleaseParticles() {
    for (CParticle* p : orbParticles) FreeParticle(p);
    orbParticles.clear();
}

// The orb count plays no part, so an effect with an empty ring stays alive for a later
// SetOrbCount.
bool CEnergyOrbEffect::IsAlive() { return IsOwnerPresent(); }
