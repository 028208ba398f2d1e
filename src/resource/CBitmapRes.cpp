/*
 * Turns BMP, TGA, JPEG and PNG data into one row-major array of 32-bit pixels and offers a few
 * operations on it. Load reads a file through CFile and passes its bytes to LoadByExt, which picks
 * a reader by extension. Each reader begins with Reset, builds the picture in a local vector and
 * hands it to Adopt as its last step, so refused data leaves an empty resource, not half a
 * picture. MakeTinted and ApplyAlphaMask work on pixels already loaded and do nothing without
 * them.
 */
#include "resource/CBitmapRes.h"

#include "foundation/ByteReader.h"
#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "platform/Jpeg.h"
#include "resource/CFile.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>

namespace {

// The program's own packed BMP layout starts with this text (code page 949).
constexpr char kPackedBmpSignature[] = "\xB9\xD9\xB6\xF7\xB0\xB3\xBA\xF1\xB4\xDE\xBA\xFB";
constexpr size_t kPackedBmpSignatureSize = 12;

constexpr uint32_t kOutside = 0x00FF0000;
constexpr uint32_t kKeyedOut = 0x000A0A0A;
// The TGA descriptor's bit for an image stored top row first.
constexpr uint8_t kTgaTopOrigin = 0x20;

// Nothing is masked: each argument must lie in 0 to 255, or it spills into the channel above.
// Argb(0xFF, 0x12, 0x34, 0x56) gives 0xFF123456.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// The 64-bit parameter takes signed and unsigned sides unchanged, so a negative height is still
// seen as negative. Two accepted sides multiply to at most 16384 * 16384 = 2^28 pixels.
bool SideOk(int64_t side) { return side > 0 && side <= CBitmapRes::kMaxSide; }

// Extensions are ASCII; bytes of the code page are compared as they are.
bool SameExtension(const char* a, const char* b) {
    // Only a is folded to lower case, so b must be given in lower case. The mismatch test stops
    // the loop at the end of the shorter string.
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != y) return false;
        if (x == 0) return true;
    }
}

// Borrows the caller's bytes. position never exceeds size, which the subtraction in PngRead relies
// on.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t position;
};

void PngRead(png_structp png, png_bytep out, size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compared by subtraction, as position + length could wrap. png_error does not return: it goes
    // through PngFail back to the setjmp in DecodePng.
    if (length > source->size - source->position) png_error(png, "read past the end of the data");
    std::copy_n(source->data + source->position, length, out);
    source->position += length;
}

// libpng's default prints and would jump to a buffer we never set.
[[noreturn]] void PngFail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Silences libpng's printed warnings; decoding goes on after one.
void PngWarn(png_structp, png_const_charp) {}

