#pragma once
// Layer order tables (".imf"): for every sprite layer, action and frame of a
// character, the layer's draw priority and offset.
#include "resource/CRes.h"

#include <cstdint>
#include <vector>

struct ImfAction {
    // One entry per frame.
    std::vector<int32_t> priority;
    std::vector<int32_t> offsetX;
    std::vector<int32_t> offsetY;
};

class CImfRes : public CRes {
public:
    static constexpr int32_t kMaxLayers = 15;
    static constexpr int32_t kMaxActions = 104;

    CImfRes() = default;
    ~CImfRes() override = default;

    CRes* Clone() override;
    bool Load(const char* path) override;

    // The first layer whose priority at (action, frame) equals priority; -1
    // when priority is not a layer number of the count tables, when action or
    // frame lie beyond that layer's counts, or when no layer matches.
    int GetLayerWithPriority(int priority, int action, int frame) const;
    // -1 outside the table.
    int GetPriority(int layer, int action, int frame) const;
    // (0, 0) outside the table.
    void GetOffset(int layer, int action, int frame, int& x, int& y) const;
    int GetLayerCount() const;
    // 0 outside the table.
    int GetActionCount(int layer) const;
    int GetFrameCount(int layer, int action) const;
    int GetMaxFrameCount(int layer) const;

    std::vector<std::vector<ImfAction>> layers;
    int32_t actionCount[kMaxLayers] = {};
    int32_t frameCount[kMaxLayers][kMaxActions] = {};
    // The file's version (ours: for inspection tools).
    float version = 0.0f;

private:
    const ImfAction* Find(int layer, int action) const;
    void Clear();
};
