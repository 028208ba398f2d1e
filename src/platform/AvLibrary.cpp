/*
 * Opens the five codec libraries with dlopen and fills one table of function pointers from them.
 * LoadAvLibrary runs Open a single time; Open checks each library through OpenPart, then binds
 * each function through BindAv and AvSymbol, which go back to OpenPart for the handle. The table
 * is all or nothing: one missing library or function makes LoadAvLibrary answer null. AvSymbol
 * also works by itself, for a function outside the table.
 */
#include "platform/AvLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace tal::platform {
namespace {

// The run-time names that match the headers the program was built with.
std::string SharedName(const char* stem, int major) { return "lib" + std::string(stem) + ".so." + std::to_string(major); }

// The first call opens all five libraries, whichever part it asks for, and the handles stay open
// for the life of the process. The enum value is the index, so the array must keep the order of
// AvPart. RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a decode;
// RTLD_LOCAL keeps the libraries' names out of the global scope, so functions are reached through
// the handle.
void* OpenPart(AvPart part) {
    static void* const handles[] = {
        dlopen(SharedName("avutil", LIBAVUTIL_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL),
        dlopen(SharedName("avcodec", LIBAVCODEC_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL),
        dlopen(SharedName("avformat", LIBAVFORMAT_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL),
        dlopen(SharedName("swresample", LIBSWRESAMPLE_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL),
        dlopen(SharedName("swscale", LIBSWSCALE_VERSION_MAJOR).c_str(), RTLD_NOW | RTLD_LOCAL),
    };
    return handles[static_cast<int>(part)];
}

AvLibrary* Open() {
    static AvLibrary av;
    constexpr AvPart util = AvPart::Util, codec = AvPart::Codec, format = AvPart::Format,
                     resample = AvPart::Resample, scale = AvPart::Scale;
    for (AvPart part : {util, codec, format, resample, scale}) {
        if (!OpenPart(part)) {
            // dlerror answers null when no error is pending, and a null must not reach %s.
            const char* why = dlerror();
            std::fprintf(stderr, "sound and video: the codec libraries do not load (%s)\n", why ? why : "not found");
            return nullptr;
        }
    }
    // &= does not short-circuit, unlike &&: every missing function gets its own log line in one
    // run.
    bool ok = true;
    // BindAv casts the symbol to the member's type, so the compiler cannot notice a name that
    // differs from its member; the two must agree on each line. A member added to AvLibrary needs
    // a line here, or it stays null.
    ok &= BindAv(util, "av_channel_layout_default", av.av_channel_layout_default);
    ok &= BindAv(util, "av_channel_layout_uninit", av.av_channel_layout_uninit);
    ok &= BindAv(util, "av_frame_alloc", av.av_frame_alloc);
    ok &= BindAv(util, "av_frame_free", av.av_frame_free);
    ok &= BindAv(util, "av_frame_unref", av.av_frame_unref);
    ok &= BindAv(util, "av_free", av.av_free);
    ok &= BindAv(util, "av_freep", av.av_freep);
    ok &= BindAv(util, "av_log_set_level", av.av_log_set_level);
    ok &= BindAv(util, "av_malloc", av.av_malloc);
    ok &= BindAv(codec, "av_packet_alloc", av.av_packet_alloc);
    ok &= BindAv(codec, "av_packet_free", av.av_packet_free);
    ok &= BindAv(codec, "av_packet_unref", av.av_packet_unref);
    ok &= BindAv(codec, "avcodec_alloc_context3", av.avcodec_alloc_context3);
    ok &= BindAv(codec, "avcodec_find_decoder", av.avcodec_find_decoder);
    ok &= BindAv(codec, "avcodec_flush_buffers", av.avcodec_flush_buffers);
    ok &= BindAv(codec, "avcodec_free_context", av.avcodec_free_context);
    ok &= BindAv(codec, "avcodec_open2", av.avcodec_open2);
    ok &= BindAv(codec, "avcodec_parameters_to_context", av.avcodec_parameters_to_context);
    ok &= BindAv(codec, "avcodec_receive_frame", av.avcodec_receive_frame);
    ok &= BindAv(codec, "avcodec_send_packet", av.avcodec_send_packet);
    ok &= BindAv(format, "av_find_best_stream", av.av_find_best_stream);
    ok &= BindAv(format, "av_find_input_format", av.av_find_input_format);
    ok &= BindAv(format, "av_read_frame", av.av_read_frame);
    ok &= BindAv(format, "av_seek_frame", av.av_seek_frame);
    ok &= BindAv(format, "avformat_alloc_context", av.avformat_alloc_context);
    ok &= BindAv(format, "avformat_close_input", av.avformat_close_input);
    ok &= BindAv(format, "avformat_find_stream_info", av.avformat_find_stream_info);
    ok &= BindAv(format, "avformat_open_input", av.avformat_open_input);
    ok &= BindAv(format, "avformat_seek_file", av.avformat_seek_file);
    ok &= BindAv(format, "avio_alloc_context", av.avio_alloc_context);
    ok &= BindAv(format, "avio_context_free", av.avio_context_free);
    ok &= BindAv(resample, "swr_alloc_set_opts2", av.swr_alloc_set_opts2);
    ok &= BindAv(resample, "swr_convert", av.swr_convert);
    ok &= BindAv(resample, "swr_free", av.swr_free);
    ok &= BindAv(resample, "swr_get_out_samples", av.swr_get_out_samples);
    ok &= BindAv(resample, "swr_init", av.swr_init);
    ok &= BindAv(scale, "sws_freeContext", av.sws_freeContext);
    ok &= BindAv(scale, "sws_getCachedContext", av.sws_getCachedContext);
    ok &= BindAv(scale, "sws_scale", av.sws_scale);
    if (!ok) return nullptr;
    // Only possible once the table is bound, as the call itself goes through it.
    av.av_log_set_level(AV_LOG_QUIET);
    return &av;
}

}  // namespace

// Must not call LoadAvLibrary: Open comes here while the static in LoadAvLibrary is still being
// initialised, and entering that initialisation again on the same thread is undefined.
void* AvSymbol(AvPart part, const char* name) {
    void* library = OpenPart(part);
    if (!library) {
        const char* why = dlerror();
        std::fprintf(stderr, "sound and video: a codec library does not load (%s)\n", why ? why : "not found");
        return nullptr;
    }
    void* symbol = dlsym(library, name);
    if (!symbol) std::fprintf(stderr, "sound and video: %s is missing from the codec libraries\n", name);
    return symbol;
}

const AvLibrary* LoadAvLibrary() {
    // Once, under the lock of a function-local static: decoders may start on
    // the sound thread and the main thread alike.
    static const AvLibrary* const loaded = Open();
    return loaded;
}

}  // namespace tal::platform
