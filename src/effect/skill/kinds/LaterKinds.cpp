// The kinds of the later skill effects: their ids are routed here already,
// and until their handlers exist the effects only count their frames.
#include "effect/skill/CTalEffect.h"

// sprite effects by argument
void CTalEffect::ProcessSpriteEffect(int8_t) {}

// facing sprites, ground sprites and spark particles
void CTalEffect::ProcessFacingSprite(uint8_t) {}
// With an empty body and no parameters, a call leaves the effect exactly as it was: no primitive
// is launched, no wave is played and the owner is not followed. The frame counter is not advanced
// in here either.
void CTalEffect::ProcessDemonstration() {}
void CTalEffect::ProcessRingSprite() {}
// The parameter has no name because nothing reads it, but its type is still part of the signature
// and must match the declaration in the class. An int passed here narrows modulo 256, so 300 would
// arrive as 44.
void CTalEffect::ProcessGhostBats(uint8_t) {}
void CTalEffect::ProcessParticleSparks() {}
void CTalEffect::ProcessParticleBurst(uint8_t) {}

// casting circles and letter rings
void CTalEffect::ProcessCastCircle(const char*) {}
// The two neighbouring cast circles differ in signature: this one takes no argument, while the
// black one takes a byte, so a call cannot be moved from one to the other by changing the name
// alone.
void CTalEffect::ProcessBlueCastCircle() {}
void CTalEffect::ProcessBlackCastCircle(uint8_t) {}
void CTalEffect::ProcessWhiteYellowCircle() {}
void CTalEffect::ProcessAsura(uint8_t) {}
void CTalEffect::ProcessSoulLetters(int) {}

// ring sets, fans, towers and crosses
void CTalEffect::ProcessEmpShockRing(const char*) {}
// The string pointer is not dereferenced here, so neither its lifetime nor a null value matters to
// this body. A body that launches a primitive with it would take on both questions.
void CTalEffect::ProcessEmpShockPulse(const char*, uint8_t) {}
void CTalEffect::ProcessCloudRings(const char*) {}
void CTalEffect::ProcessTiltedRingFan(const char*) {}
void CTalEffect::ProcessHalfRing(const char*) {}
void CTalEffect::ProcessNestedRings(const char*) {}
void CTalEffect::ProcessFireWall(const char*, uint8_t) {}
// This handler and ProcessSingleRing share one parameter list, a string, a byte and two ints, so a
// call routed to the wrong one of the two still compiles. The two trailing ints can also be
// swapped without a diagnostic.
void CTalEffect::ProcessWideningRings(const char*, uint8_t, int, int) {}
void CTalEffect::ProcessSingleRing(const char*, uint8_t, int, int) {}
void CTalEffect::ProcessFourRingTower(const char*) {}
void CTalEffect::ProcessOpenRingPair(const char*, uint8_t, int) {}
void CTalEffect::ProcessOpenRingStack(const char*) {}
void CTalEffect::ProcessCrossPillar(int) {}
void CTalEffect::ProcessGrandCross(int, int) {}
void CTalEffect::ProcessMagicTarget() {}

// styled ring walls, glass walls and heals
void CTalEffect::ProcessPortal() {}
void CTalEffect::ProcessTeleportation(const char*) {}
// Unlike the void handlers around it, this one has to return a value, since running off the end of
// a bool function is undefined behaviour. The answer is true from the first call on, whatever
// string is passed.
bool CTalEffect::ProcessGlassWallRings(const char*) { return true; }
// The result does not depend on the int, so two calls with different values both report true. A
// change to false would alter what the caller sees even though the body does no other work.
bool CTalEffect::ProcessGlassWallRise(const char*, int) { return true; }
void CTalEffect::ProcessStyledHealRings(const char*, int) {}
void CTalEffect::ProcessHealSparkle() {}
void CTalEffect::ProcessMaximizePowerSword(const char*) {}
void CTalEffect::ProcessKyrieGuard(const char*, int) {}

// marks, glints and icon items
void CTalEffect::ProcessFullbRing(int) {}
// The two ints are adjacent and of the same type, so their order is fixed by the declaration alone
// and a swapped pair is not diagnosed.
void CTalEffect::ProcessSkillIcon(const char*, int, int) {}
void CTalEffect::ProcessFreezeMark(const char*) {}
void CTalEffect::ProcessRandomGlint(const char*) {}
void CTalEffect::ProcessTiltedMark(const char*, int) {}
void CTalEffect::ProcessTwirl(const char*, uint8_t) {}
void CTalEffect::ProcessSafetyLine(const char*, uint8_t) {}
void CTalEffect::ProcessOffsetRings(const char*, int) {}
void CTalEffect::ProcessThunderstormParticle() {}
void CTalEffect::ProcessLateGlow(const char*) {}
void CTalEffect::ProcessShockwaveCross(int) {}
void CTalEffect::ProcessUpperColumns(const char*, uint8_t) {}
void CTalEffect::ProcessWedding(const char*, int) {}
void CTalEffect::ProcessFootprint(const char*, int) {}
void CTalEffect::ProcessExplosionBall(const char*, int, int) {}

