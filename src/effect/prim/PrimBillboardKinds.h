#pragma once
// The band billboards: one camera-facing square per enabled band, centred on
// the band's first point. Kinds of other families draw with it too.
class CEffectPrim;
struct Matrix;

void RenderBandBillboards(CEffectPrim& prim, const Matrix& view);
