/*
 * Launches the sprites, particles and rings of a set of effects, each driven by an entry method
 * that looks at frameCounter and decides whether this frame launches anything. The usual path is
 * LaunchPrim, a null check, lifeTime, placement and motion, file names, then CopyToSegments; ring
 * prims get their textures after that. Lifetime comes before the rates and fade frames derived
 * from it. A prim's matrix often serves twice, first to compute the start position and then,
 * rebuilt, as the orientation it keeps, so the order of those steps matters. The helpers at the
 * top hold the shapes that several effects share, and negative y is up throughout.
 */
#include "3dlib/Matrix.h"
#include "3dlib/TrigTables.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/prim/CEffectPrim.h"
#include "effect/skill/CTalEffect.h"
#include "world/CWorld.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <bit>
#include <string>

namespace {

constexpr const char* kSpriteParticle1 = "\xc0\xcc\xc6\xd1\xc6\xae\\particle1";  // 이팩트\particle1
constexpr const char* kSpriteParticle3 = "\xc0\xcc\xc6\xd1\xc6\xae\\particle3";  // 이팩트\particle3
constexpr const char* kSpriteSight = "\xc0\xcc\xc6\xd1\xc6\xae\\Sight";  // 이팩트\Sight
constexpr const char* kSpriteShadow = "Shadow";

// The keyframe animation is drawn where the owner stands on the screen.
void SpriteScreenAnchor(CTalEffect& effect) {
    // Filled by ProjectToScreen, and read only when that call succeeds.
    Vector3 screen;
    // When the projection fails, the effect keeps its last screen point instead of taking an
    // unusable one.
    if (!CTalEffect::ProjectToScreen(effect.OwnerPos(), screen)) return;
    effect.screenPointX = screen.x;
    effect.screenPointY = screen.y;
}

// The point (0, 0, d) turned by the matrix.
Vector3 SpriteRotated(const Matrix& m, float d) { return m.Row(2) * d + m.Translation(); }

// A per-frame rate that spreads v over a lifetime; a lifetime of 0 counts as 1.
float SpritePerFrame(float v, int frames) { return v / static_cast<float>(frames != 0 ? frames : 1); }

// Both files share one stem, so "Shadow" loads Shadow.spr and Shadow.act. The stem must not be
// null.
void SpriteNames(CEffectPrim* prim, const char* stem) {
    prim->SetSprName(std::string(stem) + ".spr");
    prim->SetActName(std::string(stem) + ".act");
}

// Starts the matrix over, unlike AppendXRotation and AppendYRotation, which add to what is there.
// Callers rely on this to drop an earlier tilt.
void SpriteYRotation(Matrix& m, int degrees) { m.MakeYRotation(GetRadian(degrees)); }
void SpriteXRotation(Matrix& m, int degrees) { m.MakeXRotation(GetRadian(degrees)); }

// Without a current world the ground counts as height 0, so callers need no check of their own.
float SpriteGroundHeight(float x, float z) {
    const CWorld* world = tal::CurrentWorld();
    return world ? world->GetHeight(x, z) : 0.0f;
}

// The circling orb of the sight kinds, on the circle of 15 at (frame x -5) degrees.
void SpriteSightOrb(CTalEffect& effect, float alpha) {
    // Frame 0 starts at (0, -15) in x and z, frame 18 is at -90 degrees and so at (-15, 0), and a
    // full turn takes 72 frames. ProcessSight repeats this formula for the shadow, so change both
    // together.
    const int a = static_cast<int>(static_cast<float>(effect.frameCounter) * -5.0f);
    CEffectPrim* prim = effect.LaunchPrim(5);
    if (!prim) return;
    prim->lifeTime = 20;
    prim->base = {15.0f * GetSin(a), -20.0f, -15.0f * GetCos(a)};
    prim->acceleration.y = 0.1f;
    prim->animDelay = 3;
    prim->scale = 2.5f;
    prim->paramFloat10 = -0.1f;
    prim->alpha = alpha;
    prim->alphaSpeed = -3.0f;
    SpriteNames(prim, kSpriteSight);
    prim->CopyToSegments();
}

// The small particle of kind 5 that climbs from the owner and spins.
void SpriteParticle3Burst(CTalEffect& effect) {
    CEffectPrim* prim = effect.LaunchPrim(5);
    if (!prim) return;
    prim->lifeTime = 10;
    SpriteXRotation(prim->matrix, 90);
    prim->speed = static_cast<float>(CTalEffect::RandRange(20, 39)) / 80.0f;
    // Minus half the speed, spread over the lifetime: a speed of 0.4 over 10 frames gives -0.02 a
    // frame.
    prim->speedAccel = SpritePerFrame(prim->speed, prim->lifeTime) * -0.5f;
    prim->scale = 0.8f;
    prim->spinSpeed = 3.0f;
    prim->alpha = 70.0f;
    // alphaMax is not set here, so this is a tenth of whatever value the prim was launched with.
    prim->alphaSpeed = prim->alphaMax / 10.0f;
    // The last fifth of the life is the fade: 10 - 2 gives frame 8.
    prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 5;
    SpriteNames(prim, kSpriteParticle3);
    prim->CopyToSegments();
}

// The spreading yellow ring of effect 8.
void SpriteYellowRing(CTalEffect& effect) {
    CEffectPrim* prim = effect.LaunchPrim(12);
    if (!prim) return;
    // The ring lasts as long as the effect was set to, and a lifetime of 0 is tolerated because
    // SpritePerFrame then divides by 1.
    prim->lifeTime = effect.lifeTime;
    prim->renderFlags |= 0x200;
    prim->paramFloat14 = 2.0f;
    prim->paramFloat1 = 22.5f;
    prim->paramFloat4 = 10.0f;
    prim->pitch = 90.0f;
    SpriteXRotation(prim->matrix, 90);
    prim->paramFloat15 = 1.25f;
    prim->paramFloat16 = SpritePerFrame(1.25f, prim->lifeTime) * -0.5f;
    prim->alpha = 200.0f;
    // Integer division rounds the fade start up: a lifetime of 35 gives 35 - 17, so frame 18.
    prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 2;
    prim->CopyToSegments();
    CTalEffect::SetPrimTextures(prim, {"EFFECT\\RING_YELLOW.TGA"});
}

// A kind-7 particle circling the owner at radius 1.0 or 1.7.
void SpriteYellowParticle(CTalEffect& effect) {
    CEffectPrim* prim = effect.LaunchPrim(7);
    if (!prim) return;
    // Yields 0 or 1 with equal weight. The same k sets the radius and paramFloat12, so radius 1.0
    // goes with 3 and radius 1.7 with 6.
    const int k = (CTalEffect::Rand() % 200) / 100;
    prim->paramFloat14 = 0.7f * static_cast<float>(k) + 1.0f;
    prim->lifeTime = 40;
    prim->direction = static_cast<float>(CTalEffect::Rand() % 360);
    prim->paramFloat12 = static_cast<float>(3 * k + 3);
    // Runs from 0.6 down to -1.79, so most draws are negative.
    prim->paramFloat2 = static_cast<float>(60 - CTalEffect::Rand() % 240) / 100.0f;
    // Opposite in sign to paramFloat2 and half its size over the lifetime: -1.6 over 40 frames
    // gives 0.02.
    prim->paramFloat3 = SpritePerFrame(prim->paramFloat2, prim->lifeTime) * -0.5f;
    SpriteYRotation(prim->matrix, static_cast<int>(prim->direction));
    // Needs the rotation from the line above and the radius already stored in paramFloat14.
    prim->base = SpriteRotated(prim->matrix, prim->paramFloat14);
    prim->scale = 0.2f;
    prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 3;
    SpriteNames(prim, kSpriteParticle1);
    prim->CopyToSegments();
}

// Orb or shadow of the sight rasher's burst of frame f at angle a.
void SpriteRasherSprite(CTalEffect& effect, int f, int a, bool shadow) {
    const float s = GetSin(a), c = GetCos(a);
    // Integer division: f of 0, 5, 10 and 15 gives radii of 5, 6, 7 and 8, so later bursts start
    // further out.
    const float r = static_cast<float>(f / 5 + 5);
    const float ff = static_cast<float>(f);
    CEffectPrim* prim = effect.LaunchPrim(5);
    if (!prim) return;
    // Counting from launch frame f, this ends all four bursts together at effect frame 85.
    // switchFrame and fadeOutFrame subtract f in the same way and fall on effect frames 35 and 65.
    prim->lifeTime = 85 - f;
    prim->motionFlags |= 0x400;
    prim->base = {r * s, shadow ? 0.0f : ff / 3.0f - 20.0f, -r * c};
    prim->velocity = {s, 0.0f, -c};
    // Orbs draw a delay of 3 or 4. Shadows take 3 without a draw, so they leave the random
    // sequence alone.
    prim->animDelay = shadow ? 3 : CTalEffect::Rand() % 2 + 3;
    // Later bursts are smaller: from f = 0 to f = 15 the orbs go from 2.5 to 1.0 and the shadows
    // from 1.0 to 0.5.
    prim->scale = shadow ? 1.0f - ff / 30.0f : 2.5f - ff / 10.0f;
    prim->alpha = static_cast<float>((75 - f) * 2);
    if (!shadow) prim->acceleration = {0.0f, 0.0f, 0.0f};
    // Same heading as velocity at half its size. Both use the s and c of this sprite's angle, so
    // it keeps its line outwards.
    prim->switchVelocity.x = 0.5f * s;
    prim->switchVelocity.z = -0.5f * c;
    prim->switchFrame = 35 - f;
    prim->switchExtra.x = -0.004f;
    prim->switchExtra.z = 0.004f;
    prim->fadeOutFrame = 65 - f;
    SpriteNames(prim, shadow ? kSpriteShadow : kSpriteSight);
    prim->CopyToSegments();
}

}  // namespace

