#pragma once
// The draw of one player character, layer by layer: made by CPc::DrawLayers
// for one draw and gone after it. It walks the nine order positions, draws
// each chosen layer (hanging the head on the body and the headgears on the
// head), queues the headgears and draws them in the order of their script
// priority, and registers the character for picking.
#include "3dlib/Matrix.h"
#include "actor/CRenderObject.h"

#include <cstdint>
#include <array>
#include <cstddef>
#include <utility>

class CActRes;
class CImfRes;
class CPc;
class CSprRes;
struct CActClip;
struct CActMotion;
struct CSprImage;

// A headgear layer waiting for the body's other layers.
struct QueuedBodyHeadgear {
    LayerQuad quad;
    const void* palette = nullptr;
    uint32_t flags = 0;
};

// One drawing's headgears in the order of their priorities, the first of
// a priority kept; held in place (a character wears at most four), so
// that drawing a crowd asks the heap for nothing.
class BodyHeadgearQueue {
public:
    using Entry = std::pair<int, QueuedBodyHeadgear>;
    static constexpr size_t kCapacity = 8;

    // False for a priority held already (or a full queue), which keeps
    // what it holds.
    std::pair<Entry*, bool> emplace(int priority, const QueuedBodyHeadgear& headgear);
    bool empty() const { return size_ == 0; }
    size_t size() const { return size_; }
    void clear() { size_ = 0; }
    Entry* begin() { return entries_.data(); }
    Entry* end() { return entries_.data() + size_; }
    const Entry* begin() const { return entries_.data(); }
    const Entry* end() const { return entries_.data() + size_; }

private:
    std::array<Entry, kCapacity> entries_{};
    size_t size_ = 0;
};

class FuncRenderBodyLayer {
public:
    using QueuedHeadgear = QueuedBodyHeadgear;
    using HeadgearQueue = BodyHeadgearQueue;

    explicit FuncRenderBodyLayer(CPc* character) : pc(character) {}
    virtual ~FuncRenderBodyLayer() = default;

    // copyFlag 1 and copyMode 1 or 2 draw the copies of a character.
    void Draw(const Matrix& view, int copyFlag, int copyMode);
    // The slot's pair (the face in place of the head under option bit 11);
    // false when either resource is missing.
    bool GetLayerPair(int kind, CSprRes*& spr, CActRes*& act) const;
    void DrawLayer(int position, int kind, const CActMotion* motion, CSprRes* spr, CActRes* act, int fixedAction,
                   int fixedFrame, int fixedPose);
    // The anchor offset of a head or headgear clip; may change the clip,
    // the motion and the image a headgear draws.
    void GetAttachOffset(int kind, const CActClip*& clip, int clipIndex, CSprRes* spr, CActRes* act,
                         const CActMotion*& motion, const CSprImage*& image, int fixedAction, int fixedFrame,
                         int fixedPose, int& x, int& y);
    void DrawQueuedHeadgears();
    // The character's foot, layer scale and shift as a layer's placement.
    LayerPlacement Placement() const;
    // The headgear's place in the queue, by the script's priority; -1 when
    // the script does not answer.
    int GetLayerPriority(int kind, int view) const;

    Matrix matrix;
    int32_t copyFlag = 0;
    uint8_t copyMode = 0;
    CPc* pc = nullptr;
    float viewPos[3] = {};
    float footX = 0.0f, footY = 0.0f, footRhw = 0.0f;
    float layerScale = 1.0f;
    float xShift = 0.0f;
    const CImfRes* imfRes = nullptr;
    int32_t layerCount = 0;
    int32_t headOffsetX = 0, headOffsetY = 0;
    uint8_t headDrawn = 0;
    uint8_t bottomHides = 0;
    ScreenBox pickBox;
    uint8_t anyDrawn = 0;
    HeadgearQueue headgearQueue;
};
