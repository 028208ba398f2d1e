// One live effect of every registered kind, with a crowd of auras and
// light spheres: one tick and one frame against the same quads through the
// minimal GL loop.
#include <benchmark/benchmark.h>

#include "BenchRatio.h"

int main(int argc, char** argv) { return tal::bench::RunWithRatios(argc, argv, {}); }
