/*
 * Builds complete image files in memory as byte vectors, for tests that need to know each stored
 * byte or pixel. The BMP and TGA writers append a header and then pixels through the small Add
 * helpers, PNG data is encoded by libpng and collected by a write callback, and the JPEG writer
 * makes its own Huffman codes and sends them through BitWriter. The Put functions work on a
 * finished file instead, overwriting fields in place.
 */
#include "support/ImageWriters.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

namespace tal::test {
namespace {

void Add16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Add32(std::vector<uint8_t>& b, uint32_t v) {
    Add16(b, v & 0xFFFF);
    Add16(b, v >> 16);
}
void AddBE16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}

// Writes a 14-byte file header and a 40-byte info header, 54 bytes in all, so a 24-bit file has
// its pixels at offset 54. The height is stored positive, which in a BMP means the bottom row
// comes first, and the writers below loop that way.
std::vector<uint8_t> BmpHeaders(int width, int height, int bits, uint32_t pixelOffset, uint32_t imageSize,
                                uint32_t coloursUsed) {
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    Add32(b, pixelOffset + imageSize);
    Add32(b, 0);
    Add32(b, pixelOffset);
    Add32(b, 40);
    Add32(b, static_cast<uint32_t>(width));
    Add32(b, static_cast<uint32_t>(height));
    Add16(b, 1);
    Add16(b, static_cast<uint32_t>(bits));
    Add32(b, 0);
    Add32(b, imageSize);
    Add32(b, 2835);
    Add32(b, 2835);
    Add32(b, coloursUsed);
    Add32(b, 0);
    return b;
}

// Blue goes first, the order BMP and TGA both store; the alpha byte is left to the caller.
void AddBgr(std::vector<uint8_t>& b, uint32_t argb) {
    b.push_back(static_cast<uint8_t>(argb));
    b.push_back(static_cast<uint8_t>(argb >> 8));
    b.push_back(static_cast<uint8_t>(argb >> 16));
}

}  // namespace

std::vector<uint8_t> WriteBmp24(int width, int height, const std::vector<uint32_t>& argb, uint8_t padByte) {
    // Rounds the row up to a multiple of 4: width 3 takes 9 bytes and is padded to 12, width 4
    // takes 12 and gets no padding.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    std::vector<uint8_t> b = BmpHeaders(width, height, 24, 54, static_cast<uint32_t>(stride * height), 0);
    for (int y = height - 1; y >= 0; --y) {
        // The at call throws when argb holds fewer than width x height pixels, so a short fixture
        // does not turn into a wrong file.
        for (int x = 0; x < width; ++x) AddBgr(b, argb.at(static_cast<size_t>(y) * width + x));
        b.resize(b.size() + stride - static_cast<size_t>(width) * 3, padByte);
    }
    return b;
}

std::vector<uint8_t> WriteBmp8(int width, int height, const std::vector<uint32_t>& palette,
                               const std::vector<uint8_t>& indices, uint32_t coloursUsed) {
    const size_t stride = (static_cast<size_t>(width) + 3) & ~size_t{3};
    // Counted from the palette really written, not from coloursUsed, so a test can let the two
    // disagree and the pixel offset still holds.
    const uint32_t offset = static_cast<uint32_t>(54 + 4 * palette.size());
    std::vector<uint8_t> b = BmpHeaders(width, height, 8, offset, static_cast<uint32_t>(stride * height), coloursUsed);
    // Little-endian order turns 0x00RRGGBB into blue, green, red and a zero byte, the layout of a
    // BMP palette entry.
    for (uint32_t c : palette) Add32(b, c & 0x00FFFFFF);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) b.push_back(indices.at(static_cast<size_t>(y) * width + x));
        b.resize(b.size() + stride - static_cast<size_t>(width), 0);
    }
    return b;
}

