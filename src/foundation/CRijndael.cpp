/*
 * Rijndael encryption for keys and blocks of 16, 24 or 32 bytes. MakeKey expands a key into one
 * schedule per direction, and the block and buffer calls refuse to run while keyReady is false.
 * Rounds work on 32-bit columns through lookup tables that join byte substitution with column
 * mixing. Encrypt and Decrypt carry chain from call to call in CBC and CFB, so consecutive calls
 * continue one stream and their order matters. The free functions at the end handle single blocks
 * with a temporary cipher keyed from the password key material.
 */
#include "foundation/CRijndael.h"

#include "foundation/Log.h"
#include "foundation/PasswordKeyMaterial.h"
#include "foundation/SecureZero.h"

#include <array>
#include <cstring>

namespace {

// The published tables, built by the compiler: the object file holds them as
// constant data and nothing runs at start-up.
using RoundTable = std::array<uint32_t, 256>;

// Doubles a value in the cipher's byte field: when the top bit is shifted out, 0x1B folds it back,
// so 0x80 becomes 0x1B.
constexpr uint8_t XTime(uint8_t a) { return static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0)); }

constexpr uint8_t Mul(uint8_t a, uint8_t b) {
    uint8_t r = 0;
    // Adds a doubled copy for each set bit of b; for b = 3 the result is a ^ XTime(a).
    for (; b; b >>= 1, a = XTime(a)) {
        if (b & 1) r ^= a;
    }
    return r;
}

// Inverses through powers of the generator 3, so the tables stay cheap to
// build at compile time.
constexpr std::array<uint8_t, 256> MakeSBox() {
    std::array<uint8_t, 256> power{}, log{};
    uint8_t p = 1;
    // Powers of 3 visit all 255 nonzero values once. One more turn would return to 1 and overwrite
    // log[1].
    for (int i = 0; i < 255; ++i) {
        power[i] = p;
        log[p] = static_cast<uint8_t>(i);
        p = static_cast<uint8_t>(p ^ XTime(p));  // p * 3
    }
    std::array<uint8_t, 256> box{};
    for (int x = 0; x < 256; ++x) {
        // The inverse of 3^n is 3^(255 - n). The remainder maps x = 1, whose log is 0, to index 0
        // instead of 255; zero has no inverse and stays 0.
        const uint8_t inverse = x ? power[(255 - log[x]) % 255] : 0;
        uint8_t s = inverse;
        // XORs the inverse with its four left rotations. For x = 1 this gives 0x1F, and 0x1F ^
        // 0x63 = 0x7C.
        for (int k = 1; k <= 4; ++k) s ^= static_cast<uint8_t>((inverse << k) | (inverse >> (8 - k)));
        box[x] = static_cast<uint8_t>(s ^ 0x63);
    }
    return box;
}

constexpr std::array<uint8_t, 256> Invert(const std::array<uint8_t, 256>& box) {
    std::array<uint8_t, 256> inverse{};
    // Works because the S-box holds every byte value exactly once, so no entry is left unset or
    // written twice.
    for (int x = 0; x < 256; ++x) inverse[box[x]] = static_cast<uint8_t>(x);
    return inverse;
}

constexpr std::array<uint8_t, 256> kSBox = MakeSBox();
constexpr std::array<uint8_t, 256> kInvSBox = Invert(kSBox);

// The first byte goes on top whatever the machine's byte order. LoadWord, Byte and the tables all
// depend on this layout.
constexpr uint32_t Word(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return (uint32_t{b0} << 24) | (uint32_t{b1} << 16) | (uint32_t{b2} << 8) | b3;
}

constexpr uint32_t Ror8(uint32_t w, int times) {
    for (int i = 0; i < times; ++i) w = (w >> 8) | (w << 24);
    return w;
}

