#pragma once
// One drawable part of a skill effect: a screen quad, a ring of quads, a
// trail, a burst of particles... chosen by a kind number 0..173. The owning
// effect launches it, sets its public fields directly and keeps it in its
// child list; the world steps it once per logic tick and draws it once per
// frame, and each of the two dispatches by kind through PrimKindTable.
//
// Of the render-object part a primitive uses pos, visible, curAction (the
// sprite action), curMotion (the frame index: into textures, or the sprite
// frame) and angle (the facing in degrees).
//
// A primitive is about 87 KB: its segments and faces live inline, so that a
// tick or a frame allocates nothing; the renderer's lists point at the faces
// until the frame is presented. Faces are made on first use, so a launch
// writes (and the system maps) only the first 9 KB. Main thread only.
#include "3dlib/Matrix.h"
#include "3dlib/Vector3.h"
#include "3dlib/renderer/RenderPrimitives.h"
#include "actor/CRenderObject.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

class CTalEffectBase;
class CTexture;

// One ring band; the first band's enabled byte is the mode byte of kinds 0
// and 16, and camera-facing kinds keep the view angles in the tags of the
// first two bands.
struct RingBand {
    uint8_t enabled = 0;
    int16_t alpha = 0;
    int16_t tag = 0;
    int16_t arc = 0;
    float amplitude = 0.0f;
    int32_t ticks = 0;
    int16_t startAngle = 0;
    float heights[21] = {};
    uint8_t reached[21] = {};
    int16_t tilt = 0;
    float size = 0.0f;
    Vector3 points[4] = {};
};

// One trail segment: a copy of the primitive's state at some tick.
struct PrimSegment {
    Vector3 pos;
    float segParams[12] = {};
    float paramFloat14 = 0.0f;
    float scale = 0.0f;
    float direction = 0.0f;
    Matrix matrix;
    int32_t red = 0, green = 0, blue = 0;
    float alpha = 0.0f;
    uint32_t packed = 0;
};

// A face the render lists point at directly, read in place until the frame
// is presented: the header's fixed fields (three corners, no indices, a
// triangle list) are set once, so a render step writes only the corners,
// the texture and the blends, and no pooled copy of the header is made.
// The corners hide RPFace::vertices, which points at them.
struct PrimFace : RPFace {
    TLVertex vertices[3];

    PrimFace();
    PrimFace(const PrimFace& other);
    PrimFace& operator=(const PrimFace& other);
};

// The face records of one primitive, inline (the render lists point into
// them until the frame is presented), but made only when first used: most
// kinds draw a few dozen of the 512, and a launch must not pay for the rest.
class PrimFaceStore {
public:
    static constexpr int kCount = 512;

    PrimFaceStore() = default;
    PrimFaceStore(const PrimFaceStore&) = delete;
    PrimFaceStore& operator=(const PrimFaceStore&) = delete;

    PrimFace& operator[](size_t index) {
        if (index >= ready_) Prepare(index);
        return Slots()[index];
    }
    const PrimFace& operator[](size_t index) const { return const_cast<PrimFaceStore&>(*this)[index]; }
    // Faces made so far.
    size_t Ready() const { return ready_; }

private:
    void Prepare(size_t index);
    PrimFace* Slots() { return std::launder(reinterpret_cast<PrimFace*>(storage_)); }

    size_t ready_ = 0;
    // Left unwritten until a face is made in it.
    alignas(PrimFace) unsigned char storage_[kCount * sizeof(PrimFace)];
};

// Blend values of the face records.
enum PrimBlend : int32_t {
    kPrimBlendZero = 1,
    kPrimBlendOne = 2,
    kPrimBlendSrcAlpha = 5,
    kPrimBlendInvSrcAlpha = 6,
};

class CEffectPrim : public CRenderObject {
public:
    static constexpr int kKindCount = 174;
    static constexpr int kSegmentCount = 50;
    static constexpr int kFaceCount = 512;
    // AddQuad and AddStripQuad add nothing once this many faces are used.
    static constexpr int kFaceLimit = 510;
    // The mode byte (first band's enabled byte) of a status icon with a
    // countdown (kind 0), and of a kind 16 that also steps without ticks.
    static constexpr int8_t kModeStatusIcon = 98;
    static constexpr int8_t kModeEveryFrame = 99;

    CEffectPrim();
    ~CEffectPrim() override;

    // Primitives come from a pool: effects launch and end them by the hundred.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    void Init(CTalEffectBase* owner, int kind, float dx, float dy, float dz);
    // False ends the primitive (the world deletes it).
    bool OnProcess() override;
    void Render(const Matrix& view) override;
    // Message 24 detaches the primitive from its owner; others are ignored.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    // Whether the world's call in a frame without logic ticks steps it.
    bool StepsWithoutTicks() const override;
    // Each illegal kind is reported once a run; tests start afresh.
    static void ForgetReportedIllegalKinds();

