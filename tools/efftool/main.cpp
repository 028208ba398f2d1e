// efftool: writes effect animation, layer order table, model action script,
// sound and effect texture fixtures.
//   efftool make-sample OUTDIR   sample.str, sample.imf, sample.rma and
//                                sample_pcm.wav, sample_msadpcm.wav,
//                                sample_ima.wav (a short stereo tone), the
//                                animation cases (str_*.str) and the
//                                effect-primitive fixture textures (fx_*.tga)
//                                in OUTDIR
#include "ImfWriter.h"
#include "StrWriter.h"
#include "TextureWriter.h"
#include "WavWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace tal::tools;

namespace {

// A failed open leaves the stream in a failed state that the write does not clear, so the one test
// at the end reports both cases.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

constexpr const char* kSampleRma =
    "// two models, three actions\n"
    "#rsxname sample_a.rsx\n"
    "#action 0 4 0 10 0 1 2 3\n"
    "#action 1 4 1 10 4 5\n"
    "#rsxname sample_b.rsx\n"
    "#action 3 2 0 5 6\n"
    "#interiorzoom 1.5\n"
    "#interioroffsetx -12\n"
    "#interioroffsety 8\n"
    "#interiorframes 0 3\n"
    "#shadowzoom 0.75\n";

// Returns the process exit code. The first failed write stops the && chain, and the loops after it
// then skip their writes too; files written before that stay in place.
int MakeSample(const fs::path& dir) {
    std::error_code ec;
    // The error code overload does not throw on a file system error. A folder that could not be
    // made shows up as a failed write below.
    fs::create_directories(dir, ec);
    // 2000 frames match the 22050 Hz passed to the writers, about 0.09 s. They span four ADPCM
    // blocks in both codecs (500 and 505 frames each), the last IMA block being padded by 20
    // frames.
    const std::vector<int16_t> tone = TestTone(2000, 2);
    // Going through std::string leaves the terminating zero out of the file.
    const std::string rma = kSampleRma;
    bool ok = WriteFile(dir / "sample.str", BuildStr(SampleStr())) &&
                    WriteFile(dir / "sample.imf", BuildImf(SampleImf())) &&
                    WriteFile(dir / "sample.rma", std::vector<uint8_t>(rma.begin(), rma.end())) &&
                    WriteFile(dir / "sample_pcm.wav", BuildWav(PcmWav(2, 22050, tone))) &&
                    WriteFile(dir / "sample_msadpcm.wav", BuildWav(MsAdpcmWav(2, 22050, 512, tone))) &&
                    WriteFile(dir / "sample_ima.wav", BuildWav(ImaAdpcmWav(2, 22050, 512, tone)));
    for (const StrFixtureCase& c : StrFixtureCases())
        ok = ok && WriteFile(dir / (c.name + ".str"), BuildStr(c.file));
    for (const NamedEffectTexture& t : SampleEffectTextures())
        ok = ok && WriteFile(dir / t.file, BuildEffectTga(t.texture));
    if (!ok) {
        std::fprintf(stderr, "efftool: cannot write into %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks wrong usage, 1 a failed write.
    if (argc == 3 && !std::strcmp(argv[1], "make-sample")) return MakeSample(argv[2]);
    std::fprintf(stderr, "usage: efftool make-sample OUTDIR\n");
    return 2;
}
