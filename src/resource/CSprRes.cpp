/*
 * Reads a sprite file into two lists of images, palette-indexed and true-colour, and hands them
 * out by type and index. Load checks the header, sets the palette at the file's end apart, then
 * reads the indexed images followed by the true-colour ones, halving them on the way if the global
 * halving switches are set. Indexed pixels end up run-length encoded whether the file held them
 * raw or encoded. A truncated or oversized image makes Load drop what it has read and fail, while
 * a stream of the wrong length is only repaired.
 */
#include "resource/CSprRes.h"

#include "foundation/ByteReader.h"
#include "foundation/UserNotice.h"
#include "resource/BrokenFileReport.h"
#include "resource/CFile.h"
#include "resource/PaletteConvert.h"
#include "resource/SprTextureMaker.h"
#include "resource/SpriteHalving.h"

#include <algorithm>
#include <string>

namespace {

constexpr uint16_t kSprMagic = 0x5053;  // "SP"
constexpr size_t kPaletteBytes = 1024;
// Texture format of true-colour images: ARGB4444.
constexpr int kTrueColourFormat = 1;

bool SizeOk(uint32_t w, uint32_t h) {
    return w <= CSprRes::kMaxSide && h <= CSprRes::kMaxSide && size_t{w} * h <= CSprRes::kMaxPixels;
}

}  // namespace

CRes* CSprRes::Clone() { return new CSprRes; }

// Destroys the images, so pointers from GetImage end here; palette, version and indexedCount keep
// their values.
void CSprRes::Reset() {
    images[kIndexed].clear();
    images[kTrueColour].clear();
}

CSprImage* CSprRes::GetImage(int type, int index) const {
    if (type != kIndexed && type != kTrueColour) return nullptr;
    const auto& list = images[type];
    // A negative index turns into a huge unsigned number, so one comparison refuses both ends.
    if (static_cast<unsigned>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

int CSprRes::GetImageCount(int type) const {
    if (type != kIndexed && type != kTrueColour) return 0;
    return static_cast<int>(images[type].size());
}

// Keeps the top-left pixel of each step and drops an odd last row or column: a width of 5 halved
// gives 2, from columns 0 and 2. A side of 1 halves to 0 and the result is empty.
std::vector<uint8_t> CSprRes::ReduceIndexed(const uint8_t* indices, int width, int height, bool halveX,
                                            bool halveY) {
    if (!indices || width <= 0 || height <= 0) return {};
    const int sx = halveX ? 2 : 1, sy = halveY ? 2 : 1;
    const int w = width / sx, h = height / sy;
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int i = 0; i < h; ++i) {
        const uint8_t* row = indices + static_cast<size_t>(i) * sy * static_cast<size_t>(width);
        for (int j = 0; j < w; ++j) out[static_cast<size_t>(i) * w + j] = row[static_cast<size_t>(j) * sx];
    }
    return out;
}

// A non-zero index stands for itself; a run of zeros becomes a 0 and a count byte. 7 0 0 0 9 turns
// into 7 0 3 9, and 300 zeros into 0 255 0 45, since a count stops at 255.
std::vector<uint8_t> CSprRes::EncodeIndexed(const uint8_t* indices, int width, int height) {
    std::vector<uint8_t> out;
    if (!indices || width <= 0 || height <= 0) return out;
    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    out.reserve(n / 2 + 2);
    unsigned run = 0;  // index-0 pixels of the open pair
    for (size_t i = 0; i < n; ++i) {
        if (indices[i] == 0) {
            if (run == 255) {
                out.push_back(0);
                out.push_back(255);
                run = 0;
            }
            ++run;
            continue;
        }
        if (run) {
            out.push_back(0);
            out.push_back(static_cast<uint8_t>(run));
            run = 0;
        }
        out.push_back(indices[i]);
    }
    if (run) {
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(run));
    }
    return out;
}

// Returns exactly size bytes: a short stream leaves index 0 behind it, a long one is cut. A count
// of 0 is taken as one pixel. With size 4, the stream 7 0 9 gives 7 0 0 0.
std::vector<uint8_t> CSprRes::DecodeIndexed(size_t size, const uint8_t* encoded, size_t encodedSize) {
    std::vector<uint8_t> out(size, 0);
    if (!encoded) return out;
    size_t at = 0;
    for (size_t i = 0; i < encodedSize && at < size; ++i) {
        if (encoded[i] != 0) {
            out[at++] = encoded[i];
            continue;
        }
        // A zero without its count byte ends the stream.
        if (i + 1 >= encodedSize) break;
        const size_t count = encoded[++i] == 0 ? 1 : encoded[i];
        at += std::min(count, size - at);  // the output is already zero
    }
    return out;
}

