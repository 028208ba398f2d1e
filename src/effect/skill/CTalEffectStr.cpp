#include "3dlib/Matrix.h"
#include "effect/skill/CTalEffect.h"

bool CTalEffect::StepStrAnimation(float, float, float) { return false; }

void CTalEffect::RestartStrAnimation() {}

void CTalEffect::Render(const Matrix&) {}

void CTalEffect::DrawStrLayer(int, const float*, const Matrix&) {}

bool CTalEffect::PlayStrAnimation() { return StepStrAnimation(0.0f, -80.0f, 0.0f); }

bool CTalEffect::PlayStrAnimationAtOwner() { return StepStrAnimation(0.0f, 0.0f, 0.0f); }

bool CTalEffect::PlayStrAnimationOnce() {
    const bool stepped = StepStrAnimation(0.0f, -80.0f, 0.0f);
    if (!stepped) frameCounter = kEndFrame;
    return stepped;
}

bool CTalEffect::PlayStrAnimationLoop() {
    if (!StepStrAnimation(0.0f, -80.0f, 0.0f) && strRes) RestartStrAnimation();
    return true;
}
