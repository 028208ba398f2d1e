#pragma once
// The sample entry-queue table of the table tool and the table tests: two
// invented battleground queues, and the record files made of them.
#include "contents/entryqueue/EntryQueueInfo.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tal::tools {

// Ids 101 and 205; the second's display name and objective are Korean text
// in code page 949, as the sample workbook holds them in UTF-16.
std::vector<EntryQueueInfo> SampleEntryQueues();

// The record files of the tests, by file name: "count0.bex" (no records),
// "two.bex" (the two samples), "repeated.bex" (a third record repeating id
// 101 under another name), "short.bex" (two.bex cut inside its second record).
std::vector<std::pair<std::string, std::vector<uint8_t>>> SampleBexFiles();

}  // namespace tal::tools
