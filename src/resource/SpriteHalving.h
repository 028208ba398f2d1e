#pragma once
// HalveSpriteWidth and HalveSpriteHeight: two process-wide flags,
// 0 or 1, that the sprite reader reads for every image. They belong to the
// game state's display options, which set them from the option "SPRITEMODE"
// (ApplySpriteMode); they live here because the reader below game state reads them.
#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> HalveSpriteWidth;
extern std::atomic<int32_t> HalveSpriteHeight;

namespace tal {

// "SPRITEMODE" (default 2): 0 sets both flags, 1 only HalveSpriteHeight, any other value clears both.
void ApplySpriteMode(int spriteMode);

// Clears both flags for its lifetime and then restores them: the loads of the
// cursor sprite and of the effect digits are made at full size.
class FullSizeSprites {
public:
    FullSizeSprites();
    ~FullSizeSprites();
    FullSizeSprites(const FullSizeSprites&) = delete;
    FullSizeSprites& operator=(const FullSizeSprites&) = delete;

private:
    int32_t width_;
    int32_t height_;
};

}  // namespace tal
