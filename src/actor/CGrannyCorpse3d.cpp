/*
 * Keeps a dead actor's model on the map and ages it by process ticks, not by time. The constructor
 * starts animation 3 on its own instance of the model; OnProcess then counts, fades and finally
 * returns false, while Render steps the clock and draws. If no instance can be made, nothing is
 * drawn but the ticks still run out.
 */
#include "actor/CGrannyCorpse3d.h"

#include "3dlib/C3dGrannyModelRes.h"
#include "3dlib/renderer/CRenderer.h"
#include "resource/CResMgr.h"

#include <cmath>

namespace gm = tal::model;

CGrannyCorpse3d::CGrannyCorpse3d(const std::string& name) : modelName(name) {
    modelRes = dynamic_cast<C3dGrannyModelRes*>(CResMgr::GetInstance().GetByName(modelName));
    if (modelRes && modelRes->firstModel) modelInstance = gm::InstantiateModel(*modelRes->firstModel);
    if (!modelInstance) modelRes = nullptr;
    faces.Allocate(modelRes);
    clock.lastMs = ActorNow();
    if (modelRes) animControl = modelRes->PlayAnimation(3, modelInstance.get(), nullptr, 1);
}

CGrannyCorpse3d::~CGrannyCorpse3d() {
    // The instance may have dropped a finished control already; only one it still has may be
    // freed.
    if (animControl && modelRes && modelInstance && gm::HasControl(*modelInstance, animControl))
        modelRes->FreeControl(animControl);
    faces.Release();
}

bool CGrannyCorpse3d::OnProcess() {
    const int32_t before = age;
    // Age 356 gives -268 & 0xFF = 244, and each tick takes one off, down to 0 at age 600. The next
    // would wrap to 255, so the 88 is tied to kLastTick.
    if (age > kFadeFrom) alpha = static_cast<uint8_t>((88 - age) & 0xFF);
    ++age;
    return before <= kLastTick;
}

bool CGrannyCorpse3d::GetWorldPosition(float out[3]) const {
    out[0] = pos[0];
    out[1] = pos[1];
    out[2] = pos[2];
    return true;
}

void CGrannyCorpse3d::Render(const Matrix& view) {
    if (!modelRes || !modelInstance) return;
    // The body stays as the death animation leaves it: the clock stops just
    // short of its end, before the played-out control would be freed.
    float limit = 1.0e30f;
    if (animControl && gm::HasControl(*modelInstance, animControl) && animControl->animation)
        limit = std::max(animControl->animation->duration - 1.0e-3f, 0.0f);
    clock.Step(modelRes, modelInstance.get(), 1.0f, limit);
    if (!g_renderer) return;
    const Matrix model = GrannyModelMatrix(modelName, modelAngle, {pos[0], pos[1], pos[2]});
    Matrix inverse;
    inverse.Invert(view);
    Vector3 light = inverse.TransformPoint({0.0f, -300.0f, 0.0f});
    const float length = std::sqrt(Dot(light, light));
    if (length > 0.0f) light = {light.x / length, light.y / length, light.z / length};
    faces.Draw(modelRes, model, view, light, GrannyShading{100.0f, 155.0f, alpha, false, nullptr});
}
