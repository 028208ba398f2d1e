/*
 * Serialises and parses whispers, server chat lines and the flagged map change as byte vectors. A
 * builder of a variable-length packet writes the id, a zero in place of the length, the fixed
 * fields and the text, and NoticeFramed then fills in the length. The readers check the pointer
 * and the smallest length before they touch a byte, and answer false on failure. No state is kept
 * between calls.
 */
#include "network/NoticePackets.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <algorithm>
#include <cstring>

namespace tal::net {
namespace {

// The texts of these packets stop at the packet's end; a server or client
// may end them with a zero.
std::string NoticePacketTail(const uint8_t* packet, int length, int offset) {
    // Also keeps the length passed to the end pointer below from going negative.
    if (length <= offset) return {};
    const char* begin = reinterpret_cast<const char*>(packet + offset);
    const char* end = begin + (length - offset);
    return std::string(begin, std::find(begin, end, '\0'));
}

// Expects the id and a placeholder U16 at the front of w. The total size replaces the placeholder,
// low byte first: 300 bytes is 0x012C, stored as 2C 01. The bytes are moved out, so w is spent
// afterwards.
std::vector<uint8_t> NoticeFramed(ByteWriter& w) {
    std::vector<uint8_t> bytes = std::move(w.Bytes());
    bytes[2] = static_cast<uint8_t>(bytes.size());
    bytes[3] = static_cast<uint8_t>(bytes.size() >> 8);
    return bytes;
}

// Texts are cut so that the length field holds the whole packet.
constexpr size_t kNoticeMaxText = 0xFFFF - 64;

}  // namespace

std::vector<uint8_t> BuildWhisperRequest(const WhisperRequest& request) {
    ByteWriter w;
    w.U16(kWhisperRequest);
    w.U16(0);
    w.FixedString(request.name, kWhisperNameField);
    w.ZString(request.text.substr(0, kNoticeMaxText));
    return NoticeFramed(w);
}

bool ReadWhisperRequest(const uint8_t* packet, int length, WhisperRequest& request) {
    constexpr int kHeader = 28;
    if (!packet || length < kHeader || (packet[0] | (packet[1] << 8)) != kWhisperRequest) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Seek(4);
    request.name = r.FixedString(kWhisperNameField);
    // The end of the text comes from the length argument; the packet's own length field is not
    // consulted.
    request.text = NoticePacketTail(packet, length, kHeader);
    return r.Ok();
}

std::vector<uint8_t> BuildWhisperReceived(const WhisperReceived& whisper) {
    ByteWriter w;
    w.U16(kWhisperReceived);
    w.U16(0);
    w.FixedString(whisper.sender, kWhisperNameField);
    w.U32(whisper.flag);
    // The cut leaves 65471 bytes of text, so 32 bytes before it and a closing zero make 65504,
    // still within 16 bits.
    w.ZString(whisper.text.substr(0, kNoticeMaxText));
    return NoticeFramed(w);
}

std::vector<uint8_t> BuildWhisperResult(uint8_t result) {
    ByteWriter w;
    w.U16(kWhisperResult);
    w.U8(result);
    return w.Bytes();
}

bool ReadWhisperResult(const uint8_t* packet, int length, uint8_t& result) {
    if (!packet || length < 3) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    r.Seek(2);
    result = r.U8();
    return r.Ok();
}

std::vector<uint8_t> BuildServerText(const std::string& text) {
    ByteWriter w;
    w.U16(kServerText);
    w.U16(0);
    w.ZString(text.substr(0, kNoticeMaxText));
    return NoticeFramed(w);
}

std::vector<uint8_t> BuildFlaggedMapChange(const std::string& mapName, int x, int y) {
    ByteWriter w;
    w.U16(kFlaggedMapChange);
    w.FixedString(mapName, 16);
    w.U16(static_cast<uint16_t>(x));
    w.U16(static_cast<uint16_t>(y));
    return std::move(w.Bytes());
}

}  // namespace tal::net