// Column multipliers (c0, c1, c2, c3) over the byte sub(x), rotated right by
// `rotation` bytes for the table of byte position `rotation`.
constexpr RoundTable MakeRoundTable(const std::array<uint8_t, 256>* sub, uint8_t c0, uint8_t c1, uint8_t c2, uint8_t c3,
                          int rotation) {
    RoundTable t{};
    for (int x = 0; x < 256; ++x) {
        // A null sub leaves the byte unsubstituted, which kInvMix needs for mixing alone.
        uint8_t s = sub ? (*sub)[x] : static_cast<uint8_t>(x);
        // Each entry is the whole column one input byte contributes. For byte 0 of kEnc, s is 0x63
        // and the word is C66363A5; the table for position 1 holds it rotated, A5C66363.
        t[x] = Ror8(Word(Mul(s, c0), Mul(s, c1), Mul(s, c2), Mul(s, c3)), rotation);
    }
    return t;
}

constexpr std::array<RoundTable, 4> MakeRoundTables(const std::array<uint8_t, 256>* sub, uint8_t c0, uint8_t c1, uint8_t c2,
                                          uint8_t c3) {
    return {MakeRoundTable(sub, c0, c1, c2, c3, 0), MakeRoundTable(sub, c0, c1, c2, c3, 1), MakeRoundTable(sub, c0, c1, c2, c3, 2),
            MakeRoundTable(sub, c0, c1, c2, c3, 3)};
}

constexpr std::array<RoundTable, 4> kEnc = MakeRoundTables(&kSBox, 2, 1, 1, 3);
constexpr std::array<RoundTable, 4> kDec = MakeRoundTables(&kInvSBox, 14, 9, 13, 11);
constexpr std::array<RoundTable, 4> kInvMix = MakeRoundTables(nullptr, 14, 9, 13, 11);

// Enough for the longest schedule: Nb 8 with Nk 4 takes 29.
constexpr std::array<uint8_t, 30> MakeRoundConstants() {
    std::array<uint8_t, 30> rc{};
    uint8_t r = 1;
    for (auto& c : rc) {
        // Stores before doubling, so the first constant is 1; the tenth is 0x36.
        c = r;
        r = XTime(r);
    }
    return rc;
}
constexpr std::array<uint8_t, 30> kRoundConstants = MakeRoundConstants();

// Spot checks that stop the build if a change to the generators alters these table entries.
static_assert(kSBox[0x00] == 0x63 && kSBox[0x53] == 0xED && kSBox[0xFF] == 0x16);
static_assert(kInvSBox[0x63] == 0x00 && kEnc[0][0] == 0xC66363A5u && kDec[0][0] == 0x51F4A750u);
static_assert(kRoundConstants[9] == 0x36 && kRoundConstants[29] == 0x91);

// Row-shift offsets of rows 1..3 for Nb 4, 6 and 8.
struct Shifts {
    int s1, s2, s3;
};
constexpr Shifts EncShifts(int nb) { return nb == 8 ? Shifts{1, 3, 4} : Shifts{1, 2, 3}; }
constexpr Shifts DecShifts(int nb) {
    Shifts e = EncShifts(nb);
    // Turns a step back into a step forward, so the index never goes negative: for Nb 6 the
    // offsets 1, 2, 3 become 5, 4, 3.
    return {nb - e.s1, nb - e.s2, nb - e.s3};
}

// Byte 0 is the top byte, matching Word.
constexpr uint8_t Byte(uint32_t w, int k) { return static_cast<uint8_t>(w >> (24 - 8 * k)); }

uint32_t LoadWord(const uint8_t* p) { return Word(p[0], p[1], p[2], p[3]); }

void StoreWord(uint32_t w, uint8_t* p) {
    p[0] = Byte(w, 0);
    p[1] = Byte(w, 1);
    p[2] = Byte(w, 2);
    p[3] = Byte(w, 3);
}

uint32_t SubWord(uint32_t w) { return Word(kSBox[Byte(w, 0)], kSBox[Byte(w, 1)], kSBox[Byte(w, 2)], kSBox[Byte(w, 3)]); }

uint32_t InvMixColumn(uint32_t w) {
    return kInvMix[0][Byte(w, 0)] ^ kInvMix[1][Byte(w, 1)] ^ kInvMix[2][Byte(w, 2)] ^ kInvMix[3][Byte(w, 3)];
}

