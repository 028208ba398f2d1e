#pragma once
// What the appearance handlers share with their tests.

namespace tal::packets {

// The sex the job's sprites are drawn as for the jobs that have one sex
// only; any other job keeps the packet's.
int SexFromJob(int job, int sex);

}  // namespace tal::packets
