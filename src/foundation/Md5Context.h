#pragma once
// MD5 (RFC 1321) over data given in pieces; the result is the 16 raw bytes.
// Order: Init, any number of Update, Final. The login request carries
// MD5(key from the login server + password), so Final clears the context:
// no part of the message stays behind in it.
#include <cstdint>

struct Md5Context {
    void Init();
    // len of 0 or less takes in nothing.
    void Update(const uint8_t* data, int len);
    void Final(uint8_t digest[16]);
    // One application of the compression function to `state`.
    void Transform(const uint8_t block[64]);

    uint32_t bitCountLow = 0;
    uint32_t bitCountHigh = 0;
    uint32_t state[4] = {};
    // (bitCountLow / 8) mod 64 bytes of the block not yet complete.
    uint8_t pending[64] = {};
};
