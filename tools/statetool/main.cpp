// statetool: writes the replay chunks of a sample game state.
//   statetool make-corpus OUTDIR   seed inputs of the chunk fuzz target in
//                                  OUTDIR/fuzz_replay_chunks: one file per
//                                  chunk of a small sample state, the
//                                  interface chunks, an edit-state record
//                                  and an item-event record
#include "SampleGameState.h"

#include "foundation/Log.h"
#include "foundation/UserNotice.h"
#include "gamestate/CGameState.h"
#include "ui/framework/UIReplayRecords.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// An edit-state record from its count field on, as playback reads it.
std::vector<uint8_t> EditStateBody() {
    const std::vector<uint8_t> record = tal::ui::MakeEditStateRecord(21, {{"tester01", false}, {"pw", true}});
    return std::vector<uint8_t>(record.begin() + 10, record.end());
}

// A whole item-event record of an item drag.
std::vector<uint8_t> ItemEvent() {
    UIDragRecord drag;
    drag.sourceKind = 1, drag.itemIndex = 7, drag.count = 3, drag.itemType = 4, drag.identified = 1;
    drag.itemName = "50213", drag.resourceName = "pale_moss", drag.cards[0] = 4100;
    drag.optionCount = 1, drag.options[0] = {12, 5, 1};
    return tal::ui::MakeItemEventRecord(22, 10, 12, drag);
}

int MakeCorpus(const fs::path& dir) {
    // The managers made with the game state find no data files here.
    tal::SetLogSink([](const std::string&) {});
    tal::SetNoticeBoxHandler([](const std::string&, const std::string&, int) { return 0; });
    CGameState& s = GetGameState();
    tal::tools::SampleSize size;
    size.inventory = 2;
    size.otherListItems = 1;
    size.skills = 2;
    size.partyMembers = 2;
    size.friends = 1;
    tal::tools::FillSampleGameState(s, size);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } chunks[] = {
        {"chunk03_status", s.WriteReplayStatus()},   {"chunk04_group2000", s.WriteReplayGroup2000()},
        {"chunk06_quests", s.WriteReplayGroup3500()}, {"chunk07_social", s.WriteReplaySocial()},
        {"chunk08_items", s.WriteReplayItems()},      {"chunk09_companions", s.WriteReplayCompanions()},
        {"chunk10_dungeon", s.WriteReplayGroup5500()}, {"chunk12_queue", s.WriteReplayGroup6500()},
        {"chunk13_shortcuts", s.WriteReplayGroup7000()},
        {"chunk18_windows", tal::ui::MakeUIStateRecords({{34, {1, 2, 3}}, {0, {}}})},
        {"chunk19_drag_all", tal::ui::MakeDragAllRecords(1)},
        {"chunk20_empty", tal::ui::MakeEmptyUIRecords()},
        {"edit_state_body", EditStateBody()},
        {"item_event", ItemEvent()},
    };
    bool ok = true;
    for (const auto& c : chunks) ok = WriteFile(dir / "fuzz_replay_chunks" / c.name, c.bytes) && ok;
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "make-corpus") == 0) return MakeCorpus(argv[2]);
    std::fprintf(stderr, "usage: statetool make-corpus OUTDIR\n");
    return 2;
}
