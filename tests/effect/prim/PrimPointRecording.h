#pragma once
// An effect host whose skill effects keep the point that message 14 pointed
// to: a primitive hands them a pointer to a copy that lives only for the call.
#include "3dlib/Vector3.h"
#include "support/FakeWorldHost.h"

#include <cstdint>
#include <vector>

namespace tal::test {

class PointRecordingEffect : public RecordingEffect {
public:
    using RecordingEffect::RecordingEffect;
    int64_t SendMsg(CGameObject* sender, int64_t msg, int64_t p1, int64_t p2, int64_t p3, int64_t p4) override {
        if (msg == 14 && p1) {
            const float* at = reinterpret_cast<const float*>(p1);
            points.push_back({at[0], at[1], at[2]});
        }
        return RecordingEffect::SendMsg(sender, msg, p1, p2, p3, p4);
    }
    std::vector<Vector3> points;
};

class PointRecordingHost : public FakeEffectHost {
public:
    CGameObject* MakeTalEffect(int id) override {
        auto* effect = new PointRecordingEffect(id);
        made.push_back(effect);
        return effect;
    }
};

}  // namespace tal::test
