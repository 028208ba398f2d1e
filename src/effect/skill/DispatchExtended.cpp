// The extended dispatcher: ids 491 to 899 here and in the two files beside
// it, every other id it receives handed on. A case returns false only where
// its handler's result may end the effect.
#include "actor/CAbleToMakeEffect.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/DispatchSteps.h"

namespace {

// Indexed by effect id minus 523, so the order is fixed: 523 takes the first card and 536, at
// index 13, the last.
const char* const kDextTarotCards[] = {
    "effect\\Tarot01.tga", "effect\\Tarot02.tga", "effect\\Tarot03.tga", "effect\\Tarot04.tga",
    "effect\\Tarot05.tga", "effect\\Tarot06.tga", "effect\\Tarot07.tga", "effect\\Tarot08.tga",
    "effect\\Tarot09.tga", "effect\\Tarot10.tga", "effect\\Tarot11.tga", "effect\\Tarot12.tga",
    "effect\\Tarot13.tga", "effect\\Tarot14.tga",
};

}  // namespace

// OnProcess sends ids from 491 upward here, except 1933. The ranges do not overlap, so a case for
// a new id works only in the function whose range holds it; ids from 900 go to the last one.
bool CTalEffect::ProcessExtended() {
    if (effectId >= 491 && effectId <= 599) return ProcessExtendedLow();
    if (effectId >= 600 && effectId <= 749) return ProcessExtendedMid();
    if (effectId >= 750 && effectId <= 899) return ProcessExtendedUpper();
    return ProcessExtendedHigh();
}

