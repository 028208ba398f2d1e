// Feeds each input to every reader of the replay's state chunks, the game
// state's and the interface's (each takes only its own group), and to the
// edit-state and item-event record readers; then checks that what the writers make of the
// state afterwards reads back whole.
#include "FuzzQuiet.h"
#include "gamestate/CGameState.h"
#include "gamestate/ReplayStateChunks.h"
#include "ui/framework/UIReplayRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

// The readers append to the lists; each input starts without entries.
void EmptyLists(CGameState& s) {
    s.m_itemLists = ItemLists{};
    s.m_partyLists.party.clear();
    s.m_partyLists.friends.clear();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    GetGameState();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CGameState& s = GetGameState();
    const std::span<const uint8_t> bytes(data, size);
    for (const ReplayStateChunk& c : kReplayStateChunks) {
        const int result = (s.*c.read)(bytes);
        if (result > static_cast<int>(size)) __builtin_trap();
    }
    const auto inside = [&](std::span<const uint8_t> part) {
        return part.empty() || (part.data() >= data && part.data() + part.size() <= data + size);
    };
    tal::ui::ReadUIStateRecords(bytes, [&](int id, std::span<const uint8_t> state) {
        if (id < 0 || id > 345 || !inside(state)) __builtin_trap();
    });
    int32_t dragAll = 0;
    tal::ui::ReadDragAllRecords(bytes, dragAll);
    tal::ui::ReadEmptyUIRecords(bytes);
    const tal::ui::EditStateBody edits = tal::ui::ReadEditStateBody(bytes, 8);
    if (edits.offset > static_cast<int>(size) || edits.texts.size() > 8) __builtin_trap();
    for (const auto& text : edits.texts)
        if (text && text->size() > tal::ui::kEditTextLimit) __builtin_trap();
    tal::ui::ItemEvent event;
    if (tal::ui::ReadItemEventRecord(bytes, event)) {
        const UIDragRecord& d = event.drag;
        if (size < tal::ui::kItemEventSize || d.optionCount > tal::ui::kRecordedOptions) __builtin_trap();
        for (const std::string* text : {&d.itemName, &d.displayName, &d.resourceName})
            if (text->size() > tal::ui::kRecordText) __builtin_trap();
    }

    for (const ReplayStateChunk& c : kReplayStateChunks) {
        const std::vector<uint8_t> written = (s.*c.write)();
        const int result = (s.*c.read)(written);
        if (result != static_cast<int>(written.size())) __builtin_trap();
    }
    EmptyLists(s);
    return 0;
}
