#include "SampleWhisperAssets.h"

#include "SampleDropArrow.h"
#include "SampleMap.h"
#include "SampleSharedPictures.h"

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kWhisperUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kGripLine = 0xC8C8C8;
constexpr uint32_t kCornerEdge = 0x6A6A72;
constexpr uint32_t kCornerFace = 0xE8E8EC;

}  // namespace

void AddSampleWhisperAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    AddSampleResizeGrip(files);
    // The frames' close button: a cross, lighter under the pointer.
    const auto cross = [](uint32_t ink) {
        return EncodeBmp24(11, 11, [ink](int x, int y) -> uint32_t {
            if (x == 0 || y == 0 || x == 10 || y == 10) return kCornerEdge;
            return (x == y || x + y == 10) && x > 1 && x < 9 ? ink : 0x30343C;
        });
    };
    files[kWhisperUi + "basic_interface/sys_close_off.bmp"] = cross(0xC8C8D0);
    files[kWhisperUi + "basic_interface/sys_close_on.bmp"] = cross(0xFFFFFF);
    // Rounded lower corners of the prohibition list's frame.
    const auto corner = [](bool right) {
        return EncodeBmp24(14, 14, [right](int x, int y) -> uint32_t {
            const int cx = right ? x : 13 - x;
            if (cx * cx + y * y > 13 * 13) return kKey;
            return cx * cx + y * y > 11 * 11 ? kCornerEdge : kCornerFace;
        });
    };
    files[kWhisperUi + "sysboxs_ld.bmp"] = corner(false);
    files[kWhisperUi + "sysboxs_rd.bmp"] = corner(true);
    // The prohibition list's command button is the common drop-down arrow.
    AddSampleDropArrow(files);
}

void AddSampleResizeGrip(SharedPictureFiles& files) {
    // Three diagonal strokes in the lower right corner, the rest see-through.
    files[kWhisperUi + "btn_resize.bmp"] = EncodeBmp24(16, 16, [](int x, int y) -> uint32_t {
        const int d = x + y;
        return (d == 14 || d == 18 || d == 22) && x > 2 && y > 2 ? kGripLine : kKey;
    });
}

}  // namespace tal::tools
