/*
 * Turns a GifFile description into GIF bytes. WriteGif emits the screen header, the optional loop
 * extension and then each frame, whose indices pass through EncodeGifLzw and BitWriter before
 * being cut into sub-blocks. The colour table size drives both the header flags and the default
 * LZW code size, so the two have to be derived from the same table. PackEmblem compresses a
 * finished image, and SampleGif supplies a small animation.
 */
#include "GifWriter.h"

#include "foundation/ByteWriter.h"

#include <zlib.h>

#include <algorithm>
#include <unordered_map>

namespace tal::tools {
namespace {

class BitWriter {
public:
    // Packs codes from the lowest bit up: 4 and then 1, both 3 bits wide, give binary 001100. The
    // code must fit its width, as nothing masks it. Fewer than 8 bits stay behind between calls,
    // so a 12-bit code easily fits the buffer.
    void Put(uint32_t code, int width) {
        buffer_ |= code << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            bytes.push_back(static_cast<uint8_t>(buffer_));
            buffer_ >>= 8;
            bits_ -= 8;
        }
    }
    // Writes the last partial byte with zeros in its unused high bits.
    void Flush() {
        if (bits_ > 0) bytes.push_back(static_cast<uint8_t>(buffer_));
        buffer_ = 0;
        bits_ = 0;
    }
    std::vector<uint8_t> bytes;

private:
    uint32_t buffer_ = 0;
    int bits_ = 0;
};

// Table entries are written 2^n at a time.
int TableBits(size_t entries) {
    int bits = 1;
    while ((size_t{1} << bits) < entries && bits < 8) ++bits;
    // 4 entries give 2 bits, 5 give 3; an empty table gives 1, and 8 is the limit.
    return bits;
}

void WriteTable(ByteWriter& w, const std::vector<uint32_t>& table, int bits) {
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
        // Missing entries up to the power of two become black.
        const uint32_t rgb = i < table.size() ? table[i] : 0;
        w.U8(static_cast<uint8_t>(rgb >> 16));
        w.U8(static_cast<uint8_t>(rgb >> 8));
        w.U8(static_cast<uint8_t>(rgb));
    }
}

void WriteSubBlocks(ByteWriter& w, const std::vector<uint8_t>& data) {
    // 300 bytes become blocks of 255 and 45, then the zero terminator; empty data leaves just the
    // terminator.
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        w.U8(static_cast<uint8_t>(n));
        w.Raw(data.data() + at, n);
    }
    w.U8(0);
}

}  // namespace

// Indices 3, 3, 3 with minCodeSize 2 give the codes 4 (clear), 3, 6 (the new entry for 3, 3) and 5
// (end). Without indices only clear and end are written.
std::vector<uint8_t> EncodeGifLzw(const std::vector<uint8_t>& indices, int minCodeSize) {
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    BitWriter out;
    int width = minCodeSize + 1;
    uint32_t free = clear + 2;
    std::unordered_map<uint32_t, uint32_t> table;  // prefix code << 8 | index -> code
    // The width grows once the next free code no longer fits; the reader,
    // which learns each entry one code later, grows at the same code.
    auto emit = [&](uint32_t code) {
        out.Put(code, width);
        if (free >= (1u << width) && width < 12) ++width;
    };
    out.Put(clear, width);
    if (!indices.empty()) {
        uint32_t prefix = indices[0];
        for (size_t i = 1; i < indices.size(); ++i) {
            // An index takes 8 bits and a prefix code at most 12, so keys cannot collide.
            const uint32_t key = prefix << 8 | indices[i];
            if (auto it = table.find(key); it != table.end()) {
                prefix = it->second;
                continue;
            }
            emit(prefix);
            if (free < 4096) {
                table.emplace(key, free++);
            } else {
                // Written at the old width, before the reset, since the reader still expects that
                // width. It bypasses emit because a clear code adds no entry.
                out.Put(clear, width);
                table.clear();
                width = minCodeSize + 1;
                free = clear + 2;
            }
            // The index that broke the match starts the next one, also after a clear, so none is
            // lost.
            prefix = indices[i];
        }
        emit(prefix);
    }
    out.Put(end, width);
    out.Flush();
    return out.bytes;
}