bool ValidLength(int length) { return length == 16 || length == 24 || length == 32; }

constexpr char kNotInitialized[] = "Object not Initialized";

}  // namespace

CRijndael::CRijndael() = default;

CRijndael::~CRijndael() { Wipe(); }

// Clears both key schedules and both chain blocks but leaves keyReady, the lengths and the round
// count as they are.
void CRijndael::Wipe() {
    tal::SecureZero(encRoundKeys, sizeof encRoundKeys);
    tal::SecureZero(decRoundKeys, sizeof decRoundKeys);
    tal::SecureZero(initialChain, sizeof initialChain);
    tal::SecureZero(chain, sizeof chain);
}

bool CRijndael::Refuse(const char* message) {
    // Successful calls don't reset this text, so it is meaningful only right after a call returned
    // false.
    lastError_ = message;
    return false;
}

bool CRijndael::MakeKey(const uint8_t* key, const uint8_t* chainBlock, int keyLen, int blockLen) {
    // All arguments are checked before Wipe, so a refused call leaves an earlier key and chain in
    // use.
    if (!key) return Refuse("Empty key");
    if (!ValidLength(keyLen)) return Refuse("Incorrect key length");
    if (!ValidLength(blockLen)) return Refuse("Incorrect block length");

    // Must come before the chain copy below, which it would otherwise erase. With a null
    // chainBlock the chain keeps what Wipe left.
    Wipe();
    keyLength = keyLen;
    blockSize = blockLen;
    if (chainBlock) {
        std::memcpy(initialChain, chainBlock, static_cast<size_t>(blockSize));
        std::memcpy(chain, chainBlock, static_cast<size_t>(blockSize));
    }
    const int nk = keyLength / 4;
    const int nb = blockSize / 4;
    // The longer of key and block decides: 10 rounds for 16 and 16 bytes, 14 as soon as either is
    // 32.
    rounds = 6 + (nk > nb ? nk : nb);

    // The expanded key, Nb words per round key (at most 15 x 8).
    uint32_t w[15 * 8];
    // One round key more than there are rounds, for the XOR before the first round: 44 words for
    // 16-byte key and block, 120 for 32-byte ones.
    const int total = nb * (rounds + 1);
    for (int i = 0; i < nk; ++i) w[i] = LoadWord(key + 4 * i);
    for (int i = nk; i < total; ++i) {
        uint32_t t = w[i - 1];
        if (i % nk == 0) {
            // Three right rotations equal one left rotation by a byte. The first constant is used
            // at i = nk, hence the -1 in the index.
            t = SubWord(Ror8(t, 3)) ^ (uint32_t{kRoundConstants[i / nk - 1]} << 24);
        } else if (nk == 8 && i % nk == 4) {
            // Keys of 32 bytes get an extra substitution halfway through each group of eight
            // words, at i = 12, 20 and so on.
            t = SubWord(t);
        }
        w[i] = w[i - nk] ^ t;
    }
    // The decryption schedule holds the round keys in reverse order, so both directions count
    // upwards from 0. With 10 rounds, the first key lands in decRoundKeys[10].
    for (int j = 0; j < total; ++j) {
        encRoundKeys[j / nb][j % nb] = w[j];
        decRoundKeys[rounds - j / nb][j % nb] = w[j];
    }
    tal::SecureZero(w, sizeof w);
    // The kDec tables mix columns before the round key is added, so the inner keys must be mixed
    // the same way. The outer two are not, since no mixing happens beside them.
    for (int r = 1; r < rounds; ++r) {
        for (int i = 0; i < nb; ++i) decRoundKeys[r][i] = InvMixColumn(decRoundKeys[r][i]);
    }
    // Set only after both schedules are complete.
    keyReady = true;
    return true;
}

// Handles one block of blockSize bytes and neither reads nor changes chain.
bool CRijndael::EncryptBlock(const uint8_t* in, uint8_t* out) {
    if (!keyReady) return Refuse(kNotInitialized);
    Encipher(in, out);
    return true;
}

bool CRijndael::DecryptBlock(const uint8_t* in, uint8_t* out) {
    if (!keyReady) return Refuse(kNotInitialized);
    Decipher(in, out);
    return true;
}

