#pragma once
// A Rijndael cipher that is keyed at construction from the AES key material
// (see PasswordKeyMaterial.h): the key from its start, the chain block from
// byte 16. It is the same cipher as CRijndael and shares its code and tables.
#include "foundation/CRijndael.h"

#include <cstddef>
#include <cstdint>

class CAES : public CRijndael {
public:
    // A wrong length leaves the object without a key: LastError() tells why
    // and every block operation is refused.
    CAES(int keyLength, int blockSize);
};

// One block of `length` bytes (16, 24 or 32; the login request passes 24)
// enciphered in ECB under the first `length` bytes of the AES key material.
// in and out may be the same buffer. On a refusal `length` bytes of out are
// cleared and the reason is logged.
bool AesEncryptBlock24(const uint8_t* in, uint8_t* out, size_t length);
bool AesDecryptBlock24(const uint8_t* in, uint8_t* out, size_t length);
