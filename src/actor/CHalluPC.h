#pragma once
// Copies of a player character made by skill effects: the after-image
// (CBlurPC) that fades in 16 ticks, and the hallucination copies (CHalluPC,
// which holds its colour for 105 ticks, and CHalluPC2). Each takes the
// source's looks, layers and pose at construction, shows no headgear or
// robe, and fades by its alpha step.
#include "actor/CPc.h"

#include <cstdint>

// What the three copies share: the construction from the source, the
// size-curve rule, the colour and fade messages and the fade step.
class CPcCopy : public CPc {
public:
    explicit CPcCopy(CPc& source);
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;

    // Alpha step as alpha x 2^24, subtracted from the colour word.
    uint32_t fadeStep = 0x10000000u;
    // The source character, by serial (it may go first).
    uint64_t source = 0;

protected:
    // The source's size-curve drawing carries over to the copy.
    void FollowSourceSize();
    // False when the alpha is used up, else one step less.
    bool Fade();
    void DrawCopy(const Matrix& view, int mode);
};

class CBlurPC : public CPcCopy {
public:
    explicit CBlurPC(CPc& source) : CPcCopy(source) {}
    bool OnProcess() override;
    void Render(const Matrix& view) override { DrawCopy(view, 2); }
};

class CHalluPC : public CPcCopy {
public:
    explicit CHalluPC(CPc& source);
    bool OnProcess() override;
    void Render(const Matrix& view) override { DrawCopy(view, 0); }

    int32_t tickCount = 0;
};

class CHalluPC2 : public CPcCopy {
public:
    explicit CHalluPC2(CPc& source) : CPcCopy(source) {}
    bool OnProcess() override;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    void Render(const Matrix& view) override;

    int32_t tickCount = 0;
};