void CTalEffect::ProcessYellowRingParticles() {
    // Both tests pass at frame 0, so the effect opens with a ring and a particle. Later rings come
    // each 20 frames and particles each second frame.
    if (frameCounter % 20 == 0) SpriteYellowRing(*this);
    if (frameCounter % 2 == 0) SpriteYellowParticle(*this);
}

// Launches a burst of ten particles once, at frame 0. If prims run out midway, the ones already
// launched stay.
void CTalEffect::ProcessSteal() {
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_Steal.wav");
    for (int i = 0; i < 10; ++i) {
        CEffectPrim* prim = LaunchPrim(6);
        if (!prim) return;
        const int yaw = Rand() % 360;
        // Tilts from -50 to 49 degrees, so the start points lie both above and below the centre.
        const int pitch = Rand() % 100 - 50;
        prim->direction = static_cast<float>(yaw);
        prim->pitch = static_cast<float>(pitch);
        SpriteYRotation(prim->matrix, yaw);
        prim->matrix.AppendXRotation(GetRadian(pitch));
        const float d = static_cast<float>(Rand() % 4 + 4);
        // A point 4 to 7 units out along the tilted direction. It is stored without the lift of 10
        // that base gets on the next line.
        prim->paramVec = SpriteRotated(prim->matrix, d);
        prim->base = prim->paramVec + Vector3{0.0f, -10.0f, 0.0f};
        // Rebuilds the matrix with the yaw alone once the tilted start point has been taken. Done
        // earlier, it would put all ten particles at the same height.
        SpriteYRotation(prim->matrix, yaw);
        prim->lifeTime = lifeTime;
        prim->speed = static_cast<float>(RandRange(50, 99)) / 100.0f;
        prim->speedAccel = SpritePerFrame(prim->speed, prim->lifeTime) * -0.5f;
        prim->paramFloat2 = static_cast<float>(RandRange(60, 149)) / -100.0f;
        // Twice paramFloat2 with the sign turned, spread over the lifetime: -0.9 over 30 frames
        // gives 0.06, which adds up to 1.8.
        prim->paramFloat3 = SpritePerFrame(prim->paramFloat2, prim->lifeTime) * -2.0f;
        prim->scale = static_cast<float>(RandRange(100, 199)) / 100.0f;
        // The whole scale spread over the lifetime, negated: 1.5 over 30 frames gives -0.05.
        prim->paramFloat10 = -SpritePerFrame(prim->scale, prim->lifeTime);
        prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 3;
        SpriteNames(prim, "\xc0\xcc\xc6\xd1\xc6\xae\\particle7");  // 이팩트\particle7
        prim->CopyToSegments();
    }
}