// pillars, slashes, element circles and sprays
void CTalEffect::ProcessStyledPillars(const char*, int) {}
void CTalEffect::ProcessSlashFan(int) {}
void CTalEffect::ProcessLineBurst(int) {}
void CTalEffect::ProcessElementCircle(int) {}
void CTalEffect::ProcessSuperSparks(int, uint8_t) {}
void CTalEffect::ProcessSuperSparksWide(int, uint8_t) {}
void CTalEffect::ProcessCloudColumns(const char*, int) {}
void CTalEffect::ProcessSoulChange(int) {}
void CTalEffect::ProcessStoneIceBurst() {}

// electric rings
void CTalEffect::ProcessElecArcs(uint8_t, int) {}
// The early, middle and late handlers have identical signatures, so the choice between them lies
// entirely in which name the caller uses and not in an argument.
void CTalEffect::ProcessElecRingsEarly(uint8_t, int) {}
void CTalEffect::ProcessElecRingsMiddle(uint8_t, int) {}
void CTalEffect::ProcessElecRingsLate(uint8_t, int) {}

// sky layers, snow, torches and waterfalls
void CTalEffect::ProcessCloudsAndStars(int) {}
void CTalEffect::ProcessSnowLayers(uint8_t) {}
void CTalEffect::ProcessTorchFlames(int) {}
void CTalEffect::ProcessRedTorch(uint8_t) {}
void CTalEffect::ProcessWaterfallCurtain(uint8_t, int, int) {}

// ring-wall sets
void CTalEffect::ProcessRingWallSet(const char*, int8_t) {}
// The second argument is signed here, unlike the uint8_t used by many other handlers. It holds
// -128 to 127, and a negative value keeps its sign, where the same value passed as uint8_t would
// turn -1 into 255.
void CTalEffect::ProcessYellowRingWall(const char*, int8_t) {}
void CTalEffect::ProcessTallRingSet(const char*, int8_t) {}
void CTalEffect::ProcessRisingRingSet(const char*, int8_t) {}

// staged and timed ring effects
void CTalEffect::ProcessVioletRingStages(int) {}
void CTalEffect::ProcessVioletRingCloud(int) {}
void CTalEffect::ProcessCloudSwirl(int) {}
void CTalEffect::ProcessReadyPortal() {}
void CTalEffect::ProcessWhiteRingPulse() {}
void CTalEffect::ProcessEndlessRingArcs(const char*, int) {}
void CTalEffect::ProcessWideRingArcs(const char*) {}
void CTalEffect::ProcessTargetRingArcs(const char*) {}
void CTalEffect::ProcessBlueTargetRingArcs() {}
// The two floats follow the texture argument. Ints passed in their place convert silently, so an
// integer division at the call site would lose its fraction before it gets here.
void CTalEffect::ProcessOffsetRing(const char*, float, float) {}
void CTalEffect::ProcessTeleportRingWalls(const char*, int) {}
void CTalEffect::ProcessBlastBreak(const char*) {}
void CTalEffect::ProcessWingQuads(const char*) {}
void CTalEffect::ProcessFacingHalfRing(const char*, uint8_t) {}
void CTalEffect::ProcessHealEffect(const char*, int) {}

// thrown objects, beams and aimed streaks
void CTalEffect::ProcessThrownItems(const char*, float, uint8_t) {}
void CTalEffect::ProcessStolenCoins(const char*) {}
void CTalEffect::ProcessWhiteStreaks(int) {}
void CTalEffect::ProcessShieldBoomerang(const char*) {}
void CTalEffect::ProcessBlueIvyThrow() {}
void CTalEffect::ProcessBlueIvy() {}
void CTalEffect::ProcessBoomerangVolley(const char*) {}
void CTalEffect::ProcessThunderCenter() {}
void CTalEffect::ProcessAlphaCenterBeam() {}
void CTalEffect::ProcessAlphaCenterBeamWide() {}
void CTalEffect::ProcessCloudBeam(int) {}
void CTalEffect::ProcessSharpShootingStreaks() {}
void CTalEffect::ProcessArrowVulcanStreaks() {}
void CTalEffect::ProcessCloudHits() {}