// setjmp lives here, with no C++ objects of its own, so the jump skips no destructor.
bool DecodePng(png_structp png, png_infop info, PngSource* source, int* width, int* height,
               std::vector<uint8_t>* rgba, std::vector<png_bytep>* rows) {
    // Must come before the first libpng call below that can fail, since PngFail jumps here and
    // makes setjmp return 1. The locals set later are not read on that path.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, source, PngRead);
    // Has to precede png_read_info, which checks the header against these limits and fails on a
    // larger side.
    png_set_user_limits(png, CBitmapRes::kMaxSide, CBitmapRes::kMaxSide);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int bitDepth = 0, colourType = 0;
    png_get_IHDR(png, info, &w, &h, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    // Deflate packs at most 1,032 bytes into one and a pixel takes at least a
    // bit, so larger claims are refused before the pixels are allocated.
    if (uint64_t{w} * h > uint64_t{source->size} * 1032 * 8) return false;

    // These requests bring every colour type to 8-bit red, green, blue, alpha, and must all be
    // made before png_read_update_info. A 16-bit grey pixel, for example, is cut to one byte,
    // gains a 0xFF filler and has its grey tripled: four bytes.
    png_set_interlace_handling(png);
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Transparency from this chunk becomes the fourth byte; libpng then leaves out the filler
    // requested below, so a pixel does not grow to five bytes.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_RGB ||
        colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    const size_t stride = size_t{w} * 4;
    // The row pointers below are spaced by stride, so any other row length would make libpng write
    // over the next row or past the buffer.
    if (png_get_rowbytes(png, info) != stride) return false;

    rgba->resize(stride * h);
    rows->resize(h);
    // The pointers are taken after rgba has its final size; a later resize could move the bytes
    // from under them.
    for (png_uint_32 y = 0; y < h; ++y) (*rows)[y] = rgba->data() + stride * y;
    png_read_image(png, rows->data());
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

// The bits a pixel of the file and information headers.
constexpr size_t kBmpBitCountAt = 28;

// Shared by LoadBmp and ReadsBmpDepth, so that both accept the same depths.
bool IsReadBmpDepth(uint32_t bitCount) { return bitCount == 24 || bitCount == 8; }

}  // namespace

// Gives a new, empty object, not a copy of the pixels. The caller owns it.
CRes* CBitmapRes::Clone() { return new CBitmapRes(); }

// When the file does not open or its extension is unknown, no reader runs and an earlier picture
// stays as it was.
bool CBitmapRes::Load(const char* path) {
    if (!path) return false;
    CFile file;
    if (!file.Open(path, 0, true, false)) return false;
    const bool ok = LoadByExt(path, file.Data(), file.Size(), false);
    file.Close();
    return ok;
}

// Swapping with a temporary gives the memory back, which clear() would not. The readers reach this
// through a virtual call, so a derived class such as CGifRes drops its own state too.
void CBitmapRes::Reset() {
    std::vector<uint32_t>().swap(pixels);
    std::vector<uint32_t>().swap(tinted);
    width = 0;
    height = 0;
    hasAlpha = 0;
}

// The path is not opened here, only searched for its last dot, so a made-up name can choose the
// reader for a memory block. "a.b.PNG" goes to LoadPng, while ".jpeg" ends at the error message.
// iconOnly reaches LoadBmp alone.
bool CBitmapRes::LoadByExt(const char* path, const uint8_t* data, size_t size, bool iconOnly) {
    if (!path) return false;
    const char* extension = std::strrchr(path, '.');
    if (!extension) return false;
    if (SameExtension(extension, ".bmp")) return LoadBmp(data, size, iconOnly);
    if (SameExtension(extension, ".tga")) return LoadTga(data, size);
    if (SameExtension(extension, ".jpg")) return LoadJpg(data, size);
    if (SameExtension(extension, ".png")) return LoadPng(data, size, path);
    tal::ErrorMsg("Unsupport fileformat!", 0);
    return false;
}

// Takes the vector over without copying. It must hold exactly w * h pixels, because GetPixel
// checks coordinates against width and height, not against the vector's size.
void CBitmapRes::Adopt(int w, int h, std::vector<uint32_t>&& image, int32_t alpha) {
    width = w;
    height = h;
    pixels = std::move(image);
    hasAlpha = alpha;
}

bool CBitmapRes::ReadsBmpDepth(const uint8_t* data, size_t size) {
    // Both bytes of the field must be present, so at least 30 bytes are needed. It is stored low
    // byte first: 18 00 reads as 24.
    if (!data || size < kBmpBitCountAt + 2) return false;
    return IsReadBmpDepth(static_cast<uint32_t>(data[kBmpBitCountAt] | data[kBmpBitCountAt + 1] << 8));
}

bool CBitmapRes::LoadBmp(const uint8_t* data, size_t size, bool iconOnly) {
    Reset();
    if (!data) return false;
    // This client has no reader for the packed layout; such files are refused.
    if (size >= kPackedBmpSignatureSize && std::memcmp(data, kPackedBmpSignature, kPackedBmpSignatureSize) == 0)
        return false;

    tal::ByteReader r(data, size);
    if (r.U16() != 0x4D42 || !r.Ok()) return false;  // "BM"
    r.U32();                                         // file size
    r.U32();                                         // reserved
    const uint32_t pixelOffset = r.U32();
    r.U32();  // information header size: the palette is always at 54
    const int32_t w = r.I32();
    const int32_t h = r.I32();
    r.U16();  // planes
    const uint16_t bitCount = r.U16();
    const uint32_t compression = r.U32();
    r.U32();  // image size
    r.U32();  // horizontal resolution
    r.U32();  // vertical resolution
    const uint32_t coloursUsed = r.U32();
    r.U32();  // important colours
    // One test covers all the reads above. The reader now stands at 54, where an 8-bit file's
    // palette begins.
    if (!r.Ok()) return false;

    if (!IsReadBmpDepth(bitCount)) {
        tal::LogLine("Only 16M or 8bit color format supported");
        return false;
    }
    if (iconOnly && (w != 24 || h != 24)) return false;
    // Top-down (negative height) and compressed bitmaps are not made for the
    // client; they are refused rather than misread.
    if (!SideOk(w) || !SideOk(h) || compression != 0) return false;

    const size_t bytesPerPixel = bitCount / 8;
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes, and (15 + 3)
    // & ~3 gives 16.
    const size_t stride = (static_cast<size_t>(w) * bytesPerPixel + 3) & ~size_t{3};
    std::array<uint32_t, 256> palette{};  // indices beyond the file's palette give black
    uint64_t pixelStart = 54;
    if (bitCount == 8) {
        // A count of 0 stands for the full 256 colours, which puts the palette's end at 54 + 4 *
        // 256 = 1078. The sums are 64-bit because the count can be any 32-bit number.
        const uint64_t entries = coloursUsed != 0 ? coloursUsed : 256;
        const uint64_t paletteEnd = 54 + 4 * entries;
        if (pixelOffset > paletteEnd || paletteEnd > size) return false;
        // Entries past 256 are not stored, yet they still count in paletteEnd, so the pixels are
        // looked for behind them.
        for (uint64_t i = 0; i < entries && i < palette.size(); ++i) {
            const uint32_t blue = r.U8();
            const uint32_t green = r.U8();
            const uint32_t red = r.U8();
            r.U8();
            palette[i] = Argb(0, red, green, blue);
        }
        // Pixels are read from the palette's end; the header's offset was only checked against it.
        pixelStart = paletteEnd;
    } else if (pixelOffset > 54) {
        return false;
    }
    // The last row is accepted without its padding.
    const uint64_t needed = uint64_t{stride} * static_cast<uint64_t>(h - 1) + uint64_t{bytesPerPixel} * w;
    // The first test keeps the subtraction in the second from wrapping. For 5 x 2 pixels of 24
    // bits, needed is 16 * 1 + 15 = 31 bytes.
    if (pixelStart > size || needed > size - pixelStart) return false;

    std::vector<uint32_t> image(static_cast<size_t>(w) * h);
    for (int32_t y = 0; y < h; ++y) {
        r.Seek(pixelStart + stride * static_cast<size_t>(h - 1 - y));  // bottom row first
        const uint8_t* row = r.Take(bytesPerPixel * w);
        if (!row) return false;
        uint32_t* out = image.data() + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w; ++x) {
            if (bitCount == 8) {
                out[x] = 0xFF000000 | palette[row[x]];
            } else {
                const uint8_t* p = row + 3 * x;
                // The file stores blue, green, red, hence the reversed indices.
                out[x] = Argb(0xFF, p[2], p[1], p[0]);
            }
        }
    }
    Adopt(w, h, std::move(image), 0);
    return true;
}

