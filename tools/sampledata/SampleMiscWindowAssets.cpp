// The small windows' pictures in the sample data: the character choice's two
// backdrops, the rename window's backdrop and name field, the OK and cancel
// buttons and check boxes of the interface root, and the collection slot
// machine: a wheel of eight coloured wedges whose lit wedge goes round.
#include "SampleInterface.h"

#include "ActWriter.h"
#include "SampleMap.h"
#include "SampleSharedPictures.h"
#include "SprWriter.h"

#include <cmath>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kMiscUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr int kWheelSide = 64;
constexpr int kWheelFrames = 8;

// A framed backdrop with a darker band for each row of figures.
std::vector<uint8_t> MiscBackdrop(int w, int h, int columns) {
    return EncodeBmp24(w, h, [w, h, columns](int x, int y) -> uint32_t {
        if (x < 2 || y < 2 || x >= w - 2 || y >= h - 2) return 0x4A3C2C;
        const bool band = (y >= 70 && y < 212) || (y >= 219 && y < 361);
        const bool gap = (x - 27) % 81 >= 77 || x < 27 || x >= 27 + 81 * columns;
        if (band && !gap) return 0xCFC4AE;
        return 0xE8E0D0;
    });
}

std::vector<uint8_t> MiscButton(int w, int h, uint32_t face) {
    return EncodeBmp24(w, h, [w, h, face](int x, int y) -> uint32_t {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return 0x3A3A3A;
        return face;
    });
}

// Frame f lights wedge f; palette index 1..8 the wedges, 9..16 the lit ones.
void AddSlotMachine(std::map<std::string, std::vector<uint8_t>>& files) {
    SprFile sprite;
    sprite.palette = SamplePalette(5);
    for (int i = 0; i < kWheelFrames; ++i) {
        const uint8_t lit[3] = {static_cast<uint8_t>(250), static_cast<uint8_t>(230 - 20 * (i % 3)), 60};
        for (int k = 0; k < 3; ++k) sprite.palette[static_cast<size_t>((9 + i) * 4 + k)] = lit[k];
    }
    for (int f = 0; f < kWheelFrames; ++f) {
        SprIndexedImage image;
        image.width = image.height = kWheelSide;
        image.indices.resize(kWheelSide * kWheelSide);
        for (int y = 0; y < kWheelSide; ++y)
            for (int x = 0; x < kWheelSide; ++x) {
                const double dx = x - kWheelSide / 2 + 0.5, dy = y - kWheelSide / 2 + 0.5;
                const double r = std::sqrt(dx * dx + dy * dy);
                uint8_t index = 0;
                if (r < kWheelSide / 2 - 1) {
                    const double turn = std::atan2(dy, dx) / (2 * 3.14159265358979) + 0.5;
                    const int wedge = static_cast<int>(turn * kWheelFrames) % kWheelFrames;
                    index = static_cast<uint8_t>(wedge == f ? 9 + wedge : 1 + wedge);
                    if (r < 6) index = 17;
                }
                image.indices[static_cast<size_t>(y * kWheelSide + x)] = index;
            }
        sprite.indexed.push_back(image);
    }
    files["data/sprite/collection_slotmachine.spr"] = BuildSpr(sprite);
    ActFile act;
    for (int a = 0; a < 2; ++a) {
        std::vector<ActMotionSpec> motions;
        for (int f = 0; f < kWheelFrames; ++f) {
            ActMotionSpec motion;
            ActClipSpec clip;
            clip.x = -kWheelSide / 2;
            clip.y = -kWheelSide / 2;
            clip.spriteIndex = f;
            motion.clips = {clip};
            motions.push_back(motion);
        }
        act.actions.push_back(motions);
    }
    files["data/sprite/collection_slotmachine.act"] = BuildAct(act);
}

}  // namespace

void AddSampleMiscWindows(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::string login = kMiscUi + "login_interface/";
    files.emplace(login + "selCharForIntergration.bmp", MiscBackdrop(540, 400, 6));
    files.emplace(login + "selCharForIntergration2.bmp", MiscBackdrop(783, 400, 9));
    files.emplace(login + "change_name.bmp", MiscButton(184, 105, 0xE8E0D0));
    files.emplace(login + "name-edit.bmp", MiscButton(110, 18, 0xFFFFFF));
    AddSampleCommonButtons(files);
    AddSampleCheckBoxes(files);
    AddSlotMachine(files);
}

}  // namespace tal::tools
