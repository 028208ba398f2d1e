#pragma once
// A positional sound source of the map: a wave played again at its
// interval while the player is within its area's hearing range.
#include "actor/CRenderObject.h"

#include <cstdint>
#include <string>

class CSoundMaker : public CRenderObject {
public:
    // Far sources cost one distance test a tick.
    static constexpr float kNearDistance = 130.0f;
    static constexpr float kHearDistance = 75.0f;

    CSoundMaker();
    // 14: the world resource's sound record.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    bool OnProcess() override;
    void Render(const Matrix&) override {}

    std::string waveName;
    float volume = 100.0f;
    int32_t areaWidth = 3;
    int32_t areaDepth = 3;
    float hearRange = 1.0f;
    float areaHalfDiagonal = 0.0f;
    uint32_t lastPlayTime = 0;
    uint32_t replayInterval = 0;
};