bool CRijndael::EncryptBlock16(const uint8_t* in, uint8_t* out) {
    if (!keyReady) return Refuse(kNotInitialized);
    // Guards the fixed four-column routine, which would process only part of a longer block.
    if (blockSize != 16) return Refuse("Incorrect block length");
    Encipher16(in, out);
    return true;
}

bool CRijndael::DecryptBlock16(const uint8_t* in, uint8_t* out) {
    if (!keyReady) return Refuse(kNotInitialized);
    if (blockSize != 16) return Refuse("Incorrect block length");
    Decipher16(in, out);
    return true;
}

void CRijndael::Encipher(const uint8_t* in, uint8_t* out) const {
    // Both paths give the same result for 16 bytes, because the general offsets for Nb 4 are also
    // 1, 2 and 3.
    if (blockSize == 16) {
        Encipher16(in, out);
    } else {
        EncipherGeneral(in, out);
    }
}

void CRijndael::Decipher(const uint8_t* in, uint8_t* out) const {
    if (blockSize == 16) {
        Decipher16(in, out);
    } else {
        DecipherGeneral(in, out);
    }
}

// AES: fixed indices, so the compiler unrolls the columns.
void CRijndael::Encipher16(const uint8_t* in, uint8_t* out) const {
    uint32_t s[4];
    uint32_t t[4];
    // The whole input is in s before out is written, so in and out may be the same buffer; Encrypt
    // relies on this in CBC mode.
    for (int i = 0; i < 4; ++i) s[i] = LoadWord(in + 4 * i) ^ encRoundKeys[0][i];
    for (int r = 1; r < rounds; ++r) {
        const uint32_t* k = encRoundKeys[r];
        for (int i = 0; i < 4; ++i) {
            // Taking byte k from column i + k performs the row shift during the lookup: new column
            // 0 reads columns 0, 1, 2 and 3.
            t[i] = kEnc[0][Byte(s[i], 0)] ^ kEnc[1][Byte(s[(i + 1) & 3], 1)] ^ kEnc[2][Byte(s[(i + 2) & 3], 2)] ^
                   kEnc[3][Byte(s[(i + 3) & 3], 3)] ^ k[i];
        }
        // Every new column needs the old state, so s is replaced only after all four are done.
        std::memcpy(s, t, sizeof s);
    }
    const uint32_t* k = encRoundKeys[rounds];
    for (int i = 0; i < 4; ++i) {
        // The last round has no column mixing, so it uses the plain S-box.
        StoreWord(Word(kSBox[Byte(s[i], 0)], kSBox[Byte(s[(i + 1) & 3], 1)], kSBox[Byte(s[(i + 2) & 3], 2)],
                       kSBox[Byte(s[(i + 3) & 3], 3)]) ^
                      k[i],
                  out + 4 * i);
    }
}

void CRijndael::Decipher16(const uint8_t* in, uint8_t* out) const {
    uint32_t s[4];
    uint32_t t[4];
    for (int i = 0; i < 4; ++i) s[i] = LoadWord(in + 4 * i) ^ decRoundKeys[0][i];
    for (int r = 1; r < rounds; ++r) {
        const uint32_t* k = decRoundKeys[r];
        for (int i = 0; i < 4; ++i) {
            // Rows move the other way here: (i + 3) & 3 is one column back, so column 0 takes its
            // second byte from column 3.
            t[i] = kDec[0][Byte(s[i], 0)] ^ kDec[1][Byte(s[(i + 3) & 3], 1)] ^ kDec[2][Byte(s[(i + 2) & 3], 2)] ^
                   kDec[3][Byte(s[(i + 1) & 3], 3)] ^ k[i];
        }
        std::memcpy(s, t, sizeof s);
    }
    const uint32_t* k = decRoundKeys[rounds];
    for (int i = 0; i < 4; ++i) {
        StoreWord(Word(kInvSBox[Byte(s[i], 0)], kInvSBox[Byte(s[(i + 3) & 3], 1)], kInvSBox[Byte(s[(i + 2) & 3], 2)],
                       kInvSBox[Byte(s[(i + 1) & 3], 3)]) ^
                      k[i],
                  out + 4 * i);
    }
}