    // ---- Shared steps ---------------------------------------------------------
    // One tick of the opacity; rewrites packedColor.
    void StepAlpha();
    // One tick of the frame animation over textureCount / the sprite
    // action's frames; false: the animation ended and so does the primitive.
    bool StepTextureFrame();
    bool StepSpriteFrame();
    // The current state into segments 0..segmentCount-1.
    void CopyToSegments();
    // Each byte is overwritten only where the owner overrides that channel.
    void GetOwnerColor(uint8_t& red, uint8_t& green, uint8_t& blue) const;
    // Two faces of one quad of a ring band, coloured by the preset that the
    // integer part of scale selects; p1..p4 are relative to pos. alpha2 is
    // not read. A quad no pixel would show (FaceShows) takes its records and
    // is not queued.
    void AddStripQuad(int& faceCounter, int segmentIndex, int16_t alpha, int16_t alpha2, const Vector3& p1,
                      const Vector3& p2, const Vector3& p3, const Vector3& p4, const Matrix& view,
                      uint8_t textureIndex);
    // Two faces of one quad: a (u0, v1), b (u1, v1), c (u1, v0), d (u0, v0).
    // blendMode 0 additive, 10 opaque, 99 alpha blend no override changes,
    // other alpha blend; depthMode 0 plain, 1 in front, 2 pulled toward the
    // camera, 3 screen-aligned in front. Without absolute, pos is added.
    void AddQuad(int& faceCounter, int16_t alpha, Vector3 a, Vector3 b, Vector3 c, Vector3 d, const Matrix& view,
                 int16_t blendMode, int8_t textureIndex, bool absolute, uint8_t red, uint8_t green, uint8_t blue,
                 float v0, float v1, float u0, float u1, uint8_t depthMode);
    // Two faces of one stripe quad of the rainbow arch: like AddQuad, but u
    // runs across the stripe (1 at p1, 0 at p3) and v along the arch by
    // segment / 21. alphaBlend false adds the colour. alpha2 is not read.
    void AddRainbowQuad(int& faceCounter, int segmentIndex, int16_t alpha, int16_t alpha2, const Vector3& p1,
                        const Vector3& p2, const Vector3& p3, const Vector3& p4, const Matrix& view, bool alphaBlend,
                        uint8_t red, uint8_t green, uint8_t blue);
    // One face into record counter, then the next; false once the records are used up.
    bool EmitFace(int& counter, const TLVertex& a, const TLVertex& b, const TLVertex& c, CTexture* texture,
                  int32_t srcBlend, int32_t destBlend, uint32_t flags);
    // False for a face whose vertices all have alpha 0: the frame's alpha
    // test drops every texel of it, since a primitive's faces draw in stage
    // mode 0 in every list, whose alpha is the texture's times the vertices'.
    static bool FaceShows(uint32_t a, uint32_t b, uint32_t c) { return ((a | b | c) >> 24) != 0; }
    // False: nothing of the primitive is drawn this frame (effects switched
    // off, or its player character is hidden).
    bool PassesEffectFilter() const;
    // Moves the segments one place toward the end and writes the current
    // state into segment 0, tapering alpha and scale along the trail.
    void PushTrailSegment();
    // Turns four points about the origin: about X by pitch, then about Y by
    // yaw (whole degrees).
    static void RotateCorners(Vector3& p1, Vector3& p2, Vector3& p3, Vector3& p4, int yaw, int pitch);
    // The view angles of the camera into the tags of bands 0 and 1.
    void UpdateViewAngles();
    // The texture at an index, null outside 0..textureCount-1 or without textures.
    CTexture* TextureAt(int index) const;
    // ARGB of alpha and the low bytes of red, green and blue.
    uint32_t PackColor() const;

