/*
 * Puts a picture question to a player, takes in pictures registered by upload, and answers bot
 * reports. A question runs from Ask through PictureReceived to Answer, with asking and triesLeft
 * as its state. A registration runs from Register, which fixes the key and the expected size,
 * through Upload until that many bytes are in; Preview then sends the result. These methods only
 * build packets, and an empty result means there is nothing to send; the handlers at the end queue
 * the rest for clients that are ready.
 */
#include "PracticeCaptcha.h"
#include "PracticeClient.h"
#include "PracticeRequests.h"
#include "SampleAntiBotAssets.h"
#include "network/NoticePackets.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace tal::practice {
namespace {

constexpr size_t kChunk = 1024;
// The receivers inflate into this many bytes at most.
constexpr size_t kMaxPicture = 39600;
constexpr std::array<uint8_t, 4> kQuestionKey{'q', 'v', '0', '1'};
// Register replaces the last byte with a digit, so successive registrations carry different keys.
constexpr std::array<uint8_t, 4> kPreviewKeyBase{'r', 'g', '0', '0'};

std::vector<uint8_t> Verdict(int32_t verdict) {
    ByteWriter w;
    w.U16(kCaptchaVerdict);
    w.I32(verdict);
    return w.Bytes();
}

std::vector<uint8_t> Put(int tries, int32_t limitMs) {
    ByteWriter w;
    w.U16(kCaptchaPut);
    w.U8(static_cast<uint8_t>(tries));
    w.I32(limitMs);
    return w.Bytes();
}

}  // namespace

// compressBound gives the worst-case size for the buffer; compress then writes the real length
// into size, and the buffer is trimmed to it.
std::vector<uint8_t> ZlibStream(const std::vector<uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(size);
    if (compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size())) != Z_OK) return {};
    out.resize(size);
    return out;
}

bool IsCaptchaWord(const std::string& line) { return line == "!captcha"; }
bool IsCaptchaPreviewWord(const std::string& line) { return line == "!captchapreview"; }

// Every packet of a picture carries the same key. 2500 compressed bytes give an announcement and
// chunks of 1024, 1024 and 452; empty input gives the announcement alone. The total travels in 16
// bits, so the stream must stay below 65,536 bytes.
std::vector<std::vector<uint8_t>> CaptchaImagePackets(uint16_t announceId, uint16_t chunkId,
                                                     const std::array<uint8_t, 4>& key,
                                                     const std::vector<uint8_t>& compressed, bool preview) {
    std::vector<std::vector<uint8_t>> out;
    ByteWriter a;
    a.U16(announceId);
    // The preview announcement has four more bytes ahead of the size than the question's.
    if (preview) a.U32(0);
    a.U16(static_cast<uint16_t>(compressed.size()));
    a.Raw(key.data(), key.size());
    out.push_back(a.Bytes());
    for (size_t at = 0; at < compressed.size(); at += kChunk) {
        const size_t n = std::min(kChunk, compressed.size() - at);
        ByteWriter c;
        c.U16(chunkId);
        // The 8 are the id, this length word and the key, so a full chunk says 1032.
        c.U16(static_cast<uint16_t>(n + 8));
        c.Raw(key.data(), key.size());
        c.Raw(compressed.data() + at, n);
        out.push_back(c.Bytes());
    }
    return out;
}

std::vector<std::vector<uint8_t>> PracticeCaptcha::Ask() {
    // Without this a repeated request would refill the tries of a running question.
    if (asking) return {};
    asking = true;
    triesLeft = kTries;
    return CaptchaImagePackets(kCaptchaImage, kCaptchaImageChunk, kQuestionKey,
                               ZlibStream(tal::tools::SampleCaptchaBmp(tal::tools::kSampleCaptchaAnswer)), false);
}

// Costs no try: the count is sent as it stands, with the first time limit.
std::vector<uint8_t> PracticeCaptcha::PictureReceived() {
    if (!asking) return {};
    return Put(triesLeft, kFirstLimitMs);
}

std::vector<uint8_t> PracticeCaptcha::Answer(const uint8_t* packet, size_t length, bool& ended) {
    ended = false;
    // Two id bytes and a 16-byte text field; a shorter packet is ignored and costs no try.
    if (!asking || length < 18) return {};
    const char* text = reinterpret_cast<const char*>(packet + 2);
    // The text may fill all 16 bytes without a terminator, so its length is bounded by the field.
    const std::string answer(text, strnlen(text, 16));
    if (answer == tal::tools::kSampleCaptchaAnswer) {
        asking = false;
        return Verdict(kPassed);
    }
    // With three tries, the first wrong answer leaves 2 and the second leaves 1, each asking again
    // with the shorter limit; the third reaches 0 and falls through to the failed verdict.
    if (--triesLeft > 0) return Put(triesLeft, kRetryLimitMs);
    asking = false;
    ended = true;
    return Verdict(kFailed);
}

// Starts a registration and drops any upload still under way. The packet needs 20 bytes: id, 16 of
// answer text and the size of the compressed picture.
std::vector<uint8_t> PracticeCaptcha::Register(const uint8_t* packet, size_t length) {
    if (length < 20) return {};
    ByteReader r(packet, length);
    r.U16();
    const char* text = reinterpret_cast<const char*>(packet + 2);
    registeredAnswer.assign(text, strnlen(text, 16));
    r.Skip(16);
    const size_t size = r.U16();
    ++registrations;
    uploadKey = kPreviewKeyBase;
    // The third registration's key ends in 3, the tenth's in 0 again.
    uploadKey[3] = static_cast<uint8_t>('0' + registrations % 10);
    upload.clear();
    // A stream larger than any picture the receivers can inflate is refused.
    const bool refused = size == 0 || size > kMaxPicture + 64;
    // Zero doubles as the mark for no upload running, which makes Upload ignore pieces after a
    // refusal.
    uploadSize = refused ? 0 : size;
    ByteWriter w;
    w.U16(kCaptchaRegisterAnswer);
    w.Raw(uploadKey.data(), uploadKey.size());
    w.I32(refused ? 1 : 0);
    return w.Bytes();
}

