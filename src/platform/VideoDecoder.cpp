/*
 * Opens a video from a path or a memory buffer, picks its best video stream and hands out frames
 * strictly in order, keeping all library objects in one State. Both open calls end in Start, which
 * sets up the decoder and settles the frame count; a failure there drops the State, so the object
 * is closed again. DecodeNext pulls a frame through Receive and advances the index, GoToFrame
 * reaches a position by rewinding and decoding forward, and CopyTo32 converts the frame decoded
 * last.
 */
#include "platform/VideoDecoder.h"

#include "platform/AvLibrary.h"
#include "platform/AvMemoryInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>

namespace tal::platform {
namespace {

constexpr int kVideoIoBufferSize = 32768;

}  // namespace

struct VideoDecoder::State {
    std::vector<uint8_t> bytes;
    AvMemoryInput memory;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int stream = -1;
    int frameCount = 0;
    int nextIndex = 0;
    bool haveFrame = false;
    bool draining = false;
    double frameMs = 1000.0 / 30.0;
    std::vector<uint8_t> image;  // the last frame in BGRA, reused

    // The format context reads through io, so it is closed first. Closing leaves a custom io
    // alone, which is why its buffer and context are freed here. The buffer is taken from io
    // itself because libavformat may have replaced the one originally passed in. For a file, io
    // stays null and the format context owns its own input.
    ~State() {
        Av().sws_freeContext(scaler);
        Av().av_frame_free(&frame);
        Av().av_packet_free(&packet);
        Av().avcodec_free_context(&codec);
        Av().avformat_close_input(&format);
        if (io) {
            Av().av_freep(&io->buffer);
            Av().avio_context_free(&io);
        }
    }

    // One frame out of the decoder, feeding it packets as needed.
    bool Receive() {
        for (;;) {
            const int got = Av().avcodec_receive_frame(codec, frame);
            if (got == 0) return true;
            // EAGAIN means the decoder wants more input. Once draining there is none left to give,
            // so every result other than a frame ends the stream.
            if (got != AVERROR(EAGAIN) || draining) return false;
            int read = 0;
            while ((read = Av().av_read_frame(format, packet)) >= 0 && packet->stream_index != stream) Av().av_packet_unref(packet);
            if (read < 0) {
                // A failed read counts as the end of input. The null packet makes the decoder
                // release the frames it still holds back, for example for reordering, and the loop
                // then collects them one per call.
                draining = true;
                Av().avcodec_send_packet(codec, nullptr);
                continue;
            }
            const int sent = Av().avcodec_send_packet(codec, packet);
            Av().av_packet_unref(packet);
            if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
        }
    }

    bool Rewind() {
        // The second call is a fallback for inputs that refuse the plain seek: it accepts any
        // position up to timestamp 0.
        if (Av().av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD) < 0 &&
            Av().avformat_seek_file(format, stream, INT64_MIN, 0, 0, 0) < 0)
            return false;
        // Without the flush, frames from the old position could still come out, and a drained
        // decoder would accept no new packets.
        Av().avcodec_flush_buffers(codec);
        draining = false;
        nextIndex = 0;
        return true;
    }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::OpenFile(const std::string& diskPath, std::string& error) {
    Close();
    if (!LoadAvLibrary()) {
        error = "the video codec library does not load";
        return false;
    }
    state_ = std::make_unique<State>();
    if (Av().avformat_open_input(&state_->format, diskPath.c_str(), nullptr, nullptr) < 0) {
        state_.reset();
        error = "the video cannot be opened";
        return false;
    }
    return Start(error);
}

bool VideoDecoder::OpenMemory(std::vector<uint8_t> bytes, std::string& error) {
    Close();
    if (!LoadAvLibrary()) {
        error = "the video codec library does not load";
        return false;
    }
    state_ = std::make_unique<State>();
    state_->bytes = std::move(bytes);
    // The reader points into bytes, so that vector must stay unchanged as long as the State lives.
    // The State is on the heap, which keeps the address of memory given to the io context valid
    // too.
    state_->memory = {state_->bytes.data(), state_->bytes.size(), 0};
    auto* buffer = static_cast<uint8_t*>(Av().av_malloc(kVideoIoBufferSize));
    state_->io = buffer ? Av().avio_alloc_context(buffer, kVideoIoBufferSize, 0, &state_->memory, AvReadMemory, nullptr, AvSeekMemory)
                        : nullptr;
    if (!state_->io) {
        // With no io context to own it, the buffer is still ours to free; av_free accepts null.
        Av().av_free(buffer);
        state_.reset();
        error = "out of memory";
        return false;
    }
    state_->format = Av().avformat_alloc_context();
    if (!state_->format) {
        state_.reset();
        error = "out of memory";
        return false;
    }
    state_->format->pb = state_->io;
    // Tells libavformat that pb belongs to the caller, so closing the input does not free it.
    state_->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    if (Av().avformat_open_input(&state_->format, nullptr, nullptr, nullptr) < 0) {
        state_.reset();
        error = "the video data is not readable";
        return false;
    }
    return Start(error);
}

// Expects state_ to hold an opened format context. The fail helper destroys the State that s
// refers to, so each use of it must return at once.
bool VideoDecoder::Start(std::string& error) {
    State& s = *state_;
    auto fail = [&](const char* why) {
        state_.reset();
        error = why;
        return false;
    };
    if (Av().avformat_find_stream_info(s.format, nullptr) < 0) return fail("no stream information");
    s.stream = Av().av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (s.stream < 0) return fail("no video stream");
    const AVStream* stream = s.format->streams[s.stream];
    const AVCodec* decoder = Av().avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) return fail("no decoder for the video");
    s.codec = Av().avcodec_alloc_context3(decoder);
    if (!s.codec || Av().avcodec_parameters_to_context(s.codec, stream->codecpar) < 0 ||
        Av().avcodec_open2(s.codec, decoder, nullptr) < 0)
        return fail("the video decoder cannot start");
    if (s.codec->width <= 0 || s.codec->height <= 0 || s.codec->width > 8192 || s.codec->height > 8192)
        return fail("the video's size is not usable");
    s.frame = Av().av_frame_alloc();
    s.packet = Av().av_packet_alloc();
    if (!s.frame || !s.packet) return fail("out of memory");
    // The average rate is preferred, with the stream's base rate as the substitute. A rate of
    // 30000/1001 gives 1000 * 1001 / 30000, about 33.37 ms a frame; with no usable rate the
    // default of 1000 / 30 stays.
    AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    if (rate.num > 0 && rate.den > 0) s.frameMs = 1000.0 * rate.den / rate.num;
    s.frameCount = stream->nb_frames > 0 ? static_cast<int>(std::min<int64_t>(stream->nb_frames, INT32_MAX)) : 0;
    if (s.frameCount == 0) {
        // The container does not say: count the frames once.
        while (s.Receive()) ++s.frameCount;
        // Counting used up the stream, so decoding must go back to the start. It called Receive
        // directly, which leaves haveFrame false and nextIndex at 0.
        if (!s.Rewind()) return fail("the video cannot be rewound");
    }
    if (s.frameCount == 0) return fail("the video has no frames");
    return true;
}

