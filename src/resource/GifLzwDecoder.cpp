/*
 * Turns the LZW codes of a GIF into palette indices. DecodeGifLzw pulls codes of growing width
 * from CodeReader, adds a Table entry per code while a previous code is known and room is left,
 * and lets emit write the code's string. The entry must be added before emit runs, since a code
 * may name the very entry it creates.
 */
#include "resource/GifLzwDecoder.h"

#include <algorithm>
#include <array>

namespace tal {
namespace {

constexpr int kMaxCodeWidth = 12;
constexpr uint32_t kTableSize = 1u << kMaxCodeWidth;

// Codes, least significant bit first.
class CodeReader {
public:
    CodeReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // False when fewer than width bits are left.
    bool Next(int width, uint32_t& code) {
        // Fewer than 12 bits wait here, so another byte fits the 32-bit buffer. A 9-bit code from
        // the bytes 0x05 0x01 is 0x105, or 261, and seven bits stay for the next code.
        while (bits_ < width) {
            if (position_ >= size_) return false;
            buffer_ |= uint32_t{data_[position_++]} << bits_;
            bits_ += 8;
        }
        code = buffer_ & ((1u << width) - 1);
        buffer_ >>= width;
        bits_ -= width;
        return true;
    }
    // Whole bytes not yet touched by a code.
    size_t Unread() const { return size_ - position_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    uint32_t buffer_ = 0;
    int bits_ = 0;
};

// An entry is the string of prefix plus one suffix index; first and length save walking the chain
// to find them.
struct Table {
    std::array<uint16_t, kTableSize> prefix{};
    std::array<uint8_t, kTableSize> suffix{};
    std::array<uint8_t, kTableSize> first{};
    std::array<uint16_t, kTableSize> length{};
};

}  // namespace

GifLzwResult DecodeGifLzw(int minCodeSize, const uint8_t* data, size_t size, uint32_t imageWidth,
                          uint32_t imageHeight, uint32_t visibleWidth, uint32_t visibleHeight, uint8_t* out) {
    GifLzwResult result;
    if (minCodeSize < 1 || minCodeSize > 8 || (!data && size != 0)) return result;
    // The clamped width is also the row stride of out.
    visibleWidth = std::min(visibleWidth, imageWidth);
    visibleHeight = std::min(visibleHeight, imageHeight);
    const uint64_t imageSize = uint64_t{imageWidth} * imageHeight;

    Table storage;
    Table* table = &storage;
    const uint32_t clear = 1u << minCodeSize;
    const uint32_t end = clear + 1;
    for (uint32_t i = 0; i < clear; ++i) {
        table->suffix[i] = static_cast<uint8_t>(i);
        table->first[i] = static_cast<uint8_t>(i);
        table->length[i] = 1;
    }

    // Writes the string of code at the output position, keeping only the
    // visible indices; strings that miss the visible corner are not walked.
    auto emit = [&](uint32_t code) {
        const uint64_t start = result.produced;
        const uint64_t stop = std::min<uint64_t>(start + table->length[code], imageSize);
        // An image without area returns here, before the divisions by imageWidth.
        if (start >= stop) return;
        result.produced = stop;
        const uint64_t firstRow = start / imageWidth;
        if (firstRow >= visibleHeight) return;
        if (firstRow == (stop - 1) / imageWidth && start % imageWidth >= visibleWidth) return;
        // The chain yields its string last index first, so writing starts at the end and steps
        // back. Indices past the image are walked but not written.
        uint64_t position = start + table->length[code] - 1;
        for (uint32_t c = code;; c = table->prefix[c], --position) {
            if (position < stop) {
                const uint64_t row = position / imageWidth, column = position % imageWidth;
                if (row < visibleHeight && column < visibleWidth) out[row * visibleWidth + column] = table->suffix[c];
            }
            if (c < clear) break;
        }
    };

    CodeReader reader(data, size);
    int width = minCodeSize + 1;
    uint32_t next = clear + 2;
    int64_t previous = -1;
    uint32_t code = 0;
    while (reader.Next(width, code)) {
        if (code == clear) {
            width = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) {
            result.ok = reader.Unread() < 2;
            return result;
        }
        // A code equal to next needs a previous code: after the string 5 6 it stands for 5 6 5.
        if (code > next || (code == next && previous < 0)) return result;
        if (previous >= 0 && next < kTableSize) {
            const auto p = static_cast<uint32_t>(previous);
            // code == next: the string of previous plus its own first index.
            table->prefix[next] = static_cast<uint16_t>(p);
            table->suffix[next] = code == next ? table->first[p] : table->first[code];
            table->first[next] = table->first[p];
            table->length[next] = static_cast<uint16_t>(table->length[p] + 1);
            ++next;
        }
        // With a minimum code size of 8, codes start at 9 bits and grow to 10 once next reaches
        // 512. At 12 bits the width stays, and a full table is used as it is until a clear code.
        if (next >= (1u << width) && width < kMaxCodeWidth) ++width;
        emit(code);
        previous = code;
    }
    result.ok = true;
    return result;
}

}  // namespace tal
