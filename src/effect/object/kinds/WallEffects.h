#pragma once
// Standing walls built of quads whose corners the kinds compute.
#include "effect/object/CEffect.h"

#include <array>
#include <cstdint>
#include <vector>

class CParticle;

// A green ring wall of twenty segments that grows, sways and sinks (1059).
class CRingWallEffect : public CEffect {
public:
    static constexpr int kSegmentCount = 22;

    CRingWallEffect();
    ~CRingWallEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void LaunchSound() override;

    // Places a new segment's edge and joins its quad to the one before it.
    void ShapeSegment(CParticle* p);

    float lastBottom[3] = {};
    float lastTop[3] = {};
    std::vector<CParticle*> particles;
};

// Nine small square towers of pulsing yellow walls in a 3 x 3 block (1088).
class CRectUpEffect : public CEffect {
public:
    CRectUpEffect();
    ~CRectUpEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void LaunchSound() override;
    virtual void UpdateParticle(CParticle* p);
    virtual void InitParticle(CParticle* p);

    float lastBottom[3] = {};
    float lastTop[3] = {};
    int32_t fadeStartFrame = 0;
    std::vector<CParticle*> particles;
};

// Sixteen lines that bounce away from the position in shrinking arcs, each
// drawn as a thin three-sided tube; no effect id selects it.
class CBendingLineEffect : public CEffect {
public:
    static constexpr int kSets = 4;
    static constexpr int kLinesPerSet = 4;
    static constexpr int kSegments = 20;
    static constexpr int kHistory = kSegments + 1;
    static constexpr int kTubeSides = 3;

    // Where a line's head has been, newest first.
    struct LineHistory {
        std::array<float, kHistory> angles{};
        std::array<uint8_t, kHistory> halfTurns{};
    };

    CBendingLineEffect();
    ~CBendingLineEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // The point of history entry k of the segment's line, from the position.
    static void HistoryPoint(const CParticle* segment, const LineHistory& history, int k, float out[3]);

    // One per segment; it carries the segment's state and draws its first side.
    std::vector<CParticle*> particles;
    float lastBottom[3] = {};
    float lastTop[3] = {};
    // Per segment, alongside particles.
    std::vector<LineHistory> histories;
    // The other two sides of each segment's tube, alongside particles.
    std::vector<std::array<CParticle*, kTubeSides - 1>> tubeSides;
};
