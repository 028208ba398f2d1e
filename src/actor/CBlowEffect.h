#pragma once
// Short-lived sprite objects of hits and deaths: the hit spark, one digit
// of a damage number rising and fading, and a fading corpse.
#include "actor/CRenderObject.h"

class CBlowEffect : public CRenderObject {
public:
    CBlowEffect();
    // 14: world point, red flag.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    // One play of the action.
    bool OnProcess() override;
};

class CNumEffect : public CRenderObject {
public:
    // A digit lives this many 24 ms frames.
    static constexpr float kLifeFrames = 120.0f;

    CNumEffect();
    // 14: world point, digit, pixel offset.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    bool OnProcess() override;

    float startY = 0.0f;
    float startZoom = 0.0f;
};

class CCorpse : public CRenderObject {
public:
    CCorpse();
    int64_t SendMsg(CGameObject*, int64_t, int64_t = 0, int64_t = 0, int64_t = 0, int64_t = 0) override { return 0; }
    // The last frame of its action, fading for 255 frames.
    bool OnProcess() override;
};
