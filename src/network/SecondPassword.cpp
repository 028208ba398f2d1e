/*
 * Packs and parses the second-password packets and turns a seed into the keypad's digit order.
 * MakeSecondPwdPermutation expands the seed of a demand or answer, BuildSecondPwdRequest sends the
 * chosen slots, and the server side reads them with ReadSecondPwdRequest and maps them back with
 * DigitsOfSlotCode. Both ends need the same seed and key pair, or the digits come out wrong. Build
 * and read functions mirror each other, so a layout change belongs in both.
 */
#include "network/SecondPassword.h"

#include "foundation/ByteReader.h"
#include "foundation/ByteWriter.h"
#include "foundation/Log.h"
#include "platform/Registry.h"

namespace tal::net {

SecondPwdKey LoadSecondPwdKey() {
    SecondPwdKey key;
    platform::RegKey handle = 0;
    if (!platform::OpenRegistryKey(platform::HKEY_LOCAL_MACHINE, kSecondPwdKeyPath, handle)) return key;
    auto read = [handle](const char* name, uint32_t& out) {
        uint32_t type = 0;
        std::vector<uint8_t> data;
        // A value that cannot be read keeps its built-in default, so one setting can be overridden
        // without the other.
        if (!platform::QueryRegistryValue(handle, name, type, data)) return;
        // The bytes are joined low byte first; the top one is widened before its shift so that it
        // cannot reach an int's sign bit.
        if (type == platform::REG_DWORD && data.size() == 4)
            out = static_cast<uint32_t>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24);
        else
            Logf("second password: setting %s is not a DWORD; the built-in value is used", name);
    };
    read("SlotCodeMultiplier", key.multiplier);
    read("SlotCodeIncrement", key.increment);
    platform::CloseRegistryKey(handle);
    return key;
}

// The state advances even for bound 0, which gives 0 instead of a division by zero. From seed 0
// with the built-in pair the state becomes 1013904223, so Draw(2) returns 1.
uint32_t CSecondPwdRandom::Draw(uint32_t bound) {
    state_ = state_ * key_.multiplier + key_.increment;
    return bound == 0 ? 0 : state_ % bound;
}

SecondPwdPermutation MakeSecondPwdPermutation(uint32_t seed, SecondPwdKey key) {
    SecondPwdPermutation p{};
    for (uint8_t i = 0; i < 10; ++i) p[i] = i;
    CSecondPwdRandom random(seed, key);
    // A Fisher-Yates shuffle running upward, with j in 0..k. The nine draws must keep this order
    // and these bounds, or the two ends reach different layouts.
    for (uint32_t k = 1; k <= 9; ++k) {
        const uint32_t j = random.Draw(k + 1);
        if (j != k) std::swap(p[k], p[j]);
    }
    return p;
}

std::string DigitsOfSlotCode(const SecondPwdPermutation& permutation, const std::string& code) {
    std::string digits;
    for (char c : code) {
        // One bad character drops the whole result; the length is not checked. With permutation[3]
        // == 7 the character '3' becomes '7'.
        if (c < '0' || c > '9') return {};
        digits += static_cast<char>('0' + permutation[static_cast<size_t>(c - '0')]);
    }
    return digits;
}

SecondPwdValues& GetSecondPwdValues() {
    static SecondPwdValues values;
    return values;
}

std::vector<uint8_t> BuildSecondPwdRequest(uint16_t id, uint32_t echo, const std::string& code,
                                           const std::string& secondCode) {
    const bool two = id == kSecondPwdChange;
    // A second code given with another id is ignored. The packet comes to 2 + 4 + 4 = 10 bytes, or
    // 14 for a change.
    if (code.size() != kSecondPwdLength || (two && secondCode.size() != kSecondPwdLength)) return {};
    ByteWriter w;
    w.U16(id);
    w.U32(echo);
    w.Raw(code);
    if (two) w.Raw(secondCode);
    return w.Bytes();
}