void CRijndael::EncipherGeneral(const uint8_t* in, uint8_t* out) const {
    const int nb = blockSize / 4;
    // Offsets depend on the width. For Nb 8, row 2 of column 6 comes from column (6 + 3) % 8 = 1.
    const Shifts sh = EncShifts(nb);
    uint32_t s[8];
    uint32_t t[8];
    for (int i = 0; i < nb; ++i) s[i] = LoadWord(in + 4 * i) ^ encRoundKeys[0][i];
    for (int r = 1; r < rounds; ++r) {
        const uint32_t* k = encRoundKeys[r];
        for (int i = 0; i < nb; ++i) {
            // Uses % instead of a mask because Nb can be 6, which is not a power of two.
            t[i] = kEnc[0][Byte(s[i], 0)] ^ kEnc[1][Byte(s[(i + sh.s1) % nb], 1)] ^
                   kEnc[2][Byte(s[(i + sh.s2) % nb], 2)] ^ kEnc[3][Byte(s[(i + sh.s3) % nb], 3)] ^ k[i];
        }
        // Only the first nb words of t have been set.
        std::memcpy(s, t, sizeof(uint32_t) * static_cast<size_t>(nb));
    }
    const uint32_t* k = encRoundKeys[rounds];
    for (int i = 0; i < nb; ++i) {
        StoreWord(Word(kSBox[Byte(s[i], 0)], kSBox[Byte(s[(i + sh.s1) % nb], 1)], kSBox[Byte(s[(i + sh.s2) % nb], 2)],
                       kSBox[Byte(s[(i + sh.s3) % nb], 3)]) ^
                      k[i],
                  out + 4 * i);
    }
}

void CRijndael::DecipherGeneral(const uint8_t* in, uint8_t* out) const {
    const int nb = blockSize / 4;
    // With these offsets the loop matches EncipherGeneral apart from tables and keys; for Nb 6,
    // column 0 takes its second byte from column 5.
    const Shifts sh = DecShifts(nb);
    uint32_t s[8];
    uint32_t t[8];
    for (int i = 0; i < nb; ++i) s[i] = LoadWord(in + 4 * i) ^ decRoundKeys[0][i];
    for (int r = 1; r < rounds; ++r) {
        const uint32_t* k = decRoundKeys[r];
        for (int i = 0; i < nb; ++i) {
            t[i] = kDec[0][Byte(s[i], 0)] ^ kDec[1][Byte(s[(i + sh.s1) % nb], 1)] ^
                   kDec[2][Byte(s[(i + sh.s2) % nb], 2)] ^ kDec[3][Byte(s[(i + sh.s3) % nb], 3)] ^ k[i];
        }
        std::memcpy(s, t, sizeof(uint32_t) * static_cast<size_t>(nb));
    }
    const uint32_t* k = decRoundKeys[rounds];
    for (int i = 0; i < nb; ++i) {
        StoreWord(Word(kInvSBox[Byte(s[i], 0)], kInvSBox[Byte(s[(i + sh.s1) % nb], 1)],
                       kInvSBox[Byte(s[(i + sh.s2) % nb], 2)], kInvSBox[Byte(s[(i + sh.s3) % nb], 3)]) ^
                      k[i],
                  out + 4 * i);
    }
}

bool CRijndael::CheckBlocks(size_t n) {
    if (!keyReady) return Refuse(kNotInitialized);
    // There is no padding here: with 24-byte blocks, 48 bytes pass while 40 or 0 are refused
    // before any output is written.
    if (n == 0 || n % static_cast<size_t>(blockSize) != 0) return Refuse("Data not multiple of Block Size");
    return true;
}

