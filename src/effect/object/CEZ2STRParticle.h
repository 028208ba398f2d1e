#pragma once
// A particle that plays a `.str` keyframe animation: every layer's state
// stepped by its keys each tick, one quad per visible layer each frame.
#include "effect/object/CParticle.h"

#include <array>
#include <cstdint>
#include <string>

class CEZeffectRes;
struct Matrix;
struct StrKeyframe;

// The animated values of one layer; a key's values in the same order.
struct StrLayerState {
    float x = 0.0f, y = 0.0f;  // on the 640 x 480 design screen
    float u = 0.0f, v = 0.0f, uSize = 0.0f, vSize = 0.0f;
    float uv2[4] = {};  // animated, never drawn
    float cornerX[4] = {};
    float cornerY[4] = {};
    float textureFrame = 0.0f;
    // How delta keys move textureFrame: 1 by its value, 2 once, 3 loop,
    // 4 loop backwards, 5 back and forth; others leave it.
    int32_t frameMode = 0;
    float frameSpeed = 0.0f;  // texture frames per step
    float angle = 0.0f;       // 1024 units to the full turn
    float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 0.0f;
    int32_t srcBlend = 0;
    int32_t destBlend = 0;
    int32_t stageMode = 0;

    static StrLayerState FromKey(const StrKeyframe& key);
};

class CEZ2STRParticle : public CParticle {
public:
    static constexpr int32_t kMaxLayers = 128;
    static constexpr uint32_t kStrRenderFlag = 0x20;
    // Milliseconds of a logic tick for the start delay and the stop time.
    static constexpr int32_t kTickMs = 16;

    CEZ2STRParticle(float x, float y, float z, int32_t renderFlags);
    ~CEZ2STRParticle() override;

    // Releases the held animation; followActor and actorId stay.
    void Reset();
    // Takes one reference on the resource of that name and rewinds.
    void LoadStr(const char* name);
    // Back to frame 0 of the current run (nothing without a resource).
    void Restart();
    // One logic tick; the offsets move the anchor in screen units. False
    // once the animation has ended (life -1) or when nothing is loaded.
    bool Step(float dx, float dy, float dz);
    // Queues one quad per visible layer from 1 on through submit.
    void Render(const Matrix& viewMatrix);
    // Steps a fraction of the clip's frames at once, lifted as kinds lift it.
    void Skip(float fraction);

    CEZeffectRes* res = nullptr;
    // The clip of the current run; null until a run starts.
    CEZeffectRes* clip = nullptr;
    std::array<StrLayerState, kMaxLayers> layerStates = {};
    int32_t finishedLayers = 0;
    int32_t layersToFinish = 0;
    std::array<uint8_t, kMaxLayers> layerVisible = {};
    // -1: the layer's keys are used up.
    std::array<int32_t, kMaxLayers> keyIndex = {};
    float anchor[3] = {0.0f, 0.0f, 0.0f};
    int32_t frame = 0;
    uint8_t loop = 0;
    std::string fileName;
    std::string folder;
    int32_t endFrame = 0;
    uint8_t stopping = 0;
    int32_t stopTime = 0;
    int32_t repeatCount = 0;
    int32_t startDelay = 0;  // milliseconds
    float rotation = 0.0f;   // degrees; only values above 0 act
    float scale = 1.0f;
    float alphaFactor = 1.0f;
    uint8_t visible = 1;
    uint8_t followActor = 0;
    int32_t actorId = 0;

private:
    // The first `layers` layers one frame on.
    void StepLayers(int32_t layers);
    void RenderLayer(int32_t layer, float px, float py, float rhw, float size);
    void DropResource();

    // Where the held resource sits in the resource manager, so that a
    // release after the manager emptied its caches touches nothing freed.
    int resSlot = -1;
    std::string resPath;
    uint64_t resUnloads = 0;
};
