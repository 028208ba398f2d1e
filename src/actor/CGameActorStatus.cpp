// Status changes (message 110): the table that turns a status id going on
// or off into effects attached to the actor or kept by the effect manager,
// hat effects, tints, held poses, borrowed looks, camera and map-light
// changes of the local player and short texts over the head.
#include "3dlib/ScreenOverlays.h"
#include "actor/CGameActor.h"
#include "actor/CPc.h"
#include "actor/CPlayer.h"
#include "foundation/Log.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "ui/controls/UIPcGage.h"
#include "world/CView.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/MapWeather.h"
#include "world/WorldHost.h"

#include <cstdint>
#include <set>
#include <utility>

namespace {

// An effect that will not detach would loop forever: repeats are bounded.
constexpr int kRepeatGuard = CAbleToMakeEffect::kRemoveRepeats;

// Render job -> job of status 613's restore: the first group is stored as
// it is, the second goes through SetJob.
constexpr std::pair<int, int> kRestoreDirect[] = {
    {4114, 25},   {4115, 24},   {4116, 1},    {4117, 4049}, {4118, 4011}, {4119, 5},    {4120, 4078}, {4121, 4019},
    {4122, 3},    {4123, 4047}, {4124, 0},    {4125, 15},   {4126, 4},    {4127, 4070}, {4128, 23},   {4129, 4057},
    {4130, 2},    {4131, 16},   {4132, 4067}, {4133, 4055}, {4134, 9},    {4135, 4017}, {4136, 4010}, {4137, 18},
    {4138, 10},   {4139, 4016}, {4140, 4059}, {4141, 6},    {4142, 17},   {4143, 4072}, {4144, 4018}, {4145, 12},
    {4146, 4013}, {4147, 20},   {4148, 4068}, {4149, 19},   {4150, 4012}, {4151, 4069}, {4152, 4021}, {4153, 4020},
    {4154, 11},   {4155, 4046}, {4156, 8},    {4157, 4009}, {4158, 4023}, {4159, 4024}, {4160, 4025}, {4161, 4026},
    {4162, 4027}, {4163, 4028}, {4164, 4034}, {4165, 4035}, {4166, 4038}, {4167, 4039}, {4168, 4040}, {4169, 4041},
    {4170, 4042}, {4171, 4043}, {4172, 4045}, {4173, 4097}, {4174, 4099}, {4175, 4101}, {4176, 4103}, {4177, 4104},
    {4178, 4105}};
// The keys don't overlap those of the direct table, so the order of the two lookups doesn't affect
// the result. A job in neither table is left as it is.
constexpr std::pair<int, int> kRestoreBySetJob[] = {
    {4179, 4106}, {4180, 4107}, {4181, 4029}, {4182, 4108}, {4183, 4001}, {4184, 4002}, {4185, 4003}, {4186, 4004},
    {4187, 4005}, {4188, 4006}, {4189, 4007}, {4192, 4190}, {4193, 4191}, {4194, 4031}, {4195, 4032}, {4196, 4033},
    {4197, 4058}, {4198, 4056}, {4199, 7},    {4200, 4008}, {4201, 4066}, {4202, 4054}, {4203, 14},   {4204, 4015},
    {4205, 4100}, {4206, 4098}, {4207, 4030}, {4208, 4102}, {4209, 4096}, {4210, 4037}, {4213, 4211}, {4214, 4212},
    {4216, 4215}, {4219, 4218}, {4221, 4220}, {4230, 4222}, {4231, 4223}, {4232, 4224}, {4233, 4225}, {4234, 4226},
    {4235, 4227}, {4236, 4228}, {4237, 4229}, {4245, 4239}, {4246, 4240}, {4247, 4241}, {4248, 4242}};

// A miss gives -1 because 0 is a real result, as for key 4124. Callers must test for zero or more,
// not for nonzero.
template <size_t N>
int Lookup(const std::pair<int, int> (&table)[N], int key) {
    for (const auto& [from, to] : table)
        if (from == key) return to;
    return -1;
}

// The server's status ids without a row are ignored; each is noted once.
void NoteUnknownStatus(int64_t status) {
    // The set is shared by all actors and lasts for the whole run. The size test comes before the
    // insert, so after 4096 distinct ids it stops growing and new ids are no longer logged.
    static std::set<int64_t> noted;
    if (noted.size() < 4096 && noted.insert(status).second)
        tal::Logf("status change %lld has no visual row; ignored", static_cast<long long>(status));
}

}  // namespace

