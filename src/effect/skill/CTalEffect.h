#pragma once
// The skill effect: the drawn object of one launched effect id that the
// effect manager does not claim. It follows its owner, plays its sounds,
// launches child primitives, steps and draws a keyframe (.str) animation
// and asks its owner for extra draw passes, tick by tick, until its
// lifetime in frames runs out, its owner goes, its handler finishes or a
// message stops it. The effect id selects the lifetime, the keyframe file
// and the per-tick handler.
//
// Fields the primitives read live in CTalEffectBase under their names there:
// effectId, frameCounter (the frame counter), lifeTime, targetPoint (the
// launch or target point), landed (the per-kind state flag), the four
// colour and blend overrides (message 127), forceRender, and
// screenPointX/Y (the keyframe animation's screen anchor). Main thread only.
#include "3dlib/Vector3.h"
#include "effect/prim/CTalEffectBase.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <cstddef>
#include <vector>

class CAbleToMakeEffect;
class CGameActor;
class CEZeffectRes;
class CEffectPrim;
class CTexture;
struct Matrix;

class CTalEffect : public CTalEffectBase {
public:
    // The keyframe animation's per-layer arrays.
    static constexpr int kStrLayerSlots = 128;
    static constexpr int kStrStateValues = 29;
    // Lifetimes that keep an effect practically forever.
    static constexpr int kEndless = 99999999;
    // A handler that wants its effect to end sets the frame counter to this.
    static constexpr int kEndFrame = 9999;

    CTalEffect();
    // Stops every child (message 24), tells the owner (message 23), releases
    // the keyframe resource.
    ~CTalEffect() override;

    // ---- Object (start, tick, messages, drawing) -------------------------------
    void Init(CAbleToMakeEffect* owner, int effectId, float x, float y, float z);
    bool OnProcess() override;
    void Render(const Matrix& view) override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    virtual int GetLifeTime();
    virtual void SetLifeTime(int frames);
    // The three dispatchers: false ends the effect at once (no frame step).
    bool ProcessMain();
    virtual bool ProcessMidRange();
    virtual bool ProcessExtended();

    // ---- Keyframe animation -------------------------------------------------------
    // One animation frame placed (dx, dy, dz) screen pixels from the owner;
    // false without an animation or after the last play.
    bool StepStrAnimation(float dx = 0.0f, float dy = -80.0f, float dz = 0.0f);
    void RestartStrAnimation();
    void DrawStrLayer(int layer, const float* state, const Matrix& view);
    bool PlayStrAnimation();
    bool PlayStrAnimationAtOwner();
    bool PlayStrAnimationOnce();
    bool PlayStrAnimationLoop();

    // ---- Services the handlers share ----------------------------------------------
    // LaunchEffectPrim(kind, 0, 0, 0) stored in lastPrim; null without a world.
    CEffectPrim* LaunchPrim(int kind);
    // The prim's texture array of these names (entries from the texture
    // manager, never null), replacing one it had.
    static void SetPrimTextures(CEffectPrim* prim, std::initializer_list<const char*> names);
    static CTexture* GetEffectTexture(const char* name);
    // A wave at a world point, relative to the local player (250, 40, 1.0).
    static void PlayWaveAt(const char* name, float x, float y, float z);
    // The wave at the effect's position, dy the vertical part (usually 0).
    void PlayEffectWave(const char* name, float dy = 0.0f) const;
    // The local player's position; the origin without one.
    static Vector3 PlayerPos();
    // The owner as a render object; null once it dropped the effect.
    CRenderObject* OwnerObject() const;
    // The owner's position; the effect's own without an owner.
    Vector3 OwnerPos() const;
    // The owner's position copied into the effect's (nothing without an owner).
    void FollowOwner();
    // 180 minus the owner's facing (the effect's own without an owner),
    // whole degrees, 0..359: the direction in front of the owner.
    int FrontHeading() const;
    // A point projected by the game mode's camera: screen x, y and depth;
    // false without a camera.
    static bool ProjectToScreen(const Vector3& point, Vector3& out);
    // The camera's view matrix; identity without a camera.
    static const Matrix& CameraViewMatrix();
    // The camera's longitude in degrees (0 without a camera).
    static float CameraLongitude();
    // The minimal-effects option.
    static bool MinimalEffects();
    // The program's random generator (shared with the primitives).
    static int Rand();
    // A whole number from a to b inclusive (a when b < a).
    static int RandRange(int a, int b);

