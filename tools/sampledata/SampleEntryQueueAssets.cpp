#include "SampleEntryQueueAssets.h"

#include <cstring>

namespace tal::tools {

void AddSampleEntryQueueAssets(std::map<std::string, std::vector<uint8_t>>& files) {
    const char* text = kSampleEntryQueueList;
    files["data/LuaFiles514/Lua Files/EntryQueue/EntryQueueList.lub"] =
        std::vector<uint8_t>(text, text + std::strlen(text));
}

}  // namespace tal::tools