std::vector<uint8_t> PracticeCaptcha::Upload(const uint8_t* packet, size_t length) {
    // Pieces with another key belong to a different registration and are dropped without an
    // answer.
    if (length < 8 || uploadSize == 0 || std::memcmp(packet + 4, uploadKey.data(), 4) != 0) return {};
    // Bytes beyond the announced size are cut off: with 2500 announced and 2048 in, a piece of
    // 1024 adds only 452. The subtraction can't wrap, because a full upload is reset below.
    const size_t n = std::min(length - 8, uploadSize - upload.size());
    upload.insert(upload.end(), packet + 8, packet + 8 + n);
    if (upload.size() < uploadSize) return {};
    // The earlier picture is replaced only now, so a half-finished upload never shows in a
    // preview.
    registered.swap(upload);
    upload.clear();
    uploadSize = 0;
    ByteWriter w;
    w.U16(kCaptchaRegistered);
    return w.Bytes();
}

std::vector<std::vector<uint8_t>> PracticeCaptcha::Preview() const {
    if (!registered.empty())
        return CaptchaImagePackets(kCaptchaPreview, kCaptchaPreviewChunk, uploadKey, registered, true);
    return CaptchaImagePackets(kCaptchaPreview, kCaptchaPreviewChunk, kPreviewKeyBase,
                               ZlibStream(tal::tools::SampleCaptchaBmp(tal::tools::kSampleCaptchaAnswer)), true);
}

uint32_t ReadBotReport(const uint8_t* packet, size_t length) {
    ByteReader r(packet, length);
    r.U16();
    const uint32_t id = r.U32();
    return r.Ok() ? id : 0;
}

// The three outputs are assigned before the check, so use them only when this returns true.
bool ReadBotAreaReport(const uint8_t* packet, size_t length, int& cellX, int& cellY, int& range) {
    ByteReader r(packet, length);
    r.U16();
    cellX = r.U16();
    cellY = r.U16();
    range = r.U8();
    return r.Ok();
}

// The length counts the 4 header bytes: three accounts give 16.
std::vector<uint8_t> BuildBotReportList(const std::vector<uint32_t>& accountIds) {
    ByteWriter w;
    w.U16(kBotReportList);
    w.U16(static_cast<uint16_t>(4 + 4 * accountIds.size()));
    for (uint32_t id : accountIds) w.U32(id);
    return w.Bytes();
}

// ---- The anti-bot requests of a player on the map ----
namespace {

void CaptchaPictureReceived(PracticeServer& server, PracticeServer::Client& client, const MapRequest&) {
    if (!client.ready) return;
    if (std::vector<uint8_t> put = client.captcha.PictureReceived(); !put.empty()) server.Queue(client, put);
}

void CaptchaAnswer(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    bool ended = false;
    if (std::vector<uint8_t> answer = client.captcha.Answer(r.p, static_cast<size_t>(r.n), ended); !answer.empty())
        server.Queue(client, answer);
}

void CaptchaRegister(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    if (std::vector<uint8_t> answer = client.captcha.Register(r.p, static_cast<size_t>(r.n)); !answer.empty())
        server.Queue(client, answer);
}

void CaptchaUpload(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    if (std::vector<uint8_t> done = client.captcha.Upload(r.p, static_cast<size_t>(r.n)); !done.empty())
        server.Queue(client, done);
}

void BotReport(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    const uint32_t reported = ReadBotReport(r.p, static_cast<size_t>(r.n));
    // The first client with that account and a character is confirmed by name; an unknown account
    // brings no reply.
    for (const auto& other : server.Clients())
        if (other->accountId == reported && other->character)
            return server.Queue(client, tal::net::BuildServerText("Report taken: " + other->character->name));
}

void BotAreaReport(PracticeServer& server, PracticeServer::Client& client, const MapRequest& r) {
    if (!client.ready) return;
    int cellX = 0, cellY = 0, range = 0;
    if (!ReadBotAreaReport(r.p, static_cast<size_t>(r.n), cellX, cellY, range)) return;
    std::vector<uint32_t> near;
    // The range is a square, not a circle: range 2 covers 5 by 5 cells. Only ready players on the
    // asking player's map count, and the asking player is left out.
    for (const auto& other : server.Clients())
        if (other.get() != &client && other->onMap && other->ready && other->mapName == client.mapName &&
            std::abs(other->x - cellX) <= range && std::abs(other->y - cellY) <= range)
            near.push_back(other->accountId);
    // With nobody in range no packet goes out, not even an empty list.
    if (!near.empty()) server.Queue(client, BuildBotReportList(near));
}

}  // namespace

void AddCaptchaRequests(RequestTable& table) {
    table.Add(kCaptchaImageReceived, CaptchaPictureReceived);
    table.Add(kCaptchaAnswer, CaptchaAnswer);
    table.Add(kCaptchaRegister, CaptchaRegister);
    table.Add(kCaptchaUpload, CaptchaUpload);
    table.Add(kBotReport, BotReport);
    table.Add(kBotAreaReport, BotAreaReport);
}

}  // namespace tal::practice