bool CBitmapRes::LoadTga(const uint8_t* data, size_t size) {
    Reset();
    if (!data) return false;
    tal::ByteReader r(data, size);
    const uint8_t idLength = r.U8();
    const uint8_t colourMapType = r.U8();
    const uint8_t imageType = r.U8();
    r.Skip(5);  // colour map fields
    r.Skip(4);  // origin
    const uint16_t w = r.U16();
    const uint16_t h = r.U16();
    const uint8_t depth = r.U8();
    const uint8_t descriptor = r.U8();
    // The optional id text lies between the header and the pixels.
    r.Skip(idLength);
    if (!r.Ok()) return false;
    // Only uncompressed (2) and run-length coded (10) true-colour images are read.
    if (colourMapType != 0 || (imageType != 2 && imageType != 10)) return false;
    if (!SideOk(w) || !SideOk(h)) return false;

    const bool rle = imageType == 10;
    const size_t bytesPerPixel = depth == 32 ? 4 : 3;
    const uint64_t count = uint64_t{w} * h;
    // A run packet of bytesPerPixel + 1 bytes holds at most 128 pixels.
    const uint64_t room = rle ? r.Remaining() / (bytesPerPixel + 1) * 128 : r.Remaining() / bytesPerPixel;
    // Refused before the vector is allocated. A 100 x 100 run-length image with 3-byte pixels
    // needs at least 79 packets of 4 bytes, so fewer than 316 remaining bytes cannot hold it.
    if (count > room) return false;

    std::vector<uint32_t> image(count);
    auto readPixel = [&]() -> uint32_t {
        const uint8_t* p = r.Take(bytesPerPixel);
        if (!p) return 0;
        return Argb(bytesPerPixel == 4 ? p[3] : 0xFF, p[2], p[1], p[0]);
    };
    // Pixels come in file order, bottom row first unless the descriptor puts
    // the origin at the top; packets may run across rows.
    const bool topFirst = (descriptor & kTgaTopOrigin) != 0;
    // Maps the i-th pixel of the file to its place in the image. With w = 4 and h = 3 stored
    // bottom row first, i = 9 is column 1 of file row 2, which is image row 3 - 1 - 2 = 0, so
    // index 1.
    auto place = [&](uint64_t i, uint32_t pixel) {
        const uint64_t row = topFirst ? i / w : h - 1 - i / w;
        image[row * w + i % w] = pixel;
    };
    uint64_t i = 0;
    while (i < count && r.Ok()) {
        uint64_t n = 1;
        bool run = false;
        if (rle) {
            const uint8_t header = r.U8();
            run = (header & 0x80) != 0;
            // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, 0x03 is
            // followed by 4 separate pixels.
            n = (header & 0x7F) + 1;
            n = std::min(n, count - i);  // a packet past the last pixel ends there
        }
        if (run) {
            // A run stores its pixel once, so it is read before the loop and not inside it.
            const uint32_t pixel = readPixel();
            for (uint64_t k = 0; k < n; ++k) place(i++, pixel);
        } else {
            for (uint64_t k = 0; k < n; ++k) place(i++, readPixel());
        }
    }
    // Data that ran out part way refuses the whole image.
    if (!r.Ok()) return false;
    Adopt(w, h, std::move(image), 1);
    return true;
}

