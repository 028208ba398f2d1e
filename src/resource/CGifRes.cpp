/*
 * Reads GIF files into full-screen canvases, one a frame, and plays them by time. ReadGif walks
 * the blocks and draws each image over a copy of the previous canvas; only the trailer makes the
 * result valid. From then on Show keeps the current canvas in the inherited pixels by swapping, so
 * the code that reads pixels needs to know nothing of frames. Data that is not a GIF falls through
 * to the CBitmapRes readers and leaves frames empty.
 */
#include "resource/CGifRes.h"

#include "foundation/ByteReader.h"
#include "platform/Clock.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"
#include "resource/GifLzwDecoder.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

using ColourTable = std::array<uint32_t, 256>;  // entries the file leaves out are 0

// The letters "GIF"; the version after them is not checked.
bool IsGif(const uint8_t* data, size_t size) {
    return data && size >= 3 && data[0] == 0x47 && data[1] == 0x49 && data[2] == 0x46;
}

void ReadColourTable(tal::ByteReader& r, uint8_t flags, ColourTable& table) {
    table.fill(0);
    // The low three bits give the size: 0 means 2 entries and 7 means 256, so the table cannot
    // overflow.
    const size_t entries = size_t{2} << (flags & 7);
    for (size_t i = 0; i < entries; ++i) {
        const uint32_t red = r.U8();
        const uint32_t green = r.U8();
        const uint32_t blue = r.U8();
        table[i] = 0xFF000000 | red << 16 | green << 8 | blue;
    }
}

// Passes data sub-blocks up to and over the zero-length one; false when the
// data ends first.
bool SkipSubBlocks(tal::ByteReader& r) {
    for (;;) {
        const uint8_t length = r.U8();
        if (!r.Ok()) return false;
        if (length == 0) return true;
        if (!r.Skip(length)) return false;
    }
}

}  // namespace

CRes* CGifRes::Clone() { return new CGifRes(); }

bool CGifRes::Load(const char* path) {
    if (!path) return false;
    CFile file;
    if (!file.Open(path, 0, true, false)) return false;
    const bool ok = LoadByExt(path, file.Data(), file.Size(), false);
    file.Close();
    // error_ can be set although ok is true, when a broken image was dropped and the others were
    // kept. Such files are reported too.
    if (error_) tal::ReportBrokenFile("CGifRes", path, error_);
    return ok;
}

void CGifRes::Reset() {
    std::vector<Frame>().swap(frames);
    // SIZE_MAX stands for no frame shown, so the next Show has no canvas to put back.
    shown_ = SIZE_MAX;
    loopCount = 0;
    current = 0;
    CBitmapRes::Reset();
}

bool CGifRes::LoadByExt(const char* path, const uint8_t* data, size_t size, bool iconOnly) {
    error_ = nullptr;
    // Content goes before the extension: a GIF under a .bmp name is read as a GIF.
    if (IsGif(data, size)) return ReadGif(data, size, iconOnly);
    return CBitmapRes::LoadByExt(path, data, size, iconOnly);
}

void CGifRes::CreateBlank(int w, int h) {
    CBitmapRes::CreateBlank(w, h);  // resets this resource first
    if (pixels.empty()) return;
    // The single frame keeps an empty canvas, since its pixels already lie in the shown place.
    frames.emplace_back();
    shown_ = 0;
}

// The shown frame's own canvas is empty, so its pixels come from the base class. The reference
// stays good for that frame only until Show or Reset moves the canvases.
const std::vector<uint32_t>& CGifRes::FrameCanvas(size_t i) const {
    static const std::vector<uint32_t> kNone;
    if (i >= frames.size()) return kNone;
    return i == shown_ ? pixels : frames[i].canvas;
}

void CGifRes::Show(size_t next) {
    if (next == shown_ || next >= frames.size()) return;
    // First gives the old canvas back to its frame, which leaves pixels empty, then takes the new
    // one. In the other order a canvas would end up in the wrong frame.
    if (shown_ < frames.size()) pixels.swap(frames[shown_].canvas);
    pixels.swap(frames[next].canvas);
    shown_ = next;
}

void CGifRes::Update() {
    if (frames.size() < 2 || current >= frames.size()) {
        frameChanged = 0;
        return;
    }
    const uint32_t now = tal::platform::TimeGetTime();
    // By difference, so that the clock's wrap does not stall the animation.
    if (now - lastSwitch >= 10u * frames[current].delay) {
        lastSwitch = now;
        current = static_cast<uint16_t>(size_t{current} + 1 < frames.size() ? current + 1 : 0);
        Show(current);
        frameChanged = 1;
    } else {
        frameChanged = 0;
    }
}

