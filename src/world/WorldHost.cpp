#include "world/WorldHost.h"

namespace tal {
namespace {
WorldHost* g_host = nullptr;
}

void SetWorldHost(WorldHost* host) { g_host = host; }
WorldHost* GetWorldHost() { return g_host; }

}  // namespace tal
