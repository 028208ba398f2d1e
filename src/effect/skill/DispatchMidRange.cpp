/*
 * Runs one pass of the effects with ids 300 to 373, choosing the steps by effectId and calling
 * them on the same effect object. Most ids need a single call, while others repeat a step with a
 * changing index or pair it with a sound cue. A local table supplies the ring positions of one id,
 * and a local helper serves the eight waterfall ids. The result is true unless a case hands back
 * the result of its own step.
 */
#include "effect/skill/CTalEffect.h"
#include "effect/skill/DispatchSteps.h"

using tal::dispatch::CueAt;
using tal::dispatch::RequestOwnerState;

namespace {

// The ring circle of id 343: twenty red rings around the owner.
constexpr float kMidRangeRingCircle[20][2] = {
    {0.0f, 9.99f},      {-3.51f, 11.88f}, {-7.83f, 12.96f}, {-12.42f, 11.34f}, {-15.12f, 7.02f},
    {-15.39f, 1.62f},   {-13.77f, -3.24f}, {-10.8f, -7.02f}, {-6.75f, -10.26f}, {-2.7f, -12.69f},
    {0.0f, -16.2f},     {2.97f, -12.69f},  {7.02f, -10.26f}, {11.07f, -7.02f},  {14.04f, -3.24f},
    {15.66f, 1.62f},    {15.39f, 7.02f},   {12.69f, 11.34f}, {8.1f, 12.96f},    {3.78f, 11.88f},
};

// A waterfall of ids 349..356 with its drops: a = side, b = short fall, t = layer.
void MidRangeWaterfall(CTalEffect& e, int a, int b, int t) {
    // The layer t reaches only the waterfall itself; the drops below are told just a and b.
    e.ProcessWaterfall("", a, b, t);
    // A nonzero b halves the drops: ids 349 and 350 make 40 calls per pass, ids 351 and 352 make
    // 20.
    const int drops = b ? 20 : 40;
    for (int i = 0; i < drops; ++i) e.ProcessWaterDrops(a, b);
}

}  // namespace