    // ---- Fields (set directly by the launching effect) ------------------------
    int32_t switched = 0;
    int32_t stage = 0;
    CTalEffectBase* owner = nullptr;
    CTexture** textures = nullptr;  // textureCount entries, new[] by the launcher, freed here
    int32_t arrived = 0;
    int32_t alphaSpeedKeysOn = 0;
    int32_t alphaKeysOn = 0;
    int32_t radiusKeysOn = 0;
    int32_t autoFadeStarted = 0;
    Matrix matrix;
    Matrix rotation;
    uint32_t packedColor = 0xFFFFFFFFu;
    int32_t renderFlags = 1;
    uint8_t useRenderFlags = 0;
    int32_t period = 0;
    int32_t kind = 0;
    int32_t stopFrame = 0;
    int32_t keyIndex = 0;
    uint32_t motionFlags = 0;
    int32_t counter = 0;
    int32_t lifeTime = 100;
    int32_t animDelay = 4;
    int32_t paramInt1 = -1;
    int32_t fadeOutFrame = -1;
    int32_t segmentCount = 1;
    int32_t paramInt2 = 0;
    int32_t switchFrame = -1;
    int32_t textureCount = 1;
    int32_t paramInt3 = 0;
    int32_t paramInt4 = 0;
    int32_t red = 255, green = 255, blue = 255;
    int32_t redSpeed = 0, greenSpeed = 0, blueSpeed = 0;
    uint8_t loopAnim = 1;
    std::vector<float> keyFrames;
    std::vector<float> keyValues;
    std::vector<float> keyAlphaMax;
    std::vector<float> keyExtra;
    float paramFloat1 = 36.0f;
    Vector3 axis;
    float switchSpeed = 0.0001f;
    float switchSpeedAccel = 0.0001f;
    Vector3 switchVelocity;
    Vector3 switchExtra;
    float speed = 0.0f;
    float speedAccel = 0.0f;
    float switchWidthAccel = 0.0001f;
    float switchWidthSpeed = 0.0001f;
    float switchHeightSpeed = 0.0001f;
    float switchHeightAccel = 0.0001f;
    float alphaMax = 254.0f;
    float alphaMin = 0.0f;
    float v0 = 0.0f, v1 = 1.0f;
    float paramFloat2 = 0.0f, paramFloat3 = 0.0f, paramFloat4 = 0.0f, paramFloat5 = 0.0f;
    float paramFloat6 = 0.0f, paramFloat7 = 0.0f, paramFloat8 = 0.0f, paramFloat9 = 0.0f;
    float direction = 0.0f;
    float pitch = 0.0f;
    float spin = 0.0f;
    float scale = 1.0f;
    float paramFloat10 = 0.0f, paramFloat11 = 0.0f;
    float alpha = 254.0f;
    float alphaSpeed = 0.0f;
    float fadeOutFactor = 1.0f;
    float paramFloat12 = 0.0f;
    float pitchSpeed = 0.0f;
    float spinSpeed = 0.0f;
    float paramFloat13 = 0.0f;
    float pitchAccel = 0.0f;
    float spinAccel = 0.0f;
    float paramFloat14 = 0.0f;
    float paramFloat15 = 0.0f, paramFloat16 = 0.0f;
    float width = 0.0f, widthSpeed = 0.0f, widthAccel = 0.0f;
    float height = 0.0f, heightSpeed = 0.0f, heightAccel = 0.0f;
    float maxHeight = 100.0f;
    Vector3 velocity;
    Vector3 origin;
    Vector3 offset;
    Vector3 base;
    Vector3 paramVec;
    Vector3 acceleration;
    float segParams[12] = {};
    // Screen-aligned quads (depth mode 3) rise by this factor of their lift.
    float liftFactor = 1.0f;
    // Ended by the world's primitive budget; deleted once the world lets it go.
    bool endedByBudget = false;
    RingBand bands[4];
    PrimSegment segments[kSegmentCount];
    PrimFaceStore faces;

    // The mode byte of kinds 0 and 16.
    int8_t Mode() const { return static_cast<int8_t>(bands[0].enabled); }
    Vector3 Pos() const { return {pos[0], pos[1], pos[2]}; }
    void SetPos(const Vector3& p) {
        pos[0] = p.x;
        pos[1] = p.y;
        pos[2] = p.z;
    }
    // The owner's position, or the own one without an owner.
    Vector3 OwnerPos() const;

private:
    // The far edge of the last strip quad, projected: the next quad of a
    // ring starts on it, so each ring point is projected once a frame.
    // Valid within one render step.
    struct StripEdge {
        bool valid = false;
        const Matrix* view = nullptr;
        Vector3 bottom, top;
        TLVertex bottomVertex, topVertex;
    };
    StripEdge stripEdge_;
};

// The direction of (x, y) in whole degrees 0..359; 180 for a zero vector.
void FloatVectorAngle(float x, float y, uint16_t& angle);
// A float truncated toward zero, saturated to the int range; NaN gives 0.
// Launchers' fields may hold anything, and a plain cast of a huge value is undefined.
int PrimToInt(float value);
// Whole degrees of a float angle as the tables reduce them (sign kept); a
// non-finite angle reads as 0.
int PrimDegrees(float degrees);
// A cleared vertex (colour 0, specular 0xFF000000, u and v 0) projected through view.
void MakeScreenVertex(TLVertex& out, const Matrix& view, const Vector3& point);
// The same with its colour and texture coordinates.
TLVertex MakeScreenVertex(const Matrix& view, const Vector3& point, uint32_t colour, float u, float v);
