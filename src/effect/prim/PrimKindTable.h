#pragma once
// The kind table of the effect primitives: for each kind 0..173 its pre-path,
// its process step and its render step. Each family of kinds registers its
// steps from its own file (PrimKindFamilies.h); a kind left without a step
// does nothing in that step. Built once, on first use.
#include <cstdint>

class CEffectPrim;
struct Matrix;

// A process step returning false ends the primitive.
using PrimProcessStep = bool (*)(CEffectPrim& prim);
using PrimRenderStep = void (*)(CEffectPrim& prim, const Matrix& view);

enum class PrimPrePath : uint8_t {
    kPlain,
    // Copies the owner's position into pos before the tick.
    kFollowOwner,
    // Kinds 0 and 16: the mode byte decides whether a frame without ticks steps.
    kMode,
};

struct PrimKindSteps {
    PrimPrePath prePath = PrimPrePath::kPlain;
    PrimProcessStep process = nullptr;
    PrimRenderStep render = nullptr;
};

class PrimKindTable {
public:
    static constexpr int kKindCount = 174;

    // Null outside 0..173 (an illegal kind).
    static const PrimKindSteps* Find(int kind);
    // Steps set over one set before: two families claiming one kind, which
    // would otherwise depend on the order they register in.
    static int Replaced();

    void SetProcess(int kind, PrimProcessStep step);
    void SetRender(int kind, PrimRenderStep step);
    // One render step for every kind of a list.
    template <int N>
    void SetRender(const int (&kinds)[N], PrimRenderStep step) {
        for (int kind : kinds) SetRender(kind, step);
    }

private:
    PrimKindTable();
    static const PrimKindTable& Instance();

    PrimKindSteps steps_[kKindCount];
    int replaced_ = 0;
};
