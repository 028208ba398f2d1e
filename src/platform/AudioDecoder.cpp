/*
 * Decodes a sound held in memory to interleaved 16-bit samples, mono or stereo, through the FFmpeg
 * libraries. DecodeAudio checks the input, loads the library and runs one Decoder: Run opens the
 * container and codec, Send passes each packet to the decoder and collects its frames, and Take
 * converts a frame and appends it to the caller's vector. The first frame fixes the channel count
 * and rate for the whole sound. An error at any stage goes through Fail, which empties the samples
 * and records the reason.
 */
#include "platform/AudioDecoder.h"

#include "platform/AvLibrary.h"
#include "platform/AvMemoryInput.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <memory>

namespace tal::platform {
namespace {

// At 2 bytes each, this many samples plus 44 bytes still fit a 32-bit size: 2147483625 * 2 + 44 =
// 4294967294.
constexpr size_t kMaxSamples = (UINT32_MAX - 44u) / 2;
constexpr int kIoBufferSize = 4096;

// avio_context_free does not release the buffer, so that goes first. It is taken from the context
// because FFmpeg may have replaced the one it was given.
struct IoFree {
    void operator()(AVIOContext* io) const {
        if (!io) return;
        Av().av_freep(&io->buffer);
        Av().avio_context_free(&io);
    }
};
// The FFmpeg free functions here take a pointer to the pointer and null it; each deleter hands
// over the address of its own parameter.
struct FormatFree {
    void operator()(AVFormatContext* f) const { Av().avformat_close_input(&f); }
};
struct CodecFree {
    void operator()(AVCodecContext* c) const { Av().avcodec_free_context(&c); }
};
struct SwrFree {
    void operator()(SwrContext* s) const { Av().swr_free(&s); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { Av().av_packet_free(&p); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { Av().av_frame_free(&f); }
};

bool IsMpegAudio(AVCodecID id) { return id == AV_CODEC_ID_MP1 || id == AV_CODEC_ID_MP2 || id == AV_CODEC_ID_MP3; }

// Meant for one Run: the converter, channel count and rate stay set from the first frame on. The
// caller's samples and fault are held by reference and must outlive it.
class Decoder {
public:
    Decoder(std::vector<int16_t>& samples, std::string& fault) : samples_(samples), fault_(fault) {}

    bool Run(const uint8_t* data, size_t size, AudioContainer container, uint16_t& channels, uint32_t& rate) {
        input_ = {data, size, 0};
        auto* buffer = static_cast<uint8_t*>(Av().av_malloc(kIoBufferSize));
        if (!buffer) return Fail("out of memory");
        // The I/O context keeps the address of input_, so the Decoder must stay in place while io_
        // lives. The 0 and the null callback make it read-only.
        io_.reset(Av().avio_alloc_context(buffer, kIoBufferSize, 0, &input_, AvReadMemory, nullptr, AvSeekMemory));
        if (!io_) {
            // No context owns the buffer yet, so IoFree would not release it.
            Av().av_free(buffer);
            return Fail("out of memory");
        }
        AVFormatContext* format = Av().avformat_alloc_context();
        if (!format) return Fail("out of memory");
        format->pb = io_.get();
        // Tells avformat_close_input to leave pb alone; io_ owns it and frees it later.
        format->flags |= AVFMT_FLAG_CUSTOM_IO;
        // Only the container the caller names: no probing of other formats,
        // except for music files, which may be of any kind.
        const AVInputFormat* kind = container == AudioContainer::Any
                                        ? nullptr
                                        : Av().av_find_input_format(container == AudioContainer::Wav ? "wav" : "mp3");
        // On failure this call frees the context itself, so format_ may take ownership only after
        // it succeeds; taking it earlier would free it twice.
        if (Av().avformat_open_input(&format, nullptr, kind, nullptr) < 0) return Fail("not readable as audio");
        format_.reset(format);
        if (Av().avformat_find_stream_info(format, nullptr) < 0) return Fail("no stream information");
        const int stream = Av().av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (stream < 0) return Fail("no audio stream");
        const AVCodecParameters* par = format->streams[stream]->codecpar;
        // A named container must hold MPEG audio, so a WAV with plain PCM is refused; Any accepts
        // whatever codec has a decoder.
        if (container != AudioContainer::Any && !IsMpegAudio(par->codec_id)) return Fail("not MPEG audio");
        const AVCodec* codec = Av().avcodec_find_decoder(par->codec_id);
        if (!codec) return Fail("no decoder for the audio");
        codec_.reset(Av().avcodec_alloc_context3(codec));
        if (!codec_ || Av().avcodec_parameters_to_context(codec_.get(), par) < 0 ||
            Av().avcodec_open2(codec_.get(), codec, nullptr) < 0)
            return Fail("decoder does not open");
        std::unique_ptr<AVPacket, PacketFree> packet(Av().av_packet_alloc());
        frame_.reset(Av().av_frame_alloc());
        if (!packet || !frame_) return Fail("out of memory");
        // The loop ends at the end of the data or on a read error; what was decoded up to then is
        // kept.
        while (Av().av_read_frame(format, packet.get()) >= 0) {
            const bool ours = packet->stream_index == stream;
            const bool ok = !ours || Send(packet.get());
            // The packet is reused, so its data must be released before the next read, also when
            // it belongs to another stream.
            Av().av_packet_unref(packet.get());
            if (!ok) return false;
        }
        // The null packet makes the decoder give out the frames it still holds back.
        if (!Send(nullptr)) return false;
        if (samples_.empty()) return Fail("no samples decoded");
        channels = channels_;
        rate = rate_;
        return true;
    }

private:
    bool Fail(const char* why) {
        fault_ = why;
        samples_.clear();
        return false;
    }

    // Decodes one packet (null: the end) and takes every frame it gives.
    bool Send(const AVPacket* packet) {
        const int sent = Av().avcodec_send_packet(codec_.get(), packet);
        // A damaged packet is passed over, as players do.
        if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR_EOF) return Fail("decoder refused a packet");
        for (;;) {
            const int got = Av().avcodec_receive_frame(codec_.get(), frame_.get());
            // EAGAIN means the decoder wants another packet, EOF that it is drained after the null
            // packet. Emptying it here each time leaves it ready to accept the next one.
            if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
            if (got == AVERROR_INVALIDDATA) continue;
            if (got < 0) return Fail("decoding failed");
            const bool ok = Take(*frame_);
            Av().av_frame_unref(frame_.get());
            if (!ok) return false;
        }
    }

    bool Take(AVFrame& frame) {
        if (frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0) return Fail("frame without a format");
        // The converter is built from the first frame. Mono stays mono and any other layout is
        // mixed to stereo, so six channels become two; the rate is the same on both sides.
        if (!swr_) {
            channels_ = frame.ch_layout.nb_channels == 1 ? 1 : 2;
            rate_ = static_cast<uint32_t>(frame.sample_rate);
            AVChannelLayout out;
            Av().av_channel_layout_default(&out, channels_);
            SwrContext* swr = nullptr;
            const int made = Av().swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, frame.sample_rate, &frame.ch_layout,
                                                 static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0,
                                                 nullptr);
            Av().av_channel_layout_uninit(&out);
            // Ownership is taken before the check, so a context whose setup fails is still freed.
            swr_.reset(swr);
            if (made < 0 || Av().swr_init(swr) < 0) return Fail("no sample conversion");
        } else if (static_cast<uint32_t>(frame.sample_rate) != rate_) {
            return Fail("sample rate changes within the sound");
        }
        // An upper bound per channel, not the exact count. In stereo, a room of 1200 grows the
        // vector by 2400 values; if 1152 are converted, the second resize leaves 2304 of them.
        const int room = Av().swr_get_out_samples(swr_.get(), frame.nb_samples);
        if (room < 0) return Fail("no sample conversion");
        if (samples_.size() + static_cast<size_t>(room) * channels_ > kMaxSamples) return Fail("decoded sound too long");
        const size_t at = samples_.size();
        samples_.resize(at + static_cast<size_t>(room) * channels_);
        // Taken after the resize, which may move the storage. One pointer is enough because the
        // output format is packed, with the channels interleaved in a single plane.
        auto* out = reinterpret_cast<uint8_t*>(samples_.data() + at);
        const int done = Av().swr_convert(swr_.get(), &out, room, const_cast<const uint8_t**>(frame.extended_data),
                                     frame.nb_samples);
        if (done < 0) return Fail("sample conversion failed");
        samples_.resize(at + static_cast<size_t>(done) * channels_);
        return true;
    }

