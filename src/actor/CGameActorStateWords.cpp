// The actor's three status words (body state, option bits, health state)

#include "actor/ActorHelpers.h"
// and the feedback of their changes: tints, frozen animation, hidden or
// shown sprites, status sounds, effects and the messages the actor sends
// itself; and the per-tick repeat of two option-word effects.
#include "actor/CGameActor.h"
#include "actor/CMsgEffect.h"
#include "actor/CPlayer.h"
#include "gamestate/CGameState.h"
#include "gamestate/PlayerValues.h"
#include "ui/framework/UIWindowMgr.h"
#include "world/CWorld.h"
#include "world/EffectHost.h"
#include "world/WorldDrawFlags.h"
#include "world/WorldHost.h"

#include <algorithm>
#include <utility>

namespace {

// The local player is poisoned (its effect 335 is removed once).
int g_playerPoisoned = 0;

}  // namespace

// Passes the sound host the actor's offset from the local player, with height given as zero. An
// actor at x 110 heard by a player at x 100 plays at x offset 10. Without a world host nothing
// plays.
void CGameActor::PlayWaveAtActor(const std::string& name) {
    tal::WorldHost* mode = tal::GetWorldHost();
    if (!mode) return;
    float at[3] = {};
    CWorld* world = mode->GetWorld();
    // When there is no player, or its position can't be read, the actor's own position stands in
    // for the listener's. Both offsets then come out as zero instead of being measured from the
    // map origin.
    if (!(world && world->player && world->player->GetWorldPosition(at))) std::copy(pos, pos + 3, at);
    mode->PlayWave(name, pos[0] - at[0], 0.0f, pos[2] - at[2], 250.0f, 40.0f, 1.0f);
}

// Stores the flag in each follower record and copies it to the live effect, which is looked up by
// serial every time. A serial that no longer finds a CMsgEffect is skipped, so only the record
// changes.
void CGameActor::SetFollowersShown(bool shown) {
    CWorld* world = tal::CurrentWorld();
    for (Follower& follower : followers) {
        follower.shown = shown ? 1 : 0;
        if (auto* effect = dynamic_cast<CMsgEffect*>(world ? world->FindBySerial(follower.serial) : nullptr))
            effect->iconShown = follower.shown;
    }
}

// Sends the stop half of the pairs that ShowSteps starts: 52, 102 and 138 against 51, 101 and 137.
// The bits tested are the new ones, because SetStateWords stores the words before it calls here.
void CGameActor::HideSteps() {
    if (rideLookIndex > 0) SendMsg(this, 52);
    if (tal::Bit(optionBits, 4)) SendMsg(this, 102);
    if (tal::Bit(optionBits, 20)) SendMsg(this, 138);
    if (!GetGameState().IsInGuildMemberList(static_cast<int32_t>(gid))) RemoveEmblemWnd();
    // The pointer is cleared with the removal because one status word can change bits 1, 2 and 6
    // together and so run these steps more than once. ShowSteps does not bring this window back.
    if (extraWnd) {
        UIWindowMgr::GetInstance().RemoveWindow(extraWnd);
        extraWnd = nullptr;
    }
}

void CGameActor::ShowSteps() {
    if (rideLookIndex > 0) SendMsg(this, 51);
    if (tal::Bit(optionBits, 4)) SendMsg(this, 101);
    if (tal::Bit(optionBits, 20)) SendMsg(this, 137);
    ShowEmblemWnd();
    if (levelAuraOn) UpdateLevelAura();
}

