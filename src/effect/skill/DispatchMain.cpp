/*
 * Runs one step of an effect by switching on effectId and calling the matching step methods on the
 * same CTalEffect object. Many ids share a step method and differ only in the texture, variant
 * number or repeat count they pass. Sounds are tied to single frames, while the visual steps are
 * called on every pass and keep their own timing. Ids not listed here are passed on to
 * ProcessMainHigh, and its result becomes the result of the call.
 */
#include "effect/skill/CTalEffect.h"
#include "effect/skill/DispatchSteps.h"

using tal::dispatch::CueAt;

// The way a case ends decides what the caller sees. A case that ends in break returns true, while
// one that ends in return hands back the helper's own result. Changing one form into the other
// therefore changes behaviour even when the same helper is called.
bool CTalEffect::ProcessMain() {
    // Used for the few tests written out below. CueAt is given the object and a frame number
    // instead, so those cases do not need f.
    const int f = frameCounter;
    // A value may appear only once in a switch, so moving an id to another group means removing
    // its old label first. The labels are not fully in numeric order, so search for the id before
    // adding it.
    switch (effectId) {
        case 0: ProcessHit(); break;
        case 1: ProcessHit2(0); break;
        case 2: ProcessHit3(); break;
        case 3: ProcessHit4(); break;
        case 4: ProcessHit5(); break;
        case 5: ProcessHit6(); break;
        case 6: ProcessRingSpin(); break;
        case 7: ProcessHeal(); break;
        case 8: ProcessYellowRingParticles(); break;
        case 9: ProcessRingFountain(); break;
        case 10: return ProcessCoinShower();
        case 11: ProcessEndure(); break;
        case 12: ProcessBeginSpellYellowPair(); break;
        case 13: return ProcessGlassWall();
        case 14: ProcessHealRings(); break;
        case 15: ProcessSpiritStrike(false); break;
        case 16: ProcessBash(); break;
        case 17: ProcessBlastBreakRings(); break;
        case 18: ProcessSteal(); break;
        case 20:
        // Variant 0 of a helper that id 772 of the extended dispatcher calls with 1.
        case 125: ProcessPoisonAttack(0); break;
        case 21: ProcessDetoxication(); break;
        case 22: ProcessSight(); break;
        case 24: ProcessFireBallSalvo(); break;
        case 26: ProcessIceArrow(); break;
        // Variant 0, while the extended id 801 uses variant 3 of the same helper.
        case 27: ProcessIceLine(0); break;
        case 28: ProcessFrostDiver2(); break;
        case 30: return ProcessMagicianThunderStorm();
        case 31: ProcessFireArrow(); break;
        case 32: ProcessNapalmBeat(); break;
        case 33: ProcessParticle2Spiral(); break;
        case 34: ProcessTeleportRing(); break;
        case 35: ProcessReadyPortalRings(); break;
        case 36: ProcessBlueRingPillar(); break;
        case 37: ProcessIncAgility(); break;
        case 38: ProcessDecAgility(); break;
        case 39: ProcessAqua(); break;
        case 40: return ProcessSignum();
        case 41: return ProcessAngelus();
        case 42: ProcessBlessing(); break;
        case 43: ProcessIncAgiDex(); break;
        case 44: ProcessChimneySmokePuffs(); break;
        case 45: ProcessDriftingSpark(); break;
        case 46: ProcessSand(); break;
        case 47: ProcessTorch(); break;
        case 48: ProcessPondWater(); break;
        case 49: return ProcessEnemyHitFire();
        case 50: ProcessFireRing(); break;
        case 51: ProcessFrostBurst(); break;
        case 53: ProcessPoisonHit(); break;
        case 54: ProcessBeginSpellBlue(); break;
        case 55: ProcessBeginSpellYellow(); break;
        case 56: ProcessBeginSpellGreen(); break;
        case 57: ProcessBeginSpellYellowPlain(); break;
        case 58: ProcessBeginSpellWhitePair(); break;
        case 59: ProcessBeginSpellViolet(); break;
        case 60: ProcessLockOn(); break;
        case 61: ProcessBlueRingParticles(); break;
        case 62: ProcessSightRasher(); break;
        case 63: ProcessGreatExplosion(); break;
        case 65: return ProcessInvenom();
        case 66: return ProcessCure();
        case 67: return ProcessProvoke();
        case 68: return ProcessStMvp();
        case 69: return ProcessSkidTrap();
        case 71: ProcessFloatingSpark(); break;
        case 72: ProcessParticle1Column(); break;
        case 73: ProcessRingSweep(); break;
        case 74: ProcessIceWallStones(); break;
        case 75: return ProcessGloria();
        case 76: return ProcessMagnificat();
        case 77: return ProcessResurrection();
        case 78: return ProcessRecovery();
        case 79: ProcessEarthSpike(0); break;
        case 80: ProcessFireBallSpear(); break;
        case 81: ProcessYellowRingSparks(); break;
        case 82: ProcessBashRingLiner(); break;
        case 83: return ProcessSanctuary();
        case 84: return ProcessImpositio();
        case 85: return ProcessLexAeterna();
        case 86: return ProcessAspersio();
        case 87: return ProcessLexDivina();
        case 88: return ProcessSuffragium();
        case 89: return ProcessFrostGale();
        case 90: return ProcessMeteo();
        case 91: return ProcessBenedictio();
        case 92: return ProcessMeteor();
        case 93: ProcessShockwaveTrap(0); break;
        case 94: ProcessThunderPang(false); break;
        case 95: return ProcessQuagmire();
        case 96: return ProcessFirePillarA();
        case 97: return ProcessFirePillarB();
        case 98: ProcessAdrenalineRush(); break;
        case 99: ProcessFlasher(); break;
        case 100: ProcessRemoveTrap(); break;
        case 101: return ProcessWeaponRepair();
        // The extended id 795 runs this same routine and also returns its result, so a change to
        // the routine affects both ids.
        case 102: return ProcessFirePillarQuake();
        case 103: return ProcessWeaponPerfection();
        case 104: return ProcessMaximizePower();
        // These six ids do nothing on purpose of control flow: without their labels they would
        // fall to the default and be handed to ProcessMainHigh. With them the call returns true at
        // once.
        case 105:
        case 161:
        case 198:
        case 443:
        case 489:
        case 490: break;
        case 106: return ProcessBlastMine();
        case 107: return ProcessClaymoreTrap();
        case 108: return ProcessFreezingTrap();
        case 111: return ProcessSpringTrap();
        case 112: return ProcessKyrieEleison();
        case 113: return ProcessMagnus();
        case 114: ProcessVioletWall(); break;
        case 115: ProcessBlitzBeat(); break;
        case 116: ProcessWaterOut(); break;
        case 117: ProcessWaterBallSprite(); break;
        case 118: ProcessFireIvy(); break;
        case 119: ProcessDetecting(0); break;
        case 120: ProcessCloaking(); break;
        case 121: ProcessStoneCurse(); break;
        case 122: ProcessSonicBlow(); break;
        case 123: ProcessFrostDiver(); break;
        case 124:
        case 127: return ProcessPoisonReact();
        case 128: ProcessOverThrust(); break;
        case 129: return ProcessVenomSplasher();
        case 130:
        case 250: ProcessTwoHandQuicken(); break;
        case 131: return ProcessAutoCounter();
        case 132: ProcessStoneTriad(); break;
        case 133:
        // This uses the Once form of the animation step and returns its result. Id 145 uses the
        // Loop form and drops the result.
        case 134: return PlayStrAnimationOnce();
        // These four ids play the animation but ignore its result, so they return true on every
        // call. The large group starting with 23 makes the same call and returns the result, so an
        // id must not be moved between the two without checking what the caller should receive.
        case 136:
        case 391:
        case 406:
        case 407: PlayStrAnimation(); break;
        case 137: ProcessGreenWall(); break;
        case 138: ProcessTripleRing(0); break;
        case 140: ProcessYellowRingPulse(); break;
        case 142: ProcessEarthSpikeGrid(); break;
        case 145: PlayStrAnimationLoop(); break;
        // Effects whose whole step is one animation call. No argument carries the id, so whatever
        // sets these effects apart has to be in the object before this runs.
        case 23: case 25: case 29: case 52: case 64: case 70: case 109: case 110: case 126: case 135: case 139:
        case 141: case 143: case 144: case 146: case 147: case 148: case 149: case 150: case 151: case 152:
        case 156: case 157: case 158: case 167: case 168: case 169: case 181: case 182: case 186: case 187:
        case 188: case 189: case 190: case 191: case 192: case 193: case 194: case 195: case 197: case 199:
        case 213: case 214: case 235: case 268:
            return PlayStrAnimation();
        case 153: return ProcessConcentrationAnim();
        case 154: return ProcessRefineSuccess();
        case 155: return ProcessRefineFailed();
        case 159: ProcessLockOnLevel(); break;
        case 160: ProcessPartyMark(); break;
        case 162: ProcessSnow(); break;
        case 163: ProcessSakuraPetals(); break;
        case 164: ProcessStatusIconRow(); break;
        case 165: ProcessChristmas(); break;
        case 166: ProcessBlurTint(); break;
        case 170: return ProcessBlastBreakBurst();
        case 171: ProcessParticle3Burst(); break;
        case 172: ProcessRingBlack(); break;
        case 173: ProcessRingRed(); break;
        case 174: ProcessRingBlue(); break;
        case 175: ProcessRingYellow(); break;
        case 176: ProcessRingJadu(); break;
        case 177: ProcessRingBrown(); break;
        case 178: ProcessRingWhite(); break;
        case 179: ProcessRingPurple(); break;
        case 180:
        case 184: ProcessHitDark(); break;
        case 183: return ProcessHitQuake();
        case 185: return ProcessStrAtTarget();
        case 196: ProcessCurse(); break;
        // Ids 397 and 398 are caught here as aliases of 200 and 201, so they do not reach
        // ProcessMainHigh.
        case 200:
        case 397: ProcessEndlessRingArcs("effect\\ring_blue.tga", 0); break;
        case 201:
        case 398: ProcessEndlessDisc("effect\\pikapika2.bmp", 0); break;
        case 202: LaunchGlowPrim29(0); break;
        case 203: ProcessSuperSparksWide(1, 0); break;
        // The cue must come before the return, which ends the call. Id 210 belongs to this group
        // although its neighbours 208, 209 and 211 use the other sound below.
        case 204: case 205: case 206: case 207: case 210:
            CueAt(*this, 0, "_heal_effect.wav", -80.0f);
            return PlayStrAnimation();
        case 208: case 209: case 211:
            CueAt(*this, 0, "effect\\\xc8\xed\xb1\xe2.wav", -80.0f);  // effect\흡기.wav
            return PlayStrAnimation();
        case 212: ProcessDarkBreath(); break;
        case 215: ProcessAlphaCenterSparks(); break;
        case 216: ProcessHomingSparksRed(3); break;
        case 217: ProcessHomingSparksBlue(); break;
        case 218: return ProcessConcentration();
        case 219: return ProcessConcentrationLate();
        case 220: return ProcessConcentrationGlow();
        case 221: LaunchAlphaDownRing(1.0f, 50); break;
        case 222: ProcessFourRingTower("effect\\ring_black.tga"); break;
        case 223: ProcessRingWallSet("effect\\ring_white.tga", 2); break;
        case 224: ProcessHealCloud(); break;
        case 225: ProcessRingWallSet("effect\\ring_red.tga", 0); break;
        // Two independent layers run on each step, and both results, if any, are left unused
        // because the case ends in break.
        case 226:
            ProcessGrandCross(0, 0);
            ProcessCrossPillar(0);
            break;
        case 227:
            // The first sound goes through CueAt, which takes the frame to match as an argument,
            // and the second uses a different cue function and so needs its own frame test.
            CueAt(*this, 0, "effect\\EF_Bash.wav");
            if (f == 35) EffectCue("effect\\rog_intimidate.wav");
            for (int i = 0; i < 20; ++i) ProcessWhiteStreaks(0);
            break;
        case 228: ProcessElementCircle(0); break;
        // Ids 229, 230 and 233 share this helper and differ in variant and density: 40 runs of
        // variant 0, 60 of variant 1 and 40 of variant 2.
        case 229:
            for (int i = 0; i < 40; ++i) ProcessCloudsAndStars(0);
            break;
        case 230:
            for (int i = 0; i < 60; ++i) ProcessCloudsAndStars(1);
            break;
        case 231: ProcessTallRingSet("effect\\ring_blue.tga", 0); break;
        case 232: ProcessCloudBeam(0); break;
        case 233:
            for (int i = 0; i < 40; ++i) ProcessCloudsAndStars(2);
            break;
        case 234:
            CueAt(*this, 0, "effect\\sage_spell breake.wav");
            return PlayStrAnimation();
        // Ids 225, 236, 237 and 238 are the same ring wall, variant 0, in four textures. Other
        // variants of the helper are used by 223, which passes 2, and 263, which passes 1.
        case 236: ProcessRingWallSet("effect\\ring_blue.tga", 0); break;
        case 237: ProcessRingWallSet("effect\\magic_green.tga", 0); break;
        case 238: ProcessRingWallSet("effect\\ring_white.tga", 0); break;
        case 239: ProcessSingleRing("effect\\ring_red.tga", 0, 0, 0); break;
        case 240: ProcessSingleRing("effect\\ring_blue.tga", 0, 0, 0); break;
        case 241: ProcessSingleRing("effect\\magic_green.tga", 0, 0, 0); break;
        case 242: ProcessTiltedMark("effect\\aaa copy.bmp", 1); break;
        // The animation's result is dropped on purpose of order: returning it here would end the
        // call before ProcessSageMagicRod ran.
        case 244:
            PlayStrAnimation();
            ProcessSageMagicRod();
            break;
        case 245:
            // The frame test is written out because this sound uses ListenerCue, which takes no
            // frame number.
            if (f == 0) ListenerCue("effect\\cru_holy cross.wav");
            return PlayStrAnimation();
        case 246: return PlayStrAnimationAtOwner();
        case 247: ProcessTallRingSet("effect\\ring_blue.tga", 1); break;
        case 248:
            ProcessRisingRingSet("effect\\ring_yellow.tga", 0);
            return PlayStrAnimation();
        case 249: ProcessShieldBoomerang("effect\\shield_boomerang.bmp"); break;
        // The three numbers shift nothing but the middle value, -20, and the result is returned as
        // with the plain animation ids.
        case 251: return StepStrAnimation(0.0f, -20.0f, 0.0f);
        case 252: ProcessFourRingTower("effect\\ring_yellow.tga"); break;
        case 253:
            CueAt(*this, 0, "effect\\\xc8\xed\xb1\xe2.wav", -80.0f);  // effect\흡기.wav
            ProcessStyledHealRings("effect\\ring_blue.tga", 2);
            break;
        case 254: ProcessSuperSparksWide(4, 0); break;
        // The four ids share one sound on frame 10, later than the frame 0 used by the 204 to 211
        // groups, and the animation itself runs on every call.
        case 255: case 256: case 257: case 258:
            CueAt(*this, 10, "_enemy_hit_wind1.wav", -150.0f);
            return PlayStrAnimation();
        case 259: ProcessTallRingSet("effect\\magic_green.tga", 2); break;
        case 260: ProcessTallRingSet("effect\\ring_red.tga", 3); break;
        case 261: ProcessYellowRingWall("effect\\ring_yellow.tga", 0); break;
        // The flare count is fixed at 20 here and at 24 for 266, whereas the extended id 889
        // lowers its count when minimal effects are on.
        case 262:
            for (int i = 0; i < 20; ++i) ProcessLensFlares("effect\\alpha_center.tga", 0);
            break;
        case 263: ProcessRingWallSet("effect\\ring_yellow.tga", 1); break;
        case 264:
            // The helper takes no arguments, so the repeat count is the whole difference in
            // visuals between this id, with 5 runs, and 275, with 20.
            for (int i = 0; i < 5; ++i) ProcessThunderCenter();
            break;
        case 265: ProcessBlueIvyThrow(); break;
        case 266:
            for (int i = 0; i < 24; ++i) ProcessLensFlares("effect\\lens1.tga", 1);
            break;
        case 267: ProcessFacingSprite(0); break;
        case 269: case 270: case 271: case 272:
            CueAt(*this, 6, "effect\\\xba\xb9\xc8\xa3\xb0\xdd.wav");  // effect\복호격.wav
            return PlayStrAnimation();
        case 273:
            CueAt(*this, 0, "effect\\mon_\xbf\xac\xc8\xaf.wav");  // effect\mon_연환.wav
            return PlayStrAnimation();
        case 274:
            CueAt(*this, 0, "effect\\rog_steal coin.wav");
            for (int i = 0; i < 30; ++i) ProcessStolenCoins("effect\\coin_a.bmp");
            break;
        case 275:
            CueAt(*this, 20, "effect\\rog_back stap.wav");
            for (int i = 0; i < 20; ++i) ProcessThunderCenter();
            break;
        case 276:
            for (int i = 0; i < 20; ++i) ProcessLensFlaresLate("effect\\lens2.tga", 2);
            break;
        // The ids 277, 287, 290, 292 and 294 share this helper. 277 and 290 use the same variant,
        // 0, and differ in texture alone, while 287 and 290 share the red ring and differ in
        // variant.
        case 277: ProcessOffsetRings("effect\\ring_blue.tga", 0); break;
        // The ids up to 293 that call LaunchNotePrim47 each have their own number from 1 to 8,
        // apart from 286 and 291. Those two both pass 0 and differ only in the texture.
        case 278: LaunchNotePrim47("effect\\zz.bmp", 1); break;
        case 279: LaunchNotePrim47("effect\\pocket.bmp", 3); break;
        // The second argument, 8 here and 4 for id 285, is what separates the two, since the
        // texture is the same.
        case 280: ProcessTwirl("effect\\twirl.bmp", 8); break;
        case 281: LaunchNotePrim47("", 2); break;
        case 282: LaunchNotePrim47("effect\\twirl.bmp", 7); break;
        case 283: ProcessSafetyLine("effect\\safeline.bmp", 0); break;
        case 284: LaunchNotePrim47("", 5); break;
        case 285: ProcessTwirl("effect\\twirl.bmp", 4); break;
        case 286: LaunchNotePrim47("effect\\melody_b.bmp", 0); break;
        case 287: ProcessOffsetRings("effect\\ring_red.tga", 1); break;
        case 288: LaunchNotePrim47("", 8); break;
        case 289: LaunchNotePrim47("effect\\idun_apple.bmp", 6); break;
        case 290: ProcessOffsetRings("effect\\ring_red.tga", 0); break;
        case 291: LaunchNotePrim47("effect\\melody_a.bmp", 0); break;
        case 292: ProcessOffsetRings("effect\\magic_green.tga", 2); break;
        case 293: LaunchNotePrim47("effect\\kiss.bmp", 4); break;
        case 294: ProcessOffsetRings("effect\\safeline.bmp", 4); break;
        // The selector runs opposite to the ids: 295 passes 1 and 296 passes 0.
        case 295: ProcessScreamOrFrostJoke(1); break;
        case 296: ProcessScreamOrFrostJoke(0); break;
        case 297: ProcessPokConfetti(); break;
        case 298: LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xba\xf3\xba\xb4.bmp", 0); break;  // 유저인터페이스\item\빈병.bmp
        case 299: LaunchTexturePrim53("\xc0\xaf\xc0\xfa\xc0\xce\xc5\xcd\xc6\xe4\xc0\xcc\xbd\xba\\item\\\xba\xf3\xc6\xf7\xbc\xc7\xba\xb4.bmp", 1); break;  // 유저인터페이스\item\빈포션병.bmp
        // This id lies far above the others in this switch. Its label here keeps it from being
        // handed to ProcessMainHigh.
        case 1933: ProcessParticle3BurstOnGround(); break;
        // The result is returned as it is, so for these ids ProcessMainHigh alone decides what the
        // caller gets.
        default: return ProcessMainHigh();
    }
    // Reached through break alone, since the default and every other case return directly.
    return true;
}
