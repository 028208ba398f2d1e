#include "foundation/CAES.h"

#include "foundation/Log.h"
#include "foundation/PasswordKeyMaterial.h"
#include "foundation/SecureZero.h"

#include <climits>

CAES::CAES(int keyLength, int blockSize) {
    uint8_t material[tal::kAesKeyMaterialSize];
    tal::LoadAesKeyMaterial(material);
    // Lengths are checked before anything is read, so 16 + 32 bytes is the most read.
    (void)MakeKey(material, material + 16, keyLength, blockSize);
    tal::SecureZero(material, sizeof material);
}

namespace {

bool AesBlock(const uint8_t* in, uint8_t* out, size_t length, bool encrypt) {
    const int n = length <= 32 ? static_cast<int>(length) : INT_MAX;
    CAES cipher(n, n);
    const char* refused = cipher.LastError();  // a wrong length fails here
    // Gathered here first, so in and out may be one buffer.
    uint8_t scratch[32];
    bool ok = !refused && (encrypt ? cipher.Encrypt(in, scratch, length, CRijndael::ECB)
                                   : cipher.Decrypt(in, scratch, length, CRijndael::ECB));
    if (ok) {
        for (size_t i = 0; i < length; ++i) out[i] = scratch[i];
    } else {
        tal::SecureZero(out, length);
        tal::Logf("password cipher: %s", refused ? refused : cipher.LastError());
    }
    tal::SecureZero(scratch, sizeof scratch);
    return ok;
}

}  // namespace

bool AesEncryptBlock24(const uint8_t* in, uint8_t* out, size_t length) { return AesBlock(in, out, length, true); }
bool AesDecryptBlock24(const uint8_t* in, uint8_t* out, size_t length) { return AesBlock(in, out, length, false); }