    // ---- Fields -----------------------------------------------------------------------
    // The object the effect is attached to; null once message 24 cut it.
    CAbleToMakeEffect* owner = nullptr;
    // The owner's serial from Init: the end tells only an owner the world
    // still holds (clearing the world deletes owners before their effects).
    uint64_t ownerSerial = 0;
    // Four values set together by message 46.
    std::array<int32_t, 4> param{};
    float ownerAngle = 0.0f;
    float aimPitch = 0.0f;
    // The anchor's depth (its x and y are screenPointX/Y).
    float screenPointZ = 0.0f;
    int32_t strOffsetCustom = 0;
    int32_t cycleCount = 1;
    // Level or count from message 44, at most 50.
    int32_t level = 0;
    Vector3 vec2;
    Vector3 travel;
    CEZeffectRes* strRes = nullptr;
    int32_t strLayersDone = 0;
    int32_t strLayerGoal = 0;
    int32_t strPlays = 0;
    int32_t strRepeats = 0;
    // One per layer of the loaded animation (none without one): its state
    // values, whether it is drawn this frame and its current key (-1 done).
    struct StrLayerSlot {
        std::array<float, kStrStateValues> state{};
        uint8_t on = 0;
        int32_t keyIndex = 0;
    };
    std::vector<StrLayerSlot> strLayers;
    // strLayers sized to the animation held.
    void SizeStrLayers();
    CEffectPrim* lastPrim = nullptr;
    // The falcon's strikes so far: each falcon counts its own.
    int32_t falconStrikes = 0;
    // This effect has tinted its owner and holds the colour it found.
    bool holdsOwnerTint = false;
    // It mixed its colour with a status's locked tint.
    bool mixedOverStatus = false;
    // The owner's colour back when the last effect tinting it ends; under a
    // status's lock, the status's own tint if this effect mixed over it.
    void ReleaseOwnerTint();
    // The handler loops its frames (LoopFrameCounter): it never ends.
    bool loopsFrames = false;
    // Whether an endless effect was checked against older copies on its owner.
    bool checkedForCopies = false;
    // True for an endless effect (long lifetime or looping frames) of an
    // id its owner already runs in an older effect.
    bool RepeatsAnEndlessEffect() const;
    // Serials of the owner copies this effect placed in the world (the
    // after-image kinds keep their live copies bounded by them).
    std::vector<uint64_t> copySerials;
    // Forgets the copies that left the world; true while fewer than `most`
    // are alive (false without a world).
    bool RoomForCopy(size_t most);

    // ---- Per-kind handlers ------------------------------------------------------------
    // ---- Building blocks of the dispatchers ---------------------------------------------
    // Sound cues: the owner's position copied in first (owner cue), the
    // effect's own position (effect cue), or at the listener.
    void OwnerCue(const char* name, float height = 0.0f);
    void EffectCue(const char* name, float height = 0.0f);
    void ListenerCue(const char* name);
    // Owner draw requests of this tick. SetFx adds the bit when it is clear
    // and answers whether it did (its parameter is written only then); OrFx
    // adds it always.
    bool SetFx(uint32_t bit);
    void OrFx(uint32_t bit);
    // The owner's draw colour (alpha kept) while the effect runs: the
    // colour it had comes back when the last effect colouring it ends.
    void TintOwner(int red, int green, int blue);
    // The same with alpha; -1 keeps a byte. A status's locked colour is
    // left alone, unless the colour is its tint mixed with the effect's.
    void ColourOwner(int alpha, int red, int green, int blue, bool mixedWithStatus = false);
    // Even frames: bit 0x1 and the colour; odd frames: white.
    void FlashOwner(int red, int green, int blue);
    // Three fresh random bytes (blue, green, red drawn in that order), each
    // modulo the modulus.
    void RandomTintOwner(int modulus);
    // The owner's facing turned by degrees, wrapped once above 360.
    void SpinOwner(float degrees);
    // The owner's state, then its timed motion.
    void OwnerMotion(int state, int action, int first, int last, int holdAction, int holdMotion, int timed,
                     int durationMs, int loop);
    // The owner as an actor (null for other owners).
    CGameActor* OwnerActor() const;
    // Scene requests: the camera shake (message 122: 0 a long shake, 1 a
    // short one), a message to
    // the owner (sender null), an effect-manager effect at a point (no
    // owner), and the looping counter (back to 0 one frame before the
    // table's lifetime).
    void ShakeCamera(int64_t length = 0);
    void SendOwnerMsg(int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0, int64_t p4 = 0);
    void LaunchManagerEffect(int id, const Vector3& at);
    void LoopFrameCounter();
    // Runs a handler that launches on its frame 0 as if this were that frame
    // (for ids that start it later).
    template <class Step>
    void AsFirstFrame(Step&& step) {
        const int32_t kept = frameCounter;
        frameCounter = 0;
        step();
        frameCounter = kept;
    }

