#pragma once
// The marker of a ground-targeted cast: a square of cells under a slowly
// turning, pulsing target texture, shown until the cast ends.
#include "actor/CAbleToMakeEffect.h"

#include <cstdint>

struct DecalUV;

class CGroundScope : public CAbleToMakeEffect {
public:
    CGroundScope();

    // 22 caster, 14 cell, 115 end time, 117 skill; the rest to the effect owner.
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1 = 0, int64_t p2 = 0, int64_t p3 = 0,
                    int64_t p4 = 0) override;
    // Lives while the cast runs.
    bool OnProcess() override;
    void Render(const Matrix& view) override;

    // The marked square's size of a skill less 2 (-2: nothing marked).
    static int GetScopeSize(int skillId);
    // The corners of cell (column a, row b) of an n-cell square turned by
    // the spin's sine and cosine.
    static DecalUV CellUV(int a, int b, int n, float sine, float cosine);
    // The first marked cell on an axis of an n-cell square around target.
    static int FirstCell(int target, int n) { return target - n / 2; }
    // The marker's colour at a spin: white, alpha pulsing between 88 and 168.
    static uint32_t PulseColour(float spin);

    uint32_t casterGid = 0;
    int32_t targetCellX = 0, targetCellY = 0;
    uint32_t endTime = 0;
    int32_t sideCells = 1;
    float spin = 0.0f;
    float spinStep = 0.0f;
    int32_t skillId = -1;
};
