#pragma once
// Rijndael with the block length and the key length each 16, 24 or 32 bytes;
// a 16-byte block is AES. One object holds one expanded key; it is used by
// one thread at a time.
//
// A refused call returns false, changes nothing, and leaves its reason in
// LastError(): "Empty key", "Incorrect key length", "Incorrect block length",
// "Object not Initialized" or "Data not multiple of Block Size".
#include <cstddef>
#include <cstdint>

class CRijndael {
public:
    // Any other mode value runs as ECB.
    enum CipherMode { ECB = 0, CBC = 1, CFB = 2 };

    CRijndael();
    // Clears the key schedule and the chain.
    virtual ~CRijndael();
    CRijndael(const CRijndael&) = delete;
    CRijndael& operator=(const CRijndael&) = delete;

    // key: keyLength bytes. chain: blockSize bytes, the starting chain of CBC
    // and CFB; null gives a zero chain. Replaces any key set before.
    [[nodiscard]] bool MakeKey(const uint8_t* key, const uint8_t* chain, int keyLength, int blockSize);

    // One block of blockSize bytes; in and out may be the same buffer.
    [[nodiscard]] bool EncryptBlock(const uint8_t* in, uint8_t* out);
    [[nodiscard]] bool DecryptBlock(const uint8_t* in, uint8_t* out);
    // The same for a 16-byte block only; other block lengths are refused.
    [[nodiscard]] bool EncryptBlock16(const uint8_t* in, uint8_t* out);
    [[nodiscard]] bool DecryptBlock16(const uint8_t* in, uint8_t* out);

    // n bytes (a non-zero multiple of the block length) in a CipherMode. The
    // chain carries over from call to call until the next MakeKey. in and out
    // may be the same buffer in every mode.
    [[nodiscard]] bool Encrypt(const uint8_t* in, uint8_t* out, size_t n, int mode);
    [[nodiscard]] bool Decrypt(const uint8_t* in, uint8_t* out, size_t n, int mode);

    // buf[i] ^= other[i] for the blockSize bytes of a block.
    [[nodiscard]] bool Xor(uint8_t* buf, const uint8_t* other);

    // Null when nothing has been refused yet.
    const char* LastError() const { return lastError_; }
    int GetKeyLength() const { return keyLength; }
    int GetBlockSize() const { return blockSize; }
    int GetRounds() const { return rounds; }

private:
    using RoundKeys = uint32_t[15][8];

    bool Refuse(const char* message);
    bool CheckBlocks(size_t n);
    void Encipher(const uint8_t* in, uint8_t* out) const;
    void Decipher(const uint8_t* in, uint8_t* out) const;
    void Encipher16(const uint8_t* in, uint8_t* out) const;
    void Decipher16(const uint8_t* in, uint8_t* out) const;
    void EncipherGeneral(const uint8_t* in, uint8_t* out) const;
    void DecipherGeneral(const uint8_t* in, uint8_t* out) const;
    void Wipe();

    bool keyReady = false;
    RoundKeys encRoundKeys = {};
    RoundKeys decRoundKeys = {};
    int keyLength = 0;
    int blockSize = 0;
    int rounds = 0;
    uint8_t initialChain[32] = {};
    uint8_t chain[32] = {};
    const char* lastError_ = nullptr;
};

// One block under the password key block and chain block (the first 24 bytes
// of each for the 24-byte forms), for the login requests' password fields.
// On a refusal the output is cleared, so a caller that ignores the result
// never sends the clear password; the reason is logged.
bool RijndaelEncryptBlock24(const uint8_t* in, uint8_t* out);
bool RijndaelEncryptBlock32(const uint8_t* in, uint8_t* out);
bool RijndaelDecryptBlock24(const uint8_t* in, uint8_t* out);
bool RijndaelDecryptBlock32(const uint8_t* in, uint8_t* out);