// Option bits and body state act only on a difference from the old words, while the health bits
// are applied again on every call. A nonzero feedback adds most of the sounds and one-off effects;
// with zero the lasting look is still set.
void CGameActor::SetStateWords(int body, int option, int health, int feedback) {
    const int32_t b0 = bodyState;
    const uint32_t o0 = optionBits;
    const auto o = static_cast<uint32_t>(option);
    const auto h = static_cast<uint32_t>(health);
    // The old words are kept in b0 and o0 and the new ones stored before any message goes out,
    // since HideSteps and ShowSteps read optionBits and must see the new value.
    bodyState = body;
    optionBits = o;
    healthState = h;
    const bool player = IsLocalPlayer();
    CGameState& game = GetGameState();
    tal::WorldHost* mode = tal::GetWorldHost();
    // The exclusive or leaves just the bits that differ: going from 0x02 to 0x06 gives 0x04, so
    // bit 2 counts as changed and bit 1 does not.
    auto changed = [&](int n) { return tal::Bit(o0 ^ o, n); };
    auto resetHold = [&] {
        if (mode) mode->ResetHoldValue();
    };

    CWorld* world = tal::CurrentWorld();
    if (((changed(0) && tal::Bit(o, 0)) || (changed(13) && tal::Bit(o, 13))) && world && world->player)
        PlayWaveAtActor("effect\\EF_Sight.wav");

    if (changed(1)) {
        ClearAuraEffects();
        if (tal::Bit(o, 1)) {
            if (feedback) {
                SendMsg(this, 63);
                const int r = GetRenderJob();
                if (r != 25 && r != 4222) LaunchEffect(16);
            }
            shown = 0;
            // The local player keeps its shadow while bit 1 is on. Other actors lose the shadow
            // and effect 159 unless the game state's list check exempts them.
            if (!player && !game.IsListedIdKind7(7)) {
                drawShadow = 0;
                SendMsg(this, 109, 159);
                SendMsg(this, 35);
            }
            HideSteps();
        } else {
            if (feedback) {
                SendMsg(this, 63);
                resetHold();
            }
            shown = 1;
            if (!player) drawShadow = 1;
            ShowSteps();
        }
    }
    // Works like bit 1 but also switches visible, and has no part that depends on feedback.
    if (changed(2)) {
        ClearAuraEffects();
        if (tal::Bit(o, 2)) {
            visible = shown = 0;
            if (!player && !game.IsListedIdKind7(7)) {
                drawShadow = 0;
                SendMsg(this, 35);
                SendMsg(this, 109, 159);
            }
            HideSteps();
        } else {
            visible = shown = 1;
            if (!player) drawShadow = 1;
            ShowSteps();
        }
    }
    // While bit 1, 2 or 6 is on, changes of bits 4 and 20 send no start here. The bits are stored
    // all the same, and ShowSteps sends the starts from them once the hiding bit goes off.
    if (!tal::Bit(o, 1) && !tal::Bit(o, 2) && !tal::Bit(o, 6)) {
        if (changed(4)) SendMsg(this, tal::Bit(o, 4) ? 101 : 102);
        if (changed(20)) SendMsg(this, tal::Bit(o, 20) ? 137 : 138);
    }
    // Messages 105 and 106 don't carry the bit number, and each changed bit sends its own. If 19
    // goes on and 5 goes off in one word, 105 is sent first and 106 after it.
    for (int n : {19, 23, 24, 25, 26, 21, 5, 15})
        if (changed(n)) SendMsg(this, tal::Bit(o, n) ? 105 : 106);
    if (changed(6)) {
        ClearAuraEffects();
        if (tal::Bit(o, 6)) {
            drawShadow = 0;
            visible = 0;
            SendMsg(this, 109, 159);
            // Followers of the local player stay shown under bit 6; those of other actors are
            // hidden until the bit clears.
            SetFollowersShown(player);
            HideSteps();
        } else {
            visible = 1;
            // Clearing bit 6 must not give a shadow back to another actor whose shown flag is
            // still zero from bit 1 or 2. The local player gets its shadow back either way.
            if (!(shown == 0 && !player)) drawShadow = 1;
            SetFollowersShown(true);
            ShowSteps();
        }
    }

    // The old state is left before the new one is entered. Going from 2 to 1, the first switch
    // unfreezes the motion and resets the colour to 255, then the second freezes again and tints
    // to 64. In the other order the leaving steps would undo the new look.
    if (b0 != body) {
        switch (b0) {
            // Leaving state 1 restores neither motion nor colour here; the checks on body near the
            // end of the method do that.
            case 1:
                PlayWaveAtActor("_stone_explosion.wav");
                resetHold();
                break;
            case 2:
                SendMsg(this, 59);
                SendMsg(this, 62);
                if (feedback) PlayWaveAtActor("_frozen_explosion.wav");
                motionDone = 1;
                motionFrozen = 0;
                colorLocked = 0;
                colorR = colorG = colorB = 255;
                resetHold();
                break;
            case 3:
                SendMsg(this, 72);
                resetHold();
                break;
            case 4:
                SendMsg(this, 70);
                resetHold();
                break;
            case 7:
                SendMsg(this, 140);
                break;
            case 8:
                // An effect that will not detach would loop forever: a bounded repeat.
                for (int guard = 0; guard < 64 && HasEffect(802); ++guard) SendMsg(this, 109, 802);
                break;
            default:
                break;
        }
        switch (body) {
            case 1:
                motionDone = motionFrozen = 1;
                colorLocked = 1;
                SetColor(-1, 64, 64, 64);
                break;
            case 2:
                SendMsg(this, 58);
                motionDone = motionFrozen = 1;
                colorLocked = 1;
                SetColor(-1, 0, 128, 255);
                if (feedback) PlayWaveAtActor("_stonecurse.wav");
                break;
            case 3:
                SendMsg(this, 71);
                if (feedback) PlayWaveAtActor("_stun.wav");
                break;
            case 4:
                SendMsg(this, 69);
                break;
            case 6:
                colorLocked = 1;
                SetColor(-1, 128, 128, 128);
                break;
            case 7:
                SendMsg(this, 139);
                break;
            case 8:
                if (!HasEffect(802)) LaunchEffect(802);
                break;
            default:
                break;
        }
    }

    bool poisonFeedback = false;
    // Bit 0x80 takes precedence over 0x01: with both set only the 255, 50, 255 tint is applied.
    // With neither set, the local player's effect 335 is removed once, guarded by
    // g_playerPoisoned.
    if (h & 0x80) {
        if (player) g_playerPoisoned = 1;
        colorLocked = 1;
        SetColor(-1, 255, 50, 255);
        poisonFeedback = true;
    } else if (!(h & 0x01)) {
        if (player) {
            if (g_playerPoisoned) SendMsg(this, 109, 335);
            g_playerPoisoned = 0;
        }
    } else {
        if (player) g_playerPoisoned = 1;
        // While effect 812 is attached, bit 0x01 leaves the colour alone but still gives its sound
        // and effect.
        if (!HasEffect(812)) {
            colorLocked = 1;
            SetColor(-1, 255, 128, 255);
        }
        poisonFeedback = true;
    }
    if (poisonFeedback && feedback) {
        PlayWaveAtActor("_poison.wav");
        if (player && !HasEffect(335)) LaunchEffect(335);
    }
    // Nearly every status word of a crowd clears these three: a stop is sent
    // only when its slot (4, 7, 8) holds an effect: with none it does nothing.
    if (h & 0x02) {
        // This tint is set after the poison one, so a health word of 0x03 ends with 200, 50, 50.
        SendMsg(this, 67);
        colorLocked = 1;
        SetColor(-1, 200, 50, 50);
        if (feedback) PlayWaveAtActor("_curse.wav");
    } else if (linked[4]) {
        SendMsg(this, 68);
    }
    if (h & 0x04) {
        if (feedback) PlayWaveAtActor("_silence.wav");
        SendMsg(this, 73);
    } else if (linked[7]) {
        SendMsg(this, 74);
    }
    if (h & 0x20)
        SendMsg(this, 75);
    else if (linked[8])
        SendMsg(this, 76);
    if ((h & 0x08) && feedback) PlayWaveAtActor("_confusion.wav");
    if (h & 0x10) {
        if (player) ViewTintFlag = 1;
        if (feedback) {
            PlayWaveAtActor("_blind.wav");
            if (player && !HasEffect(334)) LaunchEffect(334);
        }
    } else if (player) {
        // The removal is sent only if the view flag was still 1, so later words without bit 0x10
        // don't repeat it.
        if (ViewTintFlag == 1) SendMsg(this, 109, 334);
        ViewTintFlag = 0;
    }
    if (body == 0) motionFrozen = 0;
    // The tint is released only when nothing here still needs it: no health bit of 0x83, no body
    // state 1, 2 or 6, and entry 3 of vars not equal to 1. A health word of 0x04 with body 0
    // therefore resets the colour to 255.
    if (!(h & (0x01 | 0x02 | 0x80)) && body != 1 && body != 2 && body != 6 && vars.Get(3) != 1) {
        colorLocked = 0;
        colorR = colorG = colorB = 255;
    }
    // Status words that reach the player before its visuals came back on this map bring them back.
    if (player && !GetActorViewOptions().keepStatusVisuals && !g_statusVisualsRestored)
        if (auto* self = dynamic_cast<CPlayer*>(this)) self->RestoreStatusVisuals();
}

