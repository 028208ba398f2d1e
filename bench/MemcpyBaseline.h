#pragma once
// The baseline of the stream benches: the same bytes copied in the socket's
// reads, and nothing else done with them.
#include "network/CConnection.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tal::bench {

inline void CopyInSocketReads(benchmark::State& state, const std::vector<uint8_t>& stream) {
    std::vector<uint8_t> out(stream.size());
    for (auto _ : state) {
        for (size_t at = 0; at < stream.size(); at += CConnection::kReadChunk) {
            const size_t n = std::min<size_t>(CConnection::kReadChunk, stream.size() - at);
            std::memcpy(out.data() + at, stream.data() + at, n);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace tal::bench
