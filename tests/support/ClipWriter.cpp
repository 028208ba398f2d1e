/*
 * Encodes a run of single-colour frames with FFV1 and stores them in an AVI file. The FFmpeg
 * functions are reached through a table of pointers that is filled once at run time, and without a
 * complete table no clip is written. WriteTestClip sets up container, stream and encoder, then
 * sends one frame at a time and moves the finished packets into the file. One flag carries the
 * success of these steps, and the cleanup at the end is shared by success and failure.
 */
#include "support/ClipWriter.h"

#include "platform/AvLibrary.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace tal::test {
namespace {

// Each pointer takes its type from the FFmpeg header, so calls through the table are checked like
// direct ones. Naming a function inside decltype does not require linking to it.
struct ClipEncoderApi {
    decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
    decltype(&::av_frame_free) av_frame_free = nullptr;
    decltype(&::av_frame_get_buffer) av_frame_get_buffer = nullptr;
    decltype(&::av_frame_make_writable) av_frame_make_writable = nullptr;
    decltype(&::av_interleaved_write_frame) av_interleaved_write_frame = nullptr;
    decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
    decltype(&::av_packet_free) av_packet_free = nullptr;
    decltype(&::av_packet_rescale_ts) av_packet_rescale_ts = nullptr;
    decltype(&::av_write_trailer) av_write_trailer = nullptr;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
    decltype(&::avcodec_find_encoder) avcodec_find_encoder = nullptr;
    decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
    decltype(&::avcodec_open2) avcodec_open2 = nullptr;
    decltype(&::avcodec_parameters_from_context) avcodec_parameters_from_context = nullptr;
    decltype(&::avcodec_receive_packet) avcodec_receive_packet = nullptr;
    decltype(&::avcodec_send_frame) avcodec_send_frame = nullptr;
    decltype(&::avformat_alloc_output_context2) avformat_alloc_output_context2 = nullptr;
    decltype(&::avformat_free_context) avformat_free_context = nullptr;
    decltype(&::avformat_new_stream) avformat_new_stream = nullptr;
    decltype(&::avformat_write_header) avformat_write_header = nullptr;
    decltype(&::avio_closep) avio_closep = nullptr;
    decltype(&::avio_open) avio_open = nullptr;
};

// The encoder's functions, bound at the first clip: the codec libraries are
// opened at run time, as the decoders open them.
const ClipEncoderApi* ClipEncoder() {
    // The static initialiser runs once, even with several threads, and its result is kept. A
    // failed binding is therefore remembered as null and not tried again in this process.
    static const ClipEncoderApi* const api = []() -> const ClipEncoderApi* {
        // Static because the returned pointer has to outlive the lambda.
        static ClipEncoderApi a;
        using platform::AvPart;
        using platform::BindAv;
        // &= does not short-circuit, so every name is looked up, and a single failure rejects the
        // whole table.
        bool ok = true;
        ok &= BindAv(AvPart::Util, "av_frame_alloc", a.av_frame_alloc);
        ok &= BindAv(AvPart::Util, "av_frame_free", a.av_frame_free);
        ok &= BindAv(AvPart::Util, "av_frame_get_buffer", a.av_frame_get_buffer);
        ok &= BindAv(AvPart::Util, "av_frame_make_writable", a.av_frame_make_writable);
        ok &= BindAv(AvPart::Format, "av_interleaved_write_frame", a.av_interleaved_write_frame);
        ok &= BindAv(AvPart::Codec, "av_packet_alloc", a.av_packet_alloc);
        ok &= BindAv(AvPart::Codec, "av_packet_free", a.av_packet_free);
        ok &= BindAv(AvPart::Codec, "av_packet_rescale_ts", a.av_packet_rescale_ts);
        ok &= BindAv(AvPart::Format, "av_write_trailer", a.av_write_trailer);
        ok &= BindAv(AvPart::Codec, "avcodec_alloc_context3", a.avcodec_alloc_context3);
        ok &= BindAv(AvPart::Codec, "avcodec_find_encoder", a.avcodec_find_encoder);
        ok &= BindAv(AvPart::Codec, "avcodec_free_context", a.avcodec_free_context);
        ok &= BindAv(AvPart::Codec, "avcodec_open2", a.avcodec_open2);
        ok &= BindAv(AvPart::Codec, "avcodec_parameters_from_context", a.avcodec_parameters_from_context);
        ok &= BindAv(AvPart::Codec, "avcodec_receive_packet", a.avcodec_receive_packet);
        ok &= BindAv(AvPart::Codec, "avcodec_send_frame", a.avcodec_send_frame);
        ok &= BindAv(AvPart::Format, "avformat_alloc_output_context2", a.avformat_alloc_output_context2);
        ok &= BindAv(AvPart::Format, "avformat_free_context", a.avformat_free_context);
        ok &= BindAv(AvPart::Format, "avformat_new_stream", a.avformat_new_stream);
        ok &= BindAv(AvPart::Format, "avformat_write_header", a.avformat_write_header);
        ok &= BindAv(AvPart::Format, "avio_closep", a.avio_closep);
        ok &= BindAv(AvPart::Format, "avio_open", a.avio_open);
        return ok ? &a : nullptr;
    }();
    return api;
}

}  // namespace