// Each input block is copied before its output is written, so in and out may
// be one buffer in every mode.
bool CRijndael::Encrypt(const uint8_t* in, uint8_t* out, size_t n, int mode) {
    if (!CheckBlocks(n)) return false;
    const size_t bs = static_cast<size_t>(blockSize);
    uint8_t p[32];
    uint8_t e[32];
    for (size_t at = 0; at < n; at += bs) {
        std::memcpy(p, in + at, bs);
        if (mode == CBC) {
            // The plaintext is mixed into the previous ciphertext and enciphered in place, leaving
            // the new ciphertext as the next link.
            for (size_t i = 0; i < bs; ++i) chain[i] ^= p[i];
            Encipher(chain, chain);
            std::memcpy(out + at, chain, bs);
        } else if (mode == CFB) {
            // The enciphered chain serves as a mask for the plaintext, and the resulting
            // ciphertext becomes the next chain.
            Encipher(chain, e);
            for (size_t i = 0; i < bs; ++i) chain[i] = out[at + i] = e[i] ^ p[i];
        } else {
            // Every mode value other than CBC and CFB ends up here, with each block on its own.
            Encipher(p, out + at);
        }
    }
    tal::SecureZero(p, sizeof p);
    tal::SecureZero(e, sizeof e);
    return true;
}

bool CRijndael::Decrypt(const uint8_t* in, uint8_t* out, size_t n, int mode) {
    if (!CheckBlocks(n)) return false;
    const size_t bs = static_cast<size_t>(blockSize);
    uint8_t c[32];
    uint8_t d[32];
    for (size_t at = 0; at < n; at += bs) {
        std::memcpy(c, in + at, bs);
        if (mode == CBC) {
            Decipher(c, d);
            // Needs the previous ciphertext, so chain takes the new one only afterwards, from the
            // copy in c because out may already have overwritten in.
            for (size_t i = 0; i < bs; ++i) out[at + i] = d[i] ^ chain[i];
            std::memcpy(chain, c, bs);
        } else if (mode == CFB) {
            // CFB enciphers the chain in both directions, since decryption must rebuild the same
            // mask.
            Encipher(chain, d);
            for (size_t i = 0; i < bs; ++i) out[at + i] = d[i] ^ c[i];
            std::memcpy(chain, c, bs);
        } else {
            Decipher(c, out + at);
        }
    }
    tal::SecureZero(c, sizeof c);
    tal::SecureZero(d, sizeof d);
    return true;
}

bool CRijndael::Xor(uint8_t* buf, const uint8_t* other) {
    // blockSize sets how many bytes are touched, and it is valid only once a key has been made.
    if (!keyReady) return Refuse(kNotInitialized);
    for (int i = 0; i < blockSize; ++i) buf[i] ^= other[i];
    return true;
}

namespace {

bool PasswordBlock(const uint8_t* in, uint8_t* out, int length, bool encrypt) {
    tal::PasswordKeyBlocks material;
    tal::LoadPasswordKeyBlocks(material);
    CRijndael cipher;
    // The same length serves as key and block size. If MakeKey fails, the block call is skipped
    // and LastError keeps the reason.
    bool ok = cipher.MakeKey(material.key, material.chain, length, length) &&
              (encrypt ? cipher.EncryptBlock(in, out) : cipher.DecryptBlock(in, out));
    // Done before the result is examined, so the key material is cleared on success and failure
    // alike.
    tal::SecureZero(&material, sizeof material);
    if (!ok) {
        // On failure the caller's buffer is cleared over the full length, so old contents can't
        // pass for a result.
        tal::SecureZero(out, static_cast<size_t>(length));
        tal::Logf("password cipher: %s", cipher.LastError());
    }
    return ok;
}

}  // namespace

// Input and output must each hold the full block named, 24 or 32 bytes, as no length is passed to
// check.
bool RijndaelEncryptBlock24(const uint8_t* in, uint8_t* out) { return PasswordBlock(in, out, 24, true); }
bool RijndaelEncryptBlock32(const uint8_t* in, uint8_t* out) { return PasswordBlock(in, out, 32, true); }
bool RijndaelDecryptBlock24(const uint8_t* in, uint8_t* out) { return PasswordBlock(in, out, 24, false); }
bool RijndaelDecryptBlock32(const uint8_t* in, uint8_t* out) { return PasswordBlock(in, out, 32, false); }
