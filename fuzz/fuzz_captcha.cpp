// Feeds each input to the captcha image assembly as a server would send it:
// an announcement, then chunks. Inflated BMPs rarely survive mutation (the
// stream checksum), so an input whose first byte is odd is deflated here
// first and the BMP reader behind the inflation gets fuzzed too.
#include "FuzzQuiet.h"
#include "ui/windows/progress_events_options/events/CaptchaImage.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    std::vector<uint8_t> stream;
    int announced = 0;
    size_t piece = 1024;
    if (data[0] & 1) {
        uLongf packed = compressBound(static_cast<uLong>(size - 1));
        stream.resize(packed);
        if (compress(stream.data(), &packed, data + 1, static_cast<uLong>(size - 1)) != Z_OK) return 0;
        stream.resize(packed);
        announced = static_cast<int>(stream.size());
    } else {
        // Raw bytes with an announcement of their own and smaller chunks.
        announced = data[1] | data[2] << 8;
        piece = 1 + (data[0] >> 1) * 9u;
        stream.assign(data + 3, data + size);
    }
    tal::CaptchaImage image;
    if (!image.Begin(announced)) return 0;
    for (size_t at = 0; at < stream.size(); at += piece) {
        const int n = static_cast<int>(std::min(piece, stream.size() - at));
        if (image.AddChunk(stream.data() + at, n) != tal::CaptchaImage::Step::kWaiting) break;
    }
    if (image.HasImage()) {
        const CBitmapRes& bmp = image.Image();
        volatile uint32_t sink = bmp.GetPixel(bmp.width - 1, bmp.height - 1);
        (void)sink;
    }
    return 0;
}
