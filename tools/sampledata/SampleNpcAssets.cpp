// The NPC conversation's prompt buttons: "close" and the login terms' agree
// and disagree of its own, "next" and the menu's OK and Cancel from the
// shared set, labelled, in their three states.
#include "SampleInterface.h"
#include "SampleMenuButtons.h"
#include "SampleSharedPictures.h"

namespace tal::tools {

void AddSampleNpcDialogs(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::array<const char*, 3> states{"", "_a", "_b"};
    const struct {
        const char* stem;
        const char* label;
        int width;
        uint32_t face;
    } buttons[] = {
        {"btn_close", "CLOSE", 42, 0x6A5A5A},
        {"btn_agree", "AGREE", 56, 0x3C6A8C},
        {"btn_disagree", "DISAGREE", 70, 0x6A5A5A},
    };
    for (const auto& b : buttons) {
        // Other windows may have drawn theirs already: theirs stay.
        std::map<std::string, std::vector<uint8_t>> own;
        AddSampleLabelledButton(own, b.stem, states, b.width, 20, b.label, b.face);
        for (auto& [name, bytes] : own) files.emplace(name, std::move(bytes));
    }
    AddSampleCommonButtons(files);
}

}  // namespace tal::tools