    // The extended ids 900 and above (ProcessExtended hands them on).
    bool ProcessExtendedHigh();
    // The main dispatcher's ids 374..490.
    bool ProcessMainHigh();
    // ProcessExtended's own ids in three parts: 491-599, 600-749, 750-899.
    bool ProcessExtendedLow();
    bool ProcessExtendedMid();
    bool ProcessExtendedUpper();
    // Ids no dispatcher knows (19, 243, negative): logged once per id; false.
    bool InvalidEffectId();
    // Each invalid id is reported once a run; tests start afresh.
    static void ForgetReportedInvalidIds();

    // ---- Single-sound keyframe kinds -----------------------------------------
    bool ProcessFirePillarQuake();  // sound at frame 30, camera shake at 35, then keyframe step
    bool ProcessOffertorium();  // sound at frame 0, then keyframe step
    bool ProcessFullThrottle();  // sound at frame 0, then keyframe step
    bool ProcessAngelus();  // sound at frame 0, then keyframe step
    bool ProcessAutoCounter();  // sound at frame 0, then keyframe step
    bool ProcessBenedictio();  // sound at frame 0, then keyframe step
    bool ProcessBlastMine();  // sound at frame 20, then keyframe step
    bool ProcessClaymoreTrap();  // sound at frame 0, then keyframe step
    bool ProcessConcentrationAnim();  // sound at frame 0, then keyframe step
    bool ProcessCure();  // sound at frame 0, then keyframe step
    bool ProcessEnemyHitFire();  // random fire enemy-hit sound at frame 0, then keyframe step
    bool ProcessFirePillarA();  // sound at frame 75, then keyframe step
    bool ProcessFirePillarB();  // sound at frame 0, then keyframe step
    bool ProcessFreezingTrap();  // sound at frame 0, then keyframe step
    bool ProcessGloria();  // sound at frame 0, then keyframe step
    bool ProcessIllusionDoping();  // sound at frame 0, then keyframe step

    // ---- Ring, wall and glow kinds -------------------------------------------
    void ProcessDetecting(uint8_t variant);  // sparkle and sound chosen by the variant
    void ProcessGreatExplosion();
    void ProcessGreenWall();  // box of four upright green quads around the owner
    void ProcessVioletWall();  // box of four upright violet quads around the owner
    bool ProcessGlassWall();  // false on the frame where m_frame equals m_lifeTime
    void ProcessRingSweep();  // rings on frames 0 and 5
    bool ProcessBlastBreakBurst();  // bursts on frames 7 and 20; false from frame 300 on
    void ProcessCurse();
    void ProcessRingFountain();  // ring on frame 0, sparks every 5th (15th minimal) frame
    void ProcessRingSpin();
    void ProcessFireIvy();
    void ProcessTripleRing(uint8_t t);  // three rings; t selects the colour

    // ---- Casting circles and ground rings ------------------------------------
    void ProcessBeginSpellBlue();  // begin-spell sound + textured ring launcher
    void ProcessBeginSpellYellow();
    void ProcessBeginSpellGreen();
    void ProcessBeginSpellYellowPlain();
    void ProcessBeginSpellViolet();
    void ProcessBeginSpellYellowBright();
    void ProcessBeginSpellWhitePair();  // two alpha-based ring sets (45 and 25)
    void ProcessBeginSpellYellowPair();  // two alpha-based ring sets (45 and 25)
    void ProcessRingBlue();  // ground ring, style 3
    void ProcessRingBlack();
    void ProcessRingRed();
    void ProcessRingYellow();
    void ProcessRingJadu();
    void ProcessRingBrown();
    void ProcessRingWhite();
    void ProcessRingPurple();

    // ---- Particle spray kinds ------------------------------------------------
    void ProcessDetoxication();
    void ProcessEnchantPoison();
    void ProcessPoisonAttack(uint8_t variant);  // 0: with sounds, 1: silent and smaller
    void ProcessHeal();
    void ProcessHealRings();
    bool ProcessAspersio();  // false when m_frame equals m_lifeTime
    void ProcessBlessing();
    bool ProcessCoinShower();  // true while m_frame < 100
    void ProcessFloatingSpark();
    void ProcessDriftingSpark();