// Each row of the switch ends in a return and most go through the small lambdas below. Two
// families matter: effects attached to the actor, handled by LaunchEffect, HasEffect and message
// 109, and effects kept by the host under the actor's gid. A row has to stop an effect in the
// family that started it.
void CGameActor::OnStatusChange(int64_t status, int64_t onOff, int64_t p3, int64_t p4) {
    // The range is tested on the 64-bit value before it is narrowed to int, so a huge id can't
    // wrap round onto a valid row.
    if (status < 2 || status > 1167) return NoteUnknownStatus(status);
    const int id = static_cast<int>(status);
    const bool on = onOff != 0;
    // Rows using onExact accept only 1 as on, others any nonzero value. An onOff of 2 starts the
    // effect in row 122 but in row 434 only removes it.
    const bool onExact = onOff == 1;
    tal::EffectHost& host = tal::GetEffectHost();
    CGameState& game = GetGameState();
    const bool player = IsLocalPlayer();
    const float zero[3] = {};
    auto stopAll = [&](int x) { RemoveAttachedEffects(x); };
    // Removing before launching means a repeated on restarts the effect instead of stacking a
    // second copy.
    auto toggle = [&](int x) {
        stopAll(x);
        if (on) LaunchEffect(x);
    };
    // Unlike toggle, this sends a single removal message, and only when the effect is attached.
    auto toggleOnce = [&](int x) {
        if (HasEffect(x)) SendMsg(nullptr, 109, x);
        if (on) LaunchEffect(x);
    };
    // Message 44 hands the word and n to the new effect. Rows 2, 25, 31, 68 and 86 all use effect
    // 166, so the latest of them replaces the one before, and any of them going off removes it.
    auto tint = [&](int x, int n, int64_t word = 0xFFFF) {
        stopAll(x);
        if (on)
            if (CGameObject* e = LaunchEffect(x)) e->SendMsg(this, 44, word, n);
    };
    // Starts or stops an effect the host keeps for this gid, launched with the actor's position.
    // It does not stop a running one first, which managed0 does.
    auto managed = [&](int x) {
        if (!on)
            host.StopOwnerEffect(gid, x);
        else
            host.LaunchEffect(gid, x, pos, 0, -1, false);
    };
    // A running effect is stopped on both on and off, so a repeated on restarts it. The launch
    // gets a zero vector where managed passes the actor's position.
    auto managed0 = [&](int x) {
        if (host.HasOwnerEffect(gid, x)) host.StopOwnerEffect(gid, x);
        if (on) host.LaunchEffect(gid, x, zero, 0, -1, false);
    };
    auto hat = [&](int x) { ApplyHatEffectByGid(gid, x, on); };
    auto atListener = [&](const char* name, float dy = 0.0f) {
        if (tal::WorldHost* mode = tal::GetWorldHost()) mode->PlayWave(name, 0.0f, dy, 0.0f, 250.0f, 40.0f, 1.0f);
    };
    // Rows that act on the actor found again by its own id.
    auto self = [&]() -> CGameActor* {
        CWorld* world = tal::CurrentWorld();
        if (!world) return nullptr;
        // The local player is recognised by its account id and taken from the world directly;
        // other ids go through the actor lookup. The result can be null, so each row that uses it
        // tests for that first.
        if (gid == game.m_identity.accountId && world->player) return world->player->AsActor();
        return world->GetActorByAID(gid);
    };
    switch (id) {
        case 2: case 161: tint(166, 130); return;
        case 25: case 188: tint(166, 128); return;
        case 29:
            // The pose is chosen first and frozen after: group 32 for a disguised actor, otherwise
            // the group from GetActionGroup(3). Going off clears the lock, puts the actor back to
            // standing and then lets the motion run again.
            if (on) {
                stateLocked = 1;
                SetAction(GetDisguiseJob() > 0 ? 32 : GetActionGroup(3), 4, 1);
                motionFrozen = 1;
            } else {
                stateLocked = 0;
                state = kStand;
                flatDepth = 0;
                pickable = 1;
                SetState(kStand, 1);
                motionFrozen = 0;
            }
            return;
        case 31: tint(166, 169); return;
        case 34:
            if (!player) return;
            // Going on sets a count of 10000 in mode 2 and turns the camera's up vector to -1, so
            // the view is upside down. Going off zeroes the count and restores +1 but leaves the
            // mode value.
            g_screenOverlays.distortionCount = on ? 10000 : 0;
            if (on) g_screenOverlays.distortionMode = 2;
            if (tal::WorldHost* mode = tal::GetWorldHost())
                if (CView* view = mode->GetView()) view->up = {0.0f, on ? -1.0f : 1.0f, 0.0f};
            return;
        case 68: tint(166, 250); return;
        case 70: case 74: case 83: case 454: toggleOnce(865); return;
        case 71: case 77: toggleOnce(873); return;
        case 72: toggleOnce(877); return;
        case 73: toggleOnce(861); return;
        case 75: toggleOnce(38); return;
        case 76: case 80: toggleOnce(871); return;
        case 78: toggleOnce(867); return;
        case 79: case 82: case 448: toggleOnce(864); return;
        case 81: case 84: toggleOnce(875); return;
        case 86:
            toggle(203);
            tint(166, 128, 0xFFFE);
            return;
        case 87: case 235: {
            // Effects 254 and 1132 are kept as a pair, yet only 254 is tested. They have to be
            // launched and removed together, or a leftover 1132 would not be noticed here.
            for (int g = 0; g < kRepeatGuard && HasEffect(254); ++g) {
                SendMsg(nullptr, 109, 254);
                SendMsg(nullptr, 109, 1132);
            }
            // For a player character the launch depends on bit 0x10 of two words, not on onOff
            // alone. This row changes the bit in markExtra only, so if lookWord3 still has it, an
            // off removes the pair and then launches it again.
            bool launch = on;
            if (IsPcJob(GetRenderJob()) || gid == game.m_identity.accountId)
                if (auto* pc = dynamic_cast<CPc*>(this)) {
                    if (on)
                        pc->markExtra |= 0x10;
                    else
                        pc->markExtra &= ~0x10;
                    launch = ((pc->markExtra | pc->lookWord3) & 0x10) != 0;
                }
            if (launch) {
                LaunchEffect(254);
                LaunchEffect(1132);
            }
            return;
        }
        case 95: stopAll(453); return;
        case 97:
            if (!on) {
                // Going off launches one effect 656 for each 655 that is removed. Going on does
                // nothing if a 655 is already attached.
                for (int g = 0; g < kRepeatGuard && HasEffect(655); ++g) {
                    SendMsg(nullptr, 109, 655);
                    LaunchEffect(656);
                }
            } else if (!HasEffect(655)) {
                LaunchEffect(655);
            }
            return;
        case 103: toggle(367); toggle(474); return;
        case 105:
            SendMsg(nullptr, 109, 369);
            if (on) LaunchEffect(369);
            return;
        case 107: case 464: toggle(368); return;
        case 110: case 473: case 1121: toggle(375); return;
        case 113: toggle(382); return;
        // Effect 395 is removed whether the status goes on or off. Effect 396 is shared with row
        // 122, so an off from either row removes it.
        case 121:
            SendMsg(nullptr, 109, 395);
            toggle(396);
            return;
        case 122: toggle(396); return;
        case 123: toggle(394); return;
        case 133:
            // The test has to come before the removal, because 443 is launched only if 442 was
            // still attached. The row ignores onOff.
            if (HasEffect(442)) LaunchEffect(443);
            SendMsg(nullptr, 109, 442);
            return;
        case 134:
            PlayWaveAtActor("effect\\T_\xba\xae\xc6\xa8\xb1\xe8.wav");
            LaunchEffect(426);
            if (HasEffect(442)) SendMsg(nullptr, 109, 442);
            return;
        case 149: case 1056: case 1057: case 1058: case 1059:
            // The darkening belongs to the local player's view, and row 160 drives the same
            // switch. Effect 424, in contrast, is removed from whichever actor loses the status.
            if (player) {
                if (on)
                    GetMapWeather().SetDarken();
                else
                    GetMapWeather().ClearDarken();
            }
            if (!on) stopAll(424);
            return;
        case 152: {
            if (!player) return;
            // A p3 of 2 to 11 selects effect 475 to 484, so 5 gives 478. Effect 487 and the sound
            // come only when that effect isn't attached yet. The whole range is then cleared, so
            // just one of the ten remains.
            if (p3 >= 2 && p3 <= 11) {
                const int x = static_cast<int>(p3) + 473;
                if (!HasEffect(x)) {
                    LaunchEffect(487);
                    atListener("effect\\_blind.wav", -100.0f);
                }
                for (int e = 475; e <= 484; ++e) stopAll(e);
                LaunchEffect(x);
            }
            stopAll(164);
            // The serial is stored rather than the pointer, so the player can look the effect up
            // later without holding an object that may be gone.
            if (CGameObject* kept = LaunchEffect(164))
                if (CPlayer* self = AsPlayer()) self->keptEffect = kept->serial;
            return;
        }
        case 153: toggle(419); return;
        case 159: if (on) LaunchEffect(546); return;
        case 160:
            if (player) {
                if (on)
                    GetMapWeather().SetDarken();
                else
                    GetMapWeather().ClearDarken();
            }
            return;
        case 165: case 166: case 167: case 232: toggle(418); toggle(544); return;
        case 198: toggle(601); return;
        case 200: case 201: toggle(604); return;
        case 207: toggle(617); return;
        case 263: toggle(586); return;
        case 264:
            if (player) {
                g_screenOverlays.distortionCount = 1;
                g_screenOverlays.distortionMode = 1;
            }
            return;
        case 277: case 278: case 279: case 280: case 281: {
            static const char* const kTexts[] = {"FLEE UP!", "ATK UP!", "HP UP!", "SP UP!", "DEX UP!"};
            // The text index is the id less 277, so 279 shows the third text. The message carries
            // a bare pointer, which stays valid because the texts are static.
            SendMsg(this, 7, reinterpret_cast<intptr_t>(kTexts[id - 277]));
            LaunchEffect(456);
            return;
        }
        case 328: toggle(788); return;
        case 330: toggle(755); return;
        case 334: case 869: tint(792, 792); return;
        case 339: {
            // Both effect ranges are stopped because the view option that picks between them may
            // have changed since the last launch.
            auto stopRanges = [&] {
                for (int e = 1300; e <= 1309; ++e) host.StopOwnerEffect(gid, e);
                for (int e = 1467; e <= 1476; ++e) host.StopOwnerEffect(gid, e);
            };
            if (onExact) {
                // An on with p3 outside 1 to 10 leaves before anything is stopped, so the running
                // effect stays.
                if (p3 < 1 || p3 > 10) return;
                stopRanges();
                // The base is one below the first effect of its range: p3 of 3 gives 1302, or 1469
                // with the alternative effects.
                const int base = GetActorViewOptions().alternativeEffects == 1 ? 1466 : 1299;
                host.LaunchEffect(gid, base + static_cast<int>(p3), zero, 0, -1, false);
            } else {
                stopRanges();
            }
            return;
        }
        case 350: {
            stopAll(833);
            if (on)
                if (CGameObject* e = LaunchEffect(833)) {
                    // The offset is static because the message passes its address, which then
                    // remains valid after this row returns.
                    static const float kOffset[3] = {2.0f, 0.0f, 0.0f};
                    e->SendMsg(this, 14, reinterpret_cast<intptr_t>(kOffset));
                }
            return;
        }
        case 351: toggle(789); return;
        case 358: toggle(752); return;
        case 360:
            toggle(744);
            // The gauge window may not exist, so it is tested first. Effect 744 is shared with row
            // 379, which leaves the gauge alone.
            if (gaugeWnd) gaugeWnd->SetMode(on ? 0 : 1);
            return;
        case 363: case 364: case 365: case 366: case 367:
            // Ids 363 to 367 become sphere index 0 to 4. The raw onOff value is passed on, not
            // reduced to on or off.
            SetSphereEffect(id - 363, static_cast<int>(onOff), static_cast<int>(p3));
            return;
        case 379: toggle(744); return;
        case 394:
            // Each pass removes one 809 and one 819, and the guard bounds the loop if 809 won't
            // detach. Only 809 is launched again.
            for (int g = 0; g < kRepeatGuard && HasEffect(809); ++g) {
                SendMsg(nullptr, 109, 809);
                SendMsg(nullptr, 109, 819);
            }
            if (on) LaunchEffect(809);
            return;
        case 405: if (on && !HasEffect(909)) LaunchEffect(909); return;
        case 416: case 417:
            motionFrozen = on ? 1 : 0;
            colorLocked = on ? 1 : 0;
            colorR = colorG = colorB = on ? 64 : 255;
            return;
        case 422:
            stopAll(823);
            if (on) {
                // The sound plays for any actor that gets the status, but monsters don't get
                // effect 823.
                atListener("effect\\manhole.wav");
                if (!IsMonsterJob(GetRenderJob())) LaunchEffect(823);
            }
            return;
        case 433: toggle(453); return;
        case 434:
            SendMsg(nullptr, 109, 879);
            if (onExact) LaunchEffect(879);
            return;
        // Sends the same message pair as body state 4 in SetStateWords, so the two share one
        // visual.
        case 435: SendMsg(this, onExact ? 69 : 70); return;
        case 437: toggle(940); return;
        case 439: case 441: case 451: {
            // These rows only start effects; an off changes nothing here. The effects are also
            // used by the toggleOnce rows, such as 70, 78 and 76, whose off removes them.
            if (!onExact) return;
            const int x = id == 439 ? 865 : id == 441 ? 867 : 871;
            SendMsg(nullptr, 109, x);
            LaunchEffect(x);
            return;
        }
        case 445: if (IsPcJob(GetRenderJob())) tint(925, 925); return;
        case 452: toggleOnce(87); return;
        case 453: toggleOnce(799); return;
        case 571: host.LaunchLightningOnActor(this, on, static_cast<int>(p3)); return;
        case 606: case 655: toggle(963); return;
        case 613: {
            if (!on) {
                SetCostumeFlag(0);
                const int r = GetRenderJob();
                // A job from the first table is written straight to the field, so the body, auras
                // and level aura are refreshed by hand here. One from the second goes through
                // SetJob: 4121 becomes 4019 directly, while 4203 becomes 14 by SetJob.
                if (const int direct = Lookup(kRestoreDirect, r); direct >= 0) {
                    job = direct;
                    SetBodyJob(GetRenderJob());
                    ClearAuraEffects();
                    UpdateLevelAura();
                } else if (const int folded = Lookup(kRestoreBySetJob, r); folded >= 0) {
                    SetJob(folded);
                }
            } else {
                SetCostumeFlag(1);
                if (state == 25) SetState(kStand, 1);
            }
            // Runs for on and off alike and after the costume flag and job are settled, so the
            // body, palette and robe are set again from the final values.
            SetBodyJob(GetRenderJob());
            SetBodyPalette(paletteId);
            SetRobe(0, 1);
            return;
        }
        case 621: case 651: case 665: {
            const int kind = id == 621 ? 0 : id == 651 ? 1 : 2;
            if (on) {
                SetDisguiseJob(static_cast<int>(p3), kind);
            } else {
                SetDisguiseJob(-1, kind);
                // A dead actor has its action set again, from the group valid once the disguise is
                // off.
                if (state == kDead) SetAction(GetActionGroup(3), 4, 1);
            }
            return;
        }
        case 645:
            host.StopOwnerEffect(gid, 998);
            if (on && host.IsRegistered(998)) host.LaunchEffect(gid, 998, pos, 0, -1, false);
            return;
        case 646: toggle(394); return;
        case 656: toggle(1004); return;
        case 657: toggle(1003); return;
        case 659:
            host.StopOwnerEffect(gid, 1005);
            if (on && host.IsRegistered(1005))
                if (CEffect* orbs = host.LaunchEffect(gid, 1005, zero, 0, -1, false)) host.SetOrbCount(orbs, 10);
            toggle(963);
            return;
        case 660: toggle(544); return;
        case 672: statusFlag672 = on ? 1 : 0; return;
        case 673:
            if (!on) {
                rideLookIndex = 0;
                SendMsg(this, 52);
            } else if (p3 != rideLookIndex) {
                SetRideLookIndex(static_cast<int32_t>(p3));
                // The mask 0x46 covers bits 1, 2 and 6, the ones that make SetStateWords hide the
                // actor. While one is on only the index is stored, and ShowSteps sends 51 later.
                // Otherwise 52 goes first, to take the old ride down before 51 puts the new one
                // up.
                if (!(optionBits & (0x2u | 0x4u | 0x40u))) {
                    SendMsg(this, 52);
                    SendMsg(this, 51);
                }
            }
            return;
        case 674: hat(1012); return;
        case 675:
            if (!on)
                host.StopOwnerEffect(gid, 1013);
            else
                host.LaunchEffect(gid, 1013, zero, 0, -1, false);
            return;
        case 676: toggle(1019); return;
        case 696:
            // The state follows p4 alone; onOff is not read.
            if (p4 != 0)
                SetSpecialState(1, static_cast<int32_t>(p4));
            else
                SetSpecialState(0, 0);
            return;
        case 710: if (on) SendMsg(this, 127, 50, 150, 255); return;
        case 713: toggle(1037); return;
        case 716: toggle(1057); return;
        case 717: toggle(1048); return;
        case 718: hat(1034); return;
        case 719: hat(1035); return;
        case 728: hat(1036); return;
        case 722:
            SendMsg(this, 109, 1056);
            if (on && host.IsRegistered(1056)) host.LaunchEffect(gid, 1056, pos, 0, -1, false);
            return;
        case 730:
            stopAll(1040);
            // Three copies of the effect run at once. The removal before the loop keeps a repeated
            // on from adding three more.
            if (on)
                for (int i = 0; i < 3; ++i) LaunchEffect(1040);
            return;
        case 734: toggle(1049); return;
        case 735: toggle(404); return;
        case 736: toggle(1055); return;
        case 737: toggle(1054); return;
        // Launched under owner 0 instead of the actor's gid, so a stop by this actor's gid won't
        // reach it. The row launches on an off as well.
        case 754: host.LaunchEffect(0, 1076, pos, 0, -1, false); return;
        case 755:
            SendMsg(this, 109, 1075);
            if (on) {
                // Effect 1061 is started here but not removed when the status goes off; row 757
                // removes it when it comes on and launches 1074 at the same position.
                if (host.IsRegistered(1061)) host.LaunchEffect(gid, 1061, pos, 0, -1, false);
                if (host.IsRegistered(1075)) host.LaunchEffect(gid, 1075, pos, 0, -1, false);
            }
            return;
        case 756: managed(1139); return;
        case 757:
            if (on) {
                SendMsg(nullptr, 109, 1061);
                host.LaunchEffect(0, 1074, pos, 0, -1, false);
            }
            return;
        case 760: managed(1136); return;
        case 779: hat(1079); return;
        case 822: hat(1083); return;
        case 823: hat(1084); return;
        case 825: hat(1085); return;
        case 826: hat(1086); return;
        case 849: hat(1087); return;
        case 856:
            if (player) GetPlayerValues().status856Value = static_cast<int32_t>(p3);
            // The value is stored before the body, image and palettes are refreshed, so they are
            // rebuilt with it in place. It is taken from p3 on both on and off, and the local
            // player's copy is kept in the player values too.
            costume30 = static_cast<int32_t>(p3);
            SetBodyJob(GetRenderJob());
            UpdateImf();
            UpdateHeadPalette();
            UpdateBodyPalette();
            return;
        case 857: hat(1089); return;
        case 859: managed(1090); return;
        case 863: hat(1092); return;
        case 864: hat(1091); return;
        case 872: hat(1095); return;
        case 893:
            if (on)
                SetState(47, 1);
            else if (!statePinned)
                SetState(kStand, 1);
            return;
        case 895:
            // The status value in p3 selects the hat effect; a value without one changes nothing.
            if (int hatIndex = 0; HatOfStatusValue(p3, hatIndex)) ApplyHatEffectByGid(gid, hatIndex, on);
            return;
        case 896: managed(1110); return;
        case 917: managed(1119); return;
        case 919:
            if (!on)
                host.StopOwnerEffect(gid, 1097);
            else if (!host.HasOwnerEffect(gid, 1097))
                host.LaunchEffect(gid, 1097, pos, 0, -1, false);
            return;
        case 933:
            if (on) {
                // The state is set before the motion is frozen, so the hold applies to the new
                // pose. The off branch undoes this and clears the pin last, after the actor stands
                // again.
                SetState(48, 1);
                motionFrozen = 1;
                statePinned = 1;
            } else {
                state = kStand;
                flatDepth = 0;
                pickable = 1;
                SetState(kStand, 1);
                motionFrozen = 0;
                statePinned = 0;
            }
            return;
        case 937:
            host.StopOwnerEffect(gid, 1096);
            if (on) host.LaunchEffect(gid, 1096, pos, 0, -1, false);
            return;
        case 982: {
            const int r = GetRenderJob();
            // Only jobs 4217 to 4221 on a player character have the arrow flag; for others the
            // status is accepted without effect.
            if (r >= 4217 && r <= 4221)
                if (auto* pc = dynamic_cast<CPc*>(this)) pc->extraArrow = on ? 1 : 0;
            return;
        }
        case 1014:
            if (!on)
                stopAll(1148);
            else
                LaunchEffect(1148);
            return;
        case 1016: case 1017: case 1018: case 1019: case 1020: case 1021: case 1022: case 1023: case 1024: case 1025: {
            // Ids 1016 to 1025 map to effects 1151 to 1160 by adding 135.
            const int x = id + 135;
            if (!on) {
                if (host.HasOwnerEffect(gid, x)) host.StopOwnerEffect(gid, x);
            } else {
                host.LaunchEffect(gid, x, zero, 0, -1, false);
            }
            return;
        }
        case 1038: managed0(1215); return;
        case 1039: managed0(1217); return;
        case 1040: managed0(1214); return;
        case 1041: managed0(1221); return;
        case 1043: managed0(1216); return;
        case 1050:
            managed0(1201);
            if (on) PlayWaveAtActor("effect\\t_\xc4\xb3\xbd\xba\xc6\xc3.wav");
            return;
        case 1055:
            managed0(1222);
            if (on) PlayWaveAtActor("effect\\t_\xb9\xd9\xb6\xf7\xb9\xe6\xc3\xe2.wav");
            return;
        case 1125:
            if (onExact) {
                // The sound and the launch belong together and are skipped if the effect already
                // runs, so a repeated on is silent. Any onOff other than 1 deletes the effect if
                // it is found.
                if (!host.HasOwnerEffect(gid, 1362)) {
                    host.LaunchEffect(gid, 1362, zero, 0, -1, false);
                    atListener("effect\\s\xc6\xf7\xc0\xcc\xc1\xf0\xb9\xf6\xbd\xba\xc5\xcd.wav");
                }
            } else if (CEffect* poison = host.FindOwnerEffect(gid, 1362)) {
                host.DeleteEffect(poison, true);
            }
            return;
        case 1126: toggleOnce(85); return;
        case 1139: case 1141: case 1142: case 1148: case 1165: case 1167: {
            CGameActor* actor = self();
            if (!actor) return;
            // Picks one effect per id. For 1142 that is 396, the same effect rows 121 and 122
            // toggle, so these rows can remove each other's.
            const int x = id == 1139 ? 1398 : id == 1141 ? 1420 : id == 1142 ? 396 : id == 1148 ? 1525
                          : id == 1165 ? 1610 : 1601;
            if (actor->HasEffect(x)) actor->SendMsg(nullptr, 109, x);
            if (on) actor->LaunchEffect(x);
            return;
        }
        case 1149: {
            CGameActor* actor = self();
            if (!actor) return;
            // Anything but an exact on gives variant 0. When on, a p3 of 2 gives variant 2, and
            // every other value gives 1.
            const int variant = onExact ? (p3 == 2 ? 2 : 1) : 0;
            actor->SetMountVariant(variant);
            if (actor->IsLocalPlayer()) GetPlayerValues().mountVariant = variant;
            // The variant is set first and the message sent after, the same 105 and 106 that
            // SetStateWords sends for changed option bits.
            actor->SendMsg(this, onExact ? 105 : 106);
            return;
        }
        case 1166: {
            CGameActor* actor = self();
            if (!actor) return;
            // The old effect is stopped on both on and off, so at most a fresh one is left under
            // this gid after a repeated on.
            host.StopOwnerEffect(actor->gid, 1599);
            if (on) host.LaunchEffect(actor->gid, 1599, zero, 0, -1, false);
            return;
        }
        default:
            // Reached by ids inside the accepted range that have no row; they are noted like those
            // outside it and change nothing on the actor.
            NoteUnknownStatus(status);
            return;
    }
}
