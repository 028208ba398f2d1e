// The replay chunks of the managers above the game state: the quest
// manager's saved state (chunk 6, group 3500), the empty chunk 11 and the
// battleground entry queue with its two windows (chunk 12, group 6500).
#include "gamestate/CGameState.h"
#include "gamestate/GameStateHost.h"
#include "network/ReplayChunkRecords.h"

namespace {

constexpr uint16_t kQuestBegin = 3500;
constexpr uint16_t kQuestState = 3510;
constexpr uint16_t kQueueBegin = 6500;
constexpr int kQueueWindow = 157;
constexpr int kQueueWindowMessage = 135;
// The manager's two texts are 24-byte fields; the stand-by name is read
// through a 100-byte buffer.
constexpr size_t kQueueTextBuffer = 25;
constexpr size_t kStandByNameBuffer = 100;

// These keys are stored in the recordings, and the reader passes over a key it does not list, so
// renumbering one silently drops that record when an existing recording is played.
enum : uint16_t {
    kSelected = 6511,
    kWaiting = 6512,
    kQueueName = 6513,
    kSecondText = 6514,
    kQueueNumber = 6515,
    kStandByName = 6516,
    kStandByFirst = 6517,
    kStandBySecond = 6518,
};

// The value starts at 0, so whatever the overlay leaves unwritten reads as 0.
int32_t Int(std::span<const uint8_t> value) {
    int32_t v = 0;
    tal::OverlayInteger(v, value);
    return v;
}

}  // namespace

std::vector<uint8_t> CGameState::WriteReplayGroup3500() const {
    tal::ChunkRecordWriter out;
    // The two empty records, 3500 and 3501, frame the saved quest state.
    out.Empty(kQuestBegin);
    out.Bytes(kQuestState, tal::GetGameStateHost().SaveQuestState());
    out.Empty(kQuestBegin + 1);
    return out.Take();
}

int CGameState::ReadReplayGroup3500(std::span<const uint8_t> bytes) {
    tal::ChunkGroupReader group(bytes, kQuestBegin);
    // An invalid group is refused before the quest list is cleared, so the current quests survive
    // it.
    if (!group.Valid()) return -1;
    tal::GameStateHost& host = tal::GetGameStateHost();
    // Quests held before the playback have to go before the saved ones are restored; a group
    // without a 3510 record leaves the list cleared.
    host.ClearQuestList();
    tal::ChunkRecord record;
    while (group.Next(record))
        if (record.key == kQuestState) host.RestoreQuestState({record.value.begin(), record.value.end()});
    return group.Result();
}

// The chunk table needs a writer and a reader for id 11 too; this pair writes no bytes, ignores
// what it is given and reports 0.
std::vector<uint8_t> CGameState::WriteReplayChunk11() const { return {}; }

int CGameState::ReadReplayChunk11(std::span<const uint8_t>) { return 0; }

std::vector<uint8_t> CGameState::WriteReplayGroup6500() const {
    const tal::EntryQueueReplayState q = tal::GetGameStateHost().GetEntryQueueState();
    tal::ChunkRecordWriter out;
    out.Empty(kQueueBegin);
    // Optional parts are left out instead of being written as blanks: without a record the reader
    // makes no host call for that part.
    if (q.hasSelection) out.I32(kSelected, q.selectedId);
    // Written even when it is 0, so a playback sets the waiting value explicitly.
    out.U8(kWaiting, q.waiting);
    if (!q.queueName.empty()) out.Text(kQueueName, q.queueName);
    if (!q.secondText.empty()) out.Text(kSecondText, q.secondText);
    if (q.queueWindowOpen) out.I32(kQueueNumber, q.queueWindowNumber);
    // The reader takes the two numbers before the name.
    if (q.standByWindowOpen) {
        out.I32(kStandByFirst, q.standByFirst);
        out.I32(kStandBySecond, q.standBySecond);
        out.Text(kStandByName, q.standByName);
    }
    out.Empty(kQueueBegin + 1);
    return out.Take();
}

int CGameState::ReadReplayGroup6500(std::span<const uint8_t> bytes) {
    tal::ChunkGroupReader group(bytes, kQueueBegin);
    if (!group.Valid()) return -1;
    tal::GameStateHost& host = tal::GetGameStateHost();
    // Both numbers wait here until the name record arrives, because SetStandByInfo takes all three
    // together. A name that came first would be passed on with 0 and 0.
    int32_t standByFirst = 0, standBySecond = 0;
    tal::ChunkRecord record;
    while (group.Next(record)) {
        switch (record.key) {
        case kSelected: host.SelectEntryQueue(Int(record.value)); break;
        case kWaiting: {
            uint8_t waiting = 0;
            tal::OverlayInteger(waiting, record.value);
            host.SetEntryQueueWaiting(waiting);
            break;
        }
        case kQueueName: host.SetEntryQueueName(tal::BoundedText(record.value, kQueueTextBuffer)); break;
        case kSecondText: host.SetEntryQueueSecondText(tal::BoundedText(record.value, kQueueTextBuffer)); break;
        // The number has no setter of its own here: it travels as the argument of a window
        // message.
        case kQueueNumber: host.SendWindowMsgWithArg(kQueueWindow, kQueueWindowMessage, Int(record.value)); break;
        case kStandByFirst: standByFirst = Int(record.value); break;
        case kStandBySecond: standBySecond = Int(record.value); break;
        case kStandByName:
            host.SetStandByInfo(tal::BoundedText(record.value, kStandByNameBuffer), standByFirst, standBySecond);
            break;
        default: break;
        }
    }
    return group.Result();
}
