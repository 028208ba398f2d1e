/*
 * Decodes and encodes JPEG images between memory buffers with libjpeg. The public functions own
 * the library structs and a Context, and hand them to DecodeInto or EncodeInto, which make the
 * library calls that may fail. An error jumps back into those functions and becomes false, after
 * which the public function destroys the library object and empties the output. Encoded bytes
 * gather in the Context's chunk and are appended to the caller's vector whenever it fills and once
 * more at the end.
 */
#include "platform/Jpeg.h"

#include <array>
#include <csetjmp>
#include <cstdio>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

namespace tal::platform {
namespace {

// Larger than any image the client shows; refused before anything is allocated.
constexpr unsigned kMaxSide = 16384;
// 2^26 pixels, for example 8192 x 8192. An image of 16384 x 16384 passes the side limit but has
// 2^28 pixels and is refused here.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;

// Reached through client_data, which the library keeps across create calls.
struct Context {
    // Valid only while the function that called setjmp is still running, so library calls that can
    // raise an error belong inside DecodeInto or EncodeInto.
    std::jmp_buf jump;
    bool truncated = false;
    // Encoder output.
    std::vector<uint8_t>* out = nullptr;
    std::array<uint8_t, 16384> chunk{};
    bool outOfMemory = false;
};

// A template because compress, decompress and common struct pointers are different types that all
// have client_data.
template <typename Info>
Context& ContextOf(Info cinfo) {
    return *static_cast<Context*>(cinfo->client_data);
}

// The library's default ends the process; we unwind to the caller instead.
[[noreturn]] void OnError(j_common_ptr cinfo) { std::longjmp(ContextOf(cinfo).jump, 1); }

// Cut data is otherwise padded with grey and reported only as a warning.
void OnMessage(j_common_ptr cinfo, int level) {
    // Negative levels are warnings. Only the premature end of data is recorded; other warnings
    // leave the decode valid.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) ContextOf(cinfo).truncated = true;
}

void Quiet(j_common_ptr) {}

// jpeg_std_error fills in the whole handler table, so our functions must be set after it.
void InstallErrorHandler(jpeg_error_mgr& err) {
    jpeg_std_error(&err);
    err.error_exit = OnError;
    err.emit_message = OnMessage;
    err.output_message = Quiet;
}

// setjmp lives here, with no C++ objects of its own, so the jump skips no destructor.
bool DecodeInto(jpeg_decompress_struct* cinfo, Context* ctx, const uint8_t* data, size_t size, int* width,
                int* height, std::vector<uint8_t>* bgr) {
    // Returns 0 when first called; a library error comes back here with 1. Cleanup is left to the
    // caller on every path.
    if (setjmp(ctx->jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    const unsigned w = cinfo->image_width;
    const unsigned h = cinfo->image_height;
    // Checked between reading the header and starting the decoder, before memory is taken for the
    // pixels. The 64-bit product cannot overflow.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || uint64_t{w} * h > kMaxPixels) return false;
    // jpeg_read_header picks a default output colour space, so this must follow it and precede
    // jpeg_start_decompress.
    cinfo->out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(cinfo);
    // The buffer and stride below assume three bytes a pixel at the header's size.
    if (cinfo->output_components != 3 || cinfo->output_width != w || cinfo->output_height != h) return false;
    const size_t stride = size_t{w} * 3;
    bgr->resize(stride * h);
    while (cinfo->output_scanline < h) {
        JSAMPROW row = bgr->data() + cinfo->output_scanline * stride;
        if (jpeg_read_scanlines(cinfo, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(cinfo);
    // Looked at last, because the warning can arrive during any of the reads above.
    if (ctx->truncated) return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

void Flush(Context& ctx, size_t n) {
    // No C++ exception may pass through the C library's frames, so a failed allocation becomes a
    // flag that EncodeInto checks at the end.
    try {
        ctx.out->insert(ctx.out->end(), ctx.chunk.begin(), ctx.chunk.begin() + static_cast<ptrdiff_t>(n));
    } catch (const std::bad_alloc&) {
        ctx.outOfMemory = true;
    }
}

void InitDestination(j_compress_ptr cinfo) {
    Context& ctx = ContextOf(cinfo);
    cinfo->dest->next_output_byte = ctx.chunk.data();
    cinfo->dest->free_in_buffer = ctx.chunk.size();
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo) {
    Context& ctx = ContextOf(cinfo);
    // The library calls this when the buffer is full and expects all of it to be written, whatever
    // free_in_buffer says.
    Flush(ctx, ctx.chunk.size());
    InitDestination(cinfo);
    // FALSE would mean suspended output, and jpeg_write_scanlines would then stop short.
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    Context& ctx = ContextOf(cinfo);
    // Only the used part: with 16000 of 16384 bytes free, the last 384 are appended.
    Flush(ctx, ctx.chunk.size() - cinfo->dest->free_in_buffer);
}

bool EncodeInto(jpeg_compress_struct* cinfo, jpeg_destination_mgr* dest, Context* ctx, const uint8_t* rows,
                int width, int height, int stride, int quality) {
    if (setjmp(ctx->jump)) return false;
    // Creation zeroes the struct apart from err and client_data, so dest and the image fields are
    // set afterwards.
    jpeg_create_compress(cinfo);
    dest->init_destination = InitDestination;
    dest->empty_output_buffer = EmptyOutputBuffer;
    dest->term_destination = TermDestination;
    cinfo->dest = dest;
    cinfo->image_width = static_cast<JDIMENSION>(width);
    cinfo->image_height = static_cast<JDIMENSION>(height);
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR;
    // The defaults depend on in_color_space and include a quality of their own, hence after the
    // one and before jpeg_set_quality.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // The library's row type is not const, but it only reads input rows.
        JSAMPROW row = const_cast<uint8_t*>(rows + size_t{cinfo->next_scanline} * static_cast<size_t>(stride));
        if (jpeg_write_scanlines(cinfo, &row, 1) != 1) return false;
    }
    jpeg_finish_compress(cinfo);
    return !ctx->outOfMemory;
}

}  // namespace

bool DecodeJpeg(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& bgr) {
    width = 0;
    height = 0;
    bgr.clear();
    if (!data || size == 0) return false;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err{};
    Context ctx;
    InstallErrorHandler(err);
    // Must be set before the struct is created, since creation itself can report an error.
    cinfo.err = &err;
    cinfo.client_data = &ctx;
    int w = 0, h = 0;
    const bool ok = DecodeInto(&cinfo, &ctx, data, size, &w, &h, &bgr);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        bgr.clear();
        bgr.shrink_to_fit();
        return false;
    }
    width = w;
    height = h;
    return true;
}

bool EncodeJpeg(const uint8_t* bgrRows, int width, int height, int stride, int quality,
                std::vector<uint8_t>& out) {
    out.clear();
    // The width limit is tested before width * 3, which therefore stays within int.
    if (!bgrRows || width <= 0 || height <= 0 || width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION ||
        stride < width * 3)
        return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    jpeg_destination_mgr dest{};
    Context ctx;
    ctx.out = &out;
    InstallErrorHandler(err);
    cinfo.err = &err;
    cinfo.client_data = &ctx;
    const bool ok = EncodeInto(&cinfo, &dest, &ctx, bgrRows, width, height, stride, quality);
    jpeg_destroy_compress(&cinfo);
    if (!ok) out.clear();
    return ok;
}

}  // namespace tal::platform
