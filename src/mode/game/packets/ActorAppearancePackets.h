#pragma once
// What the appearance handlers share with the clone notices and their tests.
#include "actor/ActorRecords.h"
#include "network/AppearancePackets.h"

namespace tal::packets {

// The stand record messages 3, 4, 121 and 124 carry, from an appearance of
// that version (1..3).
StandRecord AppearStandRecord(const tal::net::Appearance& a, int version);

// The sex the job's sprites are drawn as for the jobs that have one sex
// only; any other job keeps the packet's.
int SexFromJob(int job, int sex);

}  // namespace tal::packets
