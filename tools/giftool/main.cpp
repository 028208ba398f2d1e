// giftool: writes GIF and emblem fixtures.
//   giftool make-sample OUTDIR   sample.gif (24 x 24, three frames, delays
//                                0/5/25, loop count 3) and sample.ebm (the
//                                same picture packed as a guild emblem)
//   giftool make-corpus OUTDIR   seed inputs of the fuzz targets in
//                                OUTDIR/fuzz_gif and OUTDIR/fuzz_emblem
#include "GifWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tal::tools;

namespace {

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// One frame with a gradient of the whole 256-entry table, so that the code
// width grows to its limit and the table fills.
GifFile WideGif() {
    GifFile gif;
    gif.width = 64;
    gif.height = 64;
    for (uint32_t i = 0; i < 256; ++i) gif.globalTable.push_back(i * 0x010101u);
    GifFrame frame;
    frame.width = frame.height = 64;
    for (uint32_t i = 0; i < 64 * 64; ++i) frame.indices.push_back(static_cast<uint8_t>((i * 7 + i / 64 * 13) % 256));
    gif.frames.push_back(frame);
    return gif;
}

int MakeSample(const fs::path& dir) {
    const std::vector<uint8_t> gif = WriteGif(SampleGif());
    const bool ok = WriteFile(dir / "sample.gif", gif) && WriteFile(dir / "sample.ebm", PackEmblem(gif));
    return ok ? 0 : 1;
}

int MakeCorpus(const fs::path& dir) {
    const GifFile sample = SampleGif();
    GifFile still = sample;
    still.frames.resize(1);
    still.loopCount.reset();
    GifFile local = still;
    local.frames[0].localTable = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
    GifFile offScreen = sample;
    offScreen.frames[1].left = 20;  // reaches past the screen's right edge
    GifFile broken = sample;
    broken.frames[1].rawCodes = std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x0F};
    GifFile noTrailer = sample;
    noTrailer.trailer = false;

    bool ok = true;
    const std::pair<const char*, GifFile> gifs[] = {
        {"sample.gif", sample}, {"still.gif", still},   {"local_table.gif", local}, {"off_screen.gif", offScreen},
        {"broken_lzw.gif", broken}, {"no_trailer.gif", noTrailer}, {"wide.gif", WideGif()},
    };
    for (const auto& [name, layout] : gifs) ok = WriteFile(dir / "fuzz_gif" / name, WriteGif(layout)) && ok;
    const std::pair<const char*, GifFile> emblems[] = {
        {"animated.ebm", sample}, {"still.ebm", still}, {"broken_lzw.ebm", broken}};
    for (const auto& [name, layout] : emblems)
        ok = WriteFile(dir / "fuzz_emblem" / name, PackEmblem(WriteGif(layout))) && ok;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "make-sample")) return MakeSample(argv[2]);
    if (argc == 3 && !std::strcmp(argv[1], "make-corpus")) return MakeCorpus(argv[2]);
    std::fprintf(stderr, "usage: giftool make-sample OUTDIR | make-corpus OUTDIR\n");
    return 2;
}