    // ---- Hit kinds -----------------------------------------------------------
    void ProcessHit();
    void ProcessHitDark();
    void ProcessHit2(uint8_t tint);  // lens flares at the owner's screen point; a non-zero tint turns them blue
    void ProcessHit3();
    void ProcessHit4();
    void ProcessHit5();
    void ProcessHit6();

    // ---- Stone and ice kinds -------------------------------------------------
    void ProcessEarthSpikeGrid();
    void ProcessEarthSpike(uint8_t variant);  // 0: stone, 2: ice
    void ProcessIceWall();
    void ProcessFrostDiver2();
    void ProcessIceLine(uint8_t variant);  // one shard per frame toward the target
    void ProcessFrostDiver();
    void ProcessStoneTriad();

    // ---- Screen-anchored flash kinds -----------------------------------------
    void ProcessBash();
    void ProcessFrostBurst();
    void ProcessDecAgility();
    void ProcessEndure();
    void ProcessFireRing();
    void ProcessFlasher();
    void ProcessAdrenalineRush();

    // ---- Missile kinds -------------------------------------------------------
    void ProcessHomingSparksRed(int count);  // count = number of sparks
    void ProcessHomingSparksBlue();
    void ProcessFireBallSalvo();
    void ProcessFireBallVolley();
    void ProcessFireArrow();
    void ProcessBlitzBeat();

    // ---- Owner sprite, tint and copy kinds -----------------------------------
    void ProcessAqua();
    void ProcessChristmas();
    void ProcessDarkBreath();
    void ProcessChimneySmoke();
    void ProcessCloaking();  // owner drawn translucent
    void ProcessHalluTrail();  // hallucination copies along a moving spawn point

    // ---- Sound-timetable keyframe kinds --------------------------------------
    void LaunchAlphaDownRing(float heightSpeed, int lifeTime);  // one rising ring primitive
    bool ProcessMagicianThunderStorm();  // sounds by frame, then keyframe step
    bool ProcessInvenom();
    bool ProcessProvoke();
    bool ProcessStMvp();
    bool ProcessSkidTrap();
    bool ProcessMagnificat();
    bool ProcessResurrection();
    bool ProcessRecovery();
    bool ProcessSanctuary();
    bool ProcessImpositio();
    bool ProcessLexAeterna();
    bool ProcessLexDivina();
    bool ProcessSuffragium();
    bool ProcessMeteo();  // sounds and camera shakes, then keyframe step
    bool ProcessMeteor();
    bool ProcessQuagmire();
    bool ProcessWeaponRepair();
    bool ProcessWeaponPerfection();
    bool ProcessMaximizePower();
    bool ProcessSpringTrap();
    bool ProcessKyrieEleison();
    bool ProcessMagnus();
    bool ProcessPoisonReact();
    bool ProcessVenomSplasher();
    bool ProcessTwoHandQuicken();  // result ignored by the dispatcher
    bool ProcessRefineSuccess();
    bool ProcessRefineFailed();
    bool ProcessHitQuake();  // hit burst at frame 0, short shakes, then keyframe step
    bool ProcessStrAtTarget();  // keyframe step drawn at the target point
    bool ProcessConcentration();
    bool ProcessConcentrationLate();
    bool ProcessFlashCombo();
    bool ProcessLuxAnima();
    bool ProcessElementalShield();

    // ---- Sprite particle kinds -----------------------------------------------
    void ProcessYellowRingParticles();
    void ProcessSteal();
    void ProcessSight();
    void ProcessParticle2Spiral();
    void ProcessChimneySmokePuffs();
    void ProcessTorch();
    void ProcessPoisonHit();
    void ProcessBlueRingParticles();
    void ProcessSightRasher();
    void ProcessParticle1Column();
    void ProcessYellowRingSparks();
    void ProcessRemoveTrap();
    void ProcessSnow();
    void ProcessParticle3Burst();
    void ProcessParticle3BurstOnGround();
    void ProcessSightFaint();
    void ProcessThunderStormSprite();
    void ProcessPoisonAttackParticles();  // no effect id selects it

    // ---- Bolt and thunder-ball kinds -----------------------------------------
    void ProcessSpiritStrike(bool variant);
    void ProcessWaterBallSprite();
    void ProcessFireBallSpear();
    void ProcessShockwaveTrap(int unused = 0);  // the dispatcher passes 0; no argument is read
    void ProcessThunderPang(bool variant);

    // ---- Ground marker and ring kinds ----------------------------------------
    void ProcessTeleportRing();
    void ProcessReadyPortalRings();
    void ProcessBlueRingPillar();
    void ProcessLockOn();
    void ProcessWaterOut();
    void ProcessYellowRingPulse();
    void ProcessLockOnLevel();
    void ProcessPartyMark();
    void ProcessWaterBallRings();
    void ProcessKingsGrace();
    void ProcessBlastBreakRings();
    void ProcessMagicCircle();  // no effect id selects it

