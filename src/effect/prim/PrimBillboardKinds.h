#pragma once
// The band billboards: one camera-facing square per enabled band, centred on
// the band's first point. Kinds of other families draw with it too.
class CEffectPrim;
struct Matrix;

void RenderBandBillboards(CEffectPrim& prim, const Matrix& view);

// Bands 1..3 follow the head (band 0) with a delay, each fainter: band 1 by
// headLoss, the others by 25. The copy runs from the back, so each band takes
// its predecessor's value of the previous tick.
void ShiftBandTrail(CEffectPrim& prim, int headLoss);