bool CGifRes::ReadGif(const uint8_t* data, size_t size, bool iconOnly) {
    Reset();
    error_ = nullptr;
    // Reset throws away the frames read so far. The reason must be a string literal or live as
    // long, because only the pointer is kept.
    auto fail = [this](const char* why) {
        Reset();
        error_ = why;
        return false;
    };
    if (!IsGif(data, size)) return fail("not a GIF");
    tal::ByteReader r(data, size);
    r.Skip(6);  // signature and version
    const uint16_t screenWidth = r.U16();
    const uint16_t screenHeight = r.U16();
    const uint8_t screenFlags = r.U8();
    const uint8_t background = r.U8();
    r.U8();  // aspect
    if (!r.Ok()) return fail("truncated screen descriptor");
    if (iconOnly && (screenWidth != 24 || screenHeight != 24)) return fail("not 24 x 24");
    const size_t screenPixels = size_t{screenWidth} * screenHeight;
    // Bounds the memory of one canvas; the test before each new frame bounds their sum.
    if (screenPixels == 0 || screenWidth > kMaxSide || screenHeight > kMaxSide || screenPixels > kMaxCanvasPixels)
        return fail("screen size refused");
    ColourTable global{};
    if (screenFlags & 0x80) ReadColourTable(r, screenFlags, global);

    // These three are set by a control block and hold for the images after it until the next such
    // block.
    uint16_t delay = 0;
    bool transparent = false;
    uint8_t transparentIndex = 0;
    std::vector<uint8_t> codes, indices;
    while (r.Ok() && r.Position() < size) {
        const uint8_t introducer = r.U8();
        if (introducer == 0x21) {
            const uint8_t label = r.U8();
            const uint8_t firstLength = r.U8();
            // A reader of its own keeps fields of a short block from running into the data behind
            // it.
            tal::ByteReader block(r.Take(firstLength), firstLength);
            if (!r.Ok()) break;
            if (label == 0xF9) {
                const uint8_t flags = block.U8();
                // Shorter delays are raised to 10, a tenth of a second.
                delay = std::max<uint16_t>(block.U16(), 10);
                transparentIndex = block.U8();
                transparent = (flags & 1) != 0;
            } else if (label == 0xFF &&
                       std::string_view(reinterpret_cast<const char*>(block.Data()), firstLength).find("NETSCAPE") !=
                           std::string_view::npos) {
                // The sub-block after the identifier: its size, its id, the count.
                tal::ByteReader loop = r;
                // loop is a copy, so r still stands at the sub-block for SkipSubBlocks. A count of
                // 3 is stored as 4, and 0 stays 0.
                loop.Skip(2);
                const uint16_t count = loop.U16();
                if (loop.Ok()) loopCount = count == 0 ? 0 : static_cast<uint16_t>(count + 1);
            }
            // A zero first length was the terminator itself.
            if (firstLength != 0 && !SkipSubBlocks(r)) break;
        } else if (introducer == 0x2C) {
            const uint16_t left = r.U16();
            const uint16_t top = r.U16();
            const uint16_t w = r.U16();
            const uint16_t h = r.U16();
            const uint8_t flags = r.U8();
            ColourTable local{};
            if (flags & 0x80) ReadColourTable(r, flags, local);
            const int minCodeSize = r.U8();
            // The decoder wants one unbroken run of codes, so the sub-blocks are joined without
            // their length bytes.
            codes.clear();
            for (uint8_t length = r.U8(); length != 0 && r.Ok(); length = r.U8()) {
                const uint8_t* part = r.Take(length);
                if (part) codes.insert(codes.end(), part, part + length);
            }
            if (!r.Ok()) break;

            // Only the part of the image that lies on the screen is kept.
            const uint32_t visibleWidth = left < screenWidth ? std::min<uint32_t>(w, screenWidth - left) : 0;
            const uint32_t visibleHeight = top < screenHeight ? std::min<uint32_t>(h, screenHeight - top) : 0;
            // Only positions the decoder produced are read back, so the buffer is
            // not cleared: many broken images cost no more than the largest one.
            const size_t visible = size_t{visibleWidth} * visibleHeight;
            if (indices.size() < visible) indices.resize(visible);
            const tal::GifLzwResult decoded = tal::DecodeGifLzw(minCodeSize, codes.data(), codes.size(), w, h,
                                                                visibleWidth, visibleHeight, indices.data());
            if (!decoded.ok) {
                // The codes are already consumed, so reading goes on with the next block, and
                // error_ stays set for the report in Load.
                error_ = "broken image data dropped";
                continue;
            }
            if (decoded.produced == 0) continue;
            // Every frame owns a whole canvas, so the budget counts frames times the screen size,
            // whatever the size of the image.
            if ((frames.size() + 1) * screenPixels > kMaxCanvasPixels) return fail("frames beyond the pixel budget");

            Frame frame;
            frame.delay = delay;
            if (frames.empty()) {
                // The low byte of the background colour fills every byte.
                frame.canvas.assign(screenPixels, (global[background] & 0xFF) * 0x01010101u);
            } else {
                // The previous canvas is still in its frame, because Show does not run before the
                // trailer.
                frame.canvas = frames.back().canvas;
            }
            const ColourTable& table = (flags & 0x80) ? local : global;
            // The first frame has nothing below it to show through, so all its pixels are drawn.
            const bool keyed = transparent && !frames.empty();
            // Pixels are compared by colour, not by index, so another index with the same colour
            // is skipped as well.
            const uint32_t key = table[transparentIndex];
            for (uint32_t row = 0; row < visibleHeight; ++row) {
                for (uint32_t column = 0; column < visibleWidth; ++column) {
                    // produced counts over the full width, while indices holds only the visible
                    // columns. With w = 10 and 4 visible, row 2, column 3 is pixel 23 of the image
                    // but entry 11 of the buffer.
                    if (uint64_t{row} * w + column >= decoded.produced) break;
                    const uint32_t colour = table[indices[size_t{row} * visibleWidth + column]];
                    if (keyed && colour == key) continue;
                    frame.canvas[size_t{top + row} * screenWidth + left + column] = colour;
                }
            }
            frames.push_back(std::move(frame));
        } else if (introducer == 0x3B) {
            if (frames.empty()) return fail("no decodable image");
            // The size is set only here, so it stays 0 for a GIF that fails earlier.
            width = screenWidth;
            height = screenHeight;
            Show(0);
            lastSwitch = tal::platform::TimeGetTime();
            animated = 1;
            return true;
        }
    }
    // Reached when the data runs out; even frames already decoded are dropped.
    return fail("data ends before the trailer");
}