bool ReadSecondPwdDemand(const uint8_t* packet, int length, SecondPwdDemand& demand) {
    if (!packet || length < 2) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    demand = {};
    demand.id = r.U16();
    // An unknown id gives -1, which no length of 2 or more equals. After a mismatch demand holds
    // just the id.
    const int want = demand.id == kSecondPwdDemand ? 12 : demand.id == kSecondPwdDemandWithTries ? 13 : -1;
    if (length != want) return false;
    demand.seed = r.U32();
    demand.echo = r.U32();
    demand.result = r.U16();
    if (demand.id == kSecondPwdDemandWithTries) demand.triesLeft = r.U8();
    return r.Ok();
}

bool ReadSecondPwdAnswer(const uint8_t* packet, int length, SecondPwdAnswer& answer) {
    if (!packet || length < 2) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    answer = {};
    answer.id = r.U16();
    switch (answer.id) {
        case kSecondPwdCreateAnswer:
        case kSecondPwdCheckAnswer:
        case kSecondPwdChangeAnswer:
        case kSecondPwdUnusedAnswer:
            if (length != 8) return false;
            answer.result = r.U16();
            answer.seed = r.U32();
            // Tells a real seed of 0 from an answer that carries none.
            answer.hasSeed = true;
            return r.Ok();
        case kSecondPwdUsedAnswer:
            if (length != 4) return false;
            answer.result = r.U16();
            return r.Ok();
        default:
            return false;
    }
}

bool IsSecondPwdPacket(uint16_t id) {
    switch (id) {
        case kSecondPwdDemand:
        case kSecondPwdDemandWithTries:
        case kSecondPwdCreateAnswer:
        case kSecondPwdCheckAnswer:
        case kSecondPwdChangeAnswer:
        case kSecondPwdUnusedAnswer:
        case kSecondPwdUsedAnswer:
            return true;
        default:
            return false;
    }
}

bool IsSecondPwdRequest(uint16_t id) {
    return id == kSecondPwdLogin || id == kSecondPwdCreate || id == kSecondPwdCheck || id == kSecondPwdChange ||
           id == kSecondPwdUnused;
}

std::vector<uint8_t> BuildSecondPwdDemand(const SecondPwdDemand& demand) {
    ByteWriter w;
    w.U16(demand.id);
    w.U32(demand.seed);
    w.U32(demand.echo);
    w.U16(demand.result);
    if (demand.id == kSecondPwdDemandWithTries) w.U8(demand.triesLeft);
    return w.Bytes();
}

std::vector<uint8_t> BuildSecondPwdAnswer(uint16_t id, uint16_t result, uint32_t seed) {
    ByteWriter w;
    w.U16(id);
    w.U16(result);
    // ReadSecondPwdAnswer takes exactly 4 bytes for this id and 8 for the other answers.
    if (id != kSecondPwdUsedAnswer) w.U32(seed);
    return w.Bytes();
}

bool ReadSecondPwdRequest(const uint8_t* packet, int length, SecondPwdRequest& request) {
    if (!packet || length < 2) return false;
    ByteReader r(packet, static_cast<size_t>(length));
    request = {};
    request.id = r.U16();
    switch (request.id) {
        case kSecondPwdLogin:
        case kSecondPwdCreate:
        case kSecondPwdCheck:
        case kSecondPwdUnused:
            if (length != 10) return false;
            break;
        case kSecondPwdChange:
            if (length != 14) return false;
            break;
        default:
            return false;
    }
    request.echo = r.U32();
    // The codes are copied from fixed offsets, past the 2-byte id and 4-byte echo, without moving
    // the reader; the exact length checks above keep the copies inside the packet.
    request.code.assign(reinterpret_cast<const char*>(packet) + 6, 4);
    if (request.id == kSecondPwdChange) request.secondCode.assign(reinterpret_cast<const char*>(packet) + 10, 4);
    return r.Ok();
}

}  // namespace tal::net