// Updates the position on each call, but launches an orb and its ground shadow only on even
// frames. The two launches are independent, so a shadow can appear without its orb.
void CTalEffect::ProcessSight() {
    FollowOwner();
    SpriteScreenAnchor(*this);
    if (frameCounter % 2 != 0) return;
    SpriteSightOrb(*this, 150.0f);
    // Must stay equal to the angle in SpriteSightOrb, or the shadow would no longer lie under its
    // orb.
    const int a = static_cast<int>(static_cast<float>(frameCounter) * -5.0f);
    CEffectPrim* prim = LaunchPrim(5);
    if (!prim) return;
    prim->lifeTime = 20;
    prim->base = {15.0f * GetSin(a), 0.0f, -15.0f * GetCos(a)};
    prim->animDelay = 2;
    prim->scale = 1.5f;
    prim->paramFloat10 = -0.06f;
    prim->alpha = 120.0f;
    prim->alphaSpeed = -1.0f;
    SpriteNames(prim, kSpriteShadow);
    prim->CopyToSegments();
}

void CTalEffect::ProcessParticle2Spiral() {
    FollowOwner();
    if (frameCounter % 3 != 0) return;
    // The cast cuts towards zero: frame 3 gives -11.5 and so -11 degrees. This circle turns more
    // slowly than the one in ProcessSight.
    const int a = static_cast<int>(static_cast<float>(frameCounter) / 1.3f * -5.0f);
    const float s = GetSin(a), c = GetCos(a);
    CEffectPrim* prim = LaunchPrim(5);
    if (!prim) return;
    prim->lifeTime = 25;
    prim->base = {15.0f * s, -10.0f, -15.0f * c};
    SpriteNames(prim, "\xc0\xcc\xc6\xd1\xc6\xae\\particle2");  // 이팩트\particle2
    prim->scale = 3.0f;
    prim->paramFloat10 = -0.1f;
    prim->alpha = 250.0f;
    prim->alphaSpeed = -3.0f;
    prim->fadeOutFrame = prim->lifeTime - 6;
    prim->CopyToSegments();

    // Reuses the pointer for the shadow, with the same s and c and the height set to 0, so it lies
    // straight below the particle. The first prim is already complete at this point.
    prim = LaunchPrim(5);
    if (!prim) return;
    prim->lifeTime = 25;
    prim->base = {15.0f * s, 0.0f, -15.0f * c};
    SpriteNames(prim, kSpriteShadow);
    prim->animDelay = 2;
    prim->scale = 1.5f;
    prim->paramFloat10 = -0.06f;
    prim->alpha = 150.0f;
    prim->alphaSpeed = -2.5f;
    prim->fadeOutFrame = prim->lifeTime - 6;
    prim->CopyToSegments();
}