std::vector<uint8_t> WriteGif(const GifFile& layout) {
    ByteWriter w;
    w.Raw("GIF89a");
    w.U16(layout.width);
    w.U16(layout.height);
    const int globalBits = TableBits(layout.globalTable.size());
    // The low bits hold the table size as its exponent minus one: 4 entries give 0x81.
    w.U8(static_cast<uint8_t>(layout.globalTable.empty() ? 0 : 0x80 | (globalBits - 1)));
    w.U8(layout.background);
    w.U8(0);
    if (!layout.globalTable.empty()) WriteTable(w, layout.globalTable, globalBits);
    if (layout.loopCount) {
        w.U8(0x21);
        w.U8(0xFF);
        w.U8(11);
        w.Raw("NETSCAPE2.0");
        // A sub-block of 3 bytes: the id 1 and the 16-bit loop count.
        w.U8(3);
        w.U8(1);
        w.U16(*layout.loopCount);
        w.U8(0);
    }
    for (const GifFrame& frame : layout.frames) {
        if (frame.control) {
            w.U8(0x21);
            w.U8(0xF9);
            w.U8(4);
            w.U8(frame.transparentIndex ? 1 : 0);
            w.U16(frame.delay);
            w.U8(frame.transparentIndex.value_or(0));
            w.U8(0);
        }
        w.U8(0x2C);
        w.U16(frame.left);
        w.U16(frame.top);
        w.U16(frame.width);
        w.U16(frame.height);
        const int localBits = TableBits(frame.localTable.size());
        w.U8(static_cast<uint8_t>(frame.localTable.empty() ? 0 : 0x80 | (localBits - 1)));
        if (!frame.localTable.empty()) WriteTable(w, frame.localTable, localBits);
        const int tableBits = frame.localTable.empty() ? globalBits : localBits;
        // Uses the table that applies to this frame; a two-colour table still gets code size 2,
        // the minimum for GIF.
        const int minCodeSize = frame.minCodeSize ? frame.minCodeSize : std::max(2, tableBits);
        w.U8(static_cast<uint8_t>(minCodeSize));
        // Raw codes are still split into sub-blocks, so only the code stream is damaged and not
        // the block structure around it.
        WriteSubBlocks(w, frame.rawCodes ? *frame.rawCodes : EncodeGifLzw(frame.indices, minCodeSize));
    }
    if (layout.trailer) w.U8(0x3B);
    return w.Bytes();
}

std::vector<uint8_t> PackEmblem(const std::vector<uint8_t>& image) {
    // An upper bound for the output; compress then sets size to the real length, and the buffer is
    // cut to it.
    uLongf size = compressBound(static_cast<uLong>(image.size()));
    std::vector<uint8_t> packed(size);
    if (compress(packed.data(), &size, image.data(), static_cast<uLong>(image.size())) != Z_OK) return {};
    packed.resize(size);
    return packed;
}

GifFile SampleGif() {
    GifFile gif;
    gif.width = gif.height = 24;
    gif.globalTable = {0xFFFFFF, 0x000000, 0xD02020, 0x2060D0};
    gif.loopCount = 3;
    const uint16_t delays[] = {0, 5, 25};
    for (int f = 0; f < 3; ++f) {
        GifFrame frame;
        frame.control = true;
        frame.delay = delays[f];
        if (f == 0) {
            frame.width = frame.height = 24;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x) frame.indices.push_back(static_cast<uint8_t>((x / 6 + y / 6) % 2 ? 2 : 3));
        } else {
            // A ring drawn over the first frame; its middle shows through.
            frame.left = frame.top = 4;
            frame.width = frame.height = 16;
            frame.transparentIndex = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const int dx = x - 8, dy = y - 8, d2 = dx * dx + dy * dy;
                    // The hole grows with f. Five pixels right of the centre d2 is 25: black in
                    // frame 1, where the limit is 16, but transparent in frame 2, where it is 32.
                    frame.indices.push_back(static_cast<uint8_t>(d2 < 16 * f ? 0 : d2 < 60 ? 1 : 0));
                }
        }
        gif.frames.push_back(std::move(frame));
    }
    return gif;
}

}  // namespace tal::tools
