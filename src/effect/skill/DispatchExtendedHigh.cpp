/*
 * Turns an effect's id into the drawing, sound and owner-state steps of one call, for ids from 900
 * up to 1664. The frame counter and the answer of MinimalEffects are read once, then a single
 * switch picks the steps; two small helpers repeat a drawing call for the cases that want many
 * copies. Steps without a frame test run on each call, while waves, camera shakes and one-time
 * launches are tied to a frame number. Cases that break end in a plain true, but cases that return
 * hand on the result of the step they call, so break or return is part of an id's behaviour.
 */
#include "actor/CAbleToMakeEffect.h"
#include "actor/CGameActor.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/DispatchSteps.h"

#include <algorithm>

using tal::dispatch::CueAt;
using tal::dispatch::RequestOwnerState;

namespace {

// Makes 40 identical calls per pass, so anything that sets one sphere apart from the next has to
// come from ProcessAlphaCenterSphere itself. Ids 908, 909 and 910 share it and differ here in the
// style, 1, 2 or 3, besides their cues.
void ExtHighAlphaSpheres(CTalEffect& e, int style) {
    for (int i = 0; i < 40; ++i) e.ProcessAlphaCenterSphere("effect\\alpha_center.tga", style, 0);
}

// The count is the number of calls per pass, not a limit over the effect's life: id 945 makes 65
// on each call of the dispatcher. A count of zero or less makes none.
void ExtHighCloudsAndStars(CTalEffect& e, int count, int variant) {
    for (int i = 0; i < count; ++i) e.ProcessCloudsAndStars(variant);
}

}  // namespace