void CTalEffect::ProcessChimneySmokePuffs() {
    FollowOwner();
    if (frameCounter != 0) return;
    // One to four puffs, drawn once for the whole effect.
    const int puffs = Rand() % 4 + 1;
    for (int i = 0; i < puffs; ++i) {
        CEffectPrim* prim = LaunchPrim(5);
        if (!prim) return;
        prim->lifeTime = lifeTime;
        SpriteXRotation(prim->matrix, RandRange(75, 104));
        // The tilt near 90 degrees comes first and the random turn is appended to it, so the puffs
        // lean in different directions while staying close to upright.
        prim->matrix.AppendYRotation(GetRadian(Rand() % 360));
        prim->base.y = -9.0f;
        prim->spinSpeed = 0.75f;
        prim->speed = static_cast<float>(RandRange(3, 5)) / 10.0f;
        prim->scale = 1.5f;
        prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 3;
        SpriteNames(prim, "\xc0\xcc\xc6\xd1\xc6\xae\\\xb1\xbc\xb6\xd2\xbf\xac\xb1\xe2");  // 이팩트\굴뚝연기
        prim->CopyToSegments();
    }
}

void CTalEffect::ProcessTorch() {
    FollowOwner();
    if (frameCounter != 0) return;
    CEffectPrim* prim = LaunchPrim(5);
    if (!prim) return;
    prim->motionFlags |= 0x200;
    prim->lifeTime = lifeTime;
    prim->base.y = -10.0f;
    // Message 46 hands the size and the frame delay over as float bits.
    float size = std::bit_cast<float>(param[0]);
    float delay = std::bit_cast<float>(param[1]);
    // Written as a negated test so that NaN is caught too. Parameters left at integer 0 read as
    // 0.0 and also end up as size 1.
    if (!(size > 0.0f)) size = 1.0f;
    if (!(delay >= 1.0f)) delay = 1.0f;
    // The corrected values are written back, so param holds usable floats from here on.
    param[0] = std::bit_cast<int32_t>(size);
    param[1] = std::bit_cast<int32_t>(delay);
    prim->scale = size;
    prim->animDelay = PrimToInt(delay);
    SpriteNames(prim, "\xc0\xcc\xc6\xd1\xc6\xae\\torch_01");  // 이팩트\torch_01
    prim->CopyToSegments();
}

