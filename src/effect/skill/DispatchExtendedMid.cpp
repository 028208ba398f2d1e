// The extended dispatcher's ids 600 to 749.
#include "actor/CAbleToMakeEffect.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/DispatchSteps.h"

#include <algorithm>

namespace {

// The sprite argument of the sprite-effect ids 630..648 (-1: another case).
constexpr int8_t kDextSpriteArgs630[] = {15, 16, 17, 18, 19, -1, -1, 20, 21, 22,
                                         23, 24, 25, 26, 27, 28, -1, 29, 30};

// One row ties a wave to an id and one exact frame. The case for ids 630 to 648 goes through all
// rows and compares both fields, so an id may have several rows, and an id without a row simply
// stays silent. The wave points to a string literal, so nothing has to free it.
struct DextSpriteCue {
    int effectId;
    int frame;
    const char* wave;
};

// The owner cues that go with some sprite-effect ids.
constexpr DextSpriteCue kDextSpriteCues[] = {
    {630, 0, "effect\\\xb1\xd7\xb8\xb2\xc0\xda\xba\xa3\xb1\xe2.wav"}, {632, 0, "effect\\\xbe\xc8\xb0\xb3\xba\xa3\xb1\xe2.wav"},   {633, 0, "effect\\\xc0\xcf\xbc\xb6.wav"},  // effect\그림자베기.wav, effect\안개베기.wav, effect\일섬.wav
    {637, 10, "effect\\\xb5\xa5\xbd\xba\xc6\xe4\xb6\xf3\xb5\xb5.wav"}, {643, 20, "effect\\\xb7\xa1\xc7\xc7\xb5\xe5\xbb\xfe\xbf\xf6.wav"}, {644, 0, "effect\\\xb8\xc5\xc1\xf6\xc4\xc3\xba\xed\xb8\xb4.wav"},  // effect\데스페라도.wav, effect\래피드샤워.wav, effect\매지컬블릿.wav
};

// Ids 727..748: the wave of frame 1 while the effect follows its owner.
const char* DextFollowWave(int effectId) {
    // Id 749 shares the following case but has no entry here, so it gets nullptr, follows its
    // owner and plays its animation without a wave. The caller must test for that before it hands
    // the name on.
    switch (effectId) {
        case 727: return "crimson_r.wav";
        case 728: return "hell_in.wav";
        case 734: return "chainlight.wav";
        case 745: return "aimed.wav";
        case 746: return "arrowstorm.wav";
        case 747: case 748: return "lauagnus.wav";
        default: return nullptr;
    }
}

}  // namespace