    // ---- Glow, flash and aura kinds ------------------------------------------
    void ProcessIncAgiDex();
    void ProcessIncAgility();
    bool ProcessConcentrationGlow();  // false ends the effect
    bool ProcessAcCenter2Glow();  // false ends the effect
    bool ProcessSignum();  // keyframe step result
    void ProcessAlphaCenterSparks();
    void ProcessBashRingLiner();
    void ProcessOverThrust();
    void ProcessStoneCurse();
    void ProcessSand();
    void ProcessPondWater();

    // ---- Textured spell kinds ------------------------------------------------
    void ProcessIceArrow();
    void ProcessIceWallStones();
    void ProcessNapalmBeat();
    void ProcessSonicBlow();
    bool ProcessFrostGale();  // keyframe step result

    // ---- Owner colour and after-image kinds ----------------------------------
    void ProcessBlurTint();
    void ProcessHalluTint();
    void ProcessHallu2Tint();
    void ProcessHalluNpcTint();

    // ---- Status icon row and small helpers -----------------------------------
    void ProcessStatusIconRow();  // column of status icons at the screen's right edge
    CEZeffectRes* SetStrResource(const char* name);  // loads the keyframe resource; nothing calls it

    // ---- Shared primitive launchers ------------------------------------------
    void LaunchTexturePrim23(const char* texture, int8_t style);  // style '!' (33) gives the brighter kind-25 variant
    void LaunchTexturePrim30(int alphaBase, const char* texture, int8_t style);
    void LaunchTexturePrim89(const char* texture, int index, int8_t style);
    void LaunchPrim64(const char* texture, int8_t style);
    void LaunchNotePrim47(const char* texture, int8_t style);
    void LaunchPrim82(const char* texture, int8_t style);
    void LaunchTexturePrim53(const char* texture, int8_t style);
    void LaunchRayPrim70(int8_t style);
    void LaunchGlowPrim29(int8_t style);
    // One child primitive as the later kinds launch it: kind, render flags 5,
    // the effect's lifetime, then these textures (entry i from name i; none
    // leaves the array alone). Null without a world.
    CEffectPrim* LaunchKindPrim(int kind, std::initializer_list<const char*> textures = {});
    // Numbered texture names: the printf pattern with first, first + step, ...
    // up to last.
    struct NumberedTextures {
        const char* pattern = nullptr;
        int first = 0;
        int last = -1;
        int step = 1;
    };
    // Loads the ranges in order into one array; without any name the
    // primitive keeps no array, so it has nothing empty to draw.
    static void SetNumberedTextures(CEffectPrim* prim, std::initializer_list<NumberedTextures> ranges);

    // ---- Sprite effects by argument ------------------------------------------
    void ProcessSpriteEffect(int8_t arg);  // one kind-5 sprite chosen by the argument table
    // The direction in which the effect is seen on screen, whole degrees
    // 0..359: from the target point to the effect, turned by the camera.
    int ScreenDirection() const;

    // ---- Facing sprites, ground sprites and spark particles ------------------
    void ProcessFacingSprite(uint8_t variant);
    void ProcessDemonstration();
    void ProcessRingSprite();  // no effect id selects it
    void ProcessGhostBats(uint8_t variant);
    void ProcessParticleSparks();
    void ProcessParticleBurst(uint8_t variant);

    // ---- Casting circles and letter rings ------------------------------------
    void ProcessCastCircle(const char* texture);
    void ProcessBlueCastCircle();
    void ProcessBlackCastCircle(uint8_t soundSwitch);  // 0 plays the begin-spell sound
    void ProcessWhiteYellowCircle();
    void ProcessAsura(uint8_t variant);
    void ProcessSoulLetters(int unused);  // the integer argument is not read

    // ---- Ring sets, fans, towers and crosses ---------------------------------
    void ProcessEmpShockRing(const char* texture);
    void ProcessEmpShockPulse(const char* texture, uint8_t ignored);
    void ProcessCloudRings(const char* texture);
    void ProcessTiltedRingFan(const char* texture);
    void ProcessHalfRing(const char* texture);
    void ProcessNestedRings(const char* texture);
    void ProcessFireWall(const char* texture, uint8_t ignored);
    void ProcessWideningRings(const char* texture, uint8_t size, int unused1 = 0, int unused2 = 0);  // the dispatcher passes two more zeros
    void ProcessSingleRing(const char* texture, uint8_t size, int unused1 = 0, int unused2 = 0);  // the dispatcher passes two more zeros
    void ProcessFourRingTower(const char* texture);
    void ProcessOpenRingPair(const char* texture, uint8_t size, int variant);
    void ProcessOpenRingStack(const char* texture);
    void ProcessCrossPillar(int colourSwitch);  // non-zero: black rings
    void ProcessGrandCross(int alpha, int colourSwitch);
    void ProcessMagicTarget();