// The colours repeat after ten frames, so frame 10 looks like frame 0 and only frames less than
// ten apart are sure to differ. The index must not be negative, as the remainder would be negative
// too.
uint32_t ClipColour(int frame) {
    static const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF,
                                       0xFF00FF, 0x808080, 0xFFFFFF, 0x400000, 0x004000};
    return colours[frame % 10];
}

bool WriteTestClip(const std::string& path, int width, int height, int frames, int fps) {
    const ClipEncoderApi* api = ClipEncoder();
    if (!api) return false;
    const ClipEncoderApi& av = *api;
    AVFormatContext* format = nullptr;
    // The container is named outright, so the file extension in path does not decide the format.
    if (av.avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()) < 0) return false;
    const AVCodec* codec = av.avcodec_find_encoder(AV_CODEC_ID_FFV1);
    AVStream* stream = codec ? av.avformat_new_stream(format, nullptr) : nullptr;
    AVCodecContext* encoder = codec ? av.avcodec_alloc_context3(codec) : nullptr;
    AVFrame* frame = av.av_frame_alloc();
    AVPacket* packet = av.av_packet_alloc();
    bool ok = stream && encoder && frame && packet;
    if (ok) {
        encoder->width = width;
        encoder->height = height;
        encoder->pix_fmt = AV_PIX_FMT_BGR0;
        // One tick lasts one frame, which lets the frame number serve as its time stamp: at 25
        // frames a second, frame 50 has time stamp 50 and is shown at 2 s.
        encoder->time_base = AVRational{1, fps};
        stream->time_base = encoder->time_base;
        stream->avg_frame_rate = AVRational{fps, 1};
        // The order matters: opening the encoder completes its parameters, the stream copies them,
        // and the header needs both those parameters and an open file.
        ok = av.avcodec_open2(encoder, codec, nullptr) >= 0 &&
             av.avcodec_parameters_from_context(stream->codecpar, encoder) >= 0 &&
             av.avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && av.avformat_write_header(format, nullptr) >= 0;
    }
    frame->format = AV_PIX_FMT_BGR0;
    frame->width = width;
    frame->height = height;
    // The buffer is sized from the format, width and height set just above, so they must come
    // first.
    ok = ok && av.av_frame_get_buffer(frame, 0) >= 0;
    // A frame sent in may yield no packet or several, so this takes packets until the encoder has
    // none ready. A failed write clears the shared flag, which ends the frame loop.
    auto drain = [&]() {
        while (av.avcodec_receive_packet(encoder, packet) == 0) {
            // Writing the header may change the stream's time base, so time stamps counted in
            // frames are converted for each packet.
            av.av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // This call takes over the packet's data and leaves the packet blank, ready to receive
            // the next one.
            if (av.av_interleaved_write_frame(format, packet) < 0) ok = false;
        }
    };
    for (int i = 0; ok && i < frames; ++i) {
        // The encoder may still hold a reference to the previous picture. In that case the frame
        // gets a buffer of its own before it is painted again.
        ok = av.av_frame_make_writable(frame) >= 0;
        const uint32_t c = ClipColour(i);
        for (int y = 0; ok && y < height; ++y) {
            // Rows are stepped by linesize, which may exceed 4 * width because of padding.
            uint8_t* row = frame->data[0] + y * frame->linesize[0];
            for (int x = 0; x < width; ++x) {
                // BGR0 stores blue first, so the red of frame 0, 0xFF0000, is written as the bytes
                // 00 00 FF 00.
                row[4 * x] = c & 0xFF;
                row[4 * x + 1] = (c >> 8) & 0xFF;
                row[4 * x + 2] = (c >> 16) & 0xFF;
                row[4 * x + 3] = 0;
            }
        }
        frame->pts = i;
        ok = ok && av.avcodec_send_frame(encoder, frame) >= 0;
        drain();
    }
    if (ok) {
        // A null frame tells the encoder that the input has ended. The packets it held back must
        // be drained before the trailer closes the file.
        av.avcodec_send_frame(encoder, nullptr);
        drain();
        ok = av.av_write_trailer(format) >= 0;
    }
    av.av_packet_free(&packet);
    av.av_frame_free(&frame);
    av.avcodec_free_context(&encoder);
    // The file is closed while the context still exists, because the context holds the pointer to
    // it and freeing it does not close a file opened here.
    if (format && format->pb) av.avio_closep(&format->pb);
    av.avformat_free_context(format);
    return ok;
}

}  // namespace tal::test
