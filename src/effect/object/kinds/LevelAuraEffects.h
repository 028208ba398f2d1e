#pragma once
// The level auras that circle an actor of a high enough level: the rings and
// their companion sparks (200 with 976 and 977), and the bubble ribbons with
// their shock waves (978/979 blue, 1022/1023 yellow, 1226/1227 red). They
// follow the owner and live as long as it does.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <string>
#include <vector>

class CParticle;

class CLevel99Effect : public CEffect {
public:
    static constexpr int kRingCount = 3;
    static constexpr int kSegmentsPerRing = 22;

    CLevel99Effect();
    ~CLevel99Effect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void SetColor(int32_t red, int32_t green, int32_t blue) override;
    void SetTextureName(std::string name) override;

    void BuildRings();

    float prevInner[3] = {0.0f, 0.0f, 0.0f};
    float prevOuter[3] = {0.0f, 0.0f, 0.0f};
    std::vector<CParticle*> sparkles;
    std::vector<CParticle*> rings;
};

// The sparks rising around the owner; the two companions differ only in
// their look (kLook), so they share the step.
class CLevel99SparkEffect : public CEffect {
public:
    static constexpr int kSparkCount = 16;

    struct Look {
        int32_t renderFlags;
        const char* texture;
        float size;
        bool tinted;     // takes (80, 80, 255)
        bool upsideDown;  // turned by half a circle before the camera's pitch
    };

    CLevel99SparkEffect(int32_t id, const Look& look);
    ~CLevel99SparkEffect() override;

    void Init() override;
    void Process() override;
    // Every spark twice: additive quads glow brighter for it.
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // One particle's step; false for a particle that names no spark.
    bool UpdateSpark(CParticle* particle);

    // Offset (x, y, z) of each spark from the owner; spark index + 4 x counter.
    float sparks[kSparkCount][3] = {};
    std::vector<CParticle*> sparkParticles;

private:
    Look look_;
};

class CLevel99Orb1Effect : public CLevel99SparkEffect {
public:
    CLevel99Orb1Effect();
};

class CLevel99Orb2Effect : public CLevel99SparkEffect {
public:
    CLevel99Orb2Effect();
};

class CLevel150Effect : public CEffect {
public:
    static constexpr int kRingsPerSet = 4;
    static constexpr int kSegmentsPerRing = 22;
    static constexpr int kBubbleFrames = 27;

    CLevel150Effect();
    ~CLevel150Effect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void SetColor(int32_t red, int32_t green, int32_t blue) override;
    void SetDestBlend(int32_t blend) override;

    void BuildRibbons(int32_t baseAlpha);
    void BuildDiscs(int32_t variant);

    float prevInner[3] = {0.0f, 0.0f, 0.0f};
    float prevOuter[3] = {0.0f, 0.0f, 0.0f};
    std::vector<CParticle*> ribbons;
    std::vector<CParticle*> discs;
};

class CLevel150SubEffect : public CEffect {
public:
    static constexpr int kWaves = 4;

    CLevel150SubEffect();
    ~CLevel150SubEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void SetColor(int32_t red, int32_t green, int32_t blue) override;
    void SetDestBlend(int32_t blend) override;

    void BuildShocks();

    std::vector<CParticle*> shocks;
};