    // ---- Styled ring walls, glass walls and heals ----------------------------
    void ProcessPortal();
    void ProcessTeleportation(const char* texture);
    bool ProcessGlassWallRings(const char* texture);  // true while m_frame != m_lifeTime
    bool ProcessGlassWallRise(const char* texture, int variant);  // true while m_frame != m_lifeTime
    void ProcessStyledHealRings(const char* texture, int variant);
    void ProcessHealSparkle();
    void ProcessMaximizePowerSword(const char* texture);
    void ProcessKyrieGuard(const char* texture, int variant);

    // ---- Marks, glints and icon items ----------------------------------------
    void ProcessFullbRing(int variant);
    void ProcessSkillIcon(const char* texture, int frameWord, int modeWord);  // launches when m_frame equals frameWord
    void ProcessFreezeMark(const char* texture);
    void ProcessRandomGlint(const char* texture);
    void ProcessTiltedMark(const char* texture, int variant);
    void ProcessTwirl(const char* texture, uint8_t size);
    void ProcessSafetyLine(const char* texture, uint8_t variant);
    void ProcessOffsetRings(const char* texture, int mode);
    void ProcessThunderstormParticle();
    void ProcessLateGlow(const char* texture);  // launches at frame 100
    void ProcessShockwaveCross(int angle);
    void ProcessUpperColumns(const char* texture, uint8_t style);
    void ProcessWedding(const char* texture, int silentFlag);
    void ProcessFootprint(const char* texture, int bigFlag);
    void ProcessExplosionBall(const char* texture, int startFrame, int sizeCode);

    // ---- Pillars, slashes, element circles and sprays ------------------------
    void ProcessStyledPillars(const char* texture, int code);
    void ProcessSlashFan(int directionFlag);  // launches at frame 40
    void ProcessLineBurst(int code);
    void ProcessElementCircle(int code);
    void ProcessSuperSparks(int count, uint8_t style);
    void ProcessSuperSparksWide(int count, uint8_t style);
    void ProcessCloudColumns(const char* texture, int code);
    void ProcessSoulChange(int variant);
    void ProcessStoneIceBurst();

    // ---- Electric rings ------------------------------------------------------
    void ProcessElecArcs(uint8_t style, int tiltBase);  // tiltBase is not read
    void ProcessElecRingsEarly(uint8_t style, int tiltBase);
    void ProcessElecRingsMiddle(uint8_t style, int tiltBase);
    void ProcessElecRingsLate(uint8_t style, int tiltBase);

    // ---- Sky layers, snow, torches and waterfalls ----------------------------
    void ProcessCloudsAndStars(int variant);
    void ProcessSnowLayers(uint8_t style);
    void ProcessTorchFlames(int variant);
    void ProcessRedTorch(uint8_t style);
    void ProcessWaterfallCurtain(uint8_t style, int heightMode, int textureSet);

    // ---- Ring-wall sets ------------------------------------------------------
    void ProcessRingWallSet(const char* texture, int8_t style);
    void ProcessYellowRingWall(const char* texture, int8_t style);
    void ProcessTallRingSet(const char* texture, int8_t style);
    void ProcessRisingRingSet(const char* texture, int8_t style);

    // ---- Staged and timed ring effects ---------------------------------------
    void ProcessVioletRingStages(int style);
    void ProcessVioletRingCloud(int style);
    void ProcessCloudSwirl(int mode);
    void ProcessReadyPortal();
    void ProcessWhiteRingPulse();  // launches on every 100th frame
    void ProcessEndlessRingArcs(const char* texture, int style);
    void ProcessWideRingArcs(const char* texture);
    void ProcessTargetRingArcs(const char* texture);
    void ProcessBlueTargetRingArcs();
    void ProcessOffsetRing(const char* texture, float x, float z);
    void ProcessTeleportRingWalls(const char* texture, int s);  // s is used as a 16-bit value
    void ProcessBlastBreak(const char* texture);
    void ProcessWingQuads(const char* texture);
    void ProcessFacingHalfRing(const char* texture, uint8_t ignored);
    void ProcessHealEffect(const char* texture, int variant);

