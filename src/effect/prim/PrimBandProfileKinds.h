#pragma once
// Render steps of the ring-band profile kinds that other families' kinds
// draw with too.
#include "3dlib/Matrix.h"

class CEffectPrim;

// Kind 34: each enabled band as a ring of straight walls leaning sideways,
// its arc walked in ninths.
void RenderTiltedRing(CEffectPrim& prim, const Matrix& view);
// Kinds 36, 110 and 169: each enabled band as a ring of walls leaning
// outward, its arc walked in tenths.
void RenderRadialRing(CEffectPrim& prim, const Matrix& view);
