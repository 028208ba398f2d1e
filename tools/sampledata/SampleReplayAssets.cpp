// Drawn here: labelled blocks in plain colours, a framed panel and a pulsing
// red dot, so that every replay control shows where it stands.
#include "SampleReplayAssets.h"

#include "SampleMap.h"
#include "SampleMenuButtons.h"

#include <array>

namespace tal::tools {
namespace {

// "data/texture/유저인터페이스/"
const std::string kReplayUi =
    "data/texture/\xec\x9c\xa0\xec\xa0\x80\xec\x9d\xb8\xed\x84\xb0\xed\x8e\x98\xec\x9d\xb4\xec\x8a\xa4/";
constexpr uint32_t kReplayEdge = 0x3C4A6A;

// The rim is two pixels wide on all sides: with a width of 197, x > 194 leaves columns 195 and
// 196. It is tested first, so the title band starts at row 2.
std::vector<uint8_t> PlaybackPanel() {
    return EncodeBmp24(197, 138, [](int x, int y) -> uint32_t {
        if (x < 2 || y < 2 || x > 194 || y > 135) return kReplayEdge;
        if (y < 20) return 0x5A6C94;
        // The strip behind the gauge.
        if (x >= 4 && x < 194 && y >= 71 && y < 84) return 0xB4BCCC;
        return 0xE8ECF4;
    });
}

// Frames 1-4 a red dot growing and shrinking; 5 the options mark.
std::vector<uint8_t> RunningFrame(int frame) {
    return EncodeBmp24(20, 24, [frame](int x, int y) -> uint32_t {
        const int dx = x - 10, dy = y - 12;
        // A solid ring between radius 4 and 8, with a chequered middle.
        if (frame == 5) return (dx * dx + dy * dy <= 64 && (dx * dx + dy * dy >= 16 || (x + y) % 2)) ? 0x3C5A8C : 0xF5B899;
        // Frames 1 to 4 give radii 5, 7, 7 and 5, so the loop closes without a jump.
        const int r = 3 + (frame <= 2 ? frame : 5 - frame) * 2;
        return dx * dx + dy * dy <= r * r ? 0xD03030 : 0xF5B899;
    });
}

}  // namespace

void AddSampleReplayAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    // Buttons are gathered apart and merged afterwards, so the merge can leave alone what files
    // already holds.
    std::map<std::string, std::vector<uint8_t>> made;
    // The first two states share the suffix "a". These suffixes have no underscore because the
    // prefixes in the table below end in one; those in plain bring their own.
    const std::array<const char*, 3> ab{"a", "a", "b"};
    const struct {
        const char* prefix;
        int w, h;
        const char* label;
        uint32_t face;
    } buttons[] = {
        {"replay_start_", 44, 42, "PLAY", 0x3C7A4A},  {"replay_pause_", 44, 42, "PAUSE", 0x7A6A3C},
        {"replay_stop_", 44, 42, "STOP", 0x5A5A5A},   {"replay_end_", 44, 42, "END", 0x8C3C3C},
        {"replay_speedadd_", 44, 20, "FAST", 0x3C5A8C}, {"replay_speedmin_", 44, 20, "SLOW", 0x3C5A8C},
        {"btn_start_", 24, 24, "REC", 0xA03C3C},       {"btn_stop_", 24, 24, "STP", 0x5A5A5A},
        {"btn_save_", 24, 24, "OPT", 0x3C6A7A},        {"btn_setup_", 24, 24, "OK", 0x3C7A4A},
        {"btn_close_", 24, 24, "X", 0x6A5A5A},
    };
    for (const auto& b : buttons)
        AddSampleLabelledButton(made, std::string("replay_interface/") + b.prefix, ab, b.w, b.h, b.label, b.face);
    const std::array<const char*, 3> plain{"", "_a", "_b"};
    AddSampleLabelledButton(made, "replay_interface/btn_selectserver", plain, 60, 20, "SERVER", 0x5A5A5A);
    AddSampleLabelledButton(made, "login_interface/btn_exit", plain, 42, 20, "EXIT", 0x8C3C3C);
    // insert, like emplace below, keeps an existing entry of the same name, so pictures already in
    // files win over the ones drawn here.
    files.insert(made.begin(), made.end());
    files.emplace(kReplayUi + "replay_interface/replay_base.bmp", PlaybackPanel());
    // Starts at 1 because RunningFrame counts that way, with 5 as its special case.
    for (int frame = 1; frame <= 5; ++frame)
        files.emplace(kReplayUi + "replay_interface/replay_recrun_" + std::to_string(frame) + ".bmp",
                      RunningFrame(frame));
}

}  // namespace tal::tools
