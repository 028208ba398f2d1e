// The extended dispatcher's ids 750 to 899.
#include "actor/CAbleToMakeEffect.h"
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/DispatchSteps.h"

namespace {

// Ids 758 to 767 index this table with effectId - 758, so the order of the entries is the order of
// the ids: 763 picks entry 5, the texture numbered 6. The ten entries must stay in step with the
// ten case labels. Each literal is split before its digit because a hex escape takes in every hex
// digit that follows, so "\xcd" and "1.tga" written as one literal would read as a single
// oversized escape.
const char* const kDextRotationCounters[] = {
    "effect\\\xc8\xb8\xc0\xfc\xc4\xab\xbf\xee\xc5\xcd" "1.tga", "effect\\\xc8\xb8\xc0\xfc\xc4\xab\xbf\xee\xc5\xcd" "2.tga", "effect\\\xc8\xb8\xc0\xfc\xc4\xab\xbf\xee\xc5\xcd" "3.tga", "effect\\\xc8\xb8\xc0\xfc\xc4\xab\xbf\xee\xc5\xcd" "4.tga",  // effect\회전카운터1.tga, effect\회전카운터2.tga, effect\회전카운터3.tga, effect\회전카운터4.tga
    "effect\\\xc8\xb8\xc0\xfc\xc4\xab\xbf\xee\xc5\xcd" "5.tga", "effect\\\xc8\xb8\xc0\xfc\xc4\xab\xbf\xee\xc5\xcd" "6.tga", "effect\\\xc8\xb8\xc0\xfc\xc4\xab\xbf\xee\xc5\xcd" "7.tga", "effect\\\xc8\xb8\xc0\xfc\xc4\xab\xbf\xee\xc5\xcd" "8.tga",  // effect\회전카운터5.tga, effect\회전카운터6.tga, effect\회전카운터7.tga, effect\회전카운터8.tga
    "effect\\\xc8\xb8\xc0\xfc\xc4\xab\xbf\xee\xc5\xcd" "9.tga", "effect\\\xc8\xb8\xc0\xfc\xc4\xab\xbf\xee\xc5\xcd" "10.tga",  // effect\회전카운터9.tga, effect\회전카운터10.tga
};

// Id 799 walks this with a fixed bound of six, not the array size, so removing an entry without
// changing that loop would read past the end.
const char* const kDextThunderBalls[] = {
    "effect\\thunder_ball_0001.bmp", "effect\\thunder_ball_0002.bmp", "effect\\thunder_ball_0003.bmp",
    "effect\\thunder_ball_0004.bmp", "effect\\thunder_ball_0005.bmp", "effect\\thunder_ball_0006.bmp",
};

// One argument pair for ProcessThrownItems. The texture pointer refers to a string literal, which
// lives as long as the program, so nothing has to free it.
struct DextThrownItem {
    const char* texture;
    float speed;
};

// Id 770 walks this with a range-for, so entries can be added or removed without touching the
// dispatcher. Each extra entry adds one more ProcessThrownItems call per step of the effect.
const DextThrownItem kDextWeaponVolley[] = {
    {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb7\xe7\xb5\xe5\xb6\xf3\xc0\xc7\xc8\xb0.bmp", 5.0f},   {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xbe\xc6\xc6\xae\xb7\xce\xbd\xba\xc0\xc7\xc8\xe4\xb1\xe2.bmp", 5.0f},  // 유저인터페이스\item\루드라의활.bmp, 유저인터페이스\item\아트로스의흉기.bmp
    {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb8\xf0\xb4\xd7\xbd\xba\xc5\xb8.bmp", 5.0f},     {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb9\xd9\xbd\xba\xc5\xb8\xb5\xe5\xbc\xd2\xb5\xe5.bmp", 5.0f},  // 유저인터페이스\item\모닝스타.bmp, 유저인터페이스\item\바스타드소드.bmp
    {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb1\xdb\xb7\xb9\xc0\xcc\xba\xea.bmp", 5.0f},     {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xba\xed\xb7\xb9\xc0\xcc\xb5\xe5\xc8\xdb.bmp", 5.0f},  // 유저인터페이스\item\글레이브.bmp, 유저인터페이스\item\블레이드휩.bmp
    {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb5\xe5\xb7\xa1\xb0\xef\xbd\xbd\xb7\xb9\xc0\xcc\xbe\xee.bmp", 5.0f}, {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb9\xe8\xc6\xb2\xbe\xd7\xbd\xba.bmp", 5.0f},  // 유저인터페이스\item\드래곤슬레이어.bmp, 유저인터페이스\item\배틀액스.bmp
};

const DextThrownItem kDextTrinketVolley[] = {
    {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb0\xa5\xbb\xf6\xb9\xdd\xc1\xf6.bmp", 5.0f},   {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb1\xdd\xb9\xdd\xc1\xf6.bmp", 5.0f},  // 유저인터페이스\item\갈색반지.bmp, 유저인터페이스\item\금반지.bmp
    {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb1\xdd\xb9\xe6\xbf\xef.bmp", 5.0f},     {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb2\xc9\xb9\xdd\xc1\xf6.bmp", 5.0f},  // 유저인터페이스\item\금방울.bmp, 유저인터페이스\item\꽃반지.bmp
    {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb3\xb0\xc0\xba\xc6\xe6\xb4\xf8\xc6\xae.bmp", 5.0f}, {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb4\xab\xb1\xb8\xbd\xbd\xb9\xdd\xc1\xf6.bmp", 5.0f},  // 유저인터페이스\item\낡은펜던트.bmp, 유저인터페이스\item\눈구슬반지.bmp
    {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xbb\xf3\xc0\xda.bmp", 4.0f},       {"\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xbc\xf6\xc1\xa6\xc3\xca\xc4\xdd\xb7\xbf.bmp", 5.0f},  // 유저인터페이스\item\상자.bmp, 유저인터페이스\item\수제초콜렛.bmp
};

// The monster-sprite variant of ids 853..878 (-1: another case).
int DextMonsterSprites(int effectId) {
    // From 866 on the result equals (effectId - 862) / 2, for example 874 gives 6, but 853 falls
    // outside that pattern and gives 0, and no id gives 1. The ids here must match the case labels
    // that call this function: the caller casts the result to uint8_t, which would turn -1 into
    // 255.
    switch (effectId) {
        case 853: return 0;
        case 866: return 2;
        case 868: return 3;
        case 870: return 4;
        case 872: return 5;
        case 874: return 6;
        case 876: return 7;
        case 878: return 8;
        default: return -1;
    }
}

}  // namespace

// Runs one step of the effect for the current frame. The counter is read here but not advanced,
// and cues tested with == sound on the call where the counter holds exactly that value. The return
// value is true except for 750, 754, 756 and 795, which hand back the result of their last helper.
// Where a helper's result is dropped instead, the caller sees true whatever the helper reported.
bool CTalEffect::ProcessExtendedUpper() {
    using namespace tal::dispatch;
    // A local copy keeps every frame test within one call on the same number.
    const int f = frameCounter;
    switch (effectId) {
        case 750:
            // Inside the window the tint is applied on each call, while the fx flag is set on even
            // frames alone: 12 and 14 set it, 13 does not.
            if (InFrames(f, 10, 40)) {
                TintOwner(155, 155, 255);
                if (f % 2 == 0) SetFx(0x1);
            }
            // This helper is shared with id 153 of the main dispatcher, and both pass its result
            // on to the caller.
            return ProcessConcentrationAnim();
        case 751: ProcessFireBallVolley(); return true;
        case 752: ProcessFastAfterImages(); return true;
        case 753:
            if (f == 1) EffectCue("effect\\\xbb\xfe\xc7\xc1\xbd\xb4\xc6\xc3.wav");  // effect\샤프슈팅.wav
            // Both helpers run on every call, whatever the frame. Only the sound above is tied to
            // a frame here, so any start or end of the visuals has to come from inside the
            // helpers.
            ProcessPokBurst("effect\\white02.bmp", 1);
            ProcessStormColumn("effect\\storm2.tga", 8);
            return true;
        case 754:
            ProcessWhiteRingPulse();
            // The glass wall's result decides what the caller gets. Id 883 runs the same two
            // helpers with style 1 but drops this result and returns true.
            return ProcessGlassWallRise("effect\\alpha_down.tga", 0);
        case 755: LaunchPrim82("effect\\\xb8\xb6\xb9\xfd\xc1\xf8" "1-3.bmp", 19); return true;  // effect\마법진1-3.bmp
        case 756: return ProcessAcCenter2Glow();
        case 757: ProcessEmpShockPulse("effect\\emp shock.tga", 0); return true;
        case 758: case 759: case 760: case 761: case 762: case 763: case 764: case 765: case 766: case 767:
            // The subtraction maps the first label, 758, to entry 0 and the last, 767, to entry 9.
            // Another label added to this group would index outside the table unless the table
            // grows with it.
            ProcessRotationCounter(kDextRotationCounters[effectId - 758], 0, 0);
            return true;
        case 768:
            if (InFrames(f, 0, 30)) {
                SetFx(0x8);
                FlashOwner(255, 0, 255);
            }
            return true;
        case 769: FlyingKickCues(*this); return true;
        case 770:
            ThrowClatterCue(*this);
            // The whole table is handed over on every call, with no frame test. No index is
            // passed, so the helper can tell the items apart only by texture and speed.
            for (const DextThrownItem& item : kDextWeaponVolley) ProcessThrownItems(item.texture, item.speed, 0);
            return true;
        case 771:
            // Both sounds start on the same frame, and this id has no visual step of its own.
            if (f == 1) {
                ListenerCue("effect\\assasin_enchantpoison.wav");
                ListenerCue("effect\\EF_PoisonAttack.wav");
            }
            return true;
        case 772: ProcessPoisonAttack(1); return true;
        case 773: ProcessRingWallSet("effect\\ring_purple.tga", 1); return true;
        case 774: ProcessShieldBoomerang("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xb9\xe8\xc6\xb2\xbe\xd7\xbd\xba.bmp"); return true;  // 유저인터페이스\item\배틀액스.bmp
        case 775:
            if (f == 0) OwnerCue("effect\\EF_BeginSpell.wav");
            // The owner pointer is tested first so that state is not read through null. In any
            // state other than 0 or 2 the spin is skipped, yet the effect still returns true. The
            // amount of turn comes from the frame through CastingSpinStep.
            if (owner && (owner->state == 0 || owner->state == 2)) SpinOwner(CastingSpinStep(f));
            return true;
        case 776:
            if (f == 45) ListenerCue("effect\\\xb5\xa5\xbd\xba\xc6\xe4\xb6\xf3\xb5\xb5.wav");  // effect\데스페라도.wav
            return true;
        case 777: case 779:
            if (InFrames(f, 0, 60)) {
                SetFx(0x8);
                FlashOwner(155, 155, 255);
            }
            // The two ids share the flash above and differ in this variant alone: 777 passes 2 and
            // 779 passes 3. Id 778 lies between them but is a separate effect.
            ProcessSoulChange(effectId == 777 ? 2 : 3);
            return true;
        case 778: ProcessDetecting(3); return true;
        case 780: ProcessDetecting(4); return true;
        case 781:
            if (f == 5) OwnerCue("effect\\MAGNETICFIELD.wav");
            // The two calls differ only in the last argument, 0 and 180. Id 888 uses the same pair
            // with the Middle helper.
            ProcessElecRingsEarly(0, 0);
            ProcessElecRingsEarly(0, 180);
            return true;
        case 782:
            ProcessMaximizePowerSword("effect\\\xbc\xba\xc3\xbc\xb0\xad\xba\xb9.tga");  // effect\성체강복.tga
            if (InFrames(f, 10, 30)) FlashOwner(250, 250, 0);
            return true;
        case 783: ProcessTwirl("effect\\slash01.tga", 8); return true;
        case 784: ProcessTwirl("effect\\\xbd\xe3\xb4\xf5\xbd\xba\xc5\xe8\xc6\xc4\xc6\xbc\xc5\xac.tga", 8); return true;  // effect\썬더스톰파티클.tga
        case 785: ProcessPokBurst("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xbd\xba\xc6\xd0\xb3\xca.bmp", 2); return true;  // 유저인터페이스\item\스패너.bmp
        case 786:
            if (InFrames(f, 10, 90)) FlashOwner(250, 250, 250);
            // ProcessDetecting is shared by several ids that differ by variant: 778 passes 3, 780
            // passes 4, this one 5 and 812 passes 6, while id 119 in the main dispatcher passes 0.
            ProcessDetecting(5);
            LaunchPrim82("effect\\target3.bmp", 21);
            return true;
        case 787: ProcessRedTorch(0); return true;
        case 788: LaunchPrim82("effect\\\xba\xa3\xb3\xf0_\xbb\xf3\xc5\xc2.bmp", 22); return true;  // effect\베놈_상태.bmp
        case 789: LaunchPrim82("effect\\\xba\xf9\xb0\xe1_\xbb\xf3\xc5\xc2.bmp", 22); return true;  // effect\빙결_상태.bmp
        case 790: LaunchPrim82("effect\\\xb9\xdf\xc8\xad_\xbb\xf3\xc5\xc2.bmp", 22); return true;  // effect\발화_상태.bmp
        case 791:
            if (f == 0) ListenerCue("ice_titan_attack.wav");
            if (InFrames(f, 6, 40)) {
                SetFx(0x8);
                FlashOwner(0, 0, 255);
            }
            // Three identical calls per step. With no index among the arguments, any difference
            // between the layers must come from the helper itself.
            for (int i = 0; i < 3; ++i) ProcessSnowLayers(0);
            return true;
        case 792: ProcessHalluNpcTint(); return true;
        case 793: ProcessPokBurst("effect\\white02.bmp", 3); return true;
        case 794:
            if (f == 0) ListenerCue("effect\\INFRAREDSCAN.wav");
            ProcessElecRing(0, 0);
            // The second call changes the last argument from 0 to 1, so the two rings are separate
            // variants and not a repeat.
            ProcessElecRing(0, 1);
            return true;
        case 795: return ProcessFirePillarQuake();
        case 796:
            ProcessStormColumn("effect\\storm2.tga", 10);
            ProcessWhiteFlash("effect\\white01.bmp", 0);
            return true;
        case 797:
            if (f == 0) ListenerCue("effect\\wl_siennaexecrate.wav");
            ProcessSpriteEffect(60);
            return true;
        case 798:
            // The repeat count sets how many times the helper runs in one step, here 16. Ids 807
            // and 810 use the same helper with 20 and 10 runs and their own variants.
            for (int i = 0; i < 16; ++i) ProcessWhiteStreaks(2);
            return true;
        case 799:
            if (f == 6) ListenerCue("effect\\wl_stasis.wav");
            if (InFrames(f, 6, 40)) FlashOwner(0, 0, 255);
            // Each texture gets its own second argument, four lower than the one before: -10, -14,
            // -18, -22, -26 and -30 for i from 0 to 5.
            for (int i = 0; i < 6; ++i) ProcessExplosionBall(kDextThunderBalls[i], -10 - 4 * i, 3);
            return true;
        case 800:
            // Compare id 899, which makes six calls with the blue ring and variant 12 where this
            // one makes three with the red ring and variant 3.
            for (int i = 0; i < 3; ++i) ProcessRingBurst("effect\\ring_red.tga", 3);
            return true;
        case 801: ProcessIceLine(3); return true;
        case 802:
            if (f == 6) ListenerCue("effect\\wl_whiteimprison.wav");
            // Both calls share one texture, and the numbers 20 and 21 are what separates the two
            // sets of pillars.
            ProcessStyledPillars("effect\\alpha_down.tga", 20);
            ProcessStyledPillars("effect\\alpha_down.tga", 21);
            return true;
        // The two ids differ in count and style. Id 803 makes ten calls, the last one given frame
        // 30 * 9 + 1 = 271, with style 0. Id 808 makes five, the last given frame 121, with style
        // 2.
        case 803: case 808:
            // One icon per call, each on its own frame 1, 31, 61, ...
            for (int i = 0; i < (effectId == 803 ? 10 : 5); ++i) ProcessSkillIcon("", 30 * i + 1, effectId == 803 ? 0 : 2);
            return true;
        case 804:
            // The camera shakes on three separate frames, while the vortex and the rings below run
            // on every call.
            if (AtFrame(f, {0, 40, 80})) ShakeCamera();
            ProcessQuadVortex(4);
            for (int i = 0; i < 7; ++i) ProcessRingBurstToTarget("effect\\ring_red.tga", 10);
            return true;
        case 805:
            // The flag is set on two frames out of each five: 0, 1, 5, 6, 10, 11 and so on. The
            // random tint on the next line has no such test and changes the owner on every call.
            if (f % 5 <= 1) SetFx(0x1);
            RandomTintOwner(256);
            ProcessRingColumn(25, "effect\\ring_white.tga", 0);
            ProcessRingColumn(45, "effect\\ring_white.tga", 0);
            return true;
        case 806: ProcessRocketPunch(); return true;
        case 807:
            if (f == 0) OwnerCue("effect\\EF_Bash.wav");
            if (f == 35) EffectCue("effect\\rog_intimidate.wav");
            // The sounds, their frames and the count of 20 match id 227 of the main dispatcher,
            // which passes variant 0 here instead of 3. A change of timing in one does not reach
            // the other.
            for (int i = 0; i < 20; ++i) ProcessWhiteStreaks(3);
            return true;
        case 809: ProcessDarkCloaking(); return true;
        case 810:
            if (f == 25) EffectCue("effect\\triangle.wav");
            for (int i = 0; i < 10; ++i) ProcessWhiteStreaks(4);
            return true;
        case 811: ProcessFreezingStick("effect\\freezing_stick.bmp", 0); return true;
        case 812:
            if (InFrames(f, 6, 60)) {
                // The owner switches between black on even frames and white on odd ones, which
                // gives a strobe for as long as the window lasts.
                if (f % 2 == 0)
                    TintOwner(0, 0, 0);
                else
                    TintOwner(255, 255, 255);
            } else if (f >= 61) {
                // A poisoned player keeps the poison colour.
                const CGameActor* actor = OwnerActor();
                // The cast does two jobs. It limits this branch to players, and because
                // dynamic_cast of a null pointer gives null, it also stops the test before
                // healthState is read when there is no actor.
                if (dynamic_cast<const CPc*>(actor) && (actor->healthState & 0x1)) {
                    // Nothing here remembers that this has run, so the tint and the lock are
                    // written again on each call from frame 61 on, for as long as the poison bit
                    // is set.
                    TintOwner(255, 128, 255);
                    owner->colorLocked = 1;
                }
            }
            ProcessDetecting(6);
            return true;
        case 813: case 814: case 815: case 816: case 817: case 818:
            // Ids 813 to 818 become variants 0 to 5. Variant 6 of the same helper belongs to id
            // 864, so this group cannot be extended by one label without clashing with it.
            ProcessAcCenterSparks(effectId - 813);
            // The result is dropped, so the case returns true whatever the animation reports. The
            // plain animation ids in the main dispatcher return it instead.
            PlayStrAnimation();
            return true;
        case 819: ProcessCloudBeam(2); return true;
        case 820:
            ThrowClatterCue(*this);
            for (const DextThrownItem& item : kDextTrinketVolley) ProcessThrownItems(item.texture, item.speed, 1);
            return true;
        case 821: ProcessWaterSheet(0); return true;
        case 822:
            // Ids 822, 825 and 828 share this pairing of a tilted mark, variant 4, with a white
            // ring set. They differ in the mark's texture and, for 828, in the ring set's variant.
            ProcessTiltedMark("effect\\twirl.bmp", 4);
            ProcessRingWhiteSet(0);
            return true;
        case 823: SetFx(0x100000); return true;
        case 824: ProcessHalluTint(); return true;
        case 825:
            if (f == 1) ListenerCue("effect\\dimension.wav");
            ProcessCloudColumns("effect\\cloud11.tga", 13);
            ProcessTiltedMark("effect\\\xb1\xb8\xc3\xbc" "15.bmp", 4);  // effect\구체15.bmp
            ProcessRingWhiteSet(0);
            return true;
        case 826: ProcessBlackCastCircle(2); return true;
        case 827:
            ProcessDustTorch("", 0, 0);
            ProcessRingWhiteSet(1);
            return true;
        case 828:
            ProcessTiltedMark("effect\\bbbb.bmp", 4);
            ProcessRingWhiteSet(2);
            return true;
        case 829:
            // Three torches differ only in the last argument, which is spaced by 120: 0, 120 and
            // 240. Id 827 uses a single torch with style 0.
            ProcessDustTorch("", 1, 0);
            ProcessDustTorch("", 1, 120);
            ProcessDustTorch("", 1, 240);
            ProcessRingWhiteSet(2);
            return true;
        case 830:
            if (f == 1) ListenerCue("effect\\EF_BeginSpell.wav");
            ProcessWaterTopColumn(45, "", 1);
            ProcessWaterTopColumn(25, "", 0);
            return true;
        case 831:
            ProcessSpellColumn(45, "", 0);
            ProcessCircleDisc("effect\\cir0002.bmp", 3);
            return true;
        case 832:
            if (InFrames(f, 4, 52)) {
                // Even frames set both fx flags and tint blue, odd frames tint white and set no
                // flag, so the flags and the blue come and go together.
                if (f % 2 == 0) {
                    SetFx(0x8);
                    SetFx(0x1);
                    TintOwner(5, 5, 255);
                } else {
                    TintOwner(255, 255, 255);
                }
            }
            ProcessBubbleTrail("effect\\ring_white.tga", 0);
            return true;
        case 833: ProcessThunderOrbs(3); return true;
        case 834:
            ProcessMagicGreenSquare(0);
            ProcessMagicGreenSquare(45);
            return true;
        case 835:
            // Eight bursts per step, four of each variant, and the helper gets no index to tell
            // the rounds apart.
            for (int i = 0; i < 4; ++i) {
                ProcessLineBurst(10);
                ProcessLineBurst(11);
            }
            if (InFrames(f, 20, 100)) {
                SetFx(0x8);
                TintOwner(255, 255, 150);
            }
            // The single shake falls inside the tint window above, which runs from 20 to 100.
            if (f == 44) ShakeCamera();
            return true;
        case 836:
            for (int i = 0; i < 4; ++i) {
                ProcessThrowLines(10, "effect\\throw.bmp");
                ProcessThrowLines(11, "effect\\throw.bmp");
            }
            return true;
        case 838: ProcessDustTorch("", 2, 0); return true;
        case 839: ProcessWComp("effect\\W_Comp_00.tga", "effect\\W_Comp_24.tga", 0); return true;
        case 840: case 841: case 842: case 843: case 844: case 845:
            // Ids 840 to 845 become variants 3 to 8, for example 842 gives 5. Variant 0 is used by
            // id 831.
            ProcessSpellColumn(45, "", static_cast<uint8_t>(effectId - 837));
            return true;
        case 846:
            // Forty helper calls in every step, so any cost added to the helper is multiplied by
            // 40 here. Id 882 repeats its own helper just as often.
            for (int i = 0; i < 40; ++i) ProcessWaterSpray(0, 0);
            return true;
        case 847:
            if (InFrames(f, 4, 90)) FlashOwner(255, 89, 182);
            ProcessAcCenterSparksTinted(1);
            return true;
        case 848:
            if (InFrames(f, 4, 90)) FlashOwner(182, 89, 255);
            ProcessAcCenterSparksTinted(2);
            return true;
        case 849: ProcessWhiteLightPillar("effect\\whitelight.tga", 0); return true;
        case 850: ProcessWhitelightOrbits("effect\\whitelight.tga", 2); return true;
        case 851: ProcessMavka(0); return true;
        case 852: ProcessMavka(2); return true;
        case 853: case 866: case 868: case 870: case 872: case 874: case 876: case 878:
            // The cast is sound as long as this label list equals the one in DextMonsterSprites,
            // since each listed id then gives a value from 0 to 8.
            ProcessMonsterSprites(static_cast<uint8_t>(DextMonsterSprites(effectId)));
            return true;
        // The braces are required: without them the later case labels would jump past the
        // initialisation of style, which C++ rejects. Id 889 needs its own block for the same
        // reason.
        case 854: case 858: {
            const int style = effectId == 854 ? 0 : 1;
            ProcessLineBeam(style, "effect\\line3.tga");
            ProcessMelodyFan("effect\\melody_a.bmp", style);
            ProcessMelodyFan("effect\\melody_b.bmp", style);
            return true;
        }
        case 856: ProcessMelodyRise("effect\\melody_a.bmp", 0); return true;
        case 860: ProcessMelodyRise("effect\\melody_a.bmp", 1); return true;
        case 857: ProcessStoneBurst("effect\\\xb9\xf8\xb0\xb3" "1.bmp", 0); return true;  // effect\번개1.bmp
        // The same helper as for 758 to 767, but the second argument is 1 or 2 here instead of 0,
        // and the texture is named directly because it does not depend on the id.
        case 859: ProcessRotationCounter("effect\\priest_spell.bmp", 1, 0); return true;
        case 862: ProcessRotationCounter("effect\\priest_spell.bmp", 2, 0); return true;
        case 879: ProcessRotationCounter("effect\\kiss2.bmp", 2, 0); return true;
        // The variants run from 2 to 8 without a gap, but the ids do not: 861, 865, 867, 871, 873,
        // 875 and 877. That rules out the simple subtraction used for 840 to 845, so each pair is
        // written out.
        case 861: ProcessFreezeBurst("effect\\freeze_a.bmp", 2); return true;
        case 865: ProcessFreezeBurst("effect\\freeze_a.bmp", 3); return true;
        case 867: ProcessFreezeBurst("effect\\freeze_a.bmp", 4); return true;
        case 871: ProcessFreezeBurst("effect\\freeze_a.bmp", 5); return true;
        case 873: ProcessFreezeBurst("effect\\freeze_a.bmp", 6); return true;
        case 875: ProcessFreezeBurst("effect\\freeze_a.bmp", 7); return true;
        case 877: ProcessFreezeBurst("effect\\freeze_a.bmp", 8); return true;
        case 863: ProcessLineBeam(2, "effect\\line3.tga"); return true;
        case 864:
            if (InFrames(f, 4, 90)) FlashOwner(182, 89, 255);
            ProcessAcCenterSparksTinted(2);
            // This case repeats the flash and tinted sparks of id 848 and then adds spark variant
            // 6 on top. The glow values are written twice, so a change to one id leaves the other
            // as it was.
            ProcessAcCenterSparks(6);
            return true;
        case 869:
            ThrowClatterCue(*this);
            // Two rounds of two textures make four thrown items per step, at speed 6.0 and with
            // the same last argument, 1, as the trinket volley.
            for (int i = 0; i < 2; ++i) {
                ProcessThrownItems("effect\\melody_a.bmp", 6.0f, 1);
                ProcessThrownItems("effect\\melody_b.bmp", 6.0f, 1);
            }
            return true;
        case 880:
            ProcessBubbleColumn(45, "", 1);
            ProcessBubbleColumn(25, "", 1);
            return true;
        case 881:
            ProcessEndlessDisc("effect\\emp shock.tga", 2);
            ProcessEndlessDisc("effect\\cir0002.bmp", 3);
            return true;
        case 882:
            if (f == 10) OwnerCue("effect\\LG_EXEEDBREAK.wav");
            for (int i = 0; i < 40; ++i) ProcessAlphaCenterSphere("effect\\alpha_center.tga", 0, 0);
            return true;
        case 883:
            ProcessEpiTree("effect\\ef_epitree.tga", 30);
            ProcessWhiteRingPulse();
            // The result is ignored here, unlike in 754, so this effect returns true regardless of
            // what the wall reports.
            ProcessGlassWallRise("effect\\alpha_down.tga", 1);
            return true;
        case 884: ProcessWhiteRings("effect\\white02.bmp"); return true;
        case 885:
            if (f == 5) OwnerCue("effect\\mon_\xb8\xcd\xb7\xe6\xb0\xfa\xb0\xad.wav");  // effect\mon_맹룡과강.wav
            // The bound is inclusive, so this makes eight launches, and the index is passed along
            // to let the helper tell them apart.
            for (int i = 0; i <= 7; ++i) LaunchTexturePrim89("effect\\alpha_center.tga", i, 6);
            return true;
        case 886:
            // The guard is needed for the direct write to fxTimer. The timer follows the frame
            // counter on every call, and the cast keeps the low 16 bits, so frame 65536 would be
            // stored as 0.
            if (owner) {
                OrFx(0x1000);
                owner->fxTimer = static_cast<uint16_t>(f);
            }
            ProcessRingWallSet("effect\\ring_blue.tga", 3);
            if (InFrames(f, 0, 30)) {
                SetFx(0x1);
                SetFx(0x8);
                TintOwner(0, 0, 255);
            }
            return true;
        case 887: LaunchRayPrim70(8); return true;
        case 888:
            ProcessElecRingsMiddle(0, 0);
            ProcessElecRingsMiddle(0, 180);
            return true;
        case 889: {
            if (f == 5) OwnerCue("effect\\mon_\xb8\xcd\xb7\xe6\xb0\xfa\xb0\xad.wav");  // effect\mon_맹룡과강.wav
            // The count is chosen anew on each call, so a change of the minimal-effects setting
            // takes hold on the next step, going from 20 flares to 6 or back.
            const int flares = MinimalEffects() ? 6 : 20;
            for (int i = 0; i < flares; ++i) ProcessLensFlares("effect\\alpha_center.tga", 2);
            return true;
        }
        // The step comes from the frame through SwellSpinStep and, unlike in 775, does not depend
        // on the owner's state.
        case 890: SpinOwner(SwellSpinStep(f)); return true;
        case 891: ProcessFireBall(); return true;
        case 892: ProcessCloudHit(); return true;
        case 893:
            for (int i = 0; i < 4; ++i) {
                ProcessLine3Burst(0);
                ProcessLine3Burst(1);
            }
            return true;
        case 894:
            // The blast stays where the owner stood at frame 3.
            if (f == 3) FollowOwner();
            // This runs on every call, including those before frame 3, so the blast is already
            // being processed when the position is taken.
            ProcessExplosionBall("effect\\explosive_1_128.bmp", 0, 4);
            return true;
        case 895: ProcessAlphaCenterWave("effect\\alpha_center.tga", 0, 0); return true;
        // Ids 896, 897 and 898 share one texture and the same arguments, so the ring, wide and
        // flat forms differ only in the helper that is called.
        case 896: ProcessShockwaveRing("effect\\shockwave_c.bmp", 0, 0); return true;
        case 897: ProcessShockwaveWide("effect\\shockwave_c.bmp", 0, 0); return true;
        case 898: ProcessShockwaveFlat("effect\\shockwave_c.bmp", 0, 0); return true;
        case 899:
            for (int i = 0; i < 6; ++i) ProcessRingBurst("effect\\ring_blue.tga", 12);
            return true;
        // An id outside 750 to 899 would also land here and return true, so a forgotten case shows
        // up as an effect that does nothing and not as an error.
        default:
            // 837 (the rolling cutter runs its own step) and 855 have no work.
            return true;
    }
}
