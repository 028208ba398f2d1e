#pragma once
// A game object drawn from sprite actions: a world position and facing, a
// draw colour, a sprite and an action resource, and the animation clock that
// turns elapsed time into the frame to draw (plain, timed or staged motions).
#include "gamestate/CInstantVar.h"
#include "world/CGameObject.h"

#include <cstdint>
#include <string>

class CActRes;
class CRes;
class CSprRes;

// The screen box a sprite draw passes to the pick registration.
struct ScreenBox {
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
    float depth = 0.0f;
};

class CRenderObject : public CGameObject {
public:
    // 24 ms of the clock make one animation frame unit.
    static constexpr float kFrameMs = 24.0f;
    // The colour word that means "no override".
    static constexpr uint32_t kNoOverrideColor = 0xFFFF0000u;

    CRenderObject();
    ~CRenderObject() override;

    // A plain render object lives for one tick unless a subclass says otherwise.
    bool OnProcess() override { return false; }
    // When visible: the shadow, then the sprite.
    void Render(const Matrix& view) override;
    int GetDirection(float angle) override;

    virtual void AddToPickTree(const ScreenBox& /*box*/, float /*x*/, float /*y*/) {}
    virtual void SetScreenPos(float x, float y);
    // The second argument carries no meaning; motionType 0 loops, 1 plays once.
    virtual void SetAction(int action, int ignored, int motionType);
    virtual void ProcessMotion();
    // The layer drawing hooks of the sprite drawing.
    virtual bool ComputeLayerQuad() { return false; }
    virtual void DrawAfterImages() {}
    virtual void DrawRings() {}
    virtual void ShakeQuad() {}
    // The shadow and the sprite layers of the sprite drawing; nothing until
    // the sprite drawing fills them.
    virtual void DrawShadow(const Matrix& /*view*/, float /*scale*/) {}
    virtual void DrawSprite(const Matrix& /*view*/, bool /*flag*/) {}

    // A name that does not load leaves the resource null.
    void SetSprName(const std::string& name);
    void SetActName(const std::string& name);
    CSprRes* GetSprRes() const { return sprRes; }
    CActRes* GetActRes() const { return actRes; }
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
    // The sound events of the frames passed since the last call.
    void PlayFrameSounds();
    // The local player's position for its gid, a world actor's, else the
    // point mirrored through this object (and false).
    bool GetTargetPos(uint32_t gid, float out[3]) const;
    void SetSeqEndIn(uint32_t ms);
    void SetSeqStepTicks(uint8_t ticks) { seqStepTicks = ticks; }
    // motionSpeed = the delay of baseAction x factor (x the replay factor).
    void ScaleMotionSpeed(float factor);
    // The timed and the staged motions that ProcessMotion plays.
    void SetTimedMotion(int action, int first, int last, int holdAction, int holdMotion, int timed, uint32_t durationMs,
                        int loop);
    void SetStagedMotion(int a0, int m0, int a1, int m1, int a2, int m2, int a3, int m3, int a4, int m4, int timed,
                         uint32_t durationMs, int loop);

    float pos[3] = {};
    std::string paletteName;
    int32_t baseAction = 0;
    int32_t curAction = 0;
    int32_t curMotion = 0;
    int32_t soundAction = 0;
    int32_t soundMotion = 0;
    int32_t paletteId = 0;
    float angle = 0.0f;
    float zoom = 1.0f;
    float shadowZoom = 1.0f;
    float motionSpeed = 1.0f;
    float screenScale = 1.0f;
    float repeatCount = 1.0f;
    float speedFactor = 1.0f;
    int32_t motionType = 0;
    int32_t state = 0;
    int32_t restState = 0;
    int32_t offsetX = 0;
    int32_t rotationOffset = 0;
    int32_t depthBias = 0;
    uint32_t overrideColor = kNoOverrideColor;
    uint32_t hitTime = 0;
    uint32_t motionStartTime = 0;
    uint8_t colorB = 255, colorG = 255, colorR = 255, colorA = 255;
    uint8_t flatDepth = 0;
    uint8_t motionDone = 0;
    uint8_t motionFrozen = 0;
    uint8_t useOverrideColor = 0;
    uint8_t visible = 1;
    uint8_t shown = 1;
    uint8_t fixedDepth = 0;
    uint8_t colorLocked = 0;
    uint8_t drawShadow = 0;
    uint8_t pickable = 0;
    int32_t screenX = 0, screenY = 0;
    uint8_t groundLit = 1;
    uint8_t seqAction = 0, seqMotion = 0;
    uint8_t stageAction[5] = {}, stageMotion[5] = {};
    uint8_t seqLast = 0;
    uint8_t seqStepTicks = 10;
    uint8_t seqHoldAction = 0, seqHoldMotion = 0;
    uint8_t seqFirst = 0;
    int32_t timedMotionOn = 0;
    int32_t seqLoopOrTarget = 0;
    int32_t seqTimed = 0;
    int32_t seqHolding = 0;
    int32_t stagedMotionOn = 0;
    uint32_t seqTickCount = 0;
    uint32_t seqEndTime = 0;
    uint32_t fxFlags = 0;
    uint8_t drawnThisFrame = 1;
    int16_t textStyle = 0;
    // The word that allows effect 166 on the object; nothing sets it yet.
    int32_t effect166Allowed = 0;
    CSprRes* sprRes = nullptr;
    CActRes* actRes = nullptr;
    int32_t classId = 0;
    uint32_t gid = 0;
    uint8_t statePinned = 0;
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