    // ---- Thrown objects, beams and aimed streaks -----------------------------
    void ProcessThrownItems(const char* texture, float speed, uint8_t style);
    void ProcessStolenCoins(const char* texture);
    void ProcessWhiteStreaks(int mode);
    void ProcessShieldBoomerang(const char* texture);
    void ProcessBlueIvyThrow();
    void ProcessBlueIvy();
    void ProcessBoomerangVolley(const char* texture);
    void ProcessThunderCenter();
    void ProcessAlphaCenterBeam();
    void ProcessAlphaCenterBeamWide();
    void ProcessCloudBeam(int mode);
    void ProcessSharpShootingStreaks();
    void ProcessArrowVulcanStreaks();
    void ProcessCloudHits();

    // ---- Wind and wave sweeps ------------------------------------------------
    void ProcessFlyingKickWind(const char* texture, int variant);
    void ProcessWindSealGusts(const char* texture, int variant);
    void ProcessWindBurstCross(const char* texture);
    void ProcessWindMagic(const char* texture);
    void ProcessEnergyRelease(int variant);
    void ProcessSonicWave(int variant);
    void ProcessPurpleSlash(int angle);

    // ---- Spark, light and debris showers -------------------------------------
    void ProcessPokSparkShower(const char* texture, int mode);  // the texture is not read
    void ProcessPokSparkStream(const char* ignored, int variant);  // no effect id selects it
    void ProcessThunderSparks();
    void ProcessThunderBall(const char* ignoredTexture, int mode);
    void ProcessPokConfetti();
    void ProcessFallingItem(const char* texture, int variant);
    void ProcessOrbitLights(const char* texture, uint8_t ignored);
    void ProcessItemRain(int variant);
    void ProcessPeongBurst(const char* texture, int baseAngle, int launchFlag);
    void ProcessWhitelightSwirl(const char* texture);  // no effect id selects it
    void ProcessWhitelightSparks(const char* texture, int launchFlag);
    void ProcessSoulCasting(const char* texture);
    void ProcessWhitelightOrbits(const char* texture, int variant);

    // ---- Magic circles, squares, fans and ground glows -----------------------
    void ProcessGroundMagicCircle(const char* texture, int style);
    void ProcessMagicCircleGlints(const char* texture, int8_t lift, int variant);
    void ProcessPikaDisc(const char* texture);
    void ProcessEndlessDisc(const char* texture, int style);
    void ProcessPoisonGlow(int variant);
    void ProcessTintedGlow(int mode, uint8_t c1, uint8_t c2, uint8_t c3);  // colour word c3<<16 | c2<<8 | c1
    void ProcessMagicGreenSquare(int angle);
    void ProcessMagicBlueSquare(int angle);  // launches on every call
    void ProcessMagicBlueSquareFlat(int angle);
    void ProcessFireIvyFan(const char* texture, int baseTilt, uint8_t ignored);
    void ProcessIvyFan(const char* texture, int baseTilt, int mode);
    void ProcessStormColumn(const char* texture, int variant);
    void ProcessLensFlares(const char* texture, int style);
    void ProcessLensFlaresLate(const char* texture, int style);

    // ---- Ray bursts and crackles ---------------------------------------------
    void ProcessWhiteRayBurst(int mode);
    void ProcessLateWhiteRays(int mode);
    void ProcessAimedWhiteRays(int mode);
    void ProcessSparkCrackle(const char* texture);

    // ---- Petal, leaf, wing, valentine and stop-sign sprites ------------------
    void ProcessSakuraPetals();
    void ProcessMapleLeaves();
    void ProcessSakuraFireArrows();
    void ProcessAngelWings(int variant, int ignored);
    void ProcessValentine(int variant);
    void ProcessConfineSprite(int variant);

    // ---- Sound-only effects, after-images, shouts and footprint trails -------
    void ProcessSageMagicRod();
    void ProcessFireworkSound();
    void ProcessScreamOrFrostJoke(int variant);  // sent on as a signed byte with message 165
    void ProcessAfterImages();
    void ProcessFastAfterImages();

    // ---- Monster-sprite and sprite-primitive effects -------------------------
    void ProcessMonsterSprites(uint8_t variant);
    void ProcessMavka(uint8_t variant);
    void ProcessMEfSprites(uint8_t variant);
    void ProcessDigitalSpace(int id);  // the effect id itself

    // ---- Sprite projectiles --------------------------------------------------
    void ProcessRocketPunch();
    void ProcessRocketPunchGreen();
    void ProcessFireBall();
    void ProcessFireBallPale();