void CTalEffect::ProcessPoisonHit() {
    if (frameCounter != 0) return;
    CEffectPrim* prim = LaunchPrim(5);
    if (!prim) return;
    prim->lifeTime = lifeTime;
    prim->scale = 1.5f;
    prim->animDelay = 2;
    prim->motionFlags |= 0x200;
    // Plays the animation without looping.
    prim->loopAnim = 0;
    SpriteNames(prim, "\xc0\xcc\xc6\xd1\xc6\xae\\PoisonHit");  // 이팩트\PoisonHit
    prim->CopyToSegments();
}

void CTalEffect::ProcessBlueRingParticles() {
    // With one step per call this gives a cycle of 145 frames. The ring below lives 158 frames and
    // starts to fade at 148, so it overlaps the next one, whose alpha is still climbing.
    if (frameCounter == 145) frameCounter = 0;
    if (frameCounter == 0) {
        CEffectPrim* prim = LaunchPrim(12);
        // A missing prim skips only this ring. The smaller rings and the particles below still get
        // their turn.
        if (prim) {
            prim->lifeTime = 158;
            prim->motionFlags |= 1;
            prim->paramFloat14 = 15.0f;
            prim->base.y -= 1.0f;
            prim->pitch = 90.0f;
            prim->alpha = 0.0f;
            prim->alphaMax = 128.0f;
            // From 0 to 128 in steps of 12.8, so ten steps reach the maximum.
            prim->alphaSpeed = prim->alphaMax / 10.0f;
            prim->fadeOutFrame = prim->lifeTime - 10;
            prim->CopyToSegments();
            SetPrimTextures(prim, {"effect\\alpha_down.tga"});
        }
    }
    // Passes at frames 0, 28, 56, 84 and 112. The bound of 117 leaves out frame 140, just before
    // the restart.
    if (frameCounter % 28 == 0 && frameCounter < 117) {
        CEffectPrim* prim = LaunchPrim(12);
        if (prim) {
            prim->lifeTime = 80;
            prim->paramFloat4 = 4.0f;
            prim->pitch = 90.0f;
            SpriteXRotation(prim->matrix, 90);
            prim->base.y -= 1.0f;
            prim->paramFloat14 = 14.0f;
            prim->paramFloat15 = -0.15f;
            prim->alpha = 5.0f;
            prim->alphaMax = 200.0f;
            prim->alphaSpeed = 10.0f;
            // keyFrames and keyValues are matched by index, so push to both or to neither: here
            // frame 20 gets the value 0.
            prim->keyFrames.push_back(20.0f);
            prim->keyValues.push_back(0.0f);
            prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 5;
            prim->CopyToSegments();
            SetPrimTextures(prim, {"effect\\ring_blue.tga"});
        }
    }
    if (frameCounter % 10 == 0) {
        CEffectPrim* prim = LaunchPrim(7);
        if (!prim) return;
        // Again 0 or 1, for a radius of 5.0 or 5.75.
        const int k = (Rand() % 200) / 100;
        prim->paramFloat14 = 0.75f * static_cast<float>(k) + 5.0f;
        prim->paramFloat15 = 0.0005f;
        prim->lifeTime = 130;
        prim->direction = static_cast<float>(Rand() % 360);
        prim->paramFloat12 = 2.0f;
        prim->paramFloat2 = -0.2f;
        // Dividing by a negative number turns the sign: -0.2 over 130 frames becomes about 0.001.
        prim->paramFloat3 = SpritePerFrame(prim->paramFloat2, prim->lifeTime) / -1.5f;
        SpriteYRotation(prim->matrix, static_cast<int>(prim->direction));
        prim->base = SpriteRotated(prim->matrix, prim->paramFloat14);
        prim->scale = 0.7f;
        prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 3;
        SpriteNames(prim, kSpriteParticle1);
        prim->CopyToSegments();
    }
}

