#pragma once
// A text buffer of 2,048 bytes for each calling thread, and the formatting
// that hands one out as a temporary text.
#include "platform/CriticalSection.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

class ThreadSafeBuffer {
public:
    static constexpr size_t kSize = 2048;

    ThreadSafeBuffer() = default;
    virtual ~ThreadSafeBuffer();
    ThreadSafeBuffer(const ThreadSafeBuffer&) = delete;
    ThreadSafeBuffer& operator=(const ThreadSafeBuffer&) = delete;

    // The calling thread's buffer, zero-filled on its first request; it stays
    // until this object goes.
    char* Get();

private:
    tal::platform::CriticalSection lock_;
    std::map<uint32_t, std::array<char, kSize>> buffers_;  // nodes never move
};

// printf-style into the calling thread's buffer; longer results are cut to
// 2,047 bytes. Valid until the same thread formats again.
const char* FormatThreadSafe(const char* format, ...) __attribute__((format(printf, 1, 2)));

struct LocationRecord {
    int32_t number = 0;
    std::string source;
    std::string message;
};
// "message\nsource(number)" in a buffer of the calling thread, cut to fit.
const char* FormatLocationText(const LocationRecord& record);

// The buffers behind IPv4 address texts, apart from those of FormatThreadSafe.
ThreadSafeBuffer& AddressTextBuffers();