// wind and wave sweeps
void CTalEffect::ProcessFlyingKickWind(const char*, int) {}
void CTalEffect::ProcessWindSealGusts(const char*, int) {}
void CTalEffect::ProcessWindBurstCross(const char*) {}
void CTalEffect::ProcessWindMagic(const char*) {}
void CTalEffect::ProcessEnergyRelease(int) {}
void CTalEffect::ProcessSonicWave(int) {}
void CTalEffect::ProcessPurpleSlash(int) {}

// spark, light and debris showers
void CTalEffect::ProcessPokSparkShower(const char*, int) {}
void CTalEffect::ProcessPokSparkStream(const char*, int) {}
void CTalEffect::ProcessThunderSparks() {}
void CTalEffect::ProcessThunderBall(const char*, int) {}
void CTalEffect::ProcessPokConfetti() {}
void CTalEffect::ProcessFallingItem(const char*, int) {}
void CTalEffect::ProcessOrbitLights(const char*, uint8_t) {}
void CTalEffect::ProcessItemRain(int) {}
void CTalEffect::ProcessPeongBurst(const char*, int, int) {}
void CTalEffect::ProcessWhitelightSwirl(const char*) {}
void CTalEffect::ProcessWhitelightSparks(const char*, int) {}
void CTalEffect::ProcessSoulCasting(const char*) {}
void CTalEffect::ProcessWhitelightOrbits(const char*, int) {}

// magic circles, squares, fans and ground glows
void CTalEffect::ProcessGroundMagicCircle(const char*, int) {}
// The signed byte sits between the string and the int. Exchanging the two numbers compiles, but
// the int is then narrowed to eight bits while the byte value passes through the wider parameter
// unchanged.
void CTalEffect::ProcessMagicCircleGlints(const char*, int8_t, int) {}
void CTalEffect::ProcessPikaDisc(const char*) {}
void CTalEffect::ProcessEndlessDisc(const char*, int) {}
void CTalEffect::ProcessPoisonGlow(int) {}
// The three bytes after the int hold 0 to 255 apiece. An argument of 256 wraps to 0 and does not
// stop at the top of the range, so a computed value has to be clamped before the call.
void CTalEffect::ProcessTintedGlow(int, uint8_t, uint8_t, uint8_t) {}
void CTalEffect::ProcessMagicGreenSquare(int) {}
void CTalEffect::ProcessMagicBlueSquare(int) {}
void CTalEffect::ProcessMagicBlueSquareFlat(int) {}
void CTalEffect::ProcessFireIvyFan(const char*, int, uint8_t) {}
void CTalEffect::ProcessIvyFan(const char*, int, int) {}
void CTalEffect::ProcessStormColumn(const char*, int) {}
void CTalEffect::ProcessLensFlares(const char*, int) {}
void CTalEffect::ProcessLensFlaresLate(const char*, int) {}

// ray bursts and crackles
void CTalEffect::ProcessWhiteRayBurst(int) {}
void CTalEffect::ProcessLateWhiteRays(int) {}
void CTalEffect::ProcessAimedWhiteRays(int) {}
void CTalEffect::ProcessSparkCrackle(const char*) {}

// petal, leaf, wing, valentine and stop-sign sprites
void CTalEffect::ProcessSakuraPetals() {}
void CTalEffect::ProcessMapleLeaves() {}
void CTalEffect::ProcessSakuraFireArrows() {}
void CTalEffect::ProcessAngelWings(int, int) {}
void CTalEffect::ProcessValentine(int) {}
void CTalEffect::ProcessConfineSprite(int) {}

// sound-only effects, after-images, shouts and footprint trails
void CTalEffect::ProcessSageMagicRod() {}
// An empty body means that the effect is silent as well as invisible: no wave is requested on any
// frame.
void CTalEffect::ProcessFireworkSound() {}
void CTalEffect::ProcessScreamOrFrostJoke(int) {}
// Nothing is stored between calls, so this handler and the fast one have no state to reset when an
// effect starts or ends.
void CTalEffect::ProcessAfterImages() {}
void CTalEffect::ProcessFastAfterImages() {}

// monster-sprite and sprite-primitive effects
void CTalEffect::ProcessMonsterSprites(uint8_t) {}
void CTalEffect::ProcessMavka(uint8_t) {}
void CTalEffect::ProcessMEfSprites(uint8_t) {}
void CTalEffect::ProcessDigitalSpace(int) {}

// sprite projectiles
void CTalEffect::ProcessRocketPunch() {}
void CTalEffect::ProcessRocketPunchGreen() {}
void CTalEffect::ProcessFireBall() {}
void CTalEffect::ProcessFireBallPale() {}

