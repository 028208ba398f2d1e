/*
 * Builds invented queue records in memory and derives four named byte images from them.
 * SampleBexFiles starts from SampleEntryQueues, so a changed sample value reaches every image
 * except the empty one. Nothing here touches the disk; the caller gets names and bytes.
 */
#include "SampleTables.h"

#include "platform/CodePage.h"
#include "spreadsheet/EntryQueueBex.h"

namespace tal::tools {

std::vector<EntryQueueInfo> SampleEntryQueues() {
    // Both records exist before a and b are bound, since growing the vector later could leave the
    // references dangling.
    std::vector<EntryQueueInfo> queues(2);
    EntryQueueInfo& a = queues[0];
    a.id = 101;
    SetEntryQueueText(a.name, "GlacierRift");
    SetEntryQueueText(a.displayName, "Glacier Rift");
    a.teamSize = 10;
    a.opponentSize = 10;
    a.extra1 = 1;
    a.extra2 = 2;
    a.extra3 = 3;
    a.extra4 = 250;
    a.levelRule = 3;
    a.baseLevel = 80;
    a.baseLevelMax = 99;
    SetEntryQueueText(a.winReward, "Rime Badge x3");
    SetEntryQueueText(a.drawReward, "Rime Badge x2");
    SetEntryQueueText(a.lossReward, "Rime Badge x1");
    SetEntryQueueText(a.objective, "Hold two of the three beacons");
    SetEntryQueueText(a.imageFile, "bf_glacier.bmp");

    EntryQueueInfo& b = queues[1];
    b.id = 205;
    SetEntryQueueText(b.name, "AshenCourt");
    SetEntryQueueText(b.displayName, platform::FromUtf8(949, "잿빛 광장"));
    b.teamSize = 5;
    // The sides differ here, 5 against 7, so swapped sizes would show; the first record's 10 and
    // 10 would hide them.
    b.opponentSize = 7;
    b.levelRule = 2;
    b.baseLevel = 60;
    SetEntryQueueText(b.winReward, "Cinder Mark x5");
    SetEntryQueueText(b.lossReward, "Cinder Mark x1");
    SetEntryQueueText(b.objective, platform::FromUtf8(949, "상대 깃발을 먼저 가져오기"));
    SetEntryQueueText(b.imageFile, "bf_ashen.bmp");
    return queues;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> SampleBexFiles() {
    std::vector<EntryQueueInfo> queues = SampleEntryQueues();
    std::vector<EntryQueueInfo> repeated = queues;
    repeated.push_back(queues[0]);
    // push_back made a copy, so only the third record is renamed and its id stays 101.
    SetEntryQueueText(repeated.back().name, "GlacierRiftCopy");
    std::vector<uint8_t> two = WriteEntryQueueBex(queues);
    // Taking half a record off the end leaves the first record whole and the second incomplete.
    std::vector<uint8_t> cut(two.begin(), two.end() - kEntryQueueBexRecordBytes / 2);
    return {
        {"count0.bex", WriteEntryQueueBex({})},
        {"two.bex", two},
        {"repeated.bex", WriteEntryQueueBex(repeated)},
        {"short.bex", cut},
    };
}

}  // namespace tal::tools