// The id length is stored in one byte, so id can have at most 255 characters.
std::vector<uint8_t> WriteTga(int width, int height, const std::vector<uint32_t>& argb, int depth, bool rle,
                              const std::string& id, bool topFirst) {
    std::vector<uint8_t> b;
    b.push_back(static_cast<uint8_t>(id.size()));
    b.push_back(0);
    b.push_back(rle ? 10 : 2);
    // Zeroes the colour map fields and the image origin, which puts the width at offset 12.
    b.resize(12, 0);
    Add16(b, static_cast<uint32_t>(width));
    Add16(b, static_cast<uint32_t>(height));
    b.push_back(static_cast<uint8_t>(depth));
    // The low bits give the number of alpha bits, 8 or none; 0x20 marks the top row as first and
    // must agree with the row order chosen below.
    b.push_back(static_cast<uint8_t>((depth == 32 ? 8 : 0) | (topFirst ? 0x20 : 0)));
    b.insert(b.end(), id.begin(), id.end());

    std::vector<uint32_t> stream;  // in file order
    for (int row = 0; row < height; ++row) {
        const int y = topFirst ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) stream.push_back(argb.at(static_cast<size_t>(y) * width + x));
    }
    auto addPixel = [&](uint32_t p) {
        AddBgr(b, p);
        if (depth == 32) b.push_back(static_cast<uint8_t>(p >> 24));
    };
    if (!rle) {
        for (uint32_t p : stream) addPixel(p);
        return b;
    }
    size_t i = 0;
    while (i < stream.size()) {
        // A packet holds at most 128 pixels, because its header keeps the count less one in seven
        // bits. A longer run is split.
        size_t run = 1;
        while (i + run < stream.size() && run < 128 && stream[i + run] == stream[i]) ++run;
        if (run > 1) {
            b.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
            addPixel(stream[i]);
            i += run;
            continue;
        }
        // A literal packet stops before a pixel that equals its successor, leaving that run to the
        // next round. The pixels A B C C C give 0x01 A B and then 0x82 C. The first pixel needs no
        // test, as it was just found to start no run.
        size_t lit = 1;
        while (i + lit < stream.size() && lit < 128 &&
               !(i + lit + 1 < stream.size() && stream[i + lit] == stream[i + lit + 1]))
            ++lit;
        b.push_back(static_cast<uint8_t>(lit - 1));
        for (size_t k = 0; k < lit; ++k) addPixel(stream[i + k]);
        i += lit;
    }
    return b;
}

namespace {

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void PngFlush(png_structp) {}

// Kept apart from WritePng because libpng reports errors by longjmp back to the setjmp here. The
// vectors belong to the caller and come in as pointers, so the jump skips no destructor.
bool PngWriteInto(png_structp png, png_infop info, const PngImage* image, std::vector<png_bytep>* rows,
                  std::vector<png_color>* palette) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->width), static_cast<png_uint_32>(image->height),
                 image->bitDepth, image->colorType, image->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette->empty()) png_set_PLTE(png, info, palette->data(), static_cast<int>(palette->size()));
    if (!image->trns.empty())
        png_set_tRNS(png, info, image->trns.data(), static_cast<int>(image->trns.size()), nullptr);
    png_write_info(png, info);
    png_write_image(png, rows->data());
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> WritePng(const PngImage& image) {
    std::vector<uint8_t> out;
    std::vector<png_bytep> rows;
    std::vector<uint8_t> copy = image.rows;
    // The row length is taken from the data, not from width and bit depth, so rows must divide
    // evenly by height, and height must be at least 1.
    const size_t stride = copy.size() / static_cast<size_t>(image.height);
    for (int y = 0; y < image.height; ++y) rows.push_back(copy.data() + stride * static_cast<size_t>(y));
    std::vector<png_color> palette;
    for (size_t i = 0; i + 2 < image.palette.size(); i += 3)
        palette.push_back(png_color{image.palette[i], image.palette[i + 1], image.palette[i + 2]});

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    // The libpng structures are destroyed whether this succeeds or not, and only then does a
    // failure become an exception.
    const bool ok = PngWriteInto(png, info, &image, &rows, &palette);
    png_destroy_write_struct(&png, &info);
    if (!ok) throw std::runtime_error("png fixture could not be written");
    return out;
}

// Overwrites and never grows the vector: an offset past the end throws from at.
void PutLE16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes.at(at) = static_cast<uint8_t>(value);
    bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
}
void PutLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    PutLE16(bytes, at, value & 0xFFFF);
    PutLE16(bytes, at + 2, value >> 16);
}
void PutBE16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    bytes.at(at) = static_cast<uint8_t>(value >> 8);
    bytes.at(at + 1) = static_cast<uint8_t>(value);
}
void PutBE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    PutBE16(bytes, at, value >> 16);
    PutBE16(bytes, at + 2, value & 0xFFFF);
}

namespace {

// Packs bits into bytes, highest bit first, and appends them to the vector that already holds the
// JPEG headers.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            acc_ = static_cast<uint8_t>((acc_ << 1) | ((bits >> i) & 1));
            if (++used_ == 8) Emit();
        }
    }
    // Fills the last byte with 1 bits, as JPEG asks; on a byte boundary it adds nothing.
    void Finish() {
        while (used_ != 0) Put(1, 1);
    }

private:
    void Emit() {
        out_.push_back(acc_);
        // In JPEG scan data 0xFF would start a marker, so a zero byte follows it to mark it as
        // data.
        if (acc_ == 0xFF) out_.push_back(0x00);
        acc_ = 0;
        used_ = 0;
    }
    std::vector<uint8_t>& out_;
    uint8_t acc_ = 0;
    int used_ = 0;
};

