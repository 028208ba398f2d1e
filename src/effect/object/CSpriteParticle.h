#pragma once
// A particle that plays a `.spr`/`.act` sprite: one quad per sprite layer of
// the current motion.
#include "effect/object/CParticle.h"

class CActRes;
class CSprRes;

class CSpriteParticle : public CParticle {
public:
    CSpriteParticle(float x, float y, float z, int32_t renderFlags);
    ~CSpriteParticle() override;

    void Reset();
    void SetSprite(const char* name);
    void SetAction(const char* name);
    // Advances the animation and queues the layers.
    void Render();

    float spriteVector[3] = {0.0f, 0.0f, 0.0f};
    float spin = 0.0f;
    // Logic ticks per motion, truncated; 0 advances every call.
    float frameDelay = 0.0f;
    float spriteFloat = 0.0f;
    CSprRes* spr = nullptr;
    CActRes* act = nullptr;
    int32_t actionIndex = 0;
    int32_t frameIndex = 0;
    // 0 loop, 1 once then finish, 2 hold the last motion, 3 frozen.
    int32_t playMode = 0;
};
