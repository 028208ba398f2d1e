/*
 * Runs one pass of the effects whose ids lie between 374 and 488, with a few ids in that range
 * left out. ProcessMainHigh picks the case by effectId, and the case calls further methods of the
 * same effect object, so the id and the frame counter travel inside that object rather than as
 * arguments. Sounds go through CueAt with a frame number, and work on the owner goes through
 * RequestOwnerState. Two local helpers hold the call groups that several ids share, and those ids
 * differ only in the numbers they pass.
 */
#include "effect/skill/CTalEffect.h"
#include "effect/skill/DispatchSteps.h"

using tal::dispatch::CueAt;
using tal::dispatch::RequestOwnerState;

namespace {

// The launches differ only in the index i, which runs from 0 to count - 1, while the style is the
// same for the whole group. Id 377 passes 8 and 2, so it launches indices 0 to 7 in style 2. A
// count of zero or less launches nothing. The frame is not tested here, so the full group is
// requested on each call.
void MainHighAlphaCenterFan(CTalEffect& e, int count, int8_t style) {
    for (int i = 0; i < count; ++i) e.LaunchTexturePrim89("effect\\alpha_center.tga", i, style);
}

// Only the storm column depends on variant; the swirls get 2 and 3 whichever id calls. Ids 435,
// 459, 465, 461, 460 and 464 pass variants 0, 1, 2, 3, 6 and 11, so a change to the swirls here
// reaches all six.
void MainHighStormWithSwirls(CTalEffect& e, int variant) {
    e.ProcessStormColumn("effect\\storm2.tga", variant);
    e.ProcessCloudSwirl(2);
    e.ProcessCloudSwirl(3);
}

}  // namespace