// The result matters to the caller only for the cases that return a step's own result; the rest
// report true on every call, however high the frame counter has climbed. When adding an id, use
// return if the step's result has to reach the caller, and break if it must not.
bool CTalEffect::ProcessExtendedHigh() {
    namespace steps = tal::dispatch;
    // This is a copy, so the frame tests below keep the value from the start of the call even if a
    // step changes the counter. CueAt is not given the copy; it receives the effect and the frame
    // wanted.
    const int f = frameCounter;
    const bool minimal = MinimalEffects();
    switch (effectId) {
        case 900: ProcessShockwaveDouble("effect\\shockwave_c.bmp", 0, 0); break;
        case 901: ProcessMEfSprites(9); break;
        case 902: LaunchPrim82("pe_fur1_01.bmp", 1); break;
        case 903: ProcessSpellColumn(45, "", 10); break;
        case 904:
            // Four rounds of two give eight calls per pass, with the first argument going 10, 11,
            // 10, 11 and so on.
            for (int i = 0; i < 4; ++i) {
                ProcessThrowLines(10, "effect\\throw.bmp");
                ProcessThrowLines(11, "effect\\throw.bmp");
            }
            break;
        case 905:
            // Following starts on frame 3 alone, while the ball below is processed from the first
            // call on, so frames 0 to 2 run without it.
            if (f == 3) FollowOwner();
            ProcessExplosionBall("effect\\explosive_1_128.bmp", 0, 10);
            break;
        case 906:
            // Both cues are offered on every pass and CueAt is told the frame each belongs to,
            // here 3 and 25. That is why no frame test stands in front of them.
            CueAt(*this, 3, "effect\\\xc7\xc1\xb7\xb9\xbc\xc5.wav");  // effect\프레셔.wav
            CueAt(*this, 25, "effect\\LG_SHIELDPRESS.wav");
            ProcessFallingItem("effect\\shield.bmp", 0);
            ProcessExplosionBall("effect\\explosive_1_128.bmp", -28, 0);
            break;
        case 907:
            RequestOwnerState(*this);
            for (int i = 0; i < 4; ++i) {
                ProcessThrownItems("effect\\shield.bmp", 5.0f, 7);
                ProcessThrownItems("effect\\sword.bmp", 9.0f, 7);
            }
            break;
        case 908:
            if (f == 0) FollowOwner();
            ExtHighAlphaSpheres(*this, 1);
            break;
        case 909:
            CueAt(*this, 10, "effect\\LG_BANDING.wav");
            ExtHighAlphaSpheres(*this, 2);
            break;
        case 910:
            CueAt(*this, 10, "effect\\LG_INSPIRATION.wav");
            ExtHighAlphaSpheres(*this, 3);
            break;
        case 911: ProcessBeginSpellRings(); break;
        case 912: ProcessSpriteEffect(61); break;
        case 913: ProcessFireBallPale(); break;
        case 914: LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xc6\xf8\xc5\xba\xb9\xf6\xbc\xb8\xc6\xf7\xc0\xda.bmp", 1); break;  // 유저인터페이스\item\폭탄버섯포자.bmp
        case 915: ProcessMonsterSprites(9); break;
        case 916: ProcessMonsterSprites(10); break;
        case 917: ProcessMonsterSprites(11); break;
        case 918: ProcessMonsterSprites(12); break;
        case 919:
        case 1610: ProcessSpriteEffect(63); break;
        // The step's result goes straight to the caller, unlike in id 926 below, where the looping
        // animation breaks and the dispatcher answers true.
        case 920: return ProcessStrUntilDone();
        case 921:
            ProcessSpriteEffect(64);
            ProcessSpriteEffect(65);
            break;
        case 922: ProcessMonsterSprites(13); break;
        case 923: ProcessMEfSprites(10); break;
        case 924: ProcessPoisonAttack(1); break;
        case 925: ProcessHallu2Tint(); break;
        case 926: PlayStrAnimationLoop(); break;
        case 927: ProcessMonsterSprites(14); break;
        case 928:
            RequestOwnerState(*this);
            for (int i = 0; i < 3; ++i) ProcessSnowLayers(0);
            break;
        case 929: ProcessMonsterSprites(15); break;
        case 930:
            CueAt(*this, 3, "effect\\\xc7\xc1\xb7\xb9\xbc\xc5.wav");  // effect\프레셔.wav
            CueAt(*this, 22, "effect\\S\xb9\xd9\xb7\xb9\xc6\xbc\xb8\xa3\xbd\xba\xc7\xc7\xbe\xee.wav");  // effect\S바레티르스피어.wav
            // Three items fall with the same second argument, 4, and differ only in texture; the
            // explosion ball then uses the same arguments as in id 906.
            ProcessFallingItem("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xbd\xba\xc7\xc7\xbe\xee.bmp", 4);  // 유저인터페이스\item\스피어.bmp
            ProcessFallingItem("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xc6\xc4\xc0\xcc\xc5\xa9.bmp", 4);  // 유저인터페이스\item\파이크.bmp
            ProcessFallingItem("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb1\xc3\xb1\xd7\xb4\xd2.bmp", 4);  // 유저인터페이스\item\궁그닐.bmp
            ProcessExplosionBall("effect\\explosive_1_128.bmp", -28, 0);
            break;
        case 931:
            ProcessWhiteLightPillar("effect\\whitelight.tga", 2);
            ProcessWhiteLightPillar("effect\\whitelight.tga", 1);
            break;
        case 932: ProcessWhitelightOrbits("effect\\whitelight.tga", 3); break;
        case 934:
            ProcessRingWallSet("effect\\ring_white.tga", 4);
            RequestOwnerState(*this);
            break;
        case 935: ProcessRocketPunchGreen(); break;
        case 936:
        case 937:
        case 938: {
            OrFx(0x1000);
            // The timer follows the effect's frame for as long as the effect is dispatched, not
            // just during the tint. The cast keeps the low 16 bits, so frame 65536 would store 0
            // again. The pointer is tested because an effect may have no owner.
            if (owner) owner->fxTimer = static_cast<uint16_t>(f);
            // Only 936, 937 and 938 reach this point, so the last branch means 938. Another id
            // added to these labels would take the brown ring and the brown tint unless both
            // chains are extended.
            const char* texture = effectId == 936   ? "effect\\ring_red.tga"
                                  : effectId == 937 ? "effect\\ring_yellow.tga"
                                                    : "effect\\ring_brown.tga";
            ProcessRingWallSet(texture, 4);
            // The flags and the tint are applied on frames 0 to 30, which is 31 passes. The ring
            // wall above has no such limit.
            if (f <= 30) {
                SetFx(0x1);
                SetFx(0x8);
                if (effectId == 936) TintOwner(255, 0, 0);
                else if (effectId == 937) TintOwner(255, 255, 0);
                else TintOwner(80, 40, 0);
            }
            break;
        }
        case 939: ProcessWideningRings("effect\\ring_blue.tga", 0, 0, 0); break;
        // The literal is split before the 1 because a hex escape takes in every hex digit that
        // follows it. Joined together, \xbc1 would be read as one escape and the file name would
        // be lost.
        case 940: LaunchPrim82("effect\\\xbe\xf3\xc0\xbd\xb0\xe1\xc1\xa4\xc3\xbc" "1.tga", 22); break;  // effect\얼음결정체1.tga
        case 941: ProcessMEfSprites(20); break;
        case 942: ProcessWaterBallRings(); break;
        case 943:
            RequestOwnerState(*this);
            ProcessBubbleTrail("effect\\ring_white.tga", 1);
            break;
        case 944:
            // ListenerCue takes no frame, so the test stands here; without it the wave would be
            // asked for on every pass.
            if (f == 1) ListenerCue("effect\\\xb8\xc5\xc1\xf7 \xc5\xa9\xb7\xa1\xbd\xac.wav");  // effect\매직 크래쉬.wav
            ProcessStoneBurst("effect\\stone_part.bmp", 0);
            break;
        case 945: ExtHighCloudsAndStars(*this, 65, 9); break;
        case 946: ProcessWhiteLight(2); break;
        case 947: case 948: case 949: case 950: case 951: case 952: case 953: case 954: case 955: case 956:
        case 957: case 958:
            // The twelve ids map onto sprite arguments 70 to 81: 947 - 877 = 70 and 958 - 877 =
            // 81, which fits an int8_t. Ids 961 and 962 carry on with 82 and 83 but are written
            // out, since 959 and 960 lie between and play an animation instead, so the subtraction
            // no longer fits.
            ProcessSpriteEffect(static_cast<int8_t>(effectId - 877));
            break;
        case 961: ProcessSpriteEffect(82); break;
        case 962: ProcessSpriteEffect(83); break;
        case 959: case 960: case 964: case 965: case 966: case 967: case 975: case 1019: case 1020: case 1021:
        case 1029: case 1031: case 1033: case 1055:
            // These ids hand the animation's result to the caller. Ids 987, 988 and 1006 below
            // make the same call but drop the result and report true, so the two groups can't be
            // merged.
            return PlayStrAnimation();
        case 987:
        case 988:
        case 1006: PlayStrAnimation(); break;
        case 963:
        case 1003:
        case 1037:
        case 1065:
        case 1072:
        case 1148:
        case 1195:
        case 1209:
        case 1224:
        case 1365:
        case 1398:
        case 1420:
        // The request is repeated on every pass and is the only work these ids have.
        case 1545: RequestOwnerState(*this); break;
        case 969:
            ProcessMelodyNotes("effect\\melody_a.bmp", 1);
            ProcessMelodyNotes("effect\\melody_b.bmp", 1);
            ProcessMelodyNotes("effect\\melody_a.bmp", 1);
            ProcessMelodyNotes("effect\\melody_b.bmp", 1);
            break;
        case 970: case 971: case 972: case 973:
            // The camera shakes three times, 40 frames apart. The vortex and the seven ring bursts
            // are not tied to those frames and run on each pass.
            if (f == 0 || f == 40 || f == 80) ShakeCamera();
            ProcessQuadVortex(4);
            for (int i = 0; i < 7; ++i) ProcessRingBurstToTarget("effect\\ring_red.tga", 10);
            break;
        case 1004: steps::PlaceHalluCopy(*this); break;
        case 1015:
            // The cue has to stand before the return, as nothing after that line would run. Ids
            // 1016 to 1018 follow the same pattern with another wave.
            CueAt(*this, 0, "effect\\p_success.wav");
            return PlayStrAnimation();
        case 1016: case 1017: case 1018:
            CueAt(*this, 0, "effect\\p_failed.wav");
            return PlayStrAnimation();
        case 1026: ProcessSpriteEffect(84); break;
        case 1028: ProcessSpriteEffect(85); break;
        case 1030: ProcessCloudHitLarge(); break;
        case 1032: ProcessKyrieGuard("effect\\guardK.tga", 3); break;
        case 1038:
            for (int i = 0; i < 50; ++i) ProcessWedding("effect\\white02.bmp", 1);
            break;
        case 1040: return StepStrAnimation(0.0f, 40.0f, 0.0f);
        case 1041: ProcessSpriteEffect(86); break;
        case 1042: return ProcessFullThrottle();
        case 1043: return ProcessFlashCombo();
        case 1044: return ProcessLuxAnima();
        case 1045: ExtHighCloudsAndStars(*this, 30, 5); break;
        case 1046: return ProcessElementalShield();
        case 1047: return ProcessOffertorium();
        case 1048: return PlayStrAnimationAtOwner();
        case 1049: return ProcessIllusionDoping();
        case 1050: return StepStrAnimation(0.0f, -25.0f, 0.0f);
        case 1051: ProcessKingsGrace(); break;
        case 1052: ProcessHomingSparksRed(1); break;
        case 1053: ProcessSpriteEffect(87); break;
        case 1054: ProcessSpriteEffect(88); break;
        // The braces are needed because the case declares initialised locals, and C++ does not let
        // a later case label jump over them in the same scope.
        case 1057: {
            CGameActor* actor = OwnerActor();
            // An owner that is not available as an actor counts as head offset 0. With an offset
            // of 12 the second argument becomes -5 - 12 = -17; without an actor it is -5.
            const float h = actor ? static_cast<float>(actor->GetHeadOffset()) : 0.0f;
            return StepStrAnimation(0.0f, -5.0f - h, 0.0f);
        }
        case 1081: ProcessHalluTrail(); break;
        case 1082:
            RequestOwnerState(*this);
            ProcessSonicWave(2);
            break;
        case 1088: LaunchPrim64("effect\\ring_yellow.tga", 4); break;
        case 1115:
            // The four variants take turns inside the loop, giving 40 x 4 = 160 calls per pass.
            for (int i = 0; i < 40; ++i) {
                ProcessCloudsAndStars(11);
                ProcessCloudsAndStars(12);
                ProcessCloudsAndStars(13);
                ProcessCloudsAndStars(14);
            }
            break;
        case 1120: ProcessSpriteEffect(90); break;
        case 1122:
            // The counter is looped before the pulse is processed, so the pulse works with the
            // counter as this call leaves it. The copy in f is not refreshed, so a frame test
            // added here should read frameCounter again.
            LoopFrameCounter();
            ProcessEmpShockPulse("effect\\emp shock.tga", 0);
            break;
        case 1131:
            LoopFrameCounter();
            RequestOwnerState(*this);
            break;
        case 1132: CueAt(*this, 0, "effect\\mon_\xb1\xdd\xb0\xad\xba\xd2\xb1\xab.wav"); break;  // effect\mon_금강불괴.wav
        case 1135: ProcessElementCircle(4); break;
        case 1145: ExtHighCloudsAndStars(*this, 65, 15); break;
        case 1149: ProcessKyrieGuard("effect\\guardK.tga", 4); break;
        case 1150:
            for (int i = 0; i < 30; ++i) ProcessWhitelightSparks("effect\\whitelight.tga", 1);
            // The second argument steps through 0, 90, 180 and 270. Each step makes four bursts,
            // with peong2 used twice, so a pass adds 16 bursts to the 30 sparks above.
            for (int k = 0; k < 4; ++k) {
                ProcessPeongBurst("effect\\peong1.tga", 90 * k, 1);
                ProcessPeongBurst("effect\\peong2.tga", 90 * k, 1);
                ProcessPeongBurst("effect\\peong3.tga", 90 * k, 1);
                ProcessPeongBurst("effect\\peong2.tga", 90 * k, 1);
            }
            break;
        case 1185: ProcessParticleRing("effect\\ring_red.tga", 1); break;
        case 1204: ProcessEnergyRelease(99); break;
        case 1205: ProcessBlueTargetRingArcs(); break;
        case 1206:
            tal::dispatch::FlyingKickCues(*this);
            ProcessFlyingKickWind("effect\\270\xb9\xd9\xb6\xf7.tga", 4);  // effect\270바람.tga
            ProcessFlyingKickWind("effect\\270\xb9\xd9\xb6\xf7.tga", 5);  // effect\270바람.tga
            break;
        case 1207:
        case 1208:
            // The subtraction gives 1 for id 1207 and 2 for id 1208. A further id sharing this
            // case would have to stay above 1206, since the cast to uint8_t would turn a negative
            // result into a large number.
            ProcessParticleBurst(static_cast<uint8_t>(effectId - 1206));
            RequestOwnerState(*this);
            break;
        case 1210: ProcessCloudBeam(0); break;
        case 1240: ProcessDigitalSpace(1240); break;
        case 1286: steps::LaunchRainstorm(*this); break;
        case 1399: ProcessEarthSpikeGrid(); break;
        case 1409:
            for (int i = 0; i < 4; ++i) {
                ProcessYellowLines(0);
                ProcessYellowLines(1);
            }
            break;
        case 1418:
            // The ring is laid on the cue's frame only.
            if (f != 0) break;
            OwnerCue("effect\\EF_BeginSpell.wav");
            LaunchTexturePrim30(45, "effect\\new_comet\\new_comet_cast_ring\\ring_rainbow.tga", 20);
            break;
        case 1448: steps::LaunchRuneTriad(*this); break;
        case 1449:
            // The early break keeps both the wave and the launch on frame 0. Later passes fall
            // through to the common true, so the effect goes on without starting a second ring.
            if (f != 0) break;
            OwnerCue("effect\\EF_BeginSpell.wav");
            LaunchTexturePrim23("effect\\new_jackfrost\\ring_ice.tga", 2);
            break;
        case 1525: LaunchPrim82("effect\\Buff_Prison.bmp", 31); break;
        case 1531: ProcessSpriteEffect(91); break;
        case 1568: {
            const char* pitch = minimal ? "effect\\mineffect\\new_crossimpact\\new_crossimpact_line\\line_pitch.tga"
                                        : "effect\\new_crossimpact\\new_crossimpact_line\\line_pitch.tga";
            const char* red = minimal ? "effect\\mineffect\\new_crossimpact\\new_crossimpact_line\\line_red.tga"
                                      : "effect\\new_crossimpact\\new_crossimpact_line\\line_red.tga";
            // Two rounds of four calls give eight lines per pass: each texture is thrown four
            // times, twice with 10 and twice with 11.
            for (int i = 0; i < 2; ++i) {
                ProcessThrowLines(10, pitch);
                ProcessThrowLines(11, pitch);
                ProcessThrowLines(10, red);
                ProcessThrowLines(11, red);
            }
            break;
        }
        case 1569:
            ProcessMelodyRise(minimal ? "effect\\mineffect\\new_reverberation\\melody_a.bmp"
                                      : "effect\\new_reverberation\\melody_a.bmp",
                              2);
            ProcessRingWhiteSetSized(28);
            break;
        case 1594:
            // Both notes use style 3 and differ in texture. Each chooses its minimal variant
            // separately, so a new note needs its own choice as well.
            ProcessMelodyNotes(minimal ? "effect\\mineffect\\new_reverberation\\rev_note_01.tga"
                                       : "effect\\new_reverberation\\rev_note_01.tga",
                               3);
            ProcessMelodyNotes(minimal ? "effect\\mineffect\\new_reverberation\\rev_note_02.tga"
                                       : "effect\\new_reverberation\\rev_note_02.tga",
                               3);
            break;
        case 1600: ProcessKyrieGuard("effect\\guardK.tga", 5); break;
        case 1601: LaunchPrim82("effect\\\xb8\xb6\xb9\xfd\xc1\xf8" "1-3.bmp", 32); break;  // effect\마법진1-3.bmp
        case 1602: case 1603: case 1604: case 1605: case 1606: steps::PlaceHalluPlant(*this); break;
        case 1656: ProcessSpellColumn(45, "", 9); break;
        case 1664: ProcessBeginSpellYellowBright(); break;
        default: break;  // ids without work of their own only count their frames
    }
    // Every case that breaks arrives here, including the ones that skipped their work because the
    // frame was not theirs.
    return true;
}