    // ---- Ring columns --------------------------------------------------------
    void ProcessBubbleColumn(int alpha, const char* texture, uint8_t style);  // texture not read
    void ProcessWaterTopColumn(int alpha, const char* texture, uint8_t style);  // texture not read
    void ProcessSpellColumn(int alpha, const char* texture, uint8_t style);  // texture not read
    void ProcessSevereRainstormMusic(int alpha, const char* texture, uint8_t style, float radius);  // texture not read
    void ProcessRingColumn(int alpha, const char* texture, uint8_t style);
    void ProcessBubbleColumnPair();  // no effect id selects it

    // ---- Water, bubble and sheet effects -------------------------------------
    void ProcessWaterfall(const char* name, int a, int b, int t);  // name not read
    void ProcessWaterDrops(int a, int b);
    void ProcessWaterSpray(int unused1 = 0, int unused2 = 0);  // the dispatcher passes (0, 0); shaped by m_param
    void ProcessWaterSheet(int unused = 0);  // the dispatcher passes 0; shaped by m_param
    void ProcessBubbleTrail(const char* name, int flag);  // name not read
    void ProcessAimedTrail(const char* texture, int flag);  // no effect id selects it
    void ProcessDustTorch(const char* name, int s, int a);  // name not read
    void ProcessWComp(const char* first, const char* second, int unused);  // last argument not read

    // ---- Layered ring sets ---------------------------------------------------
    void ProcessHealCloud();
    void ProcessParticleRing(const char* texture, int style);
    void ProcessWhiteRings(const char* texture);
    void ProcessCircleDisc(const char* texture, int style);
    void ProcessRingBurst(const char* texture, int style);
    void ProcessRingBurstToTarget(const char* texture, int style);
    void ProcessRingWhiteSet(int style);
    void ProcessRingWhiteSetSized(int size);

    // ---- Shockwaves, sprays and bursts ---------------------------------------
    void ProcessShockwaveRing(const char* texture, int unused1 = 0, int unused2 = 0);  // the dispatcher passes two more zeros
    void ProcessShockwaveWide(const char* texture, int unused1 = 0, int unused2 = 0);
    void ProcessShockwaveFlat(const char* texture, int unused1 = 0, int unused2 = 0);
    void ProcessAlphaCenterWave(const char* texture, int unused1 = 0, int unused2 = 0);
    void ProcessShockwaveDouble(const char* texture, int unused1 = 0, int unused2 = 0);
    void ProcessAlphaCenterSphere(const char* texture, int style, int unused = 0);  // the dispatcher passes one more zero
    void ProcessStoneBurst(const char* texture, int unused = 0);  // the dispatcher passes one more zero
    void ProcessElecRing(int unused, int style);  // first argument not read
    void ProcessFreezingStick(const char* texture, int value);
    void ProcessFreezeBurst(const char* texture, int style);

    // ---- Scattered particles -------------------------------------------------
    void ProcessWhiteLight(int style);
    void ProcessPokBurst(const char* texture, int style);
    void ProcessSnowBurst(const char* texture, int style);
    void ProcessCloudHit();
    void ProcessCloudHitLarge();
    void ProcessThunderOrbs(int unused);  // argument not read; the count comes from m_targetPos.x
    void ProcessRedOrbs(int style);  // no effect id selects it

    // ---- Aimed lines and music notes -----------------------------------------
    void ProcessLine3Burst(int a);
    void ProcessThrowLines(int a, const char* texture);
    void ProcessYellowLines(int a);
    void ProcessLineBeam(int style, const char* texture);
    void ProcessMelodyFan(const char* texture, int style);
    void ProcessMelodyNotes(const char* texture, int style);
    void ProcessMelodyRise(const char* texture, int style);

    // ---- Ground decals and markers -------------------------------------------
    void ProcessQuadVortex(int style);
    void ProcessEpiTree(const char* texture, int style);
    void ProcessRotationCounter(const char* texture, int style, int unused = 0);  // the dispatcher passes one more zero
    void ProcessWhiteLightPillar(const char* texture, int style);
    void ProcessWhiteFlash(const char* texture, int unused = 0);  // the dispatcher passes one more zero

    // ---- Screen-anchored sparks and small effect hooks -----------------------
    void ProcessAcCenterSparks(int unused);  // argument not read
    void ProcessAcCenterSparksTinted(int style);
    void ProcessBeginSpellRings();
    void ProcessYBFireBegin();  // no effect id selects it
    void ProcessDarkCloaking();
    bool ProcessStrUntilDone();  // keyframe step result
};
