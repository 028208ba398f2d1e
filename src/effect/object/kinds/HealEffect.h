#pragma once
// The columns of light of the heal effects: a wall of light on a circle
// around the position, for some ids a cone leaning outward, and sparkles
// that rise and twinkle. The id chooses colours, heights and the timetable
// of sparkles; every id lasts 100 ticks.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <vector>

class CParticle;

class CHealEffect : public CEffect {
public:
    static constexpr int32_t kLifeTime = 100;
    static constexpr int kSegmentsPerChain = 21;
    static constexpr int kSparksPerSpawn = 4;

    CHealEffect();
    ~CHealEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void LaunchSound() override;

    // What the id builds and spawns at its own tick spawnTick.
    void SpawnStep();
    void BuildColumn(int style);
    void BuildCone(int style);
    void SpawnSparks(int style);
    void StepColumnSegment(CParticle* p);
    void StepConeSegment(CParticle* p);
    void StepSpark(CParticle* p);
    void ShapeSpark(CParticle* p);
    // Turns four ground-plane vectors by the view's angles.
    static void FaceCamera(float c[4][3]);

    float prevInnerA[3] = {};
    float prevOuterA[3] = {};
    float prevInnerB[3] = {};
    float prevOuterB[3] = {};
    int32_t fadeStartA = 0;
    int32_t fadeStartB = 0;
    int32_t spawnTick = 0;
    std::vector<CParticle*> columnParticles;
    std::vector<CParticle*> coneParticles;
    std::vector<CParticle*> sparkParticles;

private:
    // The steps of a column or a cone segment: their fade age, wave and the
    // edges they continue from.
    void StepSegment(CParticle* p, int32_t fadeStart, int32_t wave, float prevInner[3], float prevOuter[3]);

    // Set once per Process: the current map dims the sparkles.
    bool dimSparks_ = false;
};