bool CBitmapRes::LoadJpg(const uint8_t* data, size_t size) {
    Reset();
    int w = 0, h = 0;
    std::vector<uint8_t> bgr;
    if (!tal::platform::DecodeJpeg(data, size, w, h, bgr)) return false;
    // The sides are checked first, so that no negative value enters the unsigned product. The loop
    // below then relies on exactly three bytes a pixel.
    if (!SideOk(w) || !SideOk(h) || bgr.size() != size_t{3} * w * h) return false;
    std::vector<uint32_t> image(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < image.size(); ++i) {
        const uint32_t blue = bgr[3 * i];
        const uint32_t green = bgr[3 * i + 1];
        const uint32_t red = bgr[3 * i + 2];
        // The magenta key, widened for compression noise, becomes transparent.
        if (red >= 254 && green <= 3 && blue >= 254)
            image[i] = kKeyedOut;
        else
            image[i] = Argb(0xFF, red, green, blue);
    }
    Adopt(w, h, std::move(image), 0);
    return true;
}

bool CBitmapRes::LoadPng(const uint8_t* data, size_t size, const char* /*path*/) {
    Reset();
    // The signature is only looked at here; source starts at position 0 because libpng reads these
    // eight bytes itself.
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngWarn);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngSource source{data, size, 0};
    int w = 0, h = 0;
    // Both vectors live outside DecodePng, so a jump there does not skip their destructors.
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    const bool ok = DecodePng(png, info, &source, &w, &h, &rgba, &rows);
    // Runs after success and failure alike, as DecodePng frees nothing when it returns early.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return false;

    std::vector<uint32_t> image(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < image.size(); ++i) {
        const uint8_t* p = rgba.data() + 4 * i;
        // libpng's bytes come as red, green, blue, alpha: 10 20 30 FF in hexadecimal becomes
        // 0xFF102030.
        image[i] = Argb(p[3], p[0], p[1], p[2]);
    }
    Adopt(w, h, std::move(image), 1);
    return true;
}

