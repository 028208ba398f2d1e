#pragma once
// A window's state for a replay, as tagged records: [u16 tag][u32 length]
// [payload], little-endian. A window writes its begin marker, its content
// records and its end marker (begin + 1); on playback it gets the same bytes
// back as message 123. Replay files are shared between players: the walk
// checks every length against the bytes left and stops at the first record
// that runs past them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Makes out the record of tag with length bytes of source (nothing is read
// when length is 0, so source may be null) and returns it.
std::vector<uint8_t>& BuildRecordBytes(std::vector<uint8_t>& out, uint16_t tag, const void* source, uint32_t length);
std::vector<uint8_t>& BuildRecordBytesFromVector(std::vector<uint8_t>& out, uint16_t tag,
                                                 const std::vector<uint8_t>& payload);

namespace tal::ui {

// Texts of a record are read through a zeroed 260-byte buffer.
inline constexpr size_t kStateTextBuffer = 260;

// Appends records to a window's state sequence.
class WindowStateWriter {
public:
    // Starts with the begin marker.
    explicit WindowStateWriter(uint16_t beginTag);

    void Marker(uint16_t tag) { Append(tag, nullptr, 0); }
    void U8(uint16_t tag, uint8_t value);
    void U16(uint16_t tag, uint16_t value);
    void U32(uint16_t tag, uint32_t value);
    void Text(uint16_t tag, const std::string& text) { Append(tag, text.data(), static_cast<uint32_t>(text.size())); }
    void Bytes(uint16_t tag, std::span<const uint8_t> bytes) {
        Append(tag, bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    // Ends with the end marker and hands the sequence over.
    std::vector<uint8_t> Finish();

private:
    void Append(uint16_t tag, const void* source, uint32_t length);

    std::vector<uint8_t> bytes_;
    uint16_t beginTag_;
};

struct StateRecord {
    uint16_t tag = 0;
    std::span<const uint8_t> value;

    // The value as the 260-byte buffer reads it: at most 259 bytes, up to a zero.
    std::string Text() const;
    // The value as an integer of the table's width; false when the width differs.
    bool U8(uint8_t& out) const;
    bool U16(uint16_t& out) const;
    bool U32(uint32_t& out) const;
};

// Walks a message-123 payload: nothing when it is shorter than a record or
// does not begin with beginTag; then every whole record up to the end tag
// (beginTag + 1) goes to apply, in order. A record whose length runs past
// the payload ends the walk unapplied, as does a trailing fragment shorter
// than a header. Returns the number of records applied.
int WalkWindowState(std::span<const uint8_t> payload, uint16_t beginTag,
                    const std::function<void(const StateRecord&)>& apply);

// The payload of a message 123 (a = pointer, b = length) as a span; empty
// for a null pointer or a length that is not positive.
std::span<const uint8_t> StatePayload(intptr_t pointer, intptr_t length);

}  // namespace tal::ui
