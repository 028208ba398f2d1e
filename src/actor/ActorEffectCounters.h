#pragma once
// Counters that effects keep on their owner by key (integer key to a 64-bit
// value): the rotating cutter counts its running copies under key 1 and the
// turn angle to restore under key 0. Kept by the owner's serial, which is
// never reused; an actor forgets its entries when it goes. Main thread only.
#include <cstdint>

class CGameObject;

namespace tal {

// The low 32 bits stored under the key; 0 when absent.
int32_t GetEffectCounter(const CGameObject& owner, int key);
// Stores (high << 32 | low) under the key.
void SetEffectCounter(const CGameObject& owner, int key, int32_t low, int32_t high);
void ForgetEffectCounters(const CGameObject& owner);

}  // namespace tal