// A refused size leaves the resource empty and is not reported, so a caller can only tell from
// pixels or width.
void CBitmapRes::CreateBlank(int w, int h) {
    Reset();
    if (!SideOk(w) || !SideOk(h)) return;
    pixels.assign(static_cast<size_t>(w) * h, 0xFFFFFFFF);
    width = w;
    height = h;
}

uint32_t CBitmapRes::GetPixel(int x, int y) const {
    // An empty resource has width and height 0, so every coordinate is outside and the vector is
    // not touched.
    if (x < 0 || y < 0 || x >= width || y >= height) return kOutside;
    return pixels[static_cast<size_t>(y) * width + x];
}

// Returns false when there is nothing to tint or a tinted copy exists already; changing the kind
// needs FreeTinted first.
bool CBitmapRes::MakeTinted(int kind) {
    if (pixels.empty() || !tinted.empty()) return false;
    const uint32_t least = kind == 0 ? 120 : 100;
    tinted.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint32_t p = pixels[i];
        if ((p & 0x00FFFFFF) == 0x00FF00FF) {  // the colour key stays a key
            tinted[i] = p;
            continue;
        }
        // The mean of the three channels, raised to a floor so that dark pixels stay visible. With
        // kind 1, 0xFF302010 has the mean 32, is lifted to 100 and becomes 0xFFC86464.
        const uint32_t level = std::max(((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3, least);
        uint32_t red = level, green = level, blue = level;
        if (kind == 1) red = 200;
        if (kind == 2) green = 200;
        if (kind == 3) blue = 200;
        tinted[i] = (p & 0xFF000000) | Argb(0, red, green, blue);
    }
    return true;
}

// Releases the memory and lets MakeTinted run again.
void CBitmapRes::FreeTinted() { std::vector<uint32_t>().swap(tinted); }

// The mask is loaded like any other picture, in any format Load reads, and laid over this one from
// the top left corner. Its own alpha is ignored, and a failed load leaves the pixels unchanged.
bool CBitmapRes::ApplyAlphaMask(const char* path) {
    if (pixels.empty()) return false;
    CBitmapRes mask;
    if (!mask.Load(path)) {
        tal::ErrorMsg("Error reading alpha bitmap", 0);
        return false;
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Where the mask is smaller, GetPixel gives kOutside, whose mean is 255 / 3 = 85, so
            // the alpha there is 85.
            const uint32_t m = mask.GetPixel(x, y);
            const uint32_t alpha = ((m >> 16 & 0xFF) + (m >> 8 & 0xFF) + (m & 0xFF)) / 3;
            uint32_t& p = pixels[static_cast<size_t>(y) * width + x];
            p = (p & 0x00FFFFFF) | alpha << 24;
        }
    }
    return true;
}
