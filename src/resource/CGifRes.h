#pragma once
// GIF pictures, animated or not: every frame is kept composed at the full
// screen size, so that showing the next one costs no decoding. Files that are
// not GIF go to the bitmap readers, so this resource can hold any image.
#include "resource/CBitmapRes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CGifRes : public CBitmapRes {
public:
    struct Frame {
        uint16_t delay = 0;  // hundredths of a second
        // width x height 0xAARRGGBB, top row first; empty while the frame is
        // on show, since pixels then holds it.
        std::vector<uint32_t> canvas;
    };

    // The composed frames of one file together: a few large frames or many
    // small ones, never enough to exhaust memory on a hostile file.
    static constexpr uint64_t kMaxCanvasPixels = uint64_t{32} << 20;

    CGifRes() = default;
    ~CGifRes() override = default;

    void Update() override;
    bool IsAnimated() override { return animated != 0; }
    CRes* Clone() override;
    bool Load(const char* path) override;
    void Reset() override;
    bool LoadByExt(const char* path, const uint8_t* data, size_t size, bool iconOnly) override;

    bool ReadGif(const uint8_t* data, size_t size, bool iconOnly);
    // One opaque white frame.
    void CreateBlank(int width, int height);
    // The composed pixels of frame i, wherever they are kept (empty past the last).
    const std::vector<uint32_t>& FrameCanvas(size_t i) const;
    // Why the last GIF read failed or dropped an image; null when it did neither.
    const char* LastError() const { return error_; }

    std::vector<Frame> frames;
    uint16_t loopCount = 0;  // kept only: the animation loops for ever
    uint16_t current = 0;
    uint32_t lastSwitch = 0;
    uint8_t animated = 0;
    uint8_t frameChanged = 0;

private:
    // Moves frame next into pixels and the one on show back to its record.
    void Show(size_t next);

    size_t shown_ = SIZE_MAX;  // the frame whose canvas pixels holds
    const char* error_ = nullptr;
};
