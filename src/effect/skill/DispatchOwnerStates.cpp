/*
 * Turns the current frame of one effect into requests on its owner: draw flags, tints, spins,
 * motions, camera shakes and sound cues. RequestOwnerState picks the work by effectId, and the
 * helpers above it hold the window test and the two common flag-and-tint pairs. The timing comes
 * from frameCounter alone, so a call is expected for each frame; a skipped frame loses the cues
 * and shakes tied to it, and a second call on the same frame asks for them twice.
 */
#include "actor/CAbleToMakeEffect.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/DispatchSteps.h"

#include <cstdint>

namespace tal::dispatch {
namespace {

// Both ends belong to the window, so 20 to 120 covers 101 frames.
bool OwnerStatesIn(int f, int first, int last) { return f >= first && f <= last; }

// Set 0x8 with a tint over a window of frames.
void OwnerStatesGlowTint(CTalEffect& e, int f, int first, int last, int r, int g, int b) {
    // Outside the window neither the flag nor the tint is asked for, and nothing set earlier is
    // undone here.
    if (!OwnerStatesIn(f, first, last)) return;
    e.SetFx(0x8);
    e.TintOwner(r, g, b);
}

// Set 0x1 with a tint over a window of frames.
void OwnerStatesFlatTint(CTalEffect& e, int f, int first, int last, int r, int g, int b) {
    if (!OwnerStatesIn(f, first, last)) return;
    e.SetFx(0x1);
    e.TintOwner(r, g, b);
}

}  // namespace

void RequestOwnerState(CTalEffect& e) {
    CAbleToMakeEffect* o = e.owner;
    // The cases below write to the owner's fields without another test. An effect without an owner
    // gets no cues or camera shakes here either.
    if (!o) return;
    const int f = e.frameCounter;
    switch (e.effectId) {
        case 303:
            OwnerStatesGlowTint(e, f, 20, 120, 255, 255, 150);
            // An equality test rather than a window keeps the shake and the sound to a single
            // frame.
            if (f == 44) {
                e.ShakeCamera();
                e.OwnerCue("effect\\\xbf\xac\xc1\xd6\xba\xd8\xb0\xdd.wav");  // effect\연주붕격.wav
            }
            break;
        case 361:
            // The cue has its own frame and does not depend on the tint, which has already ended
            // at frame 10.
            CueAt(e, 20, "effect\\\xb1\xe2\xb0\xf8\xc6\xf7.wav");  // effect\기공포.wav
            OwnerStatesFlatTint(e, f, 0, 10, 255, 0, 255);
            break;
        case 366: OwnerStatesGlowTint(e, f, 20, 40, 255, 200, 200); break;
        // With f as both ends the window matches on every frame, so the tint lasts as long as the
        // effect keeps calling. Other cases below use the same form.
        case 368: OwnerStatesFlatTint(e, f, f, f, 255, 100, 100); break;
        case 375: e.SetFx(0x8); break;
        case 376: OwnerStatesGlowTint(e, f, 10, 20, 255, 120, 50); break;
        case 377:
            if (OwnerStatesIn(f, 5, 35)) e.SetFx(0x1);
            break;
        case 378: OwnerStatesFlatTint(e, f, 55, 65, 100, 100, 255); break;
        case 379:
            // Red and green fall by one a frame, from 205 at frame 0 to 5 at frame 200. The
            // window's end keeps them from going below zero, which would happen from frame 206.
            if (OwnerStatesIn(f, 0, 200)) e.TintOwner(205 - f, 205 - f, 255);
            break;
        case 380:
            CueAt(e, 25, "effect\\\xb8\xc5\xc1\xf7 \xc5\xa9\xb7\xa1\xbd\xac.wav");  // effect\매직 크래쉬.wav
            if (f == 30) e.ShakeCamera();
            if (OwnerStatesIn(f, 30, 60)) {
                e.SetFx(0x1);
                e.RandomTintOwner(255);
            }
            break;
        case 382: e.SetFx(0x4); break;
        case 383:
        case 1207:
        // Red and green fall from 150 at frame 50 to 90 at frame 80. They are worked out before
        // the window is tested, so the negative values after frame 125 are dropped with the rest
        // of the call.
        case 1208: OwnerStatesGlowTint(e, f, 50, 80, 2 * (125 - f), 2 * (125 - f), 250); break;
        case 385: OwnerStatesFlatTint(e, f, 40, 70, 200, 150, 50); break;
        case 387:
            if (f == 30) e.ShakeCamera();
            if (OwnerStatesIn(f, 30, 54)) e.SpinOwner(30.0f);
            // Flickers in runs of five: frames 30 to 34 and 40 to 44 have the flag, and so does
            // frame 50, the last of the window. The spin goes on until 54.
            if (OwnerStatesIn(f, 30, 50) && f % 10 < 5) e.SetFx(0x1);
            break;
        case 389:
            CueAt(e, 0, "effect\\\xc0\xa9\xb5\xe5\xbf\xf6\xc5\xa9.wav");  // effect\윈드워크.wav
            OwnerStatesFlatTint(e, f, 5, 25, 220, 250, 220);
            break;
        case 392:
            CueAt(e, 0, "effect\\kyrie_guard.wav");
            // Placed after the cue, so that leaving early on later frames cannot silence it.
            if (!OwnerStatesIn(f, 0, 29)) break;
            // Six-frame cycle, five times over the 30 frames: frames 0 to 2 take the flag with a
            // dark tint, frames 3 to 5 only a bright tint.
            if (f % 6 < 3)
                OwnerStatesGlowTint(e, f, f, f, 100, 100, 100);
            else
                e.TintOwner(250, 250, 250);
            break;
        case 396:
            e.SetFx(0x1);
            e.SetFx(0x8);
            e.TintOwner(255, 89, 182);
            break;
        case 399: OwnerStatesGlowTint(e, f, 20, 50, 255, 255, 200); break;
        case 400: OwnerStatesGlowTint(e, f, 20, 50, 255, 255, 255); break;
        case 402: OwnerStatesFlatTint(e, f, 5, 65, 250, 250, 200); break;
        case 403:
            CueAt(e, 25, "effect\\bladesman_provoke.wav");
            if (OwnerStatesIn(f, 0, 60)) e.RandomTintOwner(255);
            break;
        case 409: OwnerStatesFlatTint(e, f, 0, 10, 255, 0, 255); break;
        case 413:
            CueAt(e, 5, "effect\\T_\xb3\xbb\xb7\xc1\xc2\xef\xb1\xe2.wav");  // effect\T_내려찍기.wav
            // The timer counts from the start of the window, 0 at frame 17 to 33 at frame 50. The
            // order of the tests matters: SetFx is not called outside the window, and the timer is
            // left alone when SetFx returns false.
            if (OwnerStatesIn(f, 17, 50) && e.SetFx(0x20)) o->fxTimer = static_cast<uint16_t>(f - 17);
            break;
        case 414:
            // Runs at double speed, from 0 to 34 over frames 0 to 17.
            if (OwnerStatesIn(f, 0, 17) && e.SetFx(0x40)) o->fxTimer = static_cast<uint16_t>(2 * f);
            break;
        case 415:
            CueAt(e, 17, "effect\\EF_hit2.wav");
            CueAt(e, 25, "effect\\EF_hit4.wav");
            if (f >= 30 && e.SetFx(0x80)) o->fxTimer = static_cast<uint16_t>(f - 30);
            break;
        case 417:
            // SetFx stands first here, so the flag is requested on all frames while the timer is
            // no longer written after frame 14.
            if (e.SetFx(0x100) && f < 15) o->fxTimer = static_cast<uint16_t>(f);
            break;
        case 419: e.SetFx(0x200); break;
        case 420:
            // The size follows the frame up to 45 and is then left as it is, though the flag is
            // still requested. Effect 421 writes that end value of 45 straight away.
            if (e.SetFx(0x10) && f <= 45) o->sizeKind = static_cast<uint8_t>(f);
            break;
        case 421:
            if (e.SetFx(0x10)) o->sizeKind = 45;
            break;
        case 422:
            if (e.SetFx(0x400) && f <= 45) o->sizeKind2 = static_cast<uint8_t>(f);
            break;
        case 423:
            if (e.SetFx(0x400)) o->sizeKind2 = 45;
            break;
        case 424:
            // The cap at 200 also keeps the value within the eight bits of the cast.
            if (e.SetFx(0x800)) o->glowAlpha = static_cast<uint8_t>(f < 200 ? f : 200);
            break;
        case 425:
            if (f >= 30) {
                // OrFx gives no result to test here, so the timer is written whenever the frame is
                // reached, starting from 0 at frame 30.
                e.OrFx(0x1000);
                o->fxTimer = static_cast<uint16_t>(f - 30);
            }
            break;
        case 426:
        case 458:
            if (e.SetFx(0x2000)) o->fxTimer = static_cast<uint16_t>(f);
            break;
        case 427:
            if (e.SetFx(0x800) && f < 150) o->fxTimer = static_cast<uint16_t>(f + 50);
            break;
        case 435:
            if (OwnerStatesIn(f, 0, 47)) e.SpinOwner(30.0f);
            break;
        case 442:
            if (e.SetFx(0x8000)) o->fxCounter = static_cast<uint8_t>(f);
            break;
        case 445:
            // The literal is split because a hex escape takes in all hex digits that follow it;
            // joined up, the 2 would become part of the last escape.
            CueAt(e, 30, "effect\\T_\xc8\xb8\xc7\xc7" "2.wav");  // effect\T_회피2.wav
            // The offset is one less than the first frame, so the timer starts at 1 and not at 0.
            // Effect 1072 does the same from frame 11.
            if (f >= 36 && e.SetFx(0x10000)) o->fxTimer = static_cast<uint16_t>(f - 35);
            break;
        case 446:
            if (e.SetFx(0x20000)) o->fxTimer2 = static_cast<uint8_t>(f);
            // A second flag with its own timer, which runs from 11 to 35 over frames 0 to 24,
            // beside the fxTimer2 count above.
            if (OwnerStatesIn(f, 0, 24) && e.SetFx(0x40)) o->fxTimer = static_cast<uint16_t>(f + 11);
            break;
        case 449:
            if (e.SetFx(0x4000) && f <= 50) o->fxTimer2 = static_cast<uint8_t>(f);
            break;
        case 457:
            CueAt(e, 5, "effect\\T_\xb3\xaf\xb6\xf3\xc2\xf7\xb1\xe2.wav");  // effect\T_날라차기.wav
            if (f == 5) e.OwnerMotion(27, 96, 5, 5, 96, 5, 1, 25, 0);
            // Thirty frames after the motion was started the state goes back to 2, but only if it
            // is still 27, so a state the owner has entered in between is not overwritten.
            if (f == 35 && o->state == 27) o->state = 2;
            break;
        case 459:
            if (OwnerStatesIn(f, 0, 50)) e.SpinOwner(14.0f);
            break;
        case 463:
            CueAt(e, 15, "effect\\T_\xc8\xb8\xc7\xc7.wav");  // effect\T_회피.wav
            if (f == 15) e.OwnerMotion(37, 96, 2, 2, 96, 2, 1, 25, 0);
            break;
        case 466:
            CueAt(e, 5, "effect\\T_\xb5\xb9\xb7\xc1\xc2\xf7\xb1\xe2.wav");  // effect\T_돌려차기.wav
            if (OwnerStatesIn(f, 14, 49) && e.SetFx(0x40)) o->fxTimer = static_cast<uint16_t>(f - 14);
            break;
        case 474: e.SetFx(0x2); break;
        case 488:
            CueAt(e, 5, "effect\\T_\xbe\xc8\xb6\xf4\xc7\xd1\xb8\xb6\xb9\xfd.wav");  // effect\T_안락한마법.wav
            // Rises to 200 at frame 200 and falls again to 1 at frame 399; frame 300, for example,
            // gives 100. The limit of 400 keeps the falling half above zero.
            if (e.SetFx(0x800) && f < 400) o->glowAlpha = static_cast<uint8_t>(f < 200 ? f : 400 - f);
            break;
        case 907:
            CueAt(e, 26, "effect\\LG_PINPOINTATTACK.wav");
            if (f % 4 <= 1) e.SetFx(0x2);
            break;
        case 928:
            if (!OwnerStatesIn(f, 6, 40)) break;
            e.SetFx(0x8);
            e.FlashOwner(0, 0, 255);
            break;
        case 934:
            // The blink goes by the frame number and not by the window's start, so frames 10 and
            // 11 stay dark and the first flash is on 12 and 13.
            if (OwnerStatesIn(f, 10, 34) && f % 4 < 2) {
                e.SetFx(0x1);
                e.SetFx(0x8);
            }
            break;
        case 943:
            if (!OwnerStatesIn(f, 4, 52)) break;
            // Even frames take both flags and a green tint, odd frames only the white one, so the
            // look changes each frame.
            if (f % 2 == 0) {
                e.SetFx(0x8);
                e.SetFx(0x1);
                e.TintOwner(55, 255, 55);
            } else {
                e.TintOwner(255, 255, 255);
            }
            break;
        case 963: e.TintOwner(105, 105, 105); break;
        case 1003:
            if (e.SetFx(0x4000)) o->fxTimer2 = 20;
            break;
        case 1037: e.TintOwner(251, 200, 4); break;
        case 1065:
        case 1131: OwnerStatesFlatTint(e, f, f, f, 255, 255, 255); break;
        case 1072:
            CueAt(e, 0, "effect\\T_\xc8\xb8\xc7\xc7" "2.wav");  // effect\T_회피2.wav
            if (f >= 11 && e.SetFx(0x10000)) o->fxTimer = static_cast<uint16_t>(f - 10);
            break;
        case 1082:
            CueAt(e, 20, "effect\\\xb1\xe2\xb0\xf8\xc6\xf7.wav");  // effect\기공포.wav
            OwnerStatesFlatTint(e, f, 0, 10, 0, 255, 0);
            break;
        case 1148: e.TintOwner(220, 150, 0); break;
        case 1195:
            CueAt(e, 0, "effect\\EF_BeginSpell.wav");
            // Turns the owner only while it is shown and its state is 0. The step grows with the
            // frame, from 12 up to 48 past frame 40.
            if (o->shown != 0 && o->state == 0) e.SpinOwner(CastingSpinStep(f));
            break;
        case 1209:
            if (!OwnerStatesIn(f, 0, 60)) break;
            // Requested before the even and odd split, so this flag holds through the whole window
            // while 0x1 comes only on even frames.
            e.SetFx(0x8);
            if (f % 2 == 0) {
                e.SetFx(0x1);
                e.TintOwner(155, 155, 255);
            } else {
                e.TintOwner(50, 50, 50);
            }
            break;
        case 1224:
            CueAt(e, 5, "effect\\mon_\xc4\xa7\xc5\xf5\xb0\xe6.wav");  // effect\mon_침투경.wav
            // The window ends with the effect's own lifetime instead of a fixed frame, so changing
            // the lifetime moves the end of this count too.
            if (f >= 14 && f < e.GetLifeTime() && e.SetFx(0x40)) o->fxTimer = static_cast<uint16_t>(f - 14);
            break;
        case 1365:
            CueAt(e, 5, "effect\\T_\xc8\xb8\xbf\xc0\xb8\xae\xc2\xf7\xb1\xe2.wav");  // effect\T_회오리차기.wav
            if (OwnerStatesIn(f, 0, 47)) e.SpinOwner(30.0f);
            break;
        case 1398:
            // One step for eight frames, rounded down: frame 100 gives 12. Frame 200 gives 25, the
            // value held from then on, so there is no jump.
            if (e.SetFx(0x40000)) o->fxTimer2 = static_cast<uint8_t>(f <= 200 ? static_cast<int>(f * 0.125f) : 25);
            break;
        case 1420:
            if (e.SetFx(0x4000)) o->fxTimer2 = static_cast<uint8_t>(f <= 150 ? f / 8 : 15);
            break;
        case 1545:
            // The flag and the timer are renewed on all frames; only the blue tint and its two
            // flags stop after frame 30.
            e.OrFx(0x1000);
            o->fxTimer = static_cast<uint16_t>(f);
            if (OwnerStatesIn(f, 0, 30)) {
                e.SetFx(0x1);
                e.SetFx(0x8);
                e.TintOwner(0, 0, 255);
            }
            break;
        default: break;
    }
}

}  // namespace tal::dispatch
