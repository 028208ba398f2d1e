/*
 * Plays a looping run of textures on a single quad that tilts with the camera. Init takes the
 * particle and lists the file names; each Process sets the texture for pawFrame, rebuilds the
 * matrix and then moves the countdown on; Render submits what Process left, so Process has to run
 * first. If no particle could be had, the loops find nothing and just the frame counters run.
 */
#include "effect/object/CEvilsPawEffect.h"

#include <cstdio>

#include "3dlib/TrigTables.h"
#include "effect/object/CEffectMemoryMgr.h"
#include "effect/object/CParticle.h"
#include "world/CView.h"
#include "world/WorldHost.h"

namespace {

constexpr int32_t kPawRenderFlags = 5;

float PawViewLatitude() {
    tal::WorldHost* host = tal::GetWorldHost();
    const CView* view = host ? host->GetView() : nullptr;
    return view ? view->latitude : 0.0f;
}

}  // namespace

CEvilsPawEffect::CEvilsPawEffect() : CEffect(1039) {}

CEvilsPawEffect::~CEvilsPawEffect() = default;

void CEvilsPawEffect::Init() {
    if (!pawParticles.empty()) ReleaseParticles();
    if (CParticle* paw = NewParticle(position[0], position[1], position[2], kPawRenderFlags)) {
        paw->SetColor(255, 255, 255);
        paw->alpha = 255;
        paw->size = static_cast<float>(pawSize);
        paw->srcBlend = 5;   // source alpha
        paw->destBlend = 6;  // inverse source alpha
        CParticle::ResetQuad(paw->vertices);
        pawParticles.push_back(paw);
    }
    pawTextures.clear();
    for (int series = 1; series <= 2; ++series) {
        for (int frame = 1; frame <= 10; ++frame) {
            char name[32];
            // The list index is (series - 1) * 10 + frame - 1, so 1-1 sits at 0 and 2-1 at 10;
            // pawFrame walks this order.
            std::snprintf(name, sizeof name, "effect\\%d-%d.tga", series, frame);
            pawTextures.emplace_back(name);
        }
    }
}

void CEvilsPawEffect::Process() {
    const float latitude = PawViewLatitude() / 180.0f * kTablePi;
    for (CParticle* paw : pawParticles) {
        if (pawFrame >= 0 && pawFrame < static_cast<int32_t>(pawTextures.size()))
            paw->SetTexture(pawTextures[static_cast<std::size_t>(pawFrame)].c_str());
        // Built anew each tick, so the turns do not add up. BuildVertices later appends the
        // camera's longitude and the position.
        paw->localMatrix.MakeScale(paw->size, paw->size, 1.0f);
        paw->localMatrix.AppendZRotation(kTablePi);
        paw->localMatrix.AppendXRotation(latitude);
        for (int axis = 0; axis < 3; ++axis) paw->position[axis] = position[axis] + pawOffset[axis];
        paw->age += 1;
    }
    // With a delay of 5 the count runs from 5 down to -1, six ticks a frame, so twenty frames take
    // 120 ticks.
    pawCountdown -= 1;
    if (pawCountdown < 0) {
        pawFrame += 1;
        if (pawFrame >= static_cast<int32_t>(pawTextures.size())) pawFrame = 0;
        pawCountdown = pawFrameDelay;
    }
}

void CEvilsPawEffect::Render() {
    for (CParticle* paw : pawParticles) paw->BuildVertices(false, 0.0f, 1.0f, 0.0f, 1.0f, true);
}

void CEvilsPawEffect::ReleaseParticles() {
    for (CParticle* paw : pawParticles) FreeParticle(paw);
    pawParticles.clear();
}

bool CEvilsPawEffect::IsAlive() { return true; }

// A changed pawSize shows after the next Process, which scales the matrix by paw->size.
void CEvilsPawEffect::ApplyToParticles() {
    pawFrame = 0;
    pawCountdown = pawFrameDelay;
    for (CParticle* paw : pawParticles) {
        paw->SetColor(255, 255, 255);
        paw->alpha = 255;
        paw->size = static_cast<float>(pawSize);
    }
}
