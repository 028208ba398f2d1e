#pragma once
// Serial numbers of the live effect objects, for holders that sit below the
// effect subsystems (a window that launched an effect): such a holder keeps
// the serial and asks for the effect each time, so an effect that ended or
// went with a cleared map is simply not found instead of being a dangling
// pointer. Serials are never reused in a run. Main thread only.
#include <cstdint>

class CEffect;

namespace tal {

// A member of every effect object: registers it for its whole life.
class EffectSerial {
public:
    explicit EffectSerial(CEffect* effect);
    ~EffectSerial();
    EffectSerial(const EffectSerial&) = delete;
    EffectSerial& operator=(const EffectSerial&) = delete;

    uint64_t Value() const { return value_; }

private:
    uint64_t value_;
};

// 0 for null or an effect that no longer exists.
uint64_t GetEffectSerial(const CEffect* effect);
// The live effect of that serial; null once it was destroyed.
CEffect* FindEffectBySerial(uint64_t serial);

}  // namespace tal