void CTalEffect::ProcessSightRasher() {
    SpriteScreenAnchor(*this);
    const int f = frameCounter;
    // Message and sound go out once, before the first burst.
    if (f == 0) {
        SendOwnerMsg(109, 22);
        PlayEffectWave("effect\\wizard_sightrasher.wav");
    }
    // Four bursts of eight orbs and eight shadows, 45 degrees apart, make 64 prims. The helper is
    // given f, which lets it line up their ends.
    if (f == 0 || f == 5 || f == 10 || f == 15) {
        for (int k = 0; k < 8; ++k) SpriteRasherSprite(*this, f, k * -45, false);
        for (int k = 0; k < 8; ++k) SpriteRasherSprite(*this, f, k * -45, true);
    }
    // One ring joins the third burst. It comes after the sprites, so a failed launch here costs
    // only the ring.
    if (f == 10) {
        CEffectPrim* prim = LaunchPrim(12);
        if (!prim) return;
        prim->lifeTime = 30;
        prim->pitch = 90.0f;
        prim->paramFloat15 = 2.5f;
        prim->paramFloat16 = SpritePerFrame(2.5f, prim->lifeTime) / -1.5f;
        prim->paramFloat4 = -10.0f;
        prim->alpha = 150.0f;
        prim->fadeOutFrame = prim->lifeTime - 10;
        prim->CopyToSegments();
        SetPrimTextures(prim, {"effect\\ring_yellow.tga"});
    }
}

void CTalEffect::ProcessParticle1Column() {
    FollowOwner();
    if (frameCounter % 10 != 0) return;
    CEffectPrim* prim = LaunchPrim(7);
    if (!prim) return;
    // Changes the effect's own lifetime, not the prim's, and only after a successful launch: frame
    // 100 gives 400.
    lifeTime = 500 - frameCounter;
    prim->lifeTime = 300;
    prim->paramFloat14 = 0.1f;
    prim->paramFloat15 = 0.15f;
    prim->paramFloat2 = 0.15f;
    prim->direction = 2.0f;
    prim->paramFloat12 = 8.0f;
    prim->paramFloat13 = -0.01f;
    prim->scale = 1.2f;
    SpriteYRotation(prim->matrix, static_cast<int>(prim->direction));
    // A turn about y leaves (0, -30, 0) as it is, so the particle starts 30 units up, moved out by
    // the small radius of 0.1.
    prim->base = prim->matrix.TransformDirection({0.0f, -30.0f, 0.0f}) + SpriteRotated(prim->matrix, prim->paramFloat14);
    prim->radiusKeysOn = 1;
    prim->keyIndex = 0;
    // The three key lists grow together, one entry each. At frame 95 the value -0.15 is the exact
    // opposite of the starting paramFloat15. The third list takes paramFloat16 as the prim was
    // launched with it.
    prim->keyFrames.push_back(95.0f);
    prim->keyValues.push_back(-0.15f);
    prim->keyAlphaMax.push_back(prim->paramFloat16);
    SpriteNames(prim, kSpriteParticle1);
    prim->CopyToSegments();
}