    std::vector<int16_t>& samples_;
    std::string& fault_;
    AvMemoryInput input_{};
    // Members go in reverse order: the format closes before its I/O is freed.
    std::unique_ptr<AVIOContext, IoFree> io_;
    std::unique_ptr<AVFormatContext, FormatFree> format_;
    std::unique_ptr<AVCodecContext, CodecFree> codec_;
    std::unique_ptr<AVFrame, FrameFree> frame_;
    std::unique_ptr<SwrContext, SwrFree> swr_;
    uint16_t channels_ = 0;
    uint32_t rate_ = 0;
};

}  // namespace

// On failure samples is empty, fault holds the reason, and channels and sampleRate keep their old
// values; on success fault is not cleared.
bool DecodeAudio(const uint8_t* data, size_t size, AudioContainer container, std::vector<int16_t>& samples,
                 uint16_t& channels, uint32_t& sampleRate, std::string& fault) {
    samples.clear();
    if (!data || size == 0) {
        fault = "empty";
        return false;
    }
    // Must come before the Decoder runs, since all its library calls go through Av().
    if (!LoadAvLibrary()) {
        fault = "no codec library";
        return false;
    }
    Decoder decoder(samples, fault);
    return decoder.Run(data, size, container, channels, sampleRate);
}

}  // namespace tal::platform
