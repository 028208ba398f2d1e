#pragma once
// One video: opened from disk or from the archives, advanced frame by frame
// on the clock with late frames skipped, copied into textures or 32-bit
// buffers. Main thread only.
#include "platform/VideoDecoder.h"

#include <cstdint>
#include <string>

class CTexture;

class CBinkVideo {
public:
    enum PlayState { kNone = 0, kPlaying = 1, kEnded = 2 };

    // From the archives the file is read whole first. A video that cannot be
    // opened shows the decoder's reason in an "Error" box.
    bool Open(const char* path, int loopMode, bool fromArchive);
    // True when a new frame was decoded. Loop mode 0 closes the video at its
    // last frame (state 2, false); loop mode 1 starts again from frame 0.
    bool Advance();
    bool CopyToTexture(CTexture* texture);
    bool CopyToBuffer(uint8_t* pixels, int pitch, int rows) const;
    void Close();
    void TogglePause();
    // 0..32767, as the video's sound track takes it.
    void SetVolume(int volume) { volume_ = volume < 0 ? 0 : volume > 32767 ? 32767 : volume; }
    int GetVolume() const { return volume_; }

    int Width() const { return decoder_.Width(); }
    int Height() const { return decoder_.Height(); }
    int FrameCount() const { return decoder_.FrameCount(); }
    // The frame the next Advance decodes.
    int CurrentFrame() const { return decoder_.NextFrameIndex(); }
    bool IsOpen() const { return decoder_.IsOpen(); }

    int playState = kNone;
    int loopMode = 0;

private:
    uint32_t DueTime(int frame) const;

    tal::platform::VideoDecoder decoder_;
    uint32_t startTime_ = 0;
    uint32_t pausedAt_ = 0;
    bool paused_ = false;
    int volume_ = 32767;
};