// The stored length counts its own two bytes but not the marker, hence the + 2.
void AddSegment(std::vector<uint8_t>& b, uint8_t marker, const std::vector<uint8_t>& body) {
    b.push_back(0xFF);
    b.push_back(marker);
    AddBE16(b, static_cast<uint32_t>(body.size() + 2));
    b.insert(b.end(), body.begin(), body.end());
}

}  // namespace

// Flat blocks need only their DC coefficient, so the scan holds, for each block and component, the
// coded change in DC and an end-of-block. The size in the header comes from blocksWide and
// blocksHigh, while the scan follows blockColours, so it must hold exactly their product.
std::vector<uint8_t> WriteFlatJpeg(int blocksWide, int blocksHigh, int components,
                                   const std::vector<uint32_t>& blockColours) {
    // The usual DC table; the only AC symbol needed is end-of-block.
    const std::array<uint8_t, 16> dcBits = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    std::array<uint32_t, 12> dcCode{};
    std::array<int, 12> dcLength{};
    uint32_t code = 0;
    int symbol = 0;
    // Gives out the codes as a decoder rebuilds them from the counts: consecutive within a length,
    // then shifted left for the next. Symbol 0 gets 00, symbols 1 to 5 get 010 to 110, and symbol
    // 6 gets 1110.
    for (int len = 1; len <= 16; ++len) {
        for (int i = 0; i < dcBits[len - 1]; ++i, ++symbol) {
            dcCode[symbol] = code++;
            dcLength[symbol] = len;
        }
        code <<= 1;
    }

    std::vector<uint8_t> b = {0xFF, 0xD8};
    if (components == 3) {
        // Adobe marker with transform 0: the planes are red, green, blue as they are.
        AddSegment(b, 0xEE, {'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 0});
    }
    std::vector<uint8_t> dqt = {0x00};
    dqt.resize(65, 8);  // a DC step of 8 makes each sample the coefficient + 128
    AddSegment(b, 0xDB, dqt);
    std::vector<uint8_t> sof = {8};
    AddBE16(sof, static_cast<uint32_t>(blocksHigh * 8));
    AddBE16(sof, static_cast<uint32_t>(blocksWide * 8));
    sof.push_back(static_cast<uint8_t>(components));
    for (int c = 0; c < components; ++c) {
        sof.push_back(static_cast<uint8_t>(c + 1));
        // Sampling 1 x 1 for each component, so the planes have equal size and the scan takes one
        // block of each in turn.
        sof.push_back(0x11);
        sof.push_back(0);
    }
    AddSegment(b, 0xC0, sof);
    std::vector<uint8_t> dht;
    dht.reserve(64);  // no reallocation in the insert (GCC 12 warns falsely on one)
    dht.push_back(0x00);
    dht.insert(dht.end(), dcBits.begin(), dcBits.end());
    for (uint8_t v = 0; v < 12; ++v) dht.push_back(v);
    // The AC table has a single code, one bit long, for symbol 0 (end-of-block). That is why a
    // lone 0 bit closes each block below.
    dht.push_back(0x10);
    dht.push_back(1);
    dht.resize(dht.size() + 15, 0);
    dht.push_back(0x00);
    AddSegment(b, 0xC4, dht);
    std::vector<uint8_t> sos = {static_cast<uint8_t>(components)};
    for (int c = 0; c < components; ++c) {
        sos.push_back(static_cast<uint8_t>(c + 1));
        sos.push_back(0x00);
    }
    sos.push_back(0);
    sos.push_back(63);
    sos.push_back(0);
    AddSegment(b, 0xDA, sos);

    BitWriter bits(b);
    // DC values are coded as the change from the previous block of the same component, starting
    // from 0.
    std::array<int, 3> previous{};
    for (uint32_t colour : blockColours) {
        for (int c = 0; c < components; ++c) {
            const int shift = 16 - 8 * c;
            const int value = static_cast<int>((colour >> shift) & 0xFF) - 128;
            const int diff = value - previous[c];
            previous[c] = value;
            int magnitude = diff < 0 ? -diff : diff;
            // The category is the number of bits in the magnitude. Differences lie within
            // -255..255, so it is at most 8 and stays inside the code table.
            int category = 0;
            while (magnitude > 0) {
                ++category;
                magnitude >>= 1;
            }
            bits.Put(dcCode[category], dcLength[category]);
            if (category > 0) {
                // Negative differences are stored offset so that their top bit is 0. A first
                // sample of 120 gives value and diff -8, category 4 with code 101, and extra -8 +
                // 16 - 1 = 7, written as 0111.
                const uint32_t extra = static_cast<uint32_t>(diff >= 0 ? diff : diff + (1 << category) - 1);
                bits.Put(extra, category);
            }
            bits.Put(0, 1);  // end of block
        }
    }
    // Must come before the end marker, or the bits still held in the writer would be lost.
    bits.Finish();
    b.push_back(0xFF);
    b.push_back(0xD9);
    return b;
}

}  // namespace tal::test