// The results of the called steps are dropped, that of PlayStrAnimation included, so an id with a
// case reports true. An id without one, such as 391 or 443, gets whatever InvalidEffectId returns,
// so a new effect in this range needs its own case.
bool CTalEffect::ProcessMainHigh() {
    // Read once before the switch, so f keeps the value from the start of the pass even if a step
    // changes frameCounter. Only id 401 uses it.
    const int f = frameCounter;
    switch (effectId) {
        case 374:
            ProcessStyledPillars("effect\\alpha_down.tga", 0);
            ProcessStyledPillars("effect\\alpha_down.tga", 1);
            break;
        case 375: case 379: case 380: case 382: case 385: case 387: case 396: case 403: case 413: case 414:
        case 415: case 417: case 419: case 420: case 422: case 423: case 424: case 425: case 426: case 427:
        case 442: case 445: case 446: case 449: case 457: case 458: case 466: case 474:
            // These ids have no other step here. The call receives nothing but the effect, so
            // whatever sets one of these ids apart has to be found from the object itself.
            RequestOwnerState(*this);
            break;
        case 376:
            LaunchRayPrim70(2);
            RequestOwnerState(*this);
            break;
        case 377:
            CueAt(*this, 5, "effect\\mon_\xb8\xcd\xb7\xe6\xb0\xfa\xb0\xad.wav");  // effect\mon_맹룡과강.wav
            MainHighAlphaCenterFan(*this, 8, 2);
            RequestOwnerState(*this);
            break;
        case 378:
            ProcessParticleSparks();
            RequestOwnerState(*this);
            break;
        case 381:
            LaunchPrim82("effect\\thunder_center.bmp", 0);
            // All 80 calls are made on each pass through this case, with no frame test around
            // them. Any limit on when sparks appear has to come from ProcessSparkCrackle.
            for (int i = 0; i < 80; ++i) ProcessSparkCrackle("effect\\white02.bmp");
            break;
        case 383:
            ProcessParticleBurst(0);
            RequestOwnerState(*this);
            break;
        case 384:
            CueAt(*this, 0, "effect\\\xbc\xd2\xbf\xef \xc3\xbc\xc0\xce\xc1\xf6.wav");  // effect\소울 체인지.wav
            ProcessAlphaCenterBeam();
            break;
        case 386:
            CueAt(*this, 0, "effect\\hunter_detecting.wav");
            MainHighAlphaCenterFan(*this, 12, 3);
            break;
        case 388:
            CueAt(*this, 30, "effect\\\xbb\xfe\xc7\xc1\xbd\xb4\xc6\xc3.wav");  // effect\샤프슈팅.wav
            ProcessSharpShootingStreaks();
            break;
        case 389:
            ProcessCloudSwirl(0);
            RequestOwnerState(*this);
            break;
        case 390:
            CueAt(*this, 0, "effect\\black_overthrust.wav");
            PlayStrAnimation();
            break;
        case 392:
            RequestOwnerState(*this);
            PlayStrAnimation();
            break;
        case 393:
            CueAt(*this, 30, "effect\\\xbe\xd6\xb7\xce\xbf\xec \xb9\xdf\xc4\xad.wav");  // effect\애로우 발칸.wav
            ProcessArrowVulcanStreaks();
            break;
        case 394:
            // The bound is inclusive: i takes 0, 9, 18, 27 and 36, which makes five calls. Writing
            // < 36 would lose the last one.
            for (int i = 0; i <= 36; i += 9) ProcessIvyFan("effect\\fire_ivy.bmp", i, 1);
            break;
        case 395:
            CueAt(*this, 0, "effect\\\xbc\xd2\xbf\xef \xc3\xbc\xc0\xce\xc1\xf6.wav");  // effect\소울 체인지.wav
            ProcessAlphaCenterBeamWide();
            break;
        case 399:
            CueAt(*this, 0, "effect\\\xc7\xec\xb5\xe5 \xc5\xa9\xb7\xaf\xbd\xac.wav");  // effect\헤드 크러쉬.wav
            MainHighAlphaCenterFan(*this, 6, 4);
            RequestOwnerState(*this);
            break;
        case 400:
            CueAt(*this, 22, "effect\\\xba\xf1\xc6\xae \xc1\xb6\xc0\xce\xc6\xae.wav");  // effect\비트 조인트.wav
            MainHighAlphaCenterFan(*this, 6, 5);
            RequestOwnerState(*this);
            break;
        // The three tests together let through frames 20, 30, 40, 50 and 60, so there are five
        // bursts. Frames 0 and 10 are also multiples of ten, but the lower bound keeps them out.
        case 401:
            // A flare burst with each cue: every cue frame is the burst's first.
            if (f >= 20 && f <= 60 && f % 10 == 0) {
                OwnerCue("effect\\EF_NapalmBeat.wav");
                AsFirstFrame([this] { ProcessHit2(0); });
            }
            break;
        case 402:
            ProcessCloudSwirl(1);
            RequestOwnerState(*this);
            break;
        case 404: ProcessTiltedMark("effect\\spiderweb.tga", 2); break;
        case 405: LaunchPrim64("effect\\ring_white.tga", 2); break;
        case 408:
            CueAt(*this, 0, "effect\\EF_Blessing.wav");
            for (int i = 0; i <= 36; i += 9) ProcessFireIvyFan("effect\\fire_ivy.bmp", i, 0);
            break;
        case 409:
            CueAt(*this, 0, "effect\\\xb8\xde\xc5\xd7\xbf\xc0 \xbe\xee\xbd\xe4\xc6\xae.wav");  // effect\메테오 어썰트.wav
            RequestOwnerState(*this);
            // Steps of 45 from 0 to 315 give eight slashes. The strict bound matters, as 360 would
            // repeat the direction of 0.
            for (int i = 0; i < 360; i += 45) ProcessPurpleSlash(i);
            break;
        case 410: ProcessFacingHalfRing("effect\\alpha_center.tga", 0); break;
        case 411:
            for (int i = 0; i < 30; ++i) ProcessWhitelightSparks("effect\\whitelight.tga", 0);
            for (int k = 0; k < 4; ++k) {
                // The four bursts of one round share the value 90 * k, which is 0, 90, 180 and 270
                // over the rounds. The second texture is used twice in each round, so a pass makes
                // 16 calls.
                ProcessPeongBurst("effect\\peong1.tga", 90 * k, 0);
                ProcessPeongBurst("effect\\peong2.tga", 90 * k, 0);
                ProcessPeongBurst("effect\\peong3.tga", 90 * k, 0);
                ProcessPeongBurst("effect\\peong2.tga", 90 * k, 0);
            }
            break;
        case 412: ProcessBlueIvy(); break;
        case 416: ProcessEmpShockRing("effect\\emp shock.tga"); break;
        case 418: ProcessSuperSparks(2, 2); break;
        case 421:
            // Runs before the owner request, so that any change it makes to the frame counter is
            // already in place when RequestOwnerState works on the same object.
            LoopFrameCounter();
            RequestOwnerState(*this);
            break;
        case 428: ProcessWhiteRayBurst(0); break;
        case 429: ProcessLateWhiteRays(3); break;
        case 430: ProcessAimedWhiteRays(3); break;
        case 431: ProcessWhiteRayBurst(3); break;
        case 432:
            CueAt(*this, 25, "effect\\T_\xc0\xfc\xb1\xe2.wav");  // effect\T_전기.wav
            ProcessElecRingsLate(0, 0);
            ProcessElecRingsLate(0, 180);
            break;
        case 433:
            ProcessElecArcs(0, 0);
            ProcessElecArcs(0, 0);
            break;
        case 434: ProcessWhiteRayBurst(1); break;
        case 435:
            CueAt(*this, 5, "effect\\T_\xc8\xb8\xbf\xc0\xb8\xae\xc2\xf7\xb1\xe2.wav");  // effect\T_회오리차기.wav
            MainHighStormWithSwirls(*this, 0);
            RequestOwnerState(*this);
            break;
        case 436: ProcessHalfRing("effect\\white02.bmp"); break;
        case 437:
            ProcessHalfRing("effect\\white02.bmp");
            ProcessTiltedRingFan("effect\\ring_blue.tga");
            break;
        case 438:
            CueAt(*this, 0, "effect\\T_\xb8\xb6\xb9\xfd\xb9\xdd\xbb\xe7.wav");  // effect\T_마법반사.wav
            ProcessCloudRings("effect\\cloud11.tga");
            break;
        case 439:
            // The two kinds alternate, 0 then 1, for four rounds, which gives eight calls per
            // pass.
            for (int i = 0; i < 4; ++i) {
                ProcessLineBurst(0);
                ProcessLineBurst(1);
            }
            break;
        case 440:
            CueAt(*this, 0, "effect\\\xbe\xc6\xbc\xfb\xc7\xc1\xc6\xbc\xbf\xc0.wav");  // effect\아숨프티오.wav
            PlayStrAnimation();
            break;
        case 441: ProcessBlueCastCircle(); break;
        case 444:
            // The literal is split before the 1 on purpose of the language rule that a hex escape
            // takes in every hex digit after it. Joined up, \xbd1 would be read as one escape too
            // large for a char. The compiler still glues the two pieces into one name.
            CueAt(*this, 0, "effect\\T_\xc8\xbf\xb0\xfa\xc0\xbd" "1.wav");  // effect\T_효과음1.wav
            ProcessMagicBlueSquareFlat(0);
            ProcessMagicBlueSquareFlat(45);
            break;
        case 447: ProcessFootprint("effect\\foot_l2.tga", 1); break;
        case 448: ProcessFootprint("effect\\foot_r2.tga", 1); break;
        case 450:
            ProcessGrandCross(0, 1);
            ProcessCrossPillar(1);
            break;
        case 451: ProcessSpiritStrike(true); break;
        case 452: ProcessThunderPang(true); break;
        case 453: ProcessConfineSprite(0); break;
        case 454: ProcessBlackCastCircle(0); break;
        case 455: ProcessSuperSparksWide(2, 1); break;
        case 456: ProcessSoulChange(0); break;
        case 459:
            MainHighStormWithSwirls(*this, 1);
            RequestOwnerState(*this);
            break;
        case 460:
            CueAt(*this, 5, "ice_titan_attack.wav");
            MainHighStormWithSwirls(*this, 6);
            break;
        case 461: MainHighStormWithSwirls(*this, 3); break;
        case 462:
            CueAt(*this, 15, "effect\\T_\xc8\xb8\xc7\xc7.wav");  // effect\T_회피.wav
            for (int i = 0; i < 30; ++i) ProcessWhitelightSparks("effect\\whitelight.tga", 1);
            break;
        case 463:
            RequestOwnerState(*this);
            for (int i = 0; i < 30; ++i) ProcessWhitelightSparks("effect\\whitelight.tga", 1);
            break;
        case 464:
            CueAt(*this, 0, "effect\\REVERBERATION.wav");
            MainHighStormWithSwirls(*this, 11);
            break;
        case 465: MainHighStormWithSwirls(*this, 2); break;
        case 467: ProcessSkillIcon("effect\\hanmoon1.tga", 0, 0); break;
        case 468: ProcessSkillIcon("effect\\hanmoon2.tga", 0, 0); break;
        case 469: ProcessSkillIcon("effect\\hanmoon3.tga", 0, 0); break;
        case 470: ProcessSkillIcon("effect\\hanmoon4.tga", 0, 0); break;
        // The texture numbers stop following the ids here: 471 takes number 7, while 472 and 473
        // take 5 and 6. Working out the name from the id would therefore swap these pictures.
        case 471: ProcessSkillIcon("effect\\hanmoon7.tga", 0, 0); break;
        case 472: ProcessSkillIcon("effect\\hanmoon5.tga", 0, 0); break;
        case 473: ProcessSkillIcon("effect\\hanmoon6.tga", 0, 0); break;
        case 475: case 476: case 477: case 478: case 479: case 480: case 481: case 482: case 483: case 484:
            // Maps the ten ids onto 1 to 10: 475 gives 1 and 484 gives 10. Value 0 is the one id
            // 334 passes in ProcessMidRange. The ids must stay consecutive for this subtraction to
            // hold.
            ProcessFullbRing(effectId - 474);
            break;
        case 485: ProcessSuperSparks(2, 1); break;
        case 486: ProcessSuperSparks(2, 0); break;
        case 487: ProcessNestedRings("effect\\ring_black.tga"); break;
        case 488:
            RequestOwnerState(*this);
            ProcessOpenRingPair("effect\\ring_blue.tga", 4, 0);
            ProcessOpenRingPair("effect\\ring_blue.tga", 4, 1);
            break;
        default: return InvalidEffectId();
    }
    return true;
}
