#pragma once
// Turning ribbon rings, and the storm funnel that spins its owner. The ring
// and funnel steps here are also the building blocks of the zone and wind
// kinds no id selects.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <vector>

class CParticle;

namespace tal {

// A ribbon ring's texture spans 21 segments, whatever the ring's length.
inline constexpr int kRibbonSegments = 21;

// A pool-0 particle for segment `segment` of ring `ring`, at the effect's
// position, textured and with its corners reset; null when the pool gives none.
CParticle* NewRibbonParticle(const CEffect& effect, const char* texture, int ring, int segment,
                             int32_t renderFlags = 5);

// The whole-degree angle of a segment's points: the angular step derived
// from the spread (truncated) times the segment number, plus the angle,
// reduced into -359..359.
int RibbonPointAngle(float spread, float divisor, int index, float angle);

// Writes a segment's corners around the billboard's centre: the inner point
// at `radius` and height `innerY`, the outer point `edge` further along the
// tilt (outwards by cos, upwards by sin) and then `lift` lower. Segment 0
// starts a ribbon; any other joins the points stepped last, which it then
// replaces.
void PlaceRibbonSegment(CParticle& p, int pointAngle, float radius, float innerY, float edge, int tilt, float lift,
                        float prevInner[3], float prevOuter[3]);

// Sets a segment's outer (1) and inner (3) corners; a segment that
// `continues` a ribbon also starts (0, 2) at the points stepped before it.
// The new points then become the ones the next segment starts from.
void JoinRibbonSegment(CParticle& p, bool continues, const float inner[3], const float outer[3], float prevInner[3],
                       float prevOuter[3]);

// Draws slice `slice` of `slices` along the texture (u from (slice - 1) /
// slices to slice / slices, v across in full), depth written.
void DrawRibbonSlice(CParticle& p, int slice, float slices);

// Every segment but the first of each ring, its slice of the texture along
// the ring.
void RenderRibbon(const std::vector<CParticle*>& particles);

// The radius of funnel level `level`: the top radius less `size` times the
// sum of (2.2 - 0.2 k) over k = 1..level.
float FunnelLevelRadius(float topRadius, float size, int level);

// Gives every particle back to its pool and empties the list.
void FreeParticleList(std::vector<CParticle*>& particles);

// The running values one ring carries from segment to segment: its first
// segment loads them, every segment advances them once.
struct RibbonRunningRing {
    // One step of segment p; its fParam0 is the ring's height, fParam1 how
    // far the outer edge is lowered.
    void StepSegment(CParticle* p);

    float ringWidth = 0.0f;
    int32_t ringAngle = 0;
    int32_t ringSpread = 0;
    int32_t ringAlpha = 0;
    uint8_t ringActive = 0;
    float prevInner[3] = {0.0f, 0.0f, 0.0f};
    float prevOuter[3] = {0.0f, 0.0f, 0.0f};
};

}  // namespace tal

// Four turning rings of cloud ribbons stacked above the owner: dark (986) or
// blue and additive (1000).
class CRotateLineEffect : public CEffect, public tal::RibbonRunningRing {
public:
    static constexpr int kRings = 4;

    CRotateLineEffect();
    ~CRotateLineEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    std::vector<CParticle*> particles;
};

// Two layers of ribbon rings, for 435 also a spinning funnel, while the
// owner turns on the spot for its first 48 ticks.
class CStormKickEffect : public CEffect {
public:
    static constexpr int kFunnelLevels = 10;
    static constexpr int kRings = 4;
    static constexpr int kSpinTicks = 48;

    CStormKickEffect();
    ~CStormKickEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void LaunchSound() override;

    void AddFunnel();
    void AddRibbons(int layer);
    void StepSegment(CParticle* p);

    float prevInner[3] = {0.0f, 0.0f, 0.0f};
    float prevOuter[3] = {0.0f, 0.0f, 0.0f};
    std::vector<CParticle*> stormParticles;
    std::vector<CParticle*> ribbonParticles;
};

// Adds one tick's turn to an actor's facing angle (degrees), taking off a
// whole turn only above 360.
float StormSpunFacing(float facing);
