#include "foundation/NObject.h"

#include <atomic>

namespace {

// The first object gets 1. Atomic although objects are made on the main
// thread: nothing else has to be trusted to keep that rule.
std::atomic<uint32_t> g_lastId{0};

}  // namespace

NObject::NObject() : id_(++g_lastId) {}