// Has to follow the same rules as DecodeIndexed, but without a size limit, so that Load can tell a
// stream that is too long from one that fits.
size_t CSprRes::CountEncodedPixels(const uint8_t* encoded, size_t encodedSize) {
    if (!encoded) return 0;
    size_t pixels = 0;
    for (size_t i = 0; i < encodedSize; ++i) {
        if (encoded[i] != 0) {
            ++pixels;
        } else if (i + 1 < encodedSize) {
            pixels += encoded[++i] == 0 ? 1 : encoded[i];
        }
    }
    return pixels;
}

bool CSprRes::Load(const char* path) {
    const std::string name = path ? path : "";
    CFile file;
    if (!path || !file.Open(path, 0, true, false)) {
        tal::ErrorMsg("Spr :: Cannot find File : " + name, 0);
        return false;
    }
    tal::ByteReader r(file.Data(), file.Size());
    const uint16_t magic = r.U16();
    const uint16_t fileVersion = r.U16();
    const uint16_t declaredIndexed = r.U16();
    if (!r.Ok() || magic != kSprMagic) {
        tal::ErrorMsg("Illegal File Format", 0);
        tal::ErrorMsg(name, 0);
        return false;
    }
    if (fileVersion > kNewestVersion) {
        tal::ErrorMsg("Unsupported Version. Content may be corrupted", 0);
        return false;
    }
    // Images already stored are dropped too, so a refused file leaves no partly filled lists.
    auto refuse = [&](const std::string& what) {
        tal::ReportBrokenFile("Spr", name, what);
        Reset();
        return false;
    };

    uint32_t filePalette[256] = {};
    size_t imageEnd = file.Size();  // the images lie before the palette
    // From this version on the last 1024 bytes are the palette: in a file of 3000 bytes the images
    // end at 1976. The 6 bytes in the check are the header fields just read. The colours wait in
    // filePalette until the whole file has been accepted.
    if (fileVersion >= 0x101) {
        if (file.Size() < 6 + kPaletteBytes) return refuse("no room for the palette");
        imageEnd = file.Size() - kPaletteBytes;
        tal::ConvertToARGB1555(filePalette, file.Data() + imageEnd, 256);
    }
    // A second reader that ends at imageEnd, so a wrong image size cannot make it take palette
    // bytes as pixels.
    tal::ByteReader in(file.Data(), imageEnd);
    in.Seek(6);
    uint16_t trueColourCount = 0;
    if (fileVersion >= 0x200) trueColourCount = in.U16();
    if (!in.Ok()) return refuse("truncated header");

    Reset();
    for (uint32_t n = 0; n < declaredIndexed; ++n) {
        const uint16_t w = in.U16(), h = in.U16();
        if (!in.Ok()) return refuse("indexed image " + std::to_string(n) + " truncated");
        if (!SizeOk(w, h)) return refuse("indexed image " + std::to_string(n) + " too large");
        const size_t count = size_t{w} * h;
        const uint8_t* raw = nullptr;
        const uint8_t* encoded = nullptr;
        size_t encodedSize = 0;
        if (fileVersion < 0x201) {
            raw = in.Take(count);
        } else {
            encodedSize = in.U16();
            encoded = in.Take(encodedSize);
        }
        if (!in.Ok()) return refuse("indexed image " + std::to_string(n) + " truncated");

        auto image = std::make_unique<CSprImage>();
        image->width = static_cast<int16_t>(w);
        image->height = static_cast<int16_t>(h);
        // The stream must cover exactly width x height pixels: later decoders
        // rely on it. Longer or shorter streams are cut or padded with index 0.
        const bool streamOk = raw || CountEncodedPixels(encoded, encodedSize) == count;
        if (!streamOk)
            tal::ReportBrokenFile("Spr", name, "image stream not of width x height pixels, repaired");
        const bool halveX = HalveSpriteWidth.load(std::memory_order_relaxed) != 0;
        const bool halveY = HalveSpriteHeight.load(std::memory_order_relaxed) != 0;
        // Three sources end in one form: raw pixels are encoded, a stream of the right length is
        // copied, and a wrong one is decoded to count pixels and encoded anew.
        if (!halveX && !halveY) {
            if (raw)
                image->pixels = EncodeIndexed(raw, w, h);
            else if (streamOk)
                image->pixels.assign(encoded, encoded + encodedSize);
            else
                image->pixels = EncodeIndexed(DecodeIndexed(count, encoded, encodedSize).data(), w, h);
        } else {
            std::vector<uint8_t> plain;
            if (!raw) {
                plain = DecodeIndexed(count, encoded, encodedSize);
                // raw now points into plain, which is declared outside this block so that it lives
                // until the encoding below.
                raw = plain.data();
            }
            // Must round as ReduceIndexed does, because EncodeIndexed reads rw x rh bytes from its
            // result.
            const int rw = w / (halveX ? 2 : 1), rh = h / (halveY ? 2 : 1);
            image->pixels = EncodeIndexed(ReduceIndexed(raw, w, h, halveX, halveY).data(), rw, rh);
            image->width = static_cast<int16_t>(rw);
            image->height = static_cast<int16_t>(rh);
            image->halvedX = halveX ? 1 : 0;
            image->halvedY = halveY ? 1 : 0;
        }
        images[kIndexed].push_back(std::move(image));
    }

    const tal::SprTextureMaker* maker = tal::GetSprTextureMaker();
    for (uint32_t n = 0; n < trueColourCount; ++n) {
        const uint16_t w = in.U16(), h = in.U16();
        if (!in.Ok()) return refuse("true-colour image " + std::to_string(n) + " truncated");
        if (!SizeOk(w, h)) return refuse("true-colour image " + std::to_string(n) + " too large");
        const uint8_t* data = in.Take(size_t{w} * h * 4);
        if (!data) return refuse("true-colour image " + std::to_string(n) + " truncated");

        // Bytes alpha, blue, green, red; the file's first row is the image's last.
        std::vector<uint32_t> argb(size_t{w} * h);
        for (size_t fileRow = 0; fileRow < h; ++fileRow) {
            const uint8_t* src = data + fileRow * w * 4;
            uint32_t* dst = argb.data() + (h - 1 - fileRow) * w;
            for (size_t x = 0; x < w; ++x, src += 4)
                dst[x] = uint32_t{src[0]} << 24 | uint32_t{src[3]} << 16 | uint32_t{src[2]} << 8 | src[1];
        }
        const bool halveX = HalveSpriteWidth.load(std::memory_order_relaxed) != 0;
        const bool halveY = HalveSpriteHeight.load(std::memory_order_relaxed) != 0;
        const uint32_t tw = w / (halveX ? 2u : 1u), th = h / (halveY ? 2u : 1u);
        auto image = std::make_unique<CSprImage>();
        image->width = static_cast<int16_t>(tw);
        image->height = static_cast<int16_t>(th);
        image->halvedX = halveX ? 1 : 0;
        image->halvedY = halveY ? 1 : 0;
        // A maker is handed the full-size pixels together with the reduced size, so the reduction
        // is left to it.
        if (maker && maker->make) {
            if (tw > 0 && th > 0) image->texture = maker->make(tw, th, kTrueColourFormat, argb.data(), w, h);
        } else if (tw > 0 && th > 0) {
            // Point-sampled as the texture upload reduces a larger source.
            image->argb.resize(size_t{tw} * th);
            const size_t sx = halveX ? 2 : 1, sy = halveY ? 2 : 1;
            for (size_t i = 0; i < th; ++i)
                for (size_t j = 0; j < tw; ++j) image->argb[i * tw + j] = argb[i * sy * w + j * sx];
        }
        // An image with a zero side gets no pixels but is still stored, so indices keep the file's
        // order.
        images[kTrueColour].push_back(std::move(image));
    }

    // Reached only when every image was read; a file below 0x101 has no palette and leaves the old
    // one in place.
    indexedCount = declaredIndexed;
    version = fileVersion;
    if (fileVersion >= 0x101) std::copy(std::begin(filePalette), std::end(filePalette), palette);
    file.Close();
    return true;
}