void VideoDecoder::Close() { state_.reset(); }
bool VideoDecoder::IsOpen() const { return state_ != nullptr; }
int VideoDecoder::Width() const { return state_ ? state_->codec->width : 0; }
int VideoDecoder::Height() const { return state_ ? state_->codec->height : 0; }
int VideoDecoder::FrameCount() const { return state_ ? state_->frameCount : 0; }
int VideoDecoder::NextFrameIndex() const { return state_ ? state_->nextIndex : 0; }
double VideoDecoder::FrameDurationMs() const { return state_ ? state_->frameMs : 0.0; }

bool VideoDecoder::DecodeNext() {
    // The index is checked against the count before decoding, and it moves only after a frame has
    // arrived.
    if (!state_ || state_->nextIndex >= state_->frameCount) return false;
    if (!state_->Receive()) return false;
    state_->haveFrame = true;
    ++state_->nextIndex;
    return true;
}

// Going back always restarts from frame 0, so its cost grows with the index. From next index 2, a
// call with 5 decodes frames 2, 3 and 4 and stops; the picture held is then frame 4 until
// DecodeNext is called.
bool VideoDecoder::GoToFrame(int index) {
    if (!state_ || index < 0 || index >= state_->frameCount) return false;
    if (index < state_->nextIndex && !state_->Rewind()) return false;
    while (state_->nextIndex < index)
        if (!DecodeNext()) return false;
    return true;
}

// Although const, this changes the scaler and image kept in the State. A negative pitch is refused
// along with one too small for a pixel.
bool VideoDecoder::CopyTo32(uint8_t* pixels, int pitch, int rows) const {
    if (!state_ || !state_->haveFrame || !pixels || pitch < 4 || rows <= 0) return false;
    State& s = *state_;
    // The picture is cropped, not shrunk: a pitch of 2560 bytes takes the left 640 pixels of a
    // 1280-pixel frame.
    const int width = std::min(pitch / 4, s.frame->width);
    const int height = std::min(rows, s.frame->height);
    // Source and target sizes are equal, so only the pixel format is converted. The context is
    // reused until the frame's size or format changes.
    s.scaler = Av().sws_getCachedContext(s.scaler, s.frame->width, s.frame->height,
                                    static_cast<AVPixelFormat>(s.frame->format), s.frame->width, s.frame->height,
                                    AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    if (!s.scaler) return false;
    // Scaled whole into a frame-sized image, then the part that fits copied out.
    s.image.resize(static_cast<size_t>(s.frame->width) * s.frame->height * 4);
    uint8_t* planes[4] = {s.image.data(), nullptr, nullptr, nullptr};
    int strides[4] = {s.frame->width * 4, 0, 0, 0};
    if (Av().sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, s.frame->height, planes, strides) <= 0) return false;
    // Target rows and columns beyond the frame keep their old contents.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels + static_cast<size_t>(y) * pitch, s.image.data() + static_cast<size_t>(y) * strides[0],
                    static_cast<size_t>(width) * 4);
    return true;
}

}  // namespace tal::platform
