#include "effect/object/kinds/StrParticleEffects.h"

CFallenAngelEffect::CFallenAngelEffect() : CEffect(1140) {}

void CFallenAngelEffect::SetPosition(float x, float y, float z) {
    position[0] = x;
    position[1] = y;
    position[2] = z;
}

CLiftedLoopEffect::CLiftedLoopEffect() : CEffect(1201) {}

CSevereRainStorm::CSevereRainStorm() : CEffect(1276) {}

CTetraBallEffect::CTetraBallEffect() : CEffect(1262) {}

void CTetraBallEffect::AddBall(int32_t, int32_t) {}
void CTetraBallEffect::RemoveBall(int32_t) {}
int32_t CTetraBallEffect::CountBalls() { return 0; }
void CTetraBallEffect::MoveBall(int32_t) {}

CTriangleShotArrow::CTriangleShotArrow() : CEffect(1324) {}
