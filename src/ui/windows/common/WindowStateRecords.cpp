/*
 * Writes and reads sequences of tagged records, each a six-byte header and its value. The writer's
 * constructor puts down the begin marker, the typed calls append through BuildRecordBytes, and
 * Finish closes the sequence and moves the bytes out. For reading, StatePayload turns the two
 * message values into a span and WalkWindowState hands each record to a callback, which takes the
 * value out with StateRecord's readers. A record's value points into the payload and is not a
 * copy, so it must not outlive those bytes.
 */
#include "ui/windows/common/WindowStateRecords.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kStateHeader = 6;

// Shifting fixes the byte order whatever the processor uses: 0x0102 in two bytes is stored as 02
// 01.
void PutLittle(uint8_t* at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLittle(const uint8_t* at, size_t width) {
    uint64_t value = 0;
    // The byte is widened before the shift; as a plain int, a shift of 32 or more would be
    // undefined.
    for (size_t i = 0; i < width; ++i) value |= uint64_t{at[i]} << (8 * i);
    return value;
}

}  // namespace

std::vector<uint8_t>& BuildRecordBytes(std::vector<uint8_t>& out, uint16_t tag, const void* source, uint32_t length) {
    try {
        // The whole record is zeroed here, so a null source with a length above 0 yields a payload
        // of zeros.
        out.assign(kStateHeader + length, 0);
    } catch (...) {
        // The caller gets the allocation error and no half-kept old record.
        std::vector<uint8_t>().swap(out);
        throw;
    }
    PutLittle(out.data(), tag, 2);
    PutLittle(out.data() + 2, length, 4);
    if (length > 0 && source) std::memcpy(out.data() + kStateHeader, source, length);
    return out;
}

std::vector<uint8_t>& BuildRecordBytesFromVector(std::vector<uint8_t>& out, uint16_t tag,
                                                 const std::vector<uint8_t>& payload) {
    return BuildRecordBytes(out, tag, payload.data(), static_cast<uint32_t>(payload.size()));
}

namespace tal::ui {

WindowStateWriter::WindowStateWriter(uint16_t beginTag) : beginTag_(beginTag) { Marker(beginTag); }

void WindowStateWriter::U8(uint16_t tag, uint8_t value) { Append(tag, &value, 1); }

void WindowStateWriter::U16(uint16_t tag, uint16_t value) {
    uint8_t bytes[2];
    PutLittle(bytes, value, 2);
    Append(tag, bytes, 2);
}

void WindowStateWriter::U32(uint16_t tag, uint32_t value) {
    uint8_t bytes[4];
    PutLittle(bytes, value, 4);
    Append(tag, bytes, 4);
}

std::vector<uint8_t> WindowStateWriter::Finish() {
    // The cast wraps a begin tag of 65535 to 0, just as WalkWindowState works out its end tag. The
    // bytes are moved out next, so Finish is the writer's last call.
    Marker(static_cast<uint16_t>(beginTag_ + 1));
    return std::move(bytes_);
}

void WindowStateWriter::Append(uint16_t tag, const void* source, uint32_t length) {
    std::vector<uint8_t> record;
    BuildRecordBytes(record, tag, source, length);
    bytes_.insert(bytes_.end(), record.begin(), record.end());
}

std::string StateRecord::Text() const {
    // A value of 300 bytes without a zero yields its first 259; a zero at offset 5 yields five
    // characters.
    const size_t limit = std::min(value.size(), kStateTextBuffer - 1);
    const auto end = std::find(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(limit), uint8_t{0});
    return std::string(value.begin(), end);
}

bool StateRecord::U8(uint8_t& out) const {
    // The width must match exactly; on a mismatch out keeps what the caller had put there, as in
    // U16 and U32.
    if (value.size() != 1) return false;
    out = value[0];
    return true;
}

bool StateRecord::U16(uint16_t& out) const {
    if (value.size() != 2) return false;
    out = static_cast<uint16_t>(GetLittle(value.data(), 2));
    return true;
}

bool StateRecord::U32(uint32_t& out) const {
    if (value.size() != 4) return false;
    out = static_cast<uint32_t>(GetLittle(value.data(), 4));
    return true;
}

int WalkWindowState(std::span<const uint8_t> payload, uint16_t beginTag,
                    const std::function<void(const StateRecord&)>& apply) {
    // The size test comes first so that reading the tag stays inside the payload. The begin
    // record's own length is not looked at: the walk goes on right after its header.
    if (payload.size() < kStateHeader || GetLittle(payload.data(), 2) != beginTag) return 0;
    const uint16_t endTag = static_cast<uint16_t>(beginTag + 1);
    int applied = 0;
    size_t at = kStateHeader;
    // at never passes the payload's end, because each step is checked below, so this unsigned
    // subtraction cannot wrap.
    while (payload.size() - at >= kStateHeader) {
        const auto tag = static_cast<uint16_t>(GetLittle(payload.data() + at, 2));
        const uint64_t length = GetLittle(payload.data() + at + 2, 4);
        if (tag == endTag) break;
        // The length is compared with the room left and not added to at, so a huge value cannot
        // overflow. With 20 bytes and at = 6, 8 remain for the value, and a length of 9 ends the
        // walk.
        if (length > payload.size() - at - kStateHeader) break;
        const StateRecord record{tag, payload.subspan(at + kStateHeader, static_cast<size_t>(length))};
        // Without a callback the records are still walked and counted.
        if (apply) apply(record);
        ++applied;
        at += kStateHeader + static_cast<size_t>(length);
    }
    return applied;
}

std::span<const uint8_t> StatePayload(intptr_t pointer, intptr_t length) {
    if (pointer == 0 || length <= 0) return {};
    return {reinterpret_cast<const uint8_t*>(pointer), static_cast<size_t>(length)};
}

}  // namespace tal::ui
