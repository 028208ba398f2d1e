#pragma once
// The flat textured squares on the ground, one per enabled band; also the
// render step of kinds 67, 88 and 161.
class CEffectPrim;
struct Matrix;

void RenderFlatSquares(CEffectPrim& prim, const Matrix& view);
