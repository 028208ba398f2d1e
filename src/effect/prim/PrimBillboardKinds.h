#pragma once
// The band billboards: one camera-facing square per enabled band, centred on
// the band's first point. Kinds of other families draw with it too.
class CEffectPrim;
struct Matrix;

void RenderBandBillboards(CEffectPrim& prim, const Matrix& view);

namespace tal {

// Bands 1..3 follow band 0 with a delay, each fainter: the copy runs from the
// back, so each band takes its predecessor's value of the previous tick.
// Band 1 loses headLoss of the head's alpha, bands 2 and 3 lose 25.
void BandTrailShift(CEffectPrim& prim, int headLoss);

}  // namespace tal
