/*
 * Prepares an effect before its first tick. It copies the owner's ids, position and angle so that
 * they outlast the owner pointer, and takes the lifetime from the effect id. When the id has an
 * animation file, it takes a reference on the resource and sizes the layer slots that
 * StepStrAnimation fills.
 */
#include "3dlib/CEZeffectRes.h"
#include "actor/CAbleToMakeEffect.h"
#include "effect/skill/CTalEffect.h"
#include "effect/skill/TalEffectLifeTimes.h"
#include "effect/skill/TalEffectStrFiles.h"
#include "resource/CResMgr.h"

#include <algorithm>

void CTalEffect::Init(CAbleToMakeEffect* owner_, int effectId_, float x, float y, float z) {
    effectId = effectId_;
    owner = owner_;
    if (owner) {
        // The primitives' effect filter asks whose effect this is.
        masterGid = owner->gid;
        ownerSerial = owner->serial;
        std::copy_n(owner->pos, 3, pos);
        ownerAngle = owner->angle;
    }
    SetLifeTime(tal::TalEffectLifeTime(effectId));
    targetPoint = Vector3(x, y, z);

    const tal::TalStrFile file = tal::TalEffectStrFile(effectId, MinimalEffects());
    strRepeats = file.repeats;
    // Leaving early keeps strRes as it was; with a null strRes, StepStrAnimation returns false and
    // Render draws nothing.
    if (file.name.empty()) return;
    auto* animation = dynamic_cast<CEZeffectRes*>(CResMgr::GetInstance().Get(file.name.c_str()));
    if (!animation) return;
    strRes = animation;
    strRes->AddRef();
    SizeStrLayers();
    const bool firstLayerKeyless = strRes->layerCount > 0 && strRes->layers[0].keyframeCount == 0;
    strLayerGoal = strRes->layerCount - (firstLayerKeyless ? 1 : 0);
}
