/*
 * Declares three effects that carry something from an owner to a target, each through the CEffect
 * steps of Init, Process, Render and ReleaseParticles. The ball keeps its line and step count in
 * its own fields, while the spears and the spirit keep their flight state in the sprites.
 */
#pragma once
// Things flown from the owner to a target actor: a cannon ball, four stem
// spears one after another, a homing spirit.
#include "effect/object/CEffect.h"

#include <cstdint>
#include <vector>

class CEZ2STRParticle;
class CSpriteParticle;

class CCartCannon : public CEffect {
public:
    static constexpr const char* kStrFile = "new_cart_cannon\\new_cart_cannon\\new_cart_cannon.str";
    static constexpr const char* kReducedStrFile =
        "mineffect\\new_cart_cannon\\new_cart_cannon\\new_cart_cannon.str";

    CCartCannon();
    ~CCartCannon() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    void SetStartDelay(int32_t milliseconds) override;

    CEZ2STRParticle* particle = nullptr;
    // Tick number within the flight; the ball's place is start + stepVector * stepCount.
    int32_t stepCount = 0;
    // Milliseconds left to wait; the flight stands still while this is above 0.
    int32_t startDelay = 0;
    // 1 for targets 40 or more units away, larger for closer ones.
    float speedFactor = 1.0f;
    float current[3] = {};
    float stepVector[3] = {};
    float start[3] = {};
};

class CStemSpearEffect : public CEffect {
public:
    static constexpr int32_t kSpearCount = 4;

    CStemSpearEffect();
    ~CStemSpearEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    // Owned by the effect and freed in ReleaseParticles.
    std::vector<CSpriteParticle*> particles;
};

class CVectorSpiritEffect : public CEffect {
public:
    CVectorSpiritEffect();
    ~CVectorSpiritEffect() override;

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;

    CSpriteParticle* particle = nullptr;
};
