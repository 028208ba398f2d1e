/*
 * Keeps the process-wide texture maker pointer, null until one is installed, in an atomic any
 * thread may access.
 */
#include "resource/SprTextureMaker.h"

#include <atomic>

namespace tal {
namespace {
std::atomic<const SprTextureMaker*> g_maker{nullptr};
}

void SetSprTextureMaker(const SprTextureMaker* maker) { g_maker.store(maker); }
const SprTextureMaker* GetSprTextureMaker() { return g_maker.load(); }

}  // namespace tal