namespace {

// The status effects of an actor with option bits; apart from the common
// case of none.
[[gnu::noinline]] void TickStatusEffects(CGameActor& a) {
    const uint32_t now = ActorNow();
    // Bit 0 repeats effect 22 and bit 13 repeats effect 33, each once statusTick has reached that
    // effect's life time. Both share the one counter, and a launch sets it back to zero.
    for (const auto& [bit, effectId] : {std::pair{0, 22}, std::pair{13, 33}}) {
        if (!tal::Bit(a.optionBits, bit) || a.statusTick < tal::GetEffectHost().GetLifeTime(effectId)) continue;
        a.statusTick = 0;
        // The number sent to the new effect runs from 1 to 10 with the clock: a now of 1000 gives
        // 62, then 2, then 3.
        if (CGameObject* effect = a.LaunchEffect(effectId))
            effect->SendMsg(&a, 44, static_cast<int64_t>((now / 16) % 10 + 1));
    }
    ++a.statusTick;
}

}  // namespace

void CGameActor::UpdateStatusTick() {
    if (drawnThisFrame == 1) {
        fxFlags = 0;
        drawnThisFrame = 0;
    }
    // With no option bits the counter is parked at 36000 instead of zero, so a bit that comes on
    // launches its effect at the next tick if the life time is no longer than that, rather than
    // after a full wait.
    if (optionBits == 0)
        statusTick = 36000;
    else
        TickStatusEffects(*this);
}
