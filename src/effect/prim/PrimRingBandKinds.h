#pragma once
// The ring bands' render step, shared by every kind that keeps walls of
// quads on circles in its four bands.
class CEffectPrim;
struct Matrix;

// Each enabled band as a strip of up to 20 quads standing on its circle
// around pos, the wall heights following the band's 21-point profile.
void RenderRingBands(CEffectPrim& prim, const Matrix& view);
