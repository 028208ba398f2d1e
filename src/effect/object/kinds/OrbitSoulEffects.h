#pragma once
// Things that orbit their owner: fish, coins, suns and souls.
#include "effect/object/CEffect.h"

#include <cstdint>

class CFishFeastEffect : public CEffect {
public:
    CFishFeastEffect();
};

class CCoinOrbitEffect : public CEffect {
public:
    CCoinOrbitEffect();
    // The server's count of coins; the old coins go first.
    void SetCoinCount(int32_t count);
    int32_t coinCount = 0;
};

class CSunStanceEffect : public CEffect {
public:
    CSunStanceEffect();
};

class CSoulUnityEffect : public CEffect {
public:
    CSoulUnityEffect();
};

class CSoulCollectEffect : public CEffect {
public:
    CSoulCollectEffect();
    // The server's soul count (a signed 16-bit value); the souls are made again.
    void SetSoulCount(int32_t count);
};
