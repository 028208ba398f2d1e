#pragma once
// An IPv4 address value: dotted-quad text in and out, the private blocks of
// RFC 1918, and the machine's own first private or public address.
#include <cstdint>
#include <string>

class NIPAddr {
public:
    // What the parse of an invalid text gives (also the address 255.255.255.255).
    static constexpr uint32_t kNone = 0xFFFFFFFF;

    NIPAddr() = default;
    explicit NIPAddr(uint32_t value) : address(value) {}
    explicit NIPAddr(const std::string& text);
    virtual ~NIPAddr();

    // Classic dotted-quad text: one to four parts, each decimal, octal after a
    // leading 0 or hexadecimal after 0x; the last part fills the bytes left
    // ("10.1" is 10.0.0.1). Anything else gives kNone.
    void SetAddress(const std::string& text);

    // Dotted-quad text in a buffer of the calling thread, valid until the
    // same thread asks again.
    const char* ToText() const;
    static const char* ToShortText(uint32_t addr);

    static bool IsPrivateAddress(uint32_t address);
    // The first address of this machine outside the private blocks
    // (wantPublic) or inside them; 0 when there is none.
    static uint32_t GetLocalAddress(bool wantPublic);

    uint32_t address = 0;  // network byte order: the bytes lie in text order
};