// ring columns
void CTalEffect::ProcessBubbleColumn(int, const char*, uint8_t) {}
// The int comes before the string in this group, the reverse of most texture handlers above. A
// literal 0 is also a valid null pointer constant, so a call with zeros in the wrong places can
// still compile.
void CTalEffect::ProcessWaterTopColumn(int, const char*, uint8_t) {}
void CTalEffect::ProcessSpellColumn(int, const char*, uint8_t) {}
// This is the one ring column handler with a fourth parameter, a float, so it cannot be exchanged
// with its neighbours at a call site without dropping or adding an argument.
void CTalEffect::ProcessSevereRainstormMusic(int, const char*, uint8_t, float) {}
void CTalEffect::ProcessRingColumn(int, const char*, uint8_t) {}
void CTalEffect::ProcessBubbleColumnPair() {}

// water, bubble and sheet effects
void CTalEffect::ProcessWaterfall(const char*, int, int, int) {}
void CTalEffect::ProcessWaterDrops(int, int) {}
void CTalEffect::ProcessWaterSpray(int, int) {}
void CTalEffect::ProcessWaterSheet(int) {}
void CTalEffect::ProcessBubbleTrail(const char*, int) {}
void CTalEffect::ProcessAimedTrail(const char*, int) {}
void CTalEffect::ProcessDustTorch(const char*, int, int) {}
// Two strings stand side by side, so exchanging them is not caught by the type system; the order
// in the declaration is the only guide.
void CTalEffect::ProcessWComp(const char*, const char*, int) {}

// layered ring sets
void CTalEffect::ProcessHealCloud() {}
void CTalEffect::ProcessParticleRing(const char*, int) {}
void CTalEffect::ProcessWhiteRings(const char*) {}
void CTalEffect::ProcessCircleDisc(const char*, int) {}
void CTalEffect::ProcessRingBurst(const char*, int) {}
void CTalEffect::ProcessRingBurstToTarget(const char*, int) {}
void CTalEffect::ProcessRingWhiteSet(int) {}
void CTalEffect::ProcessRingWhiteSetSized(int) {}

// shockwaves, sprays and bursts
void CTalEffect::ProcessShockwaveRing(const char*, int, int) {}
void CTalEffect::ProcessShockwaveWide(const char*, int, int) {}
void CTalEffect::ProcessShockwaveFlat(const char*, int, int) {}
void CTalEffect::ProcessAlphaCenterWave(const char*, int, int) {}
void CTalEffect::ProcessShockwaveDouble(const char*, int, int) {}
void CTalEffect::ProcessAlphaCenterSphere(const char*, int, int) {}
void CTalEffect::ProcessStoneBurst(const char*, int) {}
void CTalEffect::ProcessElecRing(int, int) {}
void CTalEffect::ProcessFreezingStick(const char*, int) {}
void CTalEffect::ProcessFreezeBurst(const char*, int) {}

// scattered particles
void CTalEffect::ProcessWhiteLight(int) {}
void CTalEffect::ProcessPokBurst(const char*, int) {}
void CTalEffect::ProcessSnowBurst(const char*, int) {}
void CTalEffect::ProcessCloudHit() {}
void CTalEffect::ProcessCloudHitLarge() {}
void CTalEffect::ProcessThunderOrbs(int) {}
void CTalEffect::ProcessRedOrbs(int) {}

// aimed lines and music notes
void CTalEffect::ProcessLine3Burst(int) {}
// Here the int comes first and the string second, while the melody handlers below take the string
// first. Copying an argument list from one group to the other needs the order turned round.
void CTalEffect::ProcessThrowLines(int, const char*) {}
void CTalEffect::ProcessYellowLines(int) {}
void CTalEffect::ProcessLineBeam(int, const char*) {}
void CTalEffect::ProcessMelodyFan(const char*, int) {}
void CTalEffect::ProcessMelodyNotes(const char*, int) {}
void CTalEffect::ProcessMelodyRise(const char*, int) {}

// ground decals and markers
void CTalEffect::ProcessQuadVortex(int) {}
void CTalEffect::ProcessEpiTree(const char*, int) {}
void CTalEffect::ProcessRotationCounter(const char*, int, int) {}
void CTalEffect::ProcessWhiteLightPillar(const char*, int) {}
void CTalEffect::ProcessWhiteFlash(const char*, int) {}

// screen-anchored sparks and small effect hooks
void CTalEffect::ProcessAcCenterSparks(int) {}
void CTalEffect::ProcessAcCenterSparksTinted(int) {}
void CTalEffect::ProcessBeginSpellRings() {}
void CTalEffect::ProcessYBFireBegin() {}
void CTalEffect::ProcessDarkCloaking() {}
// The result is true on the first call and on each later one, because no frame counter or other
// member is consulted. The return statement is required, as a bool function must not fall off its
// end.
bool CTalEffect::ProcessStrUntilDone() { return true; }