// Picks the work by id and returns from inside each case. Ids 603, 608, 609 and 717 hand back the
// result of PlayStrAnimation; all others report true, even those that play the same kind of
// animation, because they drop its result. Keep that difference when moving an id from one group
// to another.
bool CTalEffect::ProcessExtendedMid() {
    using namespace tal::dispatch;
    const int f = frameCounter;
    switch (effectId) {
        case 600: LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xba\xa3\xb3\xd1\xb3\xaa\xc0\xcc\xc7\xc1.bmp", 3); return true;  // 유저인터페이스\item\베넘나이프.bmp
        case 601: ProcessSightFaint(); return true;
        case 602:
            if (f == 20) OwnerCue("effect\\ef_hit6.wav");
            // The flash starts one frame after the wave and has no end frame here, so it lasts as
            // long as the effect is dispatched. Frame 21 is odd and tints white, frame 22 is even
            // and tints red, and so on in turn.
            if (f >= 21 && owner) {
                OrFx(0x2000);
                owner->fxTimer = static_cast<uint16_t>(f);
                if (f % 2 == 0)
                    TintOwner(250, 50, 50);
                else
                    TintOwner(255, 255, 255);
            }
            return true;
        case 603: case 717: return PlayStrAnimation();
        case 604: ProcessConfineSprite(2); return true;
        case 605:
            // The owner drops its effect of id 604.
            if (f == 0) SendOwnerMsg(109, 604, 0, 0, 0);
            return true;
        case 606: ProcessFacingSprite(2); return true;
        case 607: ProcessFacingSprite(1); return true;
        case 608:
            if (f == 45) OwnerCue("_heal_effect.wav");
            return PlayStrAnimation();
        case 609:
            if (f == 50) OwnerCue("caramel_die.wav");
            return PlayStrAnimation();
        case 610:
            // Only the wave is tied to frame 0. The launcher below is called on every pass, so any
            // limit on how often it launches has to lie within it.
            if (f == 0) OwnerCue("_heal_effect.wav");
            LaunchPrim82("effect\\success.bmp", 3);
            return true;
        case 611:
            if (f == 0) OwnerCue("caramel_die.wav");
            LaunchPrim82("effect\\failed.bmp", 3);
            return true;
        case 612:
            ProcessSpriteEffect(14);
            // The result is dropped on purpose of the case's plain true: the end of the animation
            // does not reach the caller through this id.
            PlayStrAnimation();
            return true;
        case 613: LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xbc\xf6\xb8\xae\xb0\xcb.bmp", 3); return true;  // 유저인터페이스\item\수리검.bmp
        case 614: LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xc4\xed\xb3\xaa\xc0\xcc_\xb5\xb6.bmp", 3); return true;  // 유저인터페이스\item\쿠나이_독.bmp
        case 615: LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xc7\xb3\xb8\xb6_\xbf\xad\xc8\xad.bmp", 3); return true;  // 유저인터페이스\item\풍마_열화.bmp
        case 616: LaunchTexturePrim53("effect\\coin_a.bmp", 3); return true;
        case 617: ProcessAfterImages(); return true;
        case 618:
            ProcessSakuraFireArrows();
            // The index is passed on as an argument, so the two launches are numbered 0 and 1. Id
            // 628 does the same with 0 to 5.
            for (int i = 0; i <= 1; ++i) LaunchTexturePrim89("effect\\alpha_center.tga", i, 2);
            return true;
        case 619: ProcessEarthSpike(2); return true;
        case 620: ProcessSingleRing("effect\\ring_blue.tga", 14, 0, 0); return true;
        // Gusts alternate between kinds 0 and 1: a level of 3 gives i % 2 as 0, 1, 0. A level of
        // zero or less makes no gusts, though the wave still plays on frame 0.
        case 621:
            if (f == 0) OwnerCue("effect\\\xc7\xb3\xc0\xce.wav");  // effect\풍인.wav
            // The level is at most 50 when set by message; the loop holds to that.
            for (int i = 0; i < std::min(level, 50); ++i) ProcessWindSealGusts("effect\\270\xb9\xd9\xb6\xf7.tga", i % 2);  // effect\270바람.tga
            return true;
        case 622: ProcessThunderStormSprite(); return true;
        case 623:
            if (f == 28) OwnerCue("effect\\\xc7\xc7\xbe\xee\xbd\xcc\xbc\xa6.wav");  // effect\피어싱샷.wav
            for (int i = 0; i < 4; ++i) {
                ProcessLineBurst(20);
                ProcessLineBurst(21);
            }
            return true;
        case 624:
            if (f == 1) OwnerCue("effect\\t_\xb9\xd9\xb6\xf7\xb9\xe6\xc3\xe2.wav");  // effect\t_바람방출.wav
            ProcessWindBurstCross("effect\\270\xb9\xd9\xb6\xf7.tga");  // effect\270바람.tga
            return true;
        case 625: case 626:
            // The frame test comes first, so SetFx is called on frames 0, 4, 8 and so on, and the
            // timer is set back to 20 each time. The owner is used only after SetFx has returned
            // true, with no null test of its own, so SetFx must not answer true for an effect
            // without an owner.
            if (f % 4 == 0 && SetFx(effectId == 625 ? 0x4000 : 0x40000)) owner->fxTimer2 = 20;
            return true;
        case 627:
            if (f == 21) OwnerCue("effect\\\xb5\xf0\xbd\xba\xbe\xcf.wav");  // effect\디스암.wav
            // The four throws differ in texture alone; the speed-like 5.0f and the final 0 are the
            // same for all of them.
            ProcessThrownItems("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb0\xf1\xb5\xe5\xb7\xe8\xbd\xba.bmp", 5.0f, 0);  // 유저인터페이스\item\골드룩스.bmp
            ProcessThrownItems("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb4\xf5\xb0\xb3\xb8\xae\xbd\xbc.bmp", 5.0f, 0);  // 유저인터페이스\item\더개리슨.bmp
            ProcessThrownItems("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb4\xf5\xba\xed\xbc\xa6\xb0\xc7.bmp", 5.0f, 0);  // 유저인터페이스\item\더블샷건.bmp
            ProcessThrownItems("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb4\xf5\xbd\xba\xc5\xa9.bmp", 5.0f, 0);  // 유저인터페이스\item\더스크.bmp
            return true;
        case 628:
            if (f == 0) OwnerCue("effect\\\xb4\xf5\xbd\xba\xc6\xae\xbc\xa6.wav");  // effect\더스트샷.wav
            for (int i = 0; i <= 5; ++i) LaunchTexturePrim89("effect\\alpha_center.tga", i, 5);
            return true;
        case 629: ProcessElementCircle(3); return true;
        case 630: case 631: case 632: case 633: case 634: case 637: case 638: case 639: case 640:
        case 641: case 642: case 643: case 644: case 645: case 647: case 648:
            // The loop does not stop at the first match, so two rows for the same id and frame
            // would both play. For id 637 the wave comes on frame 10; id 631 has no row and passes
            // through silently.
            for (const DextSpriteCue& cue : kDextSpriteCues)
                if (cue.effectId == effectId && cue.frame == f) OwnerCue(cue.wave);
            // This id stands outside the table because it also starts following the owner and uses
            // ListenerCue, while the table's rows go through OwnerCue.
            if (f == 25 && effectId == 648) {
                FollowOwner();
                ListenerCue("effect\\\xc6\xae\xb8\xae\xc7\xc3\xbe\xd7\xbc\xc7.wav");  // effect\트리플액션.wav
            }
            // The table starts at id 630 and has 19 entries: 630 reads index 0 and gets 15, 648
            // reads index 18 and gets 30. Its -1 entries belong to 635, 636 and 646, which have
            // cases of their own. An id outside 630 to 648 must not be added to these labels, as
            // it would read past the table.
            ProcessSpriteEffect(kDextSpriteArgs630[effectId - 630]);
            return true;
        case 635:
            if (f == 0) OwnerCue("effect\\\xc6\xf8\xbf\xb0\xb7\xe6.wav");  // effect\폭염룡.wav
            PlayStrAnimation();
            return true;
        case 636:
            if (f == 0) OwnerCue("effect\\\xba\xf9\xc1\xa4\xb6\xf4.wav");  // effect\빙정락.wav
            PlayStrAnimation();
            return true;
        case 646: case 649: case 670: case 699: case 704: case 705: case 706: case 709: case 721: case 731:
            PlayStrAnimation();
            return true;
        case 650:
            ProcessGroundMagicCircle("effect\\mjin2.tga", 0);
            ProcessGroundMagicCircle("effect\\mjin.tga", 1);
            ProcessPikaDisc("effect\\pikapika2.bmp");
            ProcessWideRingArcs("effect\\ring_blue.tga");
            return true;
        case 651: case 695:
            // Id 651 lays two circles and 695 lays one; the glints below are common to both and
            // differ only in their last argument.
            if (effectId == 651) {
                ProcessGroundMagicCircle("effect\\mjin2.tga", 2);
                ProcessGroundMagicCircle("effect\\mjin.tga", 3);
            } else {
                ProcessGroundMagicCircle("effect\\glow04.bmp", 5);
            }
            // The lift runs 2, 4, 6 up to 20, which makes ten calls per pass, and stays well
            // within an int8_t.
            for (int lift = 2; lift <= 20; lift += 2)
                ProcessMagicCircleGlints("effect\\mpa3.tga", static_cast<int8_t>(lift), effectId == 651 ? 0 : 2);
            return true;
        case 652: case 653: case 654:
            // A floating "1" over the owner.
            if (f == 0) {
                // Id 652 alone has a sound. The message goes out for all three ids, with 654
                // changing only the colour argument, and the test for frame 0 keeps it from being
                // sent again on each pass.
                if (effectId == 652) OwnerCue("effect\\EF_hit2.wav");
                SendOwnerMsg(88, 1, effectId == 654 ? 0xFFFF00FF : 0xFFFF0000, 114, 0);
            }
            return true;
        case 655:
            // The alpha rises by one per frame and stops at 200: frame 120 gives 120, frame 300
            // gives 200. Without the cap the cast would wrap, and frame 256 would drop back to 0.
            if (SetFx(0x80000)) owner->glowAlpha = static_cast<uint8_t>(f < 200 ? f : 200);
            return true;
        case 656:
            // Fades the other way, by 5 per frame: frame 0 gives 200 and frame 30 gives 50. The
            // window is needed because the value reaches 0 at frame 40 and turns negative after
            // that; frame 41 would give -5, which the cast makes 251, nearly full.
            if (InFrames(f, 0, 39) && SetFx(0x80000)) owner->glowAlpha = static_cast<uint8_t>(200 - 5 * f);
            return true;
        case 665: ProcessThunderstormParticle(); return true;
        case 666:
            if (f == 0) OwnerCue("effect\\earth_quake.wav");
            ProcessSpriteEffect(31);
            // The shakes come 35 frames apart, on frames 0, 35 and 70, while the sprite is
            // processed on every pass.
            if (AtFrame(f, {0, 35, 70})) ShakeCamera();
            return true;
        case 667:
            // Rises by 8 per frame, so frame 24 gives 192. The limit meets the ramp exactly, as 8
            // x 25 = 200, and the alpha holds there without a jump. If the slope changes, frame 25
            // has to change with it.
            if (SetFx(0x2)) owner->glowAlpha = static_cast<uint8_t>(f < 25 ? 8 * f : 200);
            return true;
        case 668:
            if (f == 1) {
                OwnerCue("effect\\dragonfear.wav");
                ShakeCamera();
            }
            PlayStrAnimation();
            return true;
        case 669:
            if (f == 1) OwnerCue("effect\\wideb.wav");
            ProcessTintedGlow(1, 255, 0, 0);
            PlayStrAnimation();
            return true;
        case 671: ProcessTiltedMark("effect\\hanmoon1.tga", 3); return true;
        case 672: ProcessTiltedMark("effect\\hanmoon2.tga", 3); return true;
        case 673: ProcessTintedGlow(2, 0, 0, 255); return true;
        case 674: LaunchNotePrim47("effect\\curse.bmp", 6); return true;
        case 675: ProcessKyrieGuard("effect\\guardK.tga", 2); return true;
        case 676:
            // The clock is launched once, with its tick: that frame is the
            // launcher's first.
            if (f == 10) {
                OwnerCue("effect\\EF_DecAgility.wav");
                AsFirstFrame([this] { LaunchPrim82("effect\\blast_mine##clock.bmp", 4); });
            }
            return true;
        case 677:
            if (f == 1) OwnerCue("effect\\wideb.wav");
            PlayStrAnimation();
            return true;
        case 678: LaunchGlowPrim29(2); return true;
        case 679: ProcessEndlessRingArcs("effect\\ring_white.tga", 1); return true;
        case 680: ProcessEndlessDisc("effect\\pikapika2.bmp", 1); return true;
        case 681:
            // The literals are split before the digit so that it is not taken into the hex escape
            // in front of it; the same goes for the other names here that have a digit right after
            // an escape.
            LaunchPrim82("effect\\\xb1\xb8\xc3\xbc" "2.bmp", 12);  // effect\구체2.bmp
            LaunchPrim82("effect\\\xb1\xb8\xc3\xbc" "3.bmp", 13);  // effect\구체3.bmp
            LaunchPrim82("effect\\\xb1\xb8\xc3\xbc" "4.bmp", 11);  // effect\구체4.bmp
            LaunchPrim82("effect\\\xb1\xb8\xc3\xbc" "5.bmp", 10);  // effect\구체5.bmp
            return true;
        case 682: case 683: case 684: case 685: case 686:
            // The sprite argument is the id less 650, so 682 gives 32 and 686 gives 36. Ids 707,
            // 729 and 730 carry on with 37, 38 and 39 but lie too far off for the same
            // subtraction.
            ProcessSpriteEffect(static_cast<int8_t>(effectId - 650));
            return true;
        case 687:
            ProcessGroundMagicCircle("effect\\\xb8\xb6\xb9\xfd\xc1\xf8" "1-1.bmp", 4);  // effect\마법진1-1.bmp
            ProcessGroundMagicCircle("effect\\\xb8\xb6\xb9\xfd\xc1\xf8" "1-2.bmp", 14);  // effect\마법진1-2.bmp
            ProcessGroundMagicCircle("effect\\\xb8\xb6\xb9\xfd\xc1\xf8" "1-3.bmp", 4);  // effect\마법진1-3.bmp
            return true;
        case 688:
            ProcessGroundMagicCircle("effect\\\xb8\xb6\xb9\xfd\xc1\xf8" "2-1.bmp", 4);  // effect\마법진2-1.bmp
            ProcessGroundMagicCircle("effect\\\xb8\xb6\xb9\xfd\xc1\xf8" "2-2.bmp", 14);  // effect\마법진2-2.bmp
            ProcessGroundMagicCircle("effect\\\xb8\xb6\xb9\xfd\xc1\xf8" "2-3.bmp", 4);  // effect\마법진2-3.bmp
            return true;
        // The ids become flame kinds 0, 1 and 2; kind 3 belongs to id 696, which is why it is
        // written out.
        case 689: case 690: case 691: ProcessTorchFlames(effectId - 689); return true;
        case 696: ProcessTorchFlames(3); return true;
        case 692: LaunchGlowPrim29(3); return true;
        case 693: LaunchPrim82("effect\\glow01.bmp", 14); return true;
        case 694: LaunchPrim82("effect\\glow02.bmp", 14); return true;
        case 697: case 698:
            // All 80 calls of a pass use the same variant, 7 for id 697 and 8 for id 698.
            for (int i = 0; i < 80; ++i) ProcessCloudsAndStars(effectId == 697 ? 7 : 8);
            return true;
        case 700:
            LaunchPrim82("effect\\\xb1\xb8\xc3\xbc" "12.bmp", 12);  // effect\구체12.bmp
            LaunchPrim82("effect\\\xb1\xb8\xc3\xbc" "3.bmp", 13);  // effect\구체3.bmp
            LaunchPrim82("effect\\\xb1\xb8\xc3\xbc" "14.bmp", 11);  // effect\구체14.bmp
            LaunchPrim82("effect\\\xb1\xb8\xc3\xbc" "15.bmp", 10);  // effect\구체15.bmp
            return true;
        case 701: LaunchPrim82("effect\\glow11.bmp", 15); return true;
        case 702: LaunchPrim82("effect\\glow12b .bmp", 14); return true;
        case 703:
            ProcessUpperColumns("effect\\alpha_upper.tga", 0);
            LaunchGlowPrim29(4);
            return true;
        case 707: ProcessSpriteEffect(37); return true;
        case 708:
            if (f == 0) EffectCue("effect\\wizard_frostgale.wav");
            PlayStrAnimation();
            return true;
        case 710: case 712: {
            // The two ids build the same layers and differ only in this texture and in the last
            // launch, 5 for 710 and 7 for 712. The shared pointer keeps both glow launches on the
            // same picture.
            const char* glow = effectId == 710 ? "effect\\glow02.bmp" : "effect\\glow03.bmp";
            LaunchPrim82("effect\\b.bmp", 18);
            LaunchPrim82(glow, 16);
            LaunchPrim82(glow, 17);
            LaunchGlowPrim29(effectId == 710 ? 5 : 7);
            return true;
        }
        case 711:
            ProcessWaterfallCurtain(0, 10, 10);
            LaunchGlowPrim29(6);
            LaunchGlowPrim29(6);
            return true;
        case 713: ProcessWhiteLight(0); return true;
        case 714: ProcessWhiteLight(1); return true;
        case 715: case 716:
            ProcessStyledPillars("effect\\ring_blue.tga", 10);
            ProcessStyledPillars("effect\\ring_blue.tga", 11);
            return true;
        case 718:
            ProcessTripleRing(1);
            for (int i = 0; i < 3; ++i) ProcessRingBurst("effect\\ring_white.tga", 11);
            return true;
        case 719: ProcessCloudColumns("effect\\cloud11.tga", 12); return true;
        case 720: case 733:
            if (f == 20) OwnerCue("effect\\\xb1\xe2\xb0\xf8\xc6\xf7.wav");  // effect\기공포.wav
            // The tint belongs to the opening frames and the wave to frame 20, so the owner is
            // coloured well before the sound. The sonic wave itself runs on every pass, outside
            // both tests.
            if (InFrames(f, 0, 10)) {
                SetFx(0x1);
                if (effectId == 720)
                    TintOwner(205, 205, 0);
                else
                    TintOwner(155, 155, 255);
            }
            ProcessSonicWave(1);
            return true;
        case 722:
            ProcessDetecting(7);
            PlayStrAnimation();
            return true;
        case 723:
            // Called on every pass, unlike in id 648, which calls it on frame 25 alone.
            FollowOwner();
            if (f == 0) OwnerCue("hundred.wav");
            ProcessFacingSprite(12);
            return true;
        case 724:
            if (f == 1) OwnerCue("effect\\wl_siennaexecrate.wav");
            ProcessDetecting(8);
            return true;
        case 725: ProcessDetecting(2); return true;
        case 726:
            if (f == 10) OwnerCue("effect\\t_\xbf\xa1\xb3\xca\xc1\xf6\xb9\xe6\xc3\xe2.wav");  // effect\t_에너지방출.wav
            ProcessFreezeMark("effect\\freeze_a.bmp");
            ProcessSnowBurst("", 1);
            return true;
        case 727: case 728: case 734: case 745: case 746: case 747: case 748: case 749:
            FollowOwner();
            // The name is looked up twice, first as a null test and then as the argument. The
            // lookup depends on the id alone, so both calls agree, and OwnerCue is not reached for
            // id 749.
            if (f == 1 && DextFollowWave(effectId)) OwnerCue(DextFollowWave(effectId));
            PlayStrAnimation();
            return true;
        case 729: ProcessSpriteEffect(38); return true;
        case 730: ProcessSpriteEffect(39); return true;
        case 732: ProcessIceWall(); return true;
        // Subtracting 725 gives circle kinds 10 to 13 for ids 735 to 738.
        case 735: case 736: case 737: case 738: ProcessElementCircle(effectId - 725); return true;
        // The sprite arguments of ids 739 to 743 run 53, 52, 51, 54, 50, so they don't follow the
        // order of the ids and can't be replaced by a subtraction as in 682 to 686.
        case 739: ProcessSpriteEffect(53); return true;
        case 740: ProcessSpriteEffect(52); return true;
        case 741: ProcessSpriteEffect(51); return true;
        case 742: ProcessSpriteEffect(54); return true;
        case 743: ProcessSpriteEffect(50); return true;
        case 744: ProcessCloaking(); return true;
        default:
            // 657..664 have no work.
            return true;
    }
}
