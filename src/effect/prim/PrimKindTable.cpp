/*
 * Builds the table that maps a primitive kind to its steps, and answers lookups in it. The first
 * valid lookup constructs the single instance, whose constructor sets the pre-paths and then lets
 * each family fill in its steps. After that the table is reached only as const, so its entries
 * stay fixed.
 */
#include "effect/prim/PrimKindTable.h"

#include "effect/prim/PrimKindFamilies.h"

namespace {
// The kinds that copy the owner's position before each tick.
constexpr int kFollowOwnerKinds[] = {23,  28,  29,  30,  32,  35,  60,  68,  99,  104, 105, 106, 108, 109, 111,
                                     130, 131, 132, 138, 139, 144, 145, 146, 147, 149, 151, 158, 161, 171, 173};
}  // namespace

PrimKindTable::PrimKindTable() {
    for (int kind : kFollowOwnerKinds) steps_[kind].prePath = PrimPrePath::kFollowOwner;
    steps_[0].prePath = PrimPrePath::kMode;
    steps_[16].prePath = PrimPrePath::kMode;
    // Families get *this rather than Instance(): the static is still being constructed here, and
    // entering its initialisation again is undefined.
    RegisterScreenKinds(*this);
    RegisterRingBandKinds(*this);
    RegisterSpriteTrailKinds(*this);
    RegisterSolidKinds(*this);
    RegisterWallKinds(*this);
    RegisterBandProfileKinds(*this);
    RegisterFlatSquareKinds(*this);
    RegisterParticleKinds(*this);
    RegisterWispKinds(*this);
    RegisterBillboardKinds(*this);
    RegisterShapeKinds(*this);
    RegisterSteeredSpriteKinds(*this);
    RegisterGroundStripKinds(*this);
    RegisterBandStepKinds(*this);
    RegisterSheetKinds(*this);
    RegisterCirclingSpriteKinds(*this);
    RegisterBandRingKinds(*this);
    RegisterQuadSolidKinds(*this);
    RegisterRayTrailKinds(*this);
    RegisterArcTubeKinds(*this);
    RegisterBandMoverKinds(*this);
    RegisterBandSpriteKinds(*this);
    RegisterGroundShapeKinds(*this);
    RegisterThrownKinds(*this);
    RegisterProfileRingKinds(*this);
    RegisterRingStripKinds(*this);
    RegisterPanelKinds(*this);
    RegisterGlowKinds(*this);
    RegisterSpiralKinds(*this);
    RegisterArrowKinds(*this);
    RegisterAfterimageKinds(*this);
    RegisterSharedRenderKinds(*this);
}

const PrimKindTable& PrimKindTable::Instance() {
    static const PrimKindTable table;
    return table;
}

const PrimKindSteps* PrimKindTable::Find(int kind) {
    // An illegal kind is refused before the table is touched. A legal kind gives a non-null entry
    // whose steps may still be null, so a caller must test those too.
    if (kind < 0 || kind >= kKindCount) return nullptr;
    return &Instance().steps_[kind];
}

int PrimKindTable::Replaced() { return Instance().replaced_; }

void PrimKindTable::SetProcess(int kind, PrimProcessStep step) {
    if (kind < 0 || kind >= kKindCount) return;
    // The later step wins; setting the same function twice counts as well.
    if (steps_[kind].process) ++replaced_;
    steps_[kind].process = step;
}

void PrimKindTable::SetRender(int kind, PrimRenderStep step) {
    if (kind < 0 || kind >= kKindCount) return;
    if (steps_[kind].render) ++replaced_;
    steps_[kind].render = step;
}
