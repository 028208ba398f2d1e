/*
 * Plays a video by the clock rather than by counting calls. Open records the start time, Advance
 * decodes up to the frame now due, and after it returns true the caller copies the picture out.
 */
#include "app/CBinkVideo.h"

#include "3dlib/CTexture.h"
#include "app/CMode.h"
#include "platform/Clock.h"
#include "platform/Fs.h"
#include "resource/CFile.h"

#include <vector>

using tal::platform::TimeGetTime;

// A file missing from the archive fails silently, while a decoder failure is reported. Any earlier
// video is closed either way.
bool CBinkVideo::Open(const char* path, int loop, bool fromArchive) {
    Close();
    std::string error;
    bool opened = false;
    if (fromArchive) {
        CFile file;
        if (!path || !file.Open(path, 0, true, false)) return false;
        opened = decoder_.OpenMemory(std::vector<uint8_t>(file.Data(), file.Data() + file.Size()), error);
    } else {
        opened = path && decoder_.OpenFile(tal::platform::ResolveGamePath(path), error);
    }
    if (!opened) {
        CMode::ErrorMsg(error.empty() ? "the video cannot be opened" : error, 0);
        return false;
    }
    loopMode = loop;
    playState = kPlaying;
    startTime_ = TimeGetTime();
    paused_ = false;
    return true;
}

uint32_t CBinkVideo::DueTime(int frame) const {
    // With 40 ms frames, frame 25 is due 1000 ms after the start.
    return startTime_ + static_cast<uint32_t>(frame * decoder_.FrameDurationMs());
}

bool CBinkVideo::Advance() {
    const uint32_t now = TimeGetTime();
    // The signed difference stays right when the millisecond clock wraps past zero.
    if (playState != kPlaying || paused_ || static_cast<int32_t>(now - DueTime(CurrentFrame())) < 0) return false;
    if (!decoder_.DecodeNext()) {
        Close();
        // Set after Close, which would otherwise turn kPlaying into kNone.
        playState = kEnded;
        return false;
    }
    // A frame whose successor is due already is skipped.
    while (CurrentFrame() < FrameCount() && static_cast<int32_t>(now - DueTime(CurrentFrame())) >= 0)
        if (!decoder_.DecodeNext()) break;
    if (CurrentFrame() >= FrameCount()) {
        if (loopMode == 0) {
            Close();
            playState = kEnded;
            return false;
        }
        decoder_.GoToFrame(0);
        // Restarting the schedule keeps the new round from counting as late.
        startTime_ = now;
    }
    return true;
}

bool CBinkVideo::CopyToBuffer(uint8_t* pixels, int pitch, int rows) const {
    return decoder_.CopyTo32(pixels, pitch, rows);
}

bool CBinkVideo::CopyToTexture(CTexture* texture) {
    if (!texture || !decoder_.IsOpen()) return false;
    const int width = Width(), height = Height();
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    if (!decoder_.CopyTo32(reinterpret_cast<uint8_t*>(pixels.data()), width * 4, height)) return false;
    texture->Update(0, 0, width, height, pixels.data(), 0, 0);
    return true;
}

void CBinkVideo::Close() {
    decoder_.Close();
    if (playState == kPlaying) playState = kNone;
}

void CBinkVideo::TogglePause() {
    const uint32_t now = TimeGetTime();
    if (paused_)
        startTime_ += now - pausedAt_;  // the pause does not count as lateness
    else
        pausedAt_ = now;
    paused_ = !paused_;
}