bool CTalEffect::ProcessExtendedLow() {
    using namespace tal::dispatch;
    // Read once before the case runs. An animation that restarts inside a case sets frameCounter
    // to 0, but f keeps the old value for the rest of this tick.
    const int f = frameCounter;
    switch (effectId) {
        // The result is dropped, so the end of the animation does not end the effect; the lifetime
        // test in OnProcess does. A repeat of the animation sets frameCounter to 0, so the
        // lifetime then counts from the latest play.
        case 491: case 492: case 507: case 508:
            PlayStrAnimation();
            return true;
        case 493:
            ProcessEnchantPoison();
            if (InFrames(f, 0, 80)) FlashOwner(255, 0, 255);
            return true;
        case 494: ProcessShieldBoomerang("effect\\\xc5\xe4\xb8\xb6.bmp"); return true;  // effect\토마.bmp
        case 495:
            ThrowClatterCue(*this);
            // The loop repeats within one tick, with the same f: it sets how many calls a tick
            // makes, not how long the throwing lasts.
            for (int i = 0; i < 4; ++i) {
                ProcessThrownItems("effect\\shield.bmp", 5.0f, 0);
                ProcessThrownItems("effect\\sword.bmp", 9.0f, 0);
            }
            return true;
        case 496:
            ProcessMaximizePowerSword("effect\\a01.bmp");
            if (InFrames(f, 10, 30)) FlashOwner(250, 250, 250);
            return true;
        case 497:
            ProcessFallingItem("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb7\xb9\xb5\xe5\xbd\xbd\xb8\xb2\xc6\xf7\xbc\xc7.bmp", 1);  // 유저인터페이스\item\레드슬림포션.bmp
            // The last argument does not follow the item number in the line above: items 1, 2 and
            // 3 go with 1, 2 and 0 across these three cases.
            ProcessExplosionBall("effect\\bbbb.bmp", -16, 1);
            return true;
        case 498:
            ProcessFallingItem("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xbf\xbb\xb7\xce\xbf\xec\xbd\xbd\xb8\xb2\xc6\xf7\xbc\xc7.bmp", 2);  // 유저인터페이스\item\옐로우슬림포션.bmp
            ProcessExplosionBall("effect\\bbbb.bmp", -16, 2);
            return true;
        case 499:
            ProcessFallingItem("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xc8\xad\xc0\xcc\xc6\xae\xbd\xbd\xb8\xb2\xc6\xf7\xbc\xc7.bmp", 3);  // 유저인터페이스\item\화이트슬림포션.bmp
            ProcessExplosionBall("effect\\bbbb.bmp", -16, 0);
            return true;
        case 500:
            // The effect flags are asked for on each tick of the window, because OnProcess clears
            // the owner's fxFlags once the owner has drawn. Asking on the first frame alone would
            // not last.
            if (InFrames(f, 0, 30)) {
                SetFx(0x8);
                FlashOwner(0, 0, 255);
            }
            return true;
        case 501:
            // Comparing with a single frame makes the sound a one-shot, as OnProcess raises the
            // counter by one per tick.
            if (f == 0) OwnerCue("effect\\EF_BeginSpell.wav");
            // The turn has no frame window: it goes on for as long as the effect lives, but pauses
            // on ticks where the owner's state is not 0.
            if (owner && owner->state == 0) SpinOwner(CastingSpinStep(f));
            return true;
        case 502:
            if (f == 0) OwnerCue("effect\\EF_BeginSpell.wav");
            if (InFrames(f, 0, 140)) {
                SetFx(0x8);
                FlashOwner(250, 250, 100);
            }
            return true;
        case 503:
            // Comes first so that pos is the owner's current place before the sounds and handlers
            // of this tick run.
            FollowOwner();
            if (f == 0) OwnerCue("effect\\T_\xc4\xb3\xbd\xba\xc6\xc3.wav");  // effect\T_캐스팅.wav
            if (f == 145) OwnerCue("effect\\T_\xbf\xb5\xc8\xa5.wav", -50.0f);  // effect\T_영혼.wav
            ProcessSoulCasting("effect\\whitelight.tga");
            ProcessSoulLetters(0);
            return true;
        case 504: ProcessElementCircle(1); return true;
        case 505:
            if (f == 0) EffectCue("effect\\priest_suffragium.wav");
            if (InFrames(f, 10, 35)) FlashOwner(250, 250, 100);
            return true;
        case 506: ProcessWhitelightOrbits("effect\\whitelight.tga", 0); return true;
        case 509: ProcessValentine(2); return true;
        case 510: ProcessAsura(1); return true;
        case 512:
            // Both kinds of line are asked for four times a tick for the effect's whole life; the
            // tint has its own window, and shake and sound fall together on frame 44.
            for (int i = 0; i < 4; ++i) {
                ProcessLineBurst(10);
                ProcessLineBurst(11);
            }
            if (InFrames(f, 20, 100)) {
                SetFx(0x8);
                TintOwner(255, 255, 150);
            }
            if (f == 44) {
                ShakeCamera();
                OwnerCue("effect\\\xbf\xac\xc1\xd6\xba\xd8\xb0\xdd.wav");  // effect\연주붕격.wav
            }
            return true;
        case 513: ProcessMagicTarget(); return true;
        case 514: ProcessOpenRingStack("effect\\ring_blue.tga"); return true;
        case 515: case 516:
            // 80 calls in one tick. The ids differ only in the kind passed on, 3 for 515 and 4 for
            // 516; id 592 uses the same handler with 5.
            for (int i = 0; i < 80; ++i) ProcessCloudsAndStars(effectId == 515 ? 3 : 4);
            return true;
        case 517: ProcessRandomGlint("effect\\white02.bmp"); return true;
        case 518:
            if (f == 30) OwnerCue("effect\\wizard_fire_pillar_b.wav");
            for (int i = 0; i < 4; ++i) ProcessOrbitLights("effect\\whitelight.tga", 0);
            return true;
        case 519: ProcessValentine(3); return true;
        case 520: ProcessBoomerangVolley("effect\\shield_boomerang.bmp"); return true;
        case 521:
            if (InFrames(f, 10, 50)) {
                SetFx(0x8);
                FlashOwner(255, 0, 0);
            }
            return true;
        case 522: ProcessStoneIceBurst(); return true;
        case 523: case 524: case 525: case 526: case 527: case 528: case 529:
        case 530: case 531: case 532: case 533: case 534: case 535: case 536:
            // The case list and the card table must change together: an id outside 523 to 536
            // would index past the table.
            LaunchPrim82(kDextTarotCards[effectId - 523], 1);
            return true;
        case 537:
            if (f == 5) ShakeCamera();
            ProcessFireWall("effect\\ring_black.tga", 33);
            return true;
        case 538:
            if (InFrames(f, 0, 30)) {
                SetFx(0x8);
                FlashOwner(0, 255, 0);
            }
            return true;
        case 539:
            LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xc8\xad\xbf\xb0\xba\xb4.bmp", 10);  // 유저인터페이스\item\화염병.bmp
            LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xbf\xb0\xbb\xea\xba\xb4.bmp", 11);  // 유저인터페이스\item\염산병.bmp
            return true;
        case 540:
            // Shrinks the owner's size value by 3 a tick: 45 on frame 0, 30 on frame 5, 15 on
            // frame 10. The owner is written to only after SetFx has returned true.
            if (InFrames(f, 0, 15) && SetFx(0x10)) owner->sizeKind = 45 - 3 * f;
            return true;
        case 541: LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb9\xf6\xbc\xad\xc5\xa9\xc6\xf7\xbc\xc7.bmp", 1); return true;  // 유저인터페이스\item\버서크포션.bmp
        case 542:
            // Whole-number division raises the timer by one every three ticks, so frame 90 gives
            // 30.
            if (InFrames(f, 0, 150) && SetFx(0x4000)) owner->fxTimer2 = static_cast<uint16_t>(f / 3);
            return true;
        case 543:
            if (InFrames(f, 0, 199) && SetFx(0x4000)) {
                // Rises to 25 by frame 25 and falls again from frame 151, where it is 24; frame
                // 160 gives 15. The frames between write nothing here, so the value rests at 25
                // while the flag is still renewed.
                if (f <= 25)
                    owner->fxTimer2 = static_cast<uint16_t>(f);
                else if (InFrames(f, 151, 175))
                    owner->fxTimer2 = static_cast<uint16_t>(175 - f);
            }
            ProcessPokSparkShower("effect\\white02.bmp", 1);
            return true;
        case 544:
            // Has no frame window: the timer climbs by one every eight ticks, 10 on frame 80,
            // reaches 25 on frame 200 and is then rewritten as 25 on every later tick.
            if (SetFx(0x40000)) owner->fxTimer2 = static_cast<uint16_t>(f <= 200 ? static_cast<int>(f * 0.125) : 25);
            return true;
        case 545: ProcessValentine(4); return true;
        case 546: ProcessPokSparkShower("effect\\white02.bmp", 2); return true;
        case 547:
            if (f == 10) OwnerCue("effect\\T_\xb9\xd9\xb6\xf7\xb8\xb6\xb9\xfd.wav");  // effect\T_바람마법.wav
            ProcessWindMagic("effect\\270\xb9\xd9\xb6\xf7.tga");  // effect\270바람.tga
            return true;
        case 548: case 549:
            if (InFrames(f, 0, 16) && owner) {
                // Both ids share the ramp of 3 a tick, which gives 30 on frame 10, and differ only
                // in the flag they set.
                OrFx(effectId == 548 ? 0x40000 : 0x4000);
                owner->fxTimer2 = static_cast<uint16_t>(3 * f);
            }
            return true;
        case 550:
            if (InFrames(f, 31, 50) && owner) {
                OrFx(0x2000);
                // Writes fxTimer, not the fxTimer2 of the cases above, and takes the frame number
                // as it is, so the value starts at 31 and not at 0.
                owner->fxTimer = static_cast<uint16_t>(f);
            }
            return true;
        case 551: ProcessEnergyRelease(0); return true;
        case 552: ProcessTargetRingArcs("effect\\ring_blue.tga"); return true;
        case 553:
            FlyingKickCues(*this);
            ProcessFlyingKickWind("effect\\270\xb9\xd9\xb6\xf7.tga", 0);  // effect\270바람.tga
            ProcessFlyingKickWind("effect\\270\xb9\xd9\xb6\xf7.tga", 1);  // effect\270바람.tga
            return true;
        case 554: LaunchPrim82("effect\\freeze_a.bmp", 2); return true;
        case 555:
            if (f == 0) OwnerCue("effect\\T_\xbf\xa1\xb3\xca\xc1\xf6\xb9\xe6\xc3\xe2.wav");  // effect\T_에너지방출.wav
            ProcessEnergyRelease(1);
            return true;
        case 556: ProcessThunderBall("effect\\thunder_ball_0001.bmp", 1); return true;
        // In the four ids 557 to 560 the first two arguments count in binary: the first is the low
        // bit of the id minus 557, the second the high bit. So 559 gives 0 and 1.
        case 557: ProcessWaterfallCurtain(0, 0, 0); return true;
        case 558: ProcessWaterfallCurtain(1, 0, 0); return true;
        case 559: ProcessWaterfallCurtain(0, 1, 0); return true;
        case 560: ProcessWaterfallCurtain(1, 1, 0); return true;
        case 561: ProcessVioletRingCloud(0); return true;
        case 562: ProcessVioletRingCloud(1); return true;
        case 563:
            // Shakes on frames 0, 5, 10 and so on up to 95, which makes 20 shakes; after that the
            // effect does nothing until its lifetime runs out.
            if (f < 100 && f % 5 == 0) ShakeCamera();
            return true;
        case 564: ProcessCastCircle("effect\\ring_red.tga"); return true;
        // From here the animation's result is returned, so the effect ends with its last play, or
        // on the first tick when no animation was loaded. The sound is not heard again on a
        // repeat: the restart happens after f was read, and OnProcess has moved the counter to 1
        // by the next tick.
        case 565:
            if (f == 0) OwnerCue("effect\\h_moonlight_1.wav");
            return PlayStrAnimation();
        case 566:
            if (f == 0) OwnerCue("effect\\h_moonlight_2.wav");
            return PlayStrAnimation();
        case 567:
            if (f == 0) OwnerCue("effect\\h_moonlight_3.wav");
            return PlayStrAnimation();
        case 568:
            if (f == 0) OwnerCue("levelup.wav");
            return PlayStrAnimation();
        case 569: return PlayStrAnimation();
        // The argument numbers run without a gap over scattered ids: 570 and 571 give 0 and 1, 576
        // to 580 give 2 to 6, 583 and 584 give 7 and 8, and 585 to 589 give 9 to 13. A new id must
        // not reuse one of these by accident.
        case 570: ProcessSpriteEffect(0); return true;
        case 571: ProcessSpriteEffect(1); return true;
        case 572:
            if (f == 10) OwnerCue("effect\\T_\xb5\xfb\xb5\xed\xc7\xd1\xb8\xb6\xb9\xfd.wav");  // effect\T_따듯한마법.wav
            ProcessPokSparkShower("effect\\white02.bmp", 3);
            return true;
        case 573: case 574: case 575:
            // The id minus 573 gives the kind of item, 0 to 2, and the handler is called 80 times
            // in the tick.
            for (int i = 0; i < 80; ++i) ProcessItemRain(effectId - 573);
            return true;
        case 576: case 577: case 578: case 579: case 580:
            ProcessSpriteEffect(static_cast<int8_t>(effectId - 574));
            return true;
        case 581: ProcessCloudColumns("effect\\cloud11.tga", 11); return true;
        case 582:
            ProcessAngelWings(11, 0);
            ProcessAngelWings(10, 0);
            return true;
        case 583: ProcessSpriteEffect(7); return true;
        case 584:
            if (f == 5) OwnerCue("effect\\\xc7\xae\xb9\xf6\xbd\xba\xc5\xcd.wav");  // effect\풀버스터.wav
            ProcessSpriteEffect(8);
            return true;
        case 585: case 586: case 587: case 588: case 589:
            ProcessSpriteEffect(static_cast<int8_t>(effectId - 576));
            return true;
        case 590:
            // The handler runs on this one frame only, once for 0 and once for 45, unlike the
            // cases that call theirs on each tick.
            if (f == 15) {
                ProcessMagicBlueSquare(0);
                ProcessMagicBlueSquare(45);
            }
            return true;
        case 592:
            for (int i = 0; i < 80; ++i) ProcessCloudsAndStars(5);
            return true;
        // The six ids share this code; they can still show different pictures, because Init loads
        // the animation by effect id.
        case 593: case 594: case 595: case 596: case 597: case 598:
            if (f == 0) OwnerCue("_heal_effect.wav");
            return PlayStrAnimation();
        case 599:
            // The sound falls on the frame where the flash window opens, so the first ticks pass
            // without either.
            if (f == 5) OwnerCue("effect\\EF_BeginSpell.wav");
            if (InFrames(f, 5, 25)) FlashOwner(250, 250, 100);
            return true;
        default:
            // 511 and 591 have no work.
            return true;
    }
}
