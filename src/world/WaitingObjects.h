#pragma once
// Objects that only wait for their end time. An object whose step finds
// nothing to do before a known time says so from within that step
// (WaitUntil); its world then leaves it out of the tick's walk and steps it
// again only once the time has come, in order of those times. Waiting
// objects are still found by serial and drawn (after the object list); a
// message that ends one early has it stepped at the next tick.
#include "foundation/NodePoolAllocator.h"

#include <cstdint>
#include <list>

class CGameObject;
class CWorld;

namespace tal {

// A world's waiting list: the digits of number notices join and leave it by
// the thousand, so its nodes come from a free list.
using ObjectList = std::list<CGameObject*, NodePoolAllocator<CGameObject*>>;

// Heard only from the object a world's tick is stepping at that moment.
void WaitUntil(CGameObject* object, uint32_t due);
void StepNextTick(CGameObject* object);
const ObjectList& WaitingObjects(const CWorld& world);

}  // namespace tal