void CTalEffect::ProcessYellowRingSparks() {
    // One round each 20 frames, cycleCount rounds in all: a count of 3 runs at frames 0, 20 and
    // 40, and a count of 0 runs none.
    if (frameCounter % 20 != 0 || frameCounter >= 20 * cycleCount) return;
    // The owner may be gone by now, in which case the angle stored in the effect is used.
    const float facing = owner ? owner->angle : ownerAngle;
    // Mirrors the facing: 90 stays 90, while 270 gives -90 and is lifted to 270.
    int h = 180 - PrimToInt(facing);
    if (h < 0) h += 360;
    CEffectPrim* prim = LaunchPrim(13);
    if (!prim) return;
    prim->lifeTime = 15;
    prim->direction = static_cast<float>(h);
    prim->pitch = -90.0f;
    SpriteXRotation(prim->matrix, -90);
    prim->matrix.AppendYRotation(GetRadian(h));
    prim->base = {0.0f, -10.0f, 0.0f};
    prim->speed = 0.7f;
    prim->speedAccel = SpritePerFrame(0.7f, prim->lifeTime) * -0.5f;
    // Both sizes grow by 2 a round, so their difference stays 5: 11 and 6 at frame 0, 13 and 8 at
    // frame 20.
    prim->paramFloat5 = 0.1f * static_cast<float>(frameCounter) + 11.0f;
    prim->paramFloat4 = 0.1f * static_cast<float>(frameCounter) + 6.0f;
    prim->height = 2.5f;
    prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 2;
    prim->CopyToSegments();
    SetPrimTextures(prim, {"effect\\ring_yellow.tga"});
    // The first round is the ring alone; sparks start with the second.
    if (frameCounter == 0) return;

    for (int i = 0; i < 8; ++i) {
        const bool falling = i >= 4;
        prim = LaunchPrim(falling ? 6 : 5);
        if (!prim) return;
        // The first four sparks cover h - 40 to h + 39. The other four cover h + 140 to h + 219,
        // the same width on the opposite side.
        const int yaw = Rand() % 80 + h + (falling ? 140 : -40);
        const int pitch = Rand() % 100 - 50;
        prim->direction = static_cast<float>(yaw);
        prim->pitch = static_cast<float>(pitch);
        SpriteYRotation(prim->matrix, yaw);
        prim->matrix.AppendXRotation(GetRadian(pitch));
        prim->paramVec = SpriteRotated(prim->matrix, static_cast<float>(Rand() % 4 + 4));
        prim->base = prim->paramVec + Vector3{0.0f, -10.0f, 0.0f};
        if (!falling) {
            prim->speed = static_cast<float>(RandRange(60, 149)) / 100.0f;
            prim->lifeTime = Rand() % 24 + 6;
            prim->speedAccel = SpritePerFrame(prim->speed, prim->lifeTime) * -0.5f;
        } else {
            // Kind 6 drops the tilt after the start point is taken, as in ProcessSteal, while kind
            // 5 keeps the tilted matrix.
            SpriteYRotation(prim->matrix, yaw);
            prim->lifeTime = Rand() % 24 + 6;
            prim->speed = static_cast<float>(RandRange(60, 149)) / 100.0f;
            prim->paramFloat2 = static_cast<float>(RandRange(30, 119)) / -100.0f;
            // lifeTime has to be drawn before this line, since it is the divisor. With -0.6 over
            // 12 frames the result is 0.1.
            prim->paramFloat3 = SpritePerFrame(-2.0f * prim->paramFloat2, prim->lifeTime);
        }
        prim->scale = static_cast<float>(RandRange(60, 159)) / 100.0f;
        prim->paramFloat10 = -SpritePerFrame(prim->scale, prim->lifeTime);
        prim->fadeOutFrame = 0;
        SpriteNames(prim, kSpriteParticle1);
        // Set before CopyToSegments, which comes last for each spark.
        prim->segmentCount = 3;
        prim->CopyToSegments();
    }
}

void CTalEffect::ProcessRemoveTrap() {
    if (frameCounter == 0) PlayEffectWave("effect\\hunter_removetrap.wav");
    // Two waves of twelve particles, at frames 0 and 7.
    if (frameCounter != 0 && frameCounter != 7) return;
    for (int i = 0; i < 12; ++i) {
        CEffectPrim* prim = LaunchPrim(7);
        if (!prim) return;
        prim->lifeTime = 50;
        prim->paramFloat15 = 0.2f;
        prim->paramFloat2 = -2.0f;
        // Between 0.080 and 0.089, a small spread that keeps the particles from moving in step.
        prim->paramFloat3 = static_cast<float>(Rand() % 10) / 1000.0f + 0.08f;
        prim->direction = static_cast<float>(Rand() % 360);
        prim->scale = 0.8f;
        SpriteYRotation(prim->matrix, static_cast<int>(prim->direction));
        // paramFloat14 is not set here, so the radius is the one the prim was launched with.
        prim->base = SpriteRotated(prim->matrix, prim->paramFloat14);
        prim->fadeOutFrame = 35;
        SpriteNames(prim, kSpriteParticle1);
        prim->CopyToSegments();
    }
}

