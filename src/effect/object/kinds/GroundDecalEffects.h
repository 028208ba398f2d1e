#pragma once
// Signs and decals on the ground under or around the owner.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <string>
#include <vector>

class CParticle;
class CMultiTexParticle;
class CEZ2STRParticle;

// A flat trap sign in three sizes (ids 1069..1071) that keeps its bearing on
// the ground whatever the camera does.
class CBindTrapEffect : public CEffect {
public:
    CBindTrapEffect();
    ~CBindTrapEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    std::vector<CParticle*> particles;
};

// Two flat circles spinning half a turn apart; the map's effect-tool data may
// retune them.
class CCommonFloorEffect : public CEffect {
public:
    CCommonFloorEffect();
    ~CCommonFloorEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void ApplyToParticles() override;
    void SetColor(int32_t red, int32_t green, int32_t blue) override;
    void SetTextureName(std::string name) override;

    std::vector<CParticle*> particles;
};

// A square of ground cells under a two-texture decal whose base scrolls.
class CEvilLandEffect : public CEffect {
public:
    // Cells along a side at most; the side comes from the launcher.
    static constexpr int32_t kMaxSide = 64;

    CEvilLandEffect();
    ~CEvilLandEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // The ground cell a tile covers with the square centred on that cell.
    void TileCell(const CMultiTexParticle& tile, int centreX, int centreY, int& cellX, int& cellY) const;

    std::vector<CMultiTexParticle*> tiles;
    // The side of the square the tiles were made for.
    int32_t tileSide = 0;
};

// A square grid of looping grass animations laid around the launch point.
class CGrassGridEffect : public CEffect {
public:
    static constexpr float kSpacing = 5.0f;

    CGrassGridEffect();
    ~CGrassGridEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    std::vector<CEZ2STRParticle*> particles;
    int32_t gridSize = 0;
};
