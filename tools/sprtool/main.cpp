// sprtool: writes sprite fixtures.
//   sprtool make-sample OUTDIR      sample.spr, sample.act (four frames of a
//                                   pulsing disc) and sample.pal in OUTDIR
//   sprtool make-characters OUTDIR  character bodies, heads, a headgear, a
//                                   weapon, a monster, the number and shadow
//                                   sprites, layer orders and a palette under
//                                   OUTDIR as a data folder holds them
#include "ActWriter.h"
#include "CharacterSprites.h"
#include "SprWriter.h"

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
    std::ofstream out(path, std::ios::binary);
    // If the open failed, the stream is already in its failed state and this write does nothing,
    // so the one test below covers both the open and the write.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A disc of radius r in a 24 x 24 image, shaded by distance.
SprIndexedImage Disc(int r) {
    SprIndexedImage image;
    image.width = image.height = 24;
    image.indices.resize(24 * 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            const int dx = x - 12, dy = y - 12, d2 = dx * dx + dy * dy;
            // Inside the disc the index starts at 1 in the centre, so 0 marks only the pixels
            // outside it. With radius 10 the largest squared distance is 100, which gives index
            // 101; the modulo would first matter at a squared distance of 200.
            image.indices[static_cast<size_t>(y * 24 + x)] = d2 <= r * r ? static_cast<uint8_t>(1 + d2 % 200) : 0;
        }
    return image;
}

int MakeSample(const fs::path& dir) {
    std::error_code ec;
    // The error code keeps this call from throwing. A folder that could not be made shows up as a
    // failed WriteFile below.
    fs::create_directories(dir, ec);
    SprFile spr;
    spr.version = 0x201;
    // Image i is the disc of frame i; going 6, 8, 10, 8 lets the pulse repeat without a jump from
    // the last frame to the first.
    for (int r : {6, 8, 10, 8}) spr.indexed.push_back(Disc(r));
    SprTrueColourImage shadow;
    shadow.width = 8;
    shadow.height = 4;
    // 32 pixels are 8 x 4, each black at about half opacity.
    shadow.argb.assign(32, 0x80000000);
    spr.trueColour.push_back(shadow);
    spr.palette = SamplePalette();

    ActFile act;
    act.version = 0x205;
    act.actions.resize(1);
    for (int i = 0; i < 4; ++i) {
        ActMotionSpec motion;
        ActClipSpec body;
        body.spriteIndex = i;
        body.width = body.height = 24;
        ActClipSpec under;
        // Index 0 here counts within the true-colour images, chosen by spriteType 1, and not
        // within the four discs.
        under.spriteIndex = 0;
        under.spriteType = 1;
        under.y = 10;
        under.width = 8;
        under.height = 4;
        motion.clips = {under, body};
        // Event 0 is the first entry of act.events, "atk", and -1 means no event. It falls on
        // frame 2, the one with the largest disc.
        motion.eventId = i == 2 ? 0 : -1;
        motion.attachPoints.push_back({0, -12, 0});
        act.actions[0].push_back(motion);
    }
    act.events = {"atk"};
    act.delays = {6.0f};

    // Writing stops at the first failure, and files already written stay in place. The separate
    // palette uses seed 40 while the sprite embeds seed 0, so applying it visibly changes the
    // colours.
    if (!WriteFile(dir / "sample.spr", BuildSpr(spr)) || !WriteFile(dir / "sample.act", BuildAct(act)) ||
        !WriteFile(dir / "sample.pal", BuildPal(SamplePalette(40)))) {
        std::fprintf(stderr, "sprtool: cannot write into %s\n", dir.string().c_str());
        return 1;
    }
    return 0;
}

// Each name is a relative path that may include folders, so the parent folder is created per file
// before writing. The first failure ends the run and leaves the earlier files on disk.
int MakeCharacters(const fs::path& dir) {
    for (const auto& [name, bytes] : BuildSampleCharacters()) {
        // Names are read as UTF-8 whatever the platform's narrow encoding is, so non-ASCII file
        // names come out right.
        const fs::path path = dir / fs::u8path(name);
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (!WriteFile(path, bytes)) {
            std::fprintf(stderr, "sprtool: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

// Exit codes: 0 when all was written, 1 when a write failed, 2 when the arguments match neither
// command.
int main(int argc, char** argv) {
    if (argc == 3 && !std::strcmp(argv[1], "make-sample")) return MakeSample(argv[2]);
    if (argc == 3 && !std::strcmp(argv[1], "make-characters")) return MakeCharacters(argv[2]);
    std::fprintf(stderr, "usage: sprtool make-sample OUTDIR | make-characters OUTDIR\n");
    return 2;
}