void CTalEffect::ProcessSnow() {
    const Vector3 player = PlayerPos();
    pos[0] = player.x;
    pos[1] = player.y;
    pos[2] = player.z;
    // No new flakes once 160 frames or fewer remain: with a lifetime of 1000 the last pair comes
    // at frame 839. The position above is still updated after that.
    if (GetLifeTime() - frameCounter <= 160) return;
    for (int i = 0; i < 2; ++i) {
        CEffectPrim* prim = LaunchPrim(21);
        if (!prim) return;
        // Each flake keeps the player's position from its launch frame as its origin.
        prim->origin = player;
        prim->lifeTime = 320;
        SpriteYRotation(prim->matrix, Rand() % 360);
        // 100 units above the ground under the player, as negative y is up.
        const float h = SpriteGroundHeight(pos[0], pos[2]) - 100.0f;
        const float d = static_cast<float>(Rand() % 300 - 300);
        // Uses the random yaw: row 1 carries the height and row 2 the distance of 1 to 300 units.
        // The next line then replaces the matrix, so base has to be computed first.
        prim->base = prim->matrix.Row(1) * h + prim->matrix.Row(2) * d;
        SpriteXRotation(prim->matrix, 90);
        prim->speed = -0.5f;
        prim->speedAccel = 0.0f;
        prim->scale = static_cast<float>(RandRange(25, 39)) / 50.0f;
        prim->spinSpeed = 0.0f;
        prim->alpha = 0.0f;
        // Starts invisible and rises by a tenth of alphaMax.
        prim->alphaSpeed = prim->alphaMax / 10.0f;
        prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 5;
        SpriteNames(prim, "\xc0\xcc\xc6\xd1\xc6\xae\\ef_snow");  // 이팩트\ef_snow
        prim->CopyToSegments();
    }
}

void CTalEffect::ProcessParticle3Burst() {
    if (frameCounter % 5 == 0) SpriteParticle3Burst(*this);
}

void CTalEffect::ProcessParticle3BurstOnGround() {
    // Taken again on each call, so the burst stays 4.5 units above the terrain even when x and z
    // change.
    pos[1] = SpriteGroundHeight(pos[0], pos[2]) - 4.5f;
    ProcessParticle3Burst();
}

void CTalEffect::ProcessSightFaint() {
    FollowOwner();
    SpriteScreenAnchor(*this);
    // The orb of ProcessSight at a third of its alpha and without a shadow. At -3 a frame, 50 is
    // used up within 17 of the orb's 20 frames.
    if (frameCounter % 2 == 0) SpriteSightOrb(*this, 50.0f);
}

void CTalEffect::ProcessThunderStormSprite() {
    FollowOwner();
    // One sound and one sprite for the whole effect; later calls only follow the owner.
    if (frameCounter != 0) return;
    PlayEffectWave("effect\\EF_ThunderStorm.wav");
    CEffectPrim* prim = LaunchPrim(5);
    if (!prim) return;
    prim->lifeTime = lifeTime;
    prim->renderFlags |= 0x200;
    prim->motionFlags |= 0x200;
    prim->base.y = -4.5f;
    prim->animDelay = 2;
    prim->scale = 2.5f;
    SpriteNames(prim, "\xc0\xcc\xc6\xd1\xc6\xae\\\xbd\xe3\xb4\xf5\xbd\xba\xc5\xe8");  // 이팩트\썬더스톰
    prim->CopyToSegments();
}

void CTalEffect::ProcessPoisonAttackParticles() {
    // The sound is inside this test but plays only at frame 0, while particles keep coming each
    // fifth frame.
    if (frameCounter % 5 != 0) return;
    if (frameCounter == 0) PlayEffectWave("effect\\EF_PoisonAttack.wav");
    CEffectPrim* prim = LaunchPrim(5);
    if (!prim) return;
    prim->lifeTime = 40;
    SpriteYRotation(prim->matrix, Rand() % 360);
    // A start point 2 to 7 units out in a random direction. The matrix is rebuilt right after, so
    // this has to be read first.
    prim->base = SpriteRotated(prim->matrix, static_cast<float>(Rand() % 6 + 2));
    SpriteXRotation(prim->matrix, 90);
    // Overwrites only the height, 20 units up, and keeps the x and z just computed.
    prim->base.y = -20.0f;
    // Negative with the same 90 degree tilt as SpriteParticle3Burst, so these particles sink where
    // those climb. The rate below then comes out positive: -0.4 over 40 frames gives 0.005.
    prim->speed = -static_cast<float>(RandRange(30, 59)) / 100.0f;
    prim->speedAccel = SpritePerFrame(prim->speed, prim->lifeTime) * -0.5f;
    prim->scale = static_cast<float>(RandRange(40, 89)) / 100.0f;
    prim->spinSpeed = 3.0f;
    prim->alpha = 0.0f;
    prim->alphaSpeed = prim->alphaMax / 10.0f;
    prim->fadeOutFrame = prim->lifeTime - prim->lifeTime / 5;
    SpriteNames(prim, kSpriteParticle3);
    prim->CopyToSegments();
}
