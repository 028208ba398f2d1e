/*
 * Hands each calling thread a text buffer of its own, found by thread id, and formats into it.
 * Three separate static pools keep general formatting, location texts and address texts from
 * overwriting one another on the same thread.
 */
#include "foundation/ThreadSafeBuffer.h"

#include "foundation/NSyncObject.h"
#include "platform/Thread.h"

#include <cstdarg>
#include <cstdio>

namespace {

ThreadSafeBuffer& FormatBuffers() {
    static ThreadSafeBuffer buffers;
    return buffers;
}

ThreadSafeBuffer& LocationTextBuffers() {
    static ThreadSafeBuffer buffers;
    return buffers;
}

}  // namespace

ThreadSafeBuffer::~ThreadSafeBuffer() = default;

// The lock covers just the map lookup. Callers write through the returned pointer without it,
// which relies on other threads having other ids and on map nodes staying put during inserts.
char* ThreadSafeBuffer::Get() {
    NSyncObject sync(&lock_);
    auto [it, added] = buffers_.try_emplace(tal::platform::CurrentThreadId());
    if (added) it->second.fill('\0');
    return it->second.data();
}

ThreadSafeBuffer& AddressTextBuffers() {
    static ThreadSafeBuffer buffers;
    return buffers;
}

const char* FormatThreadSafe(const char* format, ...) {
    char* buffer = FormatBuffers().Get();
    // Clears the previous text first, so a null format returns an empty string.
    buffer[0] = '\0';
    if (!format) return buffer;
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, ThreadSafeBuffer::kSize, format, args);
    va_end(args);
    return buffer;
}

const char* FormatLocationText(const LocationRecord& record) {
    char* buffer = LocationTextBuffers().Get();
    std::snprintf(buffer, ThreadSafeBuffer::kSize, "%s\n%s(%d)", record.message.c_str(), record.source.c_str(),
                  static_cast<int>(record.number));
    return buffer;
}
