// The chat room's pictures, plain and invented.
#include "SampleChatRoomAssets.h"

#include "SampleDropArrow.h"
#include "SampleMap.h"
#include "SampleSharedPictures.h"

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kRoomUi = "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4"
                            "\xec\x8a\xa4/";

constexpr uint32_t kRoomRim = 0x5C544C;
constexpr uint32_t kRoomBody = 0xF2EEE6;
constexpr uint32_t kRoomWell = 0x7A8898;

}  // namespace

void AddSampleChatRoomAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // The form's body: a dark band behind the edits and the choices, the buttons' strip below.
    files[kRoomUi + "basic_interface/chatwin0_bg.bmp"] = EncodeBmp24(280, 103, [](int x, int y) -> uint32_t {
        if (x == 0 || x == 279 || y == 102) return kRoomRim;
        if (y >= 2 && y < 70) return kRoomWell;
        return kRoomBody;
    });
    AddSampleDropArrow(files);
    AddSampleRadioButtons(files);
    AddSampleResizeGrip(files);
}

}  // namespace tal::tools
