#pragma once
// Video decoding on libavformat/libavcodec/libswscale: any container and
// codec the libraries read, from a file or from memory, frame by frame, with
// the frame timing of the stream and a copy into 32-bit BGRA rows.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tal::platform {

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False with the reason when the data holds no decodable video stream.
    bool OpenFile(const std::string& diskPath, std::string& error);
    bool OpenMemory(std::vector<uint8_t> bytes, std::string& error);
    void Close();
    bool IsOpen() const;

    int Width() const;
    int Height() const;
    // Frames of the stream (counted once on open when the container does not say).
    int FrameCount() const;
    // The frame DecodeNext gives next, from 0.
    int NextFrameIndex() const;
    // Milliseconds one frame stays on screen.
    double FrameDurationMs() const;

    // Decodes the next frame; false at the end of the stream or on damage.
    bool DecodeNext();
    // The next DecodeNext gives frame `index` (0 rewinds).
    bool GoToFrame(int index);
    // The last decoded frame as BGRA rows of `pitch` bytes; at most `rows`
    // rows and `pitch / 4` pixels a row are written.
    bool CopyTo32(uint8_t* pixels, int pitch, int rows) const;

private:
    struct State;
    bool Start(std::string& error);
    std::unique_ptr<State> state_;
};

}  // namespace tal::platform
