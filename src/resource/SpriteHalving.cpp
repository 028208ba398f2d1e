/*
 * Turns the sprite mode into the two halving flags, and lets a scope suspend them and put them
 * back.
 */
#include "resource/SpriteHalving.h"

std::atomic<int32_t> HalveSpriteWidth{0};
std::atomic<int32_t> HalveSpriteHeight{0};

namespace tal {

void ApplySpriteMode(int spriteMode) {
    HalveSpriteWidth.store(spriteMode == 0 ? 1 : 0, std::memory_order_relaxed);
    HalveSpriteHeight.store(spriteMode == 0 || spriteMode == 1 ? 1 : 0, std::memory_order_relaxed);
}

// Each exchange saves and clears one flag, so a nested scope saves and restores zeros and the
// outermost restores the real values.
FullSizeSprites::FullSizeSprites()
    : width_(HalveSpriteWidth.exchange(0, std::memory_order_relaxed)),
      height_(HalveSpriteHeight.exchange(0, std::memory_order_relaxed)) {}

FullSizeSprites::~FullSizeSprites() {
    HalveSpriteWidth.store(width_, std::memory_order_relaxed);
    HalveSpriteHeight.store(height_, std::memory_order_relaxed);
}

}  // namespace tal
