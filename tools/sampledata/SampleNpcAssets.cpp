// The NPC conversation's prompt buttons: "next", "close" and the menu's OK
// and Cancel, labelled, in their three states.
#include "SampleInterface.h"
#include "SampleMenuButtons.h"

namespace tal::tools {

void AddSampleNpcDialogs(std::map<std::string, std::vector<uint8_t>>& files) {
    const std::array<const char*, 3> states{"", "_a", "_b"};
    const struct {
        const char* stem;
        const char* label;
        uint32_t face;
    } buttons[] = {
        {"btn_next", "NEXT", 0x3C6A8C},
        {"btn_close", "CLOSE", 0x6A5A5A},
        {"btn_ok", "OK", 0x3C6A8C},
        {"btn_cancel", "CANCEL", 0x6A5A5A},
    };
    for (const auto& b : buttons) {
        // Other windows may have drawn theirs already: theirs stay.
        std::map<std::string, std::vector<uint8_t>> own;
        AddSampleLabelledButton(own, b.stem, states, 42, 20, b.label, b.face);
        for (auto& [name, bytes] : own) files.emplace(name, std::move(bytes));
    }
}

}  // namespace tal::tools
