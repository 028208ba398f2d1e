#pragma once
// A game object drawn from sprite actions: a world position and facing, a
// draw colour, a sprite and an action resource, and the animation clock that
// turns elapsed time into the frame to draw (plain, timed or staged motions).
#include "gamestate/CInstantVar.h"
#include "world/CGameObject.h"

#include <cstdint>
#include <string>

class CActRes;
struct RPQuad;
class CRes;
class CSprRes;

struct CActClip;
struct CSprImage;

// The screen box a sprite draw passes to the pick registration.
struct ScreenBox {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float depth = 0.0f;
};

// An integer screen rectangle of a drawn layer.
struct ScreenRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One layer of a sprite as it goes to the screen: its edges in pixels (a
// mirrored layer has left > right), the reciprocal depths of its top and
// bottom edges, colour, rotation in degrees and the image.
struct LayerQuad {
    float top = 0.0f, left = 0.0f, bottom = 0.0f, right = 0.0f;
    float topDepth = 0.0f, bottomDepth = 0.0f;
    uint32_t colour = 0xFFFFFFFFu;
    int32_t rotation = 0;
    const CSprImage* image = nullptr;
};

// Where a layer goes: its index and order, the scale, the projected foot
// (screen point and view depth), the horizontal shift and extra offsets.
struct LayerPlacement {
    int layerIndex = 0;
    int orderIndex = 0;
    float scale = 1.0f;
    float footX = 0.0f, footY = 0.0f;
    float footDepth = 1.0f;
    float xShift = 0.0f;
    float extraX = 0.0f, extraY = 0.0f;
    bool upright = false;
};

// Render-list selectors of sprite quads.
constexpr uint32_t kSpriteBlendOpaque = 0x101;
constexpr uint32_t kSpriteBlendAdditive = 5;
constexpr uint32_t kSpriteBlendTranslucent = 1;

// Set by the status handlers while the local player sees monsters in
// place of everything (the monster view).
extern int g_monsterViewFlag;

class CRenderObject : public CGameObject {
public:
    // 24 ms of the clock make one animation frame unit.
    static constexpr float kFrameMs = 24.0f;
    // The colour word that means "no override".
    static constexpr uint32_t kNoOverrideColor = 0xFFFF0000u;

    CRenderObject();
    // For an object that names its own sprites at once: the placeholder's
    // are not looked up.
    struct NoPlaceholder {};
    explicit CRenderObject(NoPlaceholder);
    ~CRenderObject() override;

    // A plain render object lives for one tick unless a subclass says otherwise.
    bool OnProcess() override { return false; }
    void PrefetchStep() const override { __builtin_prefetch(reinterpret_cast<const char*>(this) + 64); }
    // When visible: the shadow, then the sprite.
    void Render(const Matrix& view) override;
    int GetDirection(float angle) override;

    bool GetWorldPosition(float out[3]) const override;

    virtual void AddToPickTree(const ScreenBox& /*box*/, float /*x*/, float /*y*/) {}
    virtual void SetScreenPos(float x, float y);
    // The second argument carries no meaning; motionType 0 loops, 1 plays once.
    virtual void SetAction(int action, int ignored, int motionType);
    virtual void ProcessMotion();

    // ---- Sprite drawing -------------------------------------------------------
    // The quad of one clip; false when it lies off the screen.
    virtual bool ComputeLayerQuad(const LayerPlacement& at, const CActClip& clip, const CSprImage& image,
                                  LayerQuad& quad, ScreenRect& rect);
    // Four copies of the layer fanning out (fx 0x1000).
    virtual void DrawAfterImages(const LayerQuad& quad, const void* palette, float factor, int bob);
    // Rings growing out of the layer (fx 0x200); they turn the base colour pale.
    virtual void DrawRings(LayerQuad& quad, const void* palette, uint32_t baseFlags);
    virtual void ShakeQuad(LayerQuad& quad);
    virtual void DrawShadow(const Matrix& view, float zoomFactor);
    // Every clip of (curAction, curMotion); monsterFlag allows the monster view.
    virtual void DrawSprite(const Matrix& view, bool monsterFlag);
    // The overlays of the draw-effect bits before a layer is drawn; answers
    // the layer's blend flags.
    uint32_t DrawLayerEffects(LayerQuad& quad, const CActClip& clip, const void* palette);
    // The overlays drawn after the layer (fx 0x100, 0x4000, 0x40000).
    void DrawFxOverlays(const LayerQuad& quad, const void* palette);
    void DrawTintQuads(const LayerQuad& quad, const void* palette, int red, int green, int blue);
    // One textured quad; palette 256 ARGB1555 words (null for true colour).
    // The quad of one sprite layer, borrowed from the renderer and not yet
    // queued; null without a renderer, an image or a texture.
    static RPQuad* MakeSpriteQuad(const LayerQuad& quad, const void* palette, uint32_t flags, float extraX = 0.0f,
                                  float extraY = 0.0f);
    void DrawSpriteBillboard(const LayerQuad& quad, const void* palette, uint32_t flags, float extraX, float extraY);
    void DrawSpriteBillboardMirrored(const LayerQuad& quad, const void* palette, uint32_t flags, float footX,
                                     float footY);
    void UpdateScreenPos(const Matrix& view);
    // Step 5 of the sprite scale (fx 0x10 and 0x400) applied to a value.
    float ScaleBySizeKind(float scale) const;
    void SpinOffset(int mode, float x, float y, float& outX, float& outY) const;
    // The vertical bob of the riding jobs, advancing its angle.
    int BobOffset();
    static void UnionRect(ScreenBox& box, const LayerQuad& quad);
    // 400 / the camera distance: overlays grow as the camera comes closer.
    static float ViewScale();
    // The palette a layer of this object draws with: the named palette while
    // paletteId is set (when it loads), else the sprite's own.
    const void* LayerPalette(const CSprRes* sprite) const;
    // The spin rotation of fx 0x40 at the current fxTimer.
    int SpinRotation() const;

    // The sprite and action files of one name (cut before its first '.'),
    // then action 0 looping.
    void SetSprActByName(const std::string& name);
    // A name that does not load leaves the resource null.
    void SetSprName(const std::string& name);
    void SetActName(const std::string& name);
    // The placeholder job's sprites, which every object shows until it gets its own.
    void TakePlaceholderSprites();
    // Holds the same sprite and action resources as another object, without
    // asking the resource manager again.
    void ShareSprites(const CRenderObject& other);
    CSprRes* GetSprRes() const { return sprRes; }
    CActRes* GetActRes() const { return actRes; }
    // Grows whenever the sprite or action resource is set: who set them
    // knows whether anyone else did since.
    uint32_t SpriteWrites() const { return spriteWrites_; }
    // The action resource's file name, or null.
    const char* GetActName() const;
    const char* GetSprName() const;
    // Faces the ground point; nothing when it is the object's own position.
    void FaceTo(float x, float z);
    float DistanceTo(float x, float z) const;
    float Distance3D(float x, float y, float z) const;
    // -1 keeps a byte.
    void SetColor(int a, int r, int g, int b);
    // Clamped to 0..255; nothing while colorLocked.
    void AddColor(int a, int r, int g, int b);
    uint32_t GetColorWord() const;
    void SetColorWord(uint32_t argb);
    // The sound events of the frames passed since the last call. The test
    // is inline: most objects of a crowd show no new frame on most ticks.
    void PlayFrameSounds() {
        if (soundMotion != curMotion || soundAction != baseAction) PlaySoundsSince();
    }
    void PlaySoundsSince();
    // The local player's position for its gid, a world actor's, else the
    // point mirrored through this object (and false).
    bool GetTargetPos(uint32_t gid, float out[3]) const;
    void SetSeqEndIn(uint32_t ms);
    void SetSeqStepTicks(uint8_t ticks) { seqStepTicks = ticks; }
    // Values not above 0 are ignored; a replay's speed factor applies.
    void SetMotionSpeed(float value);
    // motionSpeed = the delay of baseAction x factor (x the replay factor).
    void ScaleMotionSpeed(float factor);
    // The timed and the staged motions that ProcessMotion plays.
    void SetTimedMotion(int action, int first, int last, int holdAction, int holdMotion, int timed, uint32_t durationMs,
                        int loop);
    void SetStagedMotion(int a0, int m0, int a1, int m1, int a2, int m2, int a3, int m3, int a4, int m4, int timed,
                         uint32_t durationMs, int loop);

    // What one logic tick of a standing or walking object reads and writes,
    // next to the vtable pointer and the serial: in a crowd every actor is
    // stepped 60 times a second and its data comes from far caches, so the
    // fewer cache lines a step touches the better.
    float pos[3] = {};
    int32_t state = 0;
    int32_t baseAction = 0;
    int32_t curAction = 0;
    int32_t curMotion = 0;
    int32_t soundAction = 0;
    int32_t soundMotion = 0;
    float angle = 0.0f;
    float motionSpeed = 1.0f;
    int32_t motionType = 0;
    uint32_t motionStartTime = 0;
    uint32_t hitTime = 0;
    uint8_t colorB = 255, colorG = 255, colorR = 255, colorA = 255;
    uint8_t motionDone = 0;
    uint8_t motionFrozen = 0;
    uint8_t useOverrideColor = 0;
    uint8_t drawnThisFrame = 1;
    int32_t timedMotionOn = 0;
    int32_t stagedMotionOn = 0;
    uint32_t fxFlags = 0;
    uint32_t gid = 0;
    CActRes* actRes = nullptr;
    // Read on some ticks only: a finished motion, a hit flash, a gauge.
    float repeatCount = 1.0f;
    uint32_t overrideColor = kNoOverrideColor;
    float screenScale = 1.0f;
    int32_t screenX = 0, screenY = 0;

    std::string paletteName;
    int32_t paletteId = 0;
    float zoom = 1.0f;
    float shadowZoom = 1.0f;
    float speedFactor = 1.0f;
    int32_t restState = 0;
    int32_t offsetX = 0;
    int32_t rotationOffset = 0;
    int32_t depthBias = 0;
    uint8_t flatDepth = 0;
    uint8_t visible = 1;
    uint8_t shown = 1;
    uint8_t fixedDepth = 0;
    uint8_t colorLocked = 0;
    uint8_t drawShadow = 0;
    uint8_t pickable = 0;
    uint8_t groundLit = 1;
    uint8_t seqAction = 0, seqMotion = 0;
    uint8_t stageAction[5] = {}, stageMotion[5] = {};
    uint8_t seqLast = 0;
    uint8_t seqStepTicks = 10;
    uint8_t seqHoldAction = 0, seqHoldMotion = 0;
    uint8_t seqFirst = 0;
    int32_t seqLoopOrTarget = 0;
    int32_t seqTimed = 0;
    int32_t seqHolding = 0;
    uint32_t seqTickCount = 0;
    uint32_t seqEndTime = 0;
    // Phases of the draw effects.
    uint16_t fxTimer = 0;
    uint16_t fxTimer2 = 0;
    uint8_t pulsePhase = 0;
    // The value of the draw pass of fx 0x8000, written with it by effects.
    uint8_t fxCounter = 0;
    uint8_t ringPhase = 0;
    uint8_t glowAlpha = 0;
    // The size classes of fx 0x10 and 0x400 (0 keeps the size, 45 halves it).
    int32_t sizeKind = 0;
    int32_t sizeKind2 = 0;
    int32_t bobAngle = 0;
    int32_t bobLevel = 0;
    uint8_t weaponFlicker = 0;
    uint8_t statePinned = 0;
    int16_t textStyle = 0;
    // The word that allows effect 166 on the object; nothing sets it yet.
    int32_t effect166Allowed = 0;
    CSprRes* sprRes = nullptr;
    uint32_t spriteWrites_ = 0;
    int32_t classId = 0;
    CInstantVar vars;
    int32_t renderFlags = 0;

protected:
    // The frame step of ProcessMotion for the running timed or staged motion.
    void StepStagedMotion(int direction);
    void StepTimedMotion(int direction);
    // Shows the held or the current frame and ends a motion that is due
    // (running is its flag); true when the motion steps this tick.
    bool ShowSequenceFrame(int direction, int holdAction, int holdMotion, int32_t& running);
};

// The facing angle from the first ground point toward the second (degrees,
// 0 <= angle < 360), as FaceTo turns an object.
float AngleBetween(float x1, float z1, float x2, float z2);
// The direction of an angle relative to the camera without an object.
int GetDirectionOf(float angle, bool rounded);
// The angle relative to the camera in whole degrees 0..359 (0 without a game mode).
int GetRelativeAngle(float angle);
// The clock of animations, fades and throttles.
uint32_t ActorNow();

// While one lives, the clock above answers one reading, taken when first
// asked: the steps of one packet (state, balloon, motion) stamp one moment,
// and a virtual machine's slow clock is read once. Holds nest; the outermost
// one's reading stands until it goes.
class ActorClockHold {
public:
    ActorClockHold();
    ~ActorClockHold();
    ActorClockHold(const ActorClockHold&) = delete;
    ActorClockHold& operator=(const ActorClockHold&) = delete;
};
