#pragma once
// The battleground queue list of the sample data: two practice queues that
// the entry-queue manager reads at start-up and the practice server knows.
// A queue's name is what the server's notices carry and the stand-by window
// shows: it reads as the queue's display name.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tal::tools {

// "Lua Files\EntryQueue\EntryQueueList": ReadEntryQueueList adds each queue.
inline constexpr const char kSampleEntryQueueList[] = R"(
local queues = {
  { 1, "Cinder Vale", "Cinder Vale", 5, 5, 0, 0, 0, 0, 2, 30, 0,
    "Three ember marks", "One ember mark", "No mark", "Hold both beacons until the horn", "bg_cinder_vale.bmp" },
  { 2, "Mirewood Ring", "Mirewood Ring", 3, 3, 0, 0, 0, 0, 3, 20, 60,
    "Two reed tokens", "One reed token", "No token", "Stand last in the ring", "bg_mirewood_ring.bmp" },
}

function ReadEntryQueueList()
  for _, q in ipairs(queues) do
    AddEntryQueue(unpack(q))
  end
end
)";

// Adds it to files, named below the archive's root ("data/LuaFiles514/...").
void AddSampleEntryQueueAssets(std::map<std::string, std::vector<uint8_t>>& files);

}  // namespace tal::tools
