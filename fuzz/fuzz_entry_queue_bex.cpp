// Feeds each input to the entry-queue record file reader and checks that it
// makes no more records than the bytes hold and that every text it keeps is
// terminated inside its field.
#include "FuzzQuiet.h"
#include "spreadsheet/EntryQueueBex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tal::fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EntryQueueMap table;
    tal::ReadEntryQueueBex(std::span(data, size), table);
    const size_t room = size < 4 ? 0 : (size - 4) / tal::kEntryQueueBexRecordBytes;
    if (table.size() > room) std::abort();
    for (const auto& [id, r] : table) {
        if (static_cast<uint32_t>(r->id) != id) std::abort();
        for (const char* text : {r->name, r->displayName, r->winReward, r->drawReward, r->lossReward, r->objective,
                                 r->imageFile})
            if (strnlen(text, EntryQueueInfo::kTextBytes) >= EntryQueueInfo::kTextBytes) std::abort();
    }
    return 0;
}