// Ids 305, 306, 311, 315, 371 and 372 return the result of their step, so the caller can get
// something other than true from them. The remaining cases leave the switch by break and report
// true.
bool CTalEffect::ProcessMidRange() {
    const int f = frameCounter;
    switch (effectId) {
        case 300:
            CueAt(*this, 0, "apocalips_attack.wav");
            ProcessShockwaveCross(30);
            ProcessShockwaveCross(60);
            break;
        case 301: ProcessFireworkSound(); break;
        case 302: ProcessDemonstration(); break;
        case 303:
            ProcessSlashFan(0);
            ProcessSlashFan(1);
            RequestOwnerState(*this);
            break;
        case 304: ProcessTeleportRingWalls("effect\\Magic_Violet.tga", 0); break;
        case 305:
            CueAt(*this, 0, "effect\\p_success.wav");
            return PlayStrAnimation();
        case 306:
            CueAt(*this, 0, "effect\\p_failed.wav");
            return PlayStrAnimation();
        case 307: ProcessCloudColumns("effect\\cloud11.tga", 0); break;
        case 308: LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb5\xb9.bmp", 2); break;  // 유저인터페이스\item\돌.bmp
        case 309: ProcessHealSparkle(); break;
        case 310:
            for (int i = 0; i < 20; ++i) ProcessThunderSparks();
            break;
        case 311:
            CueAt(*this, 0, "effect\\\xb0\xed\xbc\xba\xb9\xe6\xb0\xa1.wav");  // effect\고성방가.wav
            return PlayStrAnimation();
        case 312: ProcessHealEffect("effect\\alpha_down.tga", 0); break;
        case 313: ProcessStyledHealRings("effect\\ring_white.tga", 0); break;
        case 314: ProcessTeleportation("effect\\ring_purple.tga"); break;
        case 315: return ProcessGlassWallRings("effect\\alpha_down.tga");
        case 316: ProcessReadyPortal(); break;
        case 317: ProcessVioletRingStages(0); break;
        case 318: LaunchPrim64("effect\\ring_red.tga", 0); break;
        case 319: LaunchPrim64("effect\\alpha_down.tga", 1); break;
        case 320: ProcessHealEffect("effect\\alpha_down.tga", 1); break;
        case 321: ProcessParticleRing("effect\\ring_blue.tga", 0); break;
        case 322: ProcessCloudColumns("effect\\cloud11.tga", 1); break;
        case 323: ProcessCloudColumns("effect\\cloud11.tga", 2); break;
        case 324: ProcessCloudColumns("effect\\cloud11.tga", 10); break;
        case 325: ProcessStyledHealRings("effect\\ring_white.tga", 1); break;
        case 326: ProcessFootprint("effect\\foot_l_b.tga", 0); break;
        case 327: ProcessFootprint("effect\\foot_r_b.tga", 0); break;
        case 328: ProcessAsura(0); break;
        case 329: ProcessCloudHits(); break;
        case 330: LaunchRayPrim70(0); break;
        case 331: ProcessPokBurst("effect\\white02.bmp", 0); break;
        case 332: ProcessPokBurst("effect\\white02.bmp", 1); break;
        case 333: ProcessMapleLeaves(); break;
        case 334: ProcessFullbRing(0); break;
        case 335: ProcessPoisonGlow(0); break;
        case 336: ProcessKyrieGuard("effect\\guardK.tga", 0); break;
        case 337:
            // The two calls differ only in their argument, 0 and 45. Id 444 in ProcessMainHigh
            // pairs its blue squares with the same two values.
            ProcessMagicGreenSquare(0);
            ProcessMagicGreenSquare(45);
            break;
        case 338:
            for (int i = 0; i < 4; ++i) ProcessAngelWings(i, 0);
            break;
        case 339: ProcessBlastBreak("effect\\ring_yellow.tga"); break;
        case 340: ProcessLateGlow("effect\\white02.bmp"); break;
        case 341: ProcessVioletRingStages(3); break;
        case 342: ProcessCastCircle("effect\\ring_red.tga"); break;
        case 343:
            // The whole circle is laid on the cue's frame only.
            if (f != 0) break;
            OwnerCue("effect\\EF_BeginSpell.wav");
            // Each pair is passed as the two offsets of one ring. The points do not lie at one
            // distance from the origin: the first is 9.99 away and the eleventh 16.2. A radius and
            // an angle step would therefore not reproduce this shape.
            for (const auto& at : kMidRangeRingCircle) ProcessOffsetRing("effect\\ring_red.tga", at[0], at[1]);
            break;
        case 344: ProcessPortal(); break;
        case 345: ProcessWingQuads("effect\\wing003.bmp"); break;
        case 346:
            for (int i = 0; i <= 36; i += 9) ProcessIvyFan("effect\\blue_ivy.bmp", i, 0);
            break;
        case 347:
            for (int i = 0; i < 50; ++i) ProcessWedding("effect\\white02.bmp", 0);
            break;
        case 348:
            LaunchPrim82("effect\\thunder_center.bmp", 0);
            for (int i = 0; i < 80; ++i) ProcessSparkCrackle("effect\\white02.bmp");
            break;
        // The eight ids count through the arguments like bits: id - 349 equals a + 2b + 4t. For id
        // 354 the difference is 5, which gives a = 1, b = 0 and t = 1. Keep this order if ids are
        // moved.
        case 349: MidRangeWaterfall(*this, 0, 0, 0); break;
        case 350: MidRangeWaterfall(*this, 1, 0, 0); break;
        case 351: MidRangeWaterfall(*this, 0, 1, 0); break;
        case 352: MidRangeWaterfall(*this, 1, 1, 0); break;
        case 353: MidRangeWaterfall(*this, 0, 0, 1); break;
        case 354: MidRangeWaterfall(*this, 1, 0, 1); break;
        case 355: MidRangeWaterfall(*this, 0, 1, 1); break;
        case 356: MidRangeWaterfall(*this, 1, 1, 1); break;
        case 358: ProcessGhostBats(0); break;
        case 359: ProcessGhostBats(1); break;
        case 360: ProcessGhostBats(2); break;
        case 361:
            RequestOwnerState(*this);
            ProcessSonicWave(0);
            break;
        case 362: LaunchGlowPrim29(1); break;
        case 363: ProcessValentine(0); break;
        case 364: ProcessValentine(1); break;
        case 365:
            CueAt(*this, 3, "effect\\\xc7\xc1\xb7\xb9\xbc\xc5.wav");  // effect\프레셔.wav
            ProcessFallingItem("effect\\cross_old.bmp", 0);
            ProcessExplosionBall("effect\\explosive_1_128.bmp", -28, 0);
            break;
        case 366:
            CueAt(*this, 22, "effect\\\xbc\xbc\xc5\xa9\xb8\xae\xc6\xc4\xc0\xcc\xbd\xba.wav");  // effect\세크리파이스.wav
            // The same loop as MainHighAlphaCenterFan, with indices 0 to 4 and style 0. That
            // helper sits in an unnamed namespace of another source file, so it cannot be called
            // from here.
            for (int i = 0; i < 5; ++i) LaunchTexturePrim89("effect\\alpha_center.tga", i, 0);
            RequestOwnerState(*this);
            break;
        case 367: ProcessWhiteYellowCircle(); break;
        case 368: RequestOwnerState(*this); break;
        case 369:
            // Only the sound is tied to frame 0. The tint and the animation below are requested on
            // every pass.
            if (f == 0) EffectCue("effect\\knight_twohandquicken.wav");
            TintOwner(255, 255, 160);
            // The result is dropped here, unlike for ids 371 and 372, so id 369 reports true
            // whatever the animation returns.
            PlayStrAnimation();
            break;
        case 370: LaunchNotePrim47("effect\\cross_old.bmp", 9); break;
        case 371:
        case 372: return PlayStrAnimation();
        case 373: ProcessChimneySmoke(); break;
        // Any id without a case ends here and reports true with nothing done, whereas
        // ProcessMainHigh passes such ids to InvalidEffectId.
        default: break;  // 357 has no work of its own
    }
    return true;
}
