/*
 * Converts IPv4 text to a 32-bit value in network byte order and back, tests values against the
 * private ranges and picks a local address. Parsing builds the value in host order and swaps it
 * once at the end. Printing and range tests swap it back first, because their shifts and
 * comparisons need the first text part in the top byte. A refused text becomes kNone, which is how
 * both the constructor and SetAddress report failure.
 */
#include "foundation/NIPAddr.h"

#include "foundation/ThreadSafeBuffer.h"
#include "platform/LocalAddress.h"

#include <array>
#include <bit>
#include <cstdio>
#include <vector>

namespace {

uint32_t HostToNetwork(uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(value);
    return value;
}

uint32_t NetworkToHost(uint32_t value) { return HostToNetwork(value); }

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// One part of the text from `at`: its value and the position after it.
bool ParsePart(const std::string& text, size_t& at, uint32_t& out) {
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
    int base = 10;
    // The zero is consumed as the base mark, so a lone "0" reads no further digit and gives 0. In
    // "08" the 8 is no octal digit: the part ends there, and ParseAddress refuses the leftover.
    if (text[at] == '0') {
        base = 8;
        ++at;
        if (at < text.size() && (text[at] == 'x' || text[at] == 'X')) {
            base = 16;
            ++at;
            if (at >= text.size() || DigitValue(text[at], 16) < 0) return false;
        }
    }
    uint64_t value = 0;
    for (; at < text.size(); ++at) {
        int digit = DigitValue(text[at], base);
        if (digit < 0) break;
        value = value * base + digit;
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > 0xFFFFFFFFu) return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

uint32_t ParseAddress(const std::string& text) {
    std::array<uint32_t, 4> parts{};
    size_t count = 0;
    size_t at = 0;
    for (;;) {
        // Refuses a fifth part before it could be stored past the array. A trailing dot fails here
        // too, as "1.2." leaves no digit to parse.
        if (count == parts.size() || !ParsePart(text, at, parts[count])) return NIPAddr::kNone;
        ++count;
        if (at == text.size()) break;
        // The C library's parser stops at white space and ignores what follows;
        // an address with anything after it is refused here instead.
        if (text[at] != '.') return NIPAddr::kNone;
        ++at;
    }
    uint32_t hostOrder = 0;
    // The parts before the last are one byte each, placed from the top: shifts of 24, 16 and 8.
    for (size_t i = 0; i + 1 < count; ++i) {
        if (parts[i] > 0xFF) return NIPAddr::kNone;
        hostOrder |= parts[i] << (24 - 8 * i);
    }
    const uint32_t last = parts[count - 1];
    // The last part fills the remaining bytes: with two parts the limit is 0xFFFFFF, with four
    // 0xFF. A single part is a separate case because shifting a 32-bit value by 32 is undefined.
    const uint32_t lastMax = count == 1 ? 0xFFFFFFFFu : (1u << (8 * (5 - count))) - 1;
    if (last > lastMax) return NIPAddr::kNone;
    return HostToNetwork(hostOrder | last);
}

void WriteText(uint32_t address, char* buffer, size_t size) {
    const uint32_t v = NetworkToHost(address);
    std::snprintf(buffer, size, "%u.%u.%u.%u", v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

}  // namespace

NIPAddr::NIPAddr(const std::string& text) : address(ParseAddress(text)) {}

NIPAddr::~NIPAddr() = default;

void NIPAddr::SetAddress(const std::string& text) { address = ParseAddress(text); }

const char* NIPAddr::ToText() const {
    char* buffer = AddressTextBuffers().Get();
    WriteText(address, buffer, ThreadSafeBuffer::kSize);
    return buffer;
}

const char* NIPAddr::ToShortText(uint32_t addr) {
    thread_local char buffer[16];
    WriteText(addr, buffer, sizeof buffer);
    return buffer;
}

bool NIPAddr::IsPrivateAddress(uint32_t address) {
    struct Block {
        uint32_t first, last;
    };
    static constexpr Block kBlocks[] = {
        {0x0A000000, 0x0AFFFFFF},  // 10.0.0.0 - 10.255.255.255
        {0xAC100000, 0xAC1FFFFF},  // 172.16.0.0 - 172.31.255.255
        {0xC0A80000, 0xC0A8FFFF},  // 192.168.0.0 - 192.168.255.255
    };
    const uint32_t v = NetworkToHost(address);
    for (const Block& block : kBlocks) {
        if (v >= block.first && v <= block.last) return true;
    }
    return false;
}

uint32_t NIPAddr::GetLocalAddress(bool wantPublic) {
    std::vector<uint32_t> addresses;
    if (!tal::platform::LocalIPv4Addresses(addresses)) return 0;
    for (uint32_t candidate : addresses) {
        // Private and wantPublic must differ for a match: a public address is taken when true, a
        // private one when false.
        if (IsPrivateAddress(candidate) != wantPublic) return candidate;
    }
    return 0;
}
