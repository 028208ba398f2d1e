#pragma once
// The sprite trails' render step, shared by every kind that flies a sprite
// and leaves its past states in the trail segments.
class CEffectPrim;
struct Matrix;

// The current sprite frame drawn at every segment, newest first.
void RenderSpriteTrail(CEffectPrim& prim, const Matrix& view);
// One tick of the free flyer that follows its owner (kind 5): its motion,
// opacity, trail and sprite frame; false when it reached its target point or
// its animation ran out.
bool StepSpriteFlyer(CEffectPrim& prim);
