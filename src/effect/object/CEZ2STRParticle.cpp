#include "effect/object/CEZ2STRParticle.h"

#include "3dlib/CEZeffectRes.h"

StrLayerState StrLayerState::FromKey(const StrKeyframe&) { return {}; }

CEZ2STRParticle::CEZ2STRParticle(float x, float y, float z, int32_t renderFlags) : CParticle(x, y, z, renderFlags) {}

CEZ2STRParticle::~CEZ2STRParticle() = default;

void CEZ2STRParticle::Reset() { CParticle::Reset(); }
void CEZ2STRParticle::LoadStr(const char*) {}
void CEZ2STRParticle::Restart() {}
bool CEZ2STRParticle::Step(float, float, float) { return false; }
void CEZ2STRParticle::Render(const Matrix&) {}
void CEZ2STRParticle::Skip(float) {}
void CEZ2STRParticle::StepLayer(int32_t) {}
void CEZ2STRParticle::RenderLayer(int32_t, float, float, float, float) {}
void CEZ2STRParticle::DropResource() {}
